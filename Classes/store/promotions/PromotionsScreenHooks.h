#pragma once
// What the promotions ask of the screens above the stores: the video poker screen on screen (through the
// interface it implements, VideoPokerScreen), whether a node is the adventure map (the offers sit differently
// over it), and the scratch-off flow that a scratch-off card offer opens. The application fills these entries
// when it is made (installStoreHooks, app/InstallStoreHooks.cpp). An entry left empty answers as if the
// screen did not exist: no video poker, no map, no flow open and none started. Rendering thread only.

#include <functional>

namespace qx {
class Node;
}  // namespace qx
class ScratchOffCardPromoData;
class VideoPokerScreen;

struct PromotionsScreenHooks {
    // The one set of entries; filled at launch.
    static PromotionsScreenHooks& get();

    // The video poker screen while it is alive (VideoPokerLayer::Instance()); nullptr otherwise.
    std::function<VideoPokerScreen*()> videoPoker;
    std::function<bool(qx::Node* node)> isAdventureMap;
    // The scratch-off flow is on screen.
    std::function<bool()> scratchOffFlowOpen;
    // Opens the flow with the offer's card on parent at the z order; false when it does not open.
    std::function<bool(qx::Node* parent, int zOrder, ScratchOffCardPromoData* record)> startScratchOff;

    // The entries above, an empty one answering as described there.
    static VideoPokerScreen* currentVideoPoker();
    static bool isOnAdventureMap(qx::Node* node);
};
