#pragma once
// The scratch-off cards: the "scratch_off_card" feature package holds their pictures, and the shared manager
// (made on first use) runs a scratch-off card offer over a screen: its card (ScratchOffCardLayer with the
// offer's jackpot odds) is added to the parent at the z-order given, and the manager holds the offer's record
// while the card runs. When the manager goes (purgeSharedScratchOffManager), the promotions manager may show a
// scratch-off card offer again. Game thread only.

#include "base/Ref.h"

namespace qx {
class Node;
}
class ScratchOffCardLayer;
class ScratchOffCardPromoData;

class ScratchOffManager : public qx::Ref {
public:
    static constexpr const char* kFeatureTag = "scratch_off_card";

    static ScratchOffManager* sharedScratchOffManager();
    // Lets go of the shared manager; the next sharedScratchOffManager makes a new one.
    static void purgeSharedScratchOffManager();

    // The package is on the device (nothing to download first).
    static bool isScratchOffCardFeatureAvailable();

    // The offer's card over the parent; false (logged) for no parent or record, or a card that cannot be built.
    bool startScratchOffWithParentNode(qx::Node* parent, int zOrder, ScratchOffCardPromoData* record);
    ScratchOffCardPromoData* getPromoData() const { return promoData.get(); }
    ScratchOffCardLayer* getCard() const { return card.get(); }

protected:
    ScratchOffManager() = default;
    ~ScratchOffManager() override;

private:
    qx::RefPtr<ScratchOffCardPromoData> promoData;
    qx::RefPtr<ScratchOffCardLayer> card;
};
