#pragma once
// What the VIP folder asks of the folders above it: the collection hall (VipLoungeCollectionZoneLayer, made
// by the collections folder) that the lounge and the VIP machines open, and whether a node is that hall or
// the video poker screen (the player bar fits its labels to each). The application fills the entries when it
// is made (installGalleryAndHallHooks in app/); while an entry is empty no hall is made and no node is either
// screen. Rendering thread only.

#include <functional>

#include "base/Selectors.h"

namespace qx {
class Node;
class Ref;
}  // namespace qx

struct VipHooks {
    // The hall, autoreleased, telling the listener's selector with itself when it closes to the lobby (no
    // listener: nobody); nullptr when it cannot be built.
    std::function<qx::Node*(qx::Ref* listener, qx::SEL_CallFuncO onLobby)> makeCollectionHall;
    std::function<bool(const qx::Node* node)> isCollectionHall;
    std::function<bool(const qx::Node* node)> isVideoPoker;

    static VipHooks& get();
};
