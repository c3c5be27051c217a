#pragma once
// What the VIP folder asks of the folders above it: the collection hall (VipLoungeCollectionZoneLayer, made
// by the collections folder) that the lounge and the VIP machines open, whether a node is that hall (the
// player bar fits its labels to it), and the VIP collection's progress (VipCollectionTools) that the VIP
// machines' collection manager draws its items from. The application installs its hooks when it is made
// (app/InstallVipHooks.cpp); until then get() gives NullVipHooks: no hall is made, no node is the hall and
// there is no VIP collection to win (counted as complete, none of none, nothing added). Rendering thread only.

#include <optional>
#include <string>
#include <vector>

#include "base/HookSlot.h"
#include "base/Selectors.h"

namespace qx {
class Node;
class Ref;
}  // namespace qx

class NullVipHooks;

class VipHooks : public qx::HookSlot<VipHooks, NullVipHooks> {
public:
    virtual ~VipHooks() = default;
    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // The hall, autoreleased, telling the listener's selector with itself when it closes to the lobby (no
    // listener: nobody); nullptr when it cannot be built.
    virtual qx::Node* makeCollectionHall(qx::Ref* listener, qx::SEL_CallFuncO onLobby) = 0;
    // The pictures the hall shows as it opens, decoded before it is made (openScreenWhenDecoded).
    virtual std::vector<std::string> collectionHallPictures() = 0;
    virtual bool isCollectionHall(const qx::Node* node) = 0;

    // ---- the VIP collection ----
    virtual bool isVipCollectionCompleted() = 0;
    virtual int collectedVipItemCount() = 0;
    virtual int totalVipItemCount() = 0;
    // The next item not yet held, when it is an item of the collection; nothing otherwise.
    virtual std::optional<std::string> nextUncollectedVipItem() = 0;
    // Adds the item won on the reels; false when it is held already or cannot be stored.
    virtual bool addVipItem(const std::string& tag) = 0;
    // The hall celebrates the completed collection when it next opens.
    virtual void dueCompletionCelebration() = 0;
};

// The answers before the application installs its hooks, in one place.
class NullVipHooks : public VipHooks {
public:
    qx::Node* makeCollectionHall(qx::Ref*, qx::SEL_CallFuncO) override { return nullptr; }
    std::vector<std::string> collectionHallPictures() override { return {}; }
    bool isCollectionHall(const qx::Node*) override { return false; }
    bool isVipCollectionCompleted() override { return true; }
    int collectedVipItemCount() override { return 0; }
    int totalVipItemCount() override { return 0; }
    std::optional<std::string> nextUncollectedVipItem() override { return std::nullopt; }
    bool addVipItem(const std::string&) override { return false; }
    void dueCompletionCelebration() override {}
};
