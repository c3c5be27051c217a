/*
 * Connects three interfaces to the store code: promotions, store screens, and the screens that
 * promotions need to know about. Each is implemented by a small stateless class that looks up its
 * manager or layer at call time. installStoreHooks makes one static object of each class and
 * registers its address, so requests from other folders arrive here and are forwarded.
 */
#include "app/InstallStoreHooks.h"

#include "adventure/AdventureMapLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/PromotionsHook.h"
#include "data/StoreHooks.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyLayer.h"
#include "store/NoMoneyPicturesAhead.h"
#include "store/VipCoinStoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/PromotionsScreenHooks.h"

namespace {

// Every call goes to the shared manager, made on first use as it always was: the hook never holds a manager
// that a test or the end of the process has let go of.
class Promotions : public PromotionsHook {
public:
    void getPromoByPlacement(const std::string& placement, qx::Dictionary* fields) override {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement(placement, fields);
    }
    void enableDisplay() override { PromotionsManager::getPromotionsManager()->enableDisplay(); }
    void disableDisplay() override { PromotionsManager::getPromotionsManager()->disableDisplay(); }
    bool isAnyPromoReady() override { return PromotionsManager::getPromotionsManager()->isAnyPromoReady(); }
    void dequeuePromotionsUnder(qx::Node* node, int z) override {
        PromotionsManager::getPromotionsManager()->dequeuePromotionsUnder(node, z);
    }
    void dequeuePromotionsUnderAfterTransition(qx::Node* node, int z) override {
        PromotionsManager::getPromotionsManager()->dequeuePromotionsUnderAfterTransition(node, z);
    }
    void resetReceivedPromotionsQueue() override {
        PromotionsManager::getPromotionsManager()->resetReceivedPromotionsQueue();
    }
};

class Stores : public StoreHooks {
public:
    // The source is recorded before the caller receives the store, so it is set by the time the
    // store can be shown. A failed creation returns null and records nothing.
    CoinStoreOpener* createCoinStore(const std::string& openedFrom) override {
        CoinStoreLayer* store = CoinStoreLayer::create();
        if (store) store->setOpenedFromSource(openedFrom);
        return store;
    }
    // closed and failed share one type and are told apart by position only, so keep their order
    // when changing this call.
    qx::Node* createBlackDiamondStore(qx::Ref* responder, qx::SEL_CallFunc closed, qx::SEL_CallFunc failed,
                                      const std::string& openedFrom) override {
        BlackDiamondStoreLayer* store = BlackDiamondStoreLayer::createWithResponder(responder, closed, failed);
        if (store) store->setOpenedFromSource(openedFrom);
        return store;
    }
    qx::Node* createNoMoneyPopup(qx::Ref* responder, qx::SEL_CallFunc remove) override {
        return DynamicNoMoneyLayer::createOfferOrPlain(responder, remove);
    }
    void preloadNoMoneyPictures() override { NoMoneyLayer::preloadPictures(); }
    // Ownership passes to the caller: the watch lives as long as the returned pointer is kept, and
    // dropping the pointer destroys it.
    std::unique_ptr<NoMoneyPicturesWatch> watchNoMoneyPictures() override {
        return std::make_unique<NoMoneyPicturesAhead>();
    }
    // slot is passed by reference, so showOnScreen works on the caller's own pointer and not on a
    // copy of it.
    void showNoMoneyOnScreen(qx::Node* screen, qx::RefPtr<qx::Node>& slot, int zOrder, qx::SEL_CallFunc closed,
                             qx::SEL_CallFunc openStore) override {
        DynamicNoMoneyLayer::showOnScreen(screen, slot, zOrder, closed, openStore);
    }
    // The ordinary store is asked through a static call and needs no open screen. The VIP store is
    // asked through its instance, so with vip = true and no such instance the result is an empty
    // string.
    std::string coinStorePurchaseSource(bool vip) override {
        if (!vip) return CoinStoreLayer::getPurchaseSource();
        VipCoinStoreLayer* store = VipCoinStoreLayer::Instance();
        return store ? store->getPurchaseSource() : std::string();
    }
};

class PromotionScreens : public PromotionsScreenHooks {
public:
    VideoPokerScreen* videoPoker() override { return VideoPokerLayer::Instance(); }
    // The cast also accepts classes derived from AdventureMapLayer, and a null node simply gives
    // false.
    bool isAdventureMap(qx::Node* node) override { return dynamic_cast<AdventureMapLayer*>(node) != nullptr; }
    bool scratchOffFlowOpen() override {
        ScratchOffManager* manager = ScratchOffManager::sharedScratchOffManager();
        // A missing manager counts as no open flow.
        return manager && manager->isFlowOpen();
    }
    bool startScratchOff(qx::Node* parent, int zOrder, ScratchOffCardPromoData* record) override {
        return ScratchOffManager::sharedScratchOffManager()->startScratchOffWithParentNode(parent, zOrder, record);
    }
};

}  // namespace

void installStoreHooks() {
    // The three objects hold no data, so the order in which they are built and installed does not
    // matter; they are static because only their addresses are registered.
    static Promotions promotions;
    static Stores stores;
    static PromotionScreens screens;
    PromotionsHook::install(&promotions);
    StoreHooks::install(&stores);
    PromotionsScreenHooks::install(&screens);
}
