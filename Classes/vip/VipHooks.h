#pragma once
// What the VIP folder asks of the folders above it: the collection hall (VipLoungeCollectionZoneLayer, made
// by the collections folder) that the lounge and the VIP machines open, whether a node is that hall or the
// video poker screen (the player bar fits its labels to each), and the VIP collection's progress
// (VipCollectionTools) that the VIP machines' collection manager draws its items from. The application fills
// the entries when it is made (installGalleryAndHallHooks in app/); while an entry is empty no hall is made,
// no node is either screen and there is no VIP collection to win (counted as complete, none of none, nothing
// added). Rendering thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Selectors.h"

namespace qx {
class Node;
class Ref;
}  // namespace qx

struct VipHooks {
    // The hall, autoreleased, telling the listener's selector with itself when it closes to the lobby (no
    // listener: nobody); nullptr when it cannot be built.
    std::function<qx::Node*(qx::Ref* listener, qx::SEL_CallFuncO onLobby)> makeCollectionHall;
    // The pictures the hall shows as it opens, decoded before it is made (openScreenWhenDecoded).
    std::function<std::vector<std::string>()> collectionHallPictures;
    std::function<bool(const qx::Node* node)> isCollectionHall;
    std::function<bool(const qx::Node* node)> isVideoPoker;

    // ---- the VIP collection ----
    std::function<bool()> isVipCollectionCompleted;
    std::function<int()> collectedVipItemCount;
    std::function<int()> totalVipItemCount;
    // The next item not yet held, when it is an item of the collection; nothing otherwise.
    std::function<std::optional<std::string>()> nextUncollectedVipItem;
    // Adds the item won on the reels; false when it is held already or cannot be stored.
    std::function<bool(const std::string& tag)> addVipItem;
    // The hall celebrates the completed collection when it next opens.
    std::function<void()> dueCompletionCelebration;

    static VipHooks& get();
};
