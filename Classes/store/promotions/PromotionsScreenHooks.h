#pragma once

#include "base/HookSlot.h"
// What the promotions ask of the screens above the stores: the video poker screen on screen (through the
// interface it implements, VideoPokerScreen), whether a node is the adventure map (the offers sit differently
// over it), and the scratch-off flow that a scratch-off card offer opens. The application installs its hooks
// when it is made (installStoreHooks, app/InstallStoreHooks.cpp).
//
// Until then NullPromotionsScreenHooks answers as if the screens did not exist: no video poker, no map, no
// flow open and none started. Rendering thread only.

namespace qx {
class Node;
}  // namespace qx
class ScratchOffCardPromoData;
class VideoPokerScreen;

class NullPromotionsScreenHooks;

class PromotionsScreenHooks : public qx::HookSlot<PromotionsScreenHooks, NullPromotionsScreenHooks> {
public:
    virtual ~PromotionsScreenHooks() = default;

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // The video poker screen while it is alive (VideoPokerLayer::Instance()); nullptr otherwise.
    virtual VideoPokerScreen* videoPoker() = 0;
    virtual bool isAdventureMap(qx::Node* node) = 0;
    // The scratch-off flow is on screen.
    virtual bool scratchOffFlowOpen() = 0;
    // Opens the flow with the offer's card on parent at the z order; false when it does not open.
    virtual bool startScratchOff(qx::Node* parent, int zOrder, ScratchOffCardPromoData* record) = 0;
};

// The "nothing there" answer of every entry, in one place: no such screen.
class NullPromotionsScreenHooks : public PromotionsScreenHooks {
public:
    VideoPokerScreen* videoPoker() override { return nullptr; }
    bool isAdventureMap(qx::Node*) override { return false; }
    bool scratchOffFlowOpen() override { return false; }
    bool startScratchOff(qx::Node*, int, ScratchOffCardPromoData*) override { return false; }
};
