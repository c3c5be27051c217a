#pragma once
// The scratch-off card offer: the shared manager (made on first use) leads the player through a chain of
// screens drawn on one modal base layer over the current scene: an introduction, the purchase of one card
// through the platform store, the bought card, its scratching (ScratchOffCardLayer), the prize, the offer to
// scratch again and, after every fifth card ever scratched, the fifth-card award. Every picture comes from the
// "scratch_off_card" feature package. Game thread only.
//
// The purchase buys the right to scratch. A card asked for is kept as asked ("scratchOffCardAskedOffer"), not
// as bought: a cancelled purchase or one that could not start lets it go, and a start that finds it (the
// store never answered: the game stopped while its sheet was up) drops it, logged. Only the purchase's
// completion makes it bought ("scratchOffCardKeptOffer"): the store's settlement moves it in the purchase's
// own commit, also for a purchase the store delivers after a restart, and the completion that names the
// asked card's promo id moves it too. A bought card stays kept until its prize is credited, which happens as
// soon as the prize is drawn; a start that finds one (a card kept by an older version included) reopens it
// on the bought-card screen. The bought-card screen shows only for this flow's pending purchase and a
// completion that names the offer's promo id (any other is logged and shows nothing). While a card is being
// bought, its flow stays: a new start is refused.
//
// A card's completion is one store commit: its prize credited, the kept card let go, the card counted and, for
// every fifth card, the award due ("scratchOffCardAwardDue", the offer's kept text). The award card's result
// is one commit too: its coins or gems credited with the award no longer due, or a free card kept (as a
// bought one is) with it. So a stop never pays a card twice nor loses the award or the free card: a start
// reopens the kept card, else shows the award still due.
//
// Files:
//   ScratchOffManager.cpp         the singleton, the start, the end, the purchase and the kept card
//   ScratchOffManagerScreens.cpp  introduction, purchase, bought card, scratching, scratch again
//   ScratchOffManagerPrizes.cpp   the prize, the win screen, crediting, the stamp card, the fifth-card award

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "base/Types.h"
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"
#include "store/ScratchOffFeature.h"
#include "store/promotions/ScratchOffCardPromoData.h"

namespace qx {
class Node;
class Sprite;
class LayerColor;
class Menu;
class Action;
class PicturesAhead;
}  // namespace qx
class ModalLayer;
class ScratchOffCardLayer;

class ScratchOffManager : public qx::Ref {
public:
    static constexpr const char* kFeatureTag = ScratchOffFeature::kFeatureTag;
    static constexpr const char* kCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
    static constexpr const char* kCancelledEvent = "PURCHASE_CANCELLED_EVENT";
    static constexpr const char* kCardWonEvent = "SCRATCH_CARD_WON";
    static constexpr const char* kFinishPumpingEvent = "SCRATCH_CARD_FINISH_PUMPING_WINNING_SQUARES";
    static constexpr const char* kKeptOfferKey = ScratchOffCardPromoData::kBoughtKey;
    static constexpr const char* kAskedOfferKey = ScratchOffCardPromoData::kAskedKey;
    static constexpr const char* kAwardDueKey = "scratchOffCardAwardDue";
    // Where AppSettings keeps the cards ever scratched (getNumberOfCardsScratched).
    static constexpr const char* kCardsScratchedKey = "numberOfCardsScratched";
    static constexpr const char* kJavaClass = "com/kestrova/quorvex/utils/Tools";
    static constexpr const char* kPurchaseMethod = "purchaseItem";
    static constexpr const char* kPurchaseSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JIJ)V";
    static constexpr const char* kSaleType = "SCRATCH_CARD";

    // Node tags.
    static constexpr int kBaseLayerTag = 1602241618;
    static constexpr int kDimLayerTag = 1602241619;
    static constexpr int kBackgroundTag = 1602241620;
    static constexpr int kAwardPanelTag = 1602241621;
    static constexpr int kCloseTag = 1602241632;
    static constexpr int kCollectMenuTag = 1602241636;
    static constexpr int kAutoScratchTag = 1602241641;
    static constexpr int kBuyMenuTag = 1602241644;
    static constexpr int kAutoAdvanceActionTag = 1603092101;
    // Looked up by tests only.
    static constexpr int kAmountLabelTag = 1602241625;
    static constexpr int kStampMarkTag = 1602241626;
    static constexpr int kStampTooltipTag = 1602241627;
    // The base layer's z-order in its parent after the award result (whatever the flow started with).
    static constexpr int kAwardBaseLayerZOrder = 16;

    static constexpr int kAwardCardZOrder = 20;
    static constexpr const char* kAwardCoins = ScratchOffAwardCardLayer::kCoinsSymbol;
    static constexpr const char* kAwardGems = ScratchOffAwardCardLayer::kGemsSymbol;
    static constexpr const char* kAwardCard = ScratchOffAwardCardLayer::kFreeCardSymbol;

    // The steps of the flow by their pictures. The first screen of a start is built once its step's pictures
    // are decoded on the workers; each later step's are asked for while the screen before it is up, and kept
    // until the flow ends, so that no screen of the flow decodes its pictures in the frame it shows.
    enum class Step {
        Introduction,
        Purchase,
        BoughtCard,
        Reveals,
        Win,
        ScratchAgain,
        AwardOffer,
        AwardCard,
        AwardResult
    };
    static std::vector<std::string> stepPictures(Step step);

    static ScratchOffManager* sharedScratchOffManager();
    // Lets go of the shared manager (it stops observing); the next sharedScratchOffManager makes a new one.
    static void purgeSharedScratchOffManager();
    static void releaseSharedScratchOffManager() { purgeSharedScratchOffManager(); }

    // The package is on the device (nothing to download first).
    static bool isScratchOffCardFeatureAvailable();

    // Opens the flow over the parent: false (logged) for no parent or record, a package still to download, or a
    // flow on screen whose card is being bought (any other open flow is closed first).
    // A kept (bought, not yet paid) card is reopened instead of the introduction; else an award still due
    // shows its screen.
    bool startScratchOffWithParentNode(qx::Node* parent, int zOrder, ScratchOffCardPromoData* record);
    void resetManager();

    ScratchOffCardPromoData* getPromoData() const { return promoData.get(); }
    ScratchOffCardPromoData* getscratchOffCardPromoDataFunction() const { return promoData.get(); }
    void setscratchOffCardPromoDataFunction(ScratchOffCardPromoData* record);
    ScratchOffCardLayer* getCard() const { return scratchOffCardLayer; }
    ModalLayer* getBaseLayer() const { return baseLayer.get(); }
    // A base layer still in a scene graph: a flow is open.
    bool isFlowOpen() const;
    bool isPurchasePending() const { return purchasePending; }
    std::string getCoinPackId() const;
    std::string getPromoId() const;
    std::string getScratchCardPrice() const;

    // ---- ScratchOffManager.cpp -------------------------------------------------------------------
    void purchaseAScratchOffCard(qx::Ref* sender = nullptr);
    void setButtonsStateWhilePurchase(bool enabled);
    void removePurchaseScreenAndDisplayPreScratchCardScreen(qx::Ref* object);
    void onPurchaseCancelled(qx::Ref* object);
    void removeBaseLayer();
    // The kept (bought) card's offer, read back from the store (nullptr when none or unreadable, logged).
    static ScratchOffCardPromoData* readKeptOffer();
    static void clearKeptOffer();
    // The card asked for with this promo id becomes the bought card (false when none is asked for under it).
    static bool keepAskedCard(const std::string& promoId);
    // The offer of the fifth card whose award is due (nullptr when none, or unreadable: logged).
    static ScratchOffCardPromoData* readAwardDue();
    static bool isAwardDue();

    // ---- ScratchOffManagerScreens.cpp ------------------------------------------------------------
    void displayIntroductionScreen();
    void removeIntroductionScreen();
    void removeIntroductionScreenAndExit(qx::Ref* sender = nullptr);
    void removeIntroductionScreenAndDisplayPurchaseScreen(qx::Ref* sender = nullptr);
    void displayPurchaseScreen();
    void removePurchaseScreen();
    void removePurchaseScreenAndExit(qx::Ref* sender = nullptr);
    void displayPreScratchCardScreen();
    void removePreScratchCardScreen();
    void displayBoughtScratchCard();
    void removePreScratchCardScreenAndDisplayScratchCardScreen(qx::Ref* sender = nullptr);
    void removePreScratchCardScreenAndDisplayScratchCardScreenWithAutoScratch(qx::Ref* sender = nullptr);
    void displayScratchCardScreenWithAutoScratchedCard(bool automatic);
    void removeScratchCardScreen();
    void displayScratchAgainScreen();
    void removeScratchAgainScreen();
    void removeScratchAgainScreenAndExit(qx::Ref* sender = nullptr);
    void removeScratchAgainScreenAndDisplayPreScratchCardScreen(qx::Ref* sender = nullptr);

    // ---- ScratchOffManagerPrizes.cpp -------------------------------------------------------------
    void pumpWinningSquares(qx::Ref* object);
    double getWinningPrize();
    void removeScratchCardScreenAndDisplayWinScreen(qx::Ref* object);
    void displayWinScreen();
    void removeWinScreen();
    void removeWinScreenAndExit(qx::Ref* sender = nullptr);
    void removeWinScreenAndDisplayScratchAgainScreen(qx::Ref* sender = nullptr);
    void collectWonPrize(bool toCoins);
    void disableWinScreenButtons();
    static bool is5thScratchCard();
    qx::Sprite* getScratcherStampWithShowingTooltip(bool showTooltip, bool emptyAtFive);
    void display5thScratchAwardScreen();
    void remove5thScratchAwardScreen();
    void remove5thScratchAwardScreenAndDisplayAwardScratchCard(qx::Ref* sender = nullptr);
    void remove5thScratchAwardScreenAndExit(qx::Ref* sender = nullptr);
    // The award card at the window's centre over the base layer (kAwardCardZOrder), its scratching on once the
    // manager listens for its win; without one the scratch-again screen follows.
    void showAwardCard();
    // The award card's win: the result screen for the symbol type the award card reports.
    void displayAwardYouWonScreenForSymbol(const std::string& symbolType);
    // The award card's win (its own card only): the card goes still and its symbol's screen shows.
    void onAwardCardWon(qx::Ref* object);
    void awardCardWinCollectOrScratch(qx::Ref* sender = nullptr);
    void removeAwardYouWonScreen();
    void disableAwardYouWonScreenButton();
    // The amount label's scale for a prize (0.95, 0.9 from 100,000,000, 0.8 from 1,000,000,000).
    static float prizeLabelScale(double prize);

    // State the tests read.
    double getWonPrize() const { return wonPrize; }
    float getJackpotMultiplier() const { return jackpotMultiplier; }
    // The card was won with the jackpot symbol's set.
    bool didWinWithJackpot() const { return isWinningSymbolJackpot; }
    bool isShowingIntroduction() const { return isIntroductionScreenShown; }
    bool isShowingPurchase() const { return isPurchaseScreenShown; }
    bool isShowingPreScratch() const { return isPreScratchCardScreenShown; }
    bool isShowingScratchCard() const { return isScratchCardScreenShown; }
    bool isShowingWin() const { return isWinScreenShown; }
    bool isShowingScratchAgain() const { return isScratchAgainScreenShown; }
    bool isShowing5thAward() const { return is5thScratchAwardScreenShown; }
    bool isShowingAwardResult() const { return isAwardYouWonScreenShown; }
    qx::Node* getAwardCard() const { return awardCardLayer; }
    bool isFreeCardNow() const { return isFreeCard; }
    int getNumConsecutiveScratches() const { return numConsecutiveScratches; }

protected:
    ScratchOffManager();
    ~ScratchOffManager() override;
    bool init();

private:
    void resetState();
    void observe(const char* name, qx::SEL_Notification selector);
    void stopObserving(const char* name);
    // Removes every child of the base layer (a screen's plain removal).
    void clearBaseLayer();
    std::string image(const std::string& name) const;
    qx::LayerColor* addDimLayer(int opacity);
    qx::Sprite* addBackground(const std::string& name);
    qx::Node* background() const;
    void addHostess(qx::Sprite* background, const std::string& hostess, const std::string& bubble, qx::Vec2 at);
    qx::Menu* addMenu(qx::Node* parent, int zOrder, int tag, int priority);
    void addPriceLabel(qx::Node* button, qx::Vec2 at, int zOrder);
    void keepAskedForCard();
    static void clearAskedOffer();
    // A card asked for that no purchase made bought before this start: let go, logged.
    static void dropStaleAsk();
    void openKeptCard(ScratchOffCardPromoData* kept);
    // Some screen of the flow is up (a first screen still decoding is not built over it then).
    bool isAnyScreenShown() const;
    // Asks the workers for the steps' pictures, kept (shown or not) until the flow ends.
    void decodeAhead(std::initializer_list<Step> steps);
    void endWinScreen(bool toAward);

    qx::Size winSize;
    qx::Node* parentNode = nullptr;
    // Retained so that a base layer freed with its parent is never reached: the flow is open only while it
    // still has a parent.
    qx::RefPtr<ModalLayer> baseLayer;
    qx::LayerColor* dimLayer = nullptr;
    qx::Menu* preScratchCardMenu = nullptr;
    qx::Sprite* winBox = nullptr;
    float fadeDuration = 0.3f;
    bool isIntroductionScreenShown = false;
    bool isPurchaseScreenShown = false;
    bool isPreScratchCardScreenShown = false;
    bool isScratchCardScreenShown = false;
    bool isWinScreenShown = false;
    bool isScratchAgainScreenShown = false;
    bool is5thScratchAwardScreenShown = false;
    bool isAwardCardScreenShown = false;
    bool isAwardYouWonScreenShown = false;
    bool isAutoScratchedCard = false;
    bool isFreeCard = false;
    bool isAwardPrizeGems = false;
    bool isWinningSymbolJackpot = false;
    bool purchasePending = false;
    // A press of collect or close (or the award result's button) is under way: a second one does nothing.
    bool endingScreen = false;
    float jackpotMultiplier = 1.f;
    double wonPrize = 0.0;
    int numConsecutiveScratches = 0;
    ScratchOffCardLayer* scratchOffCardLayer = nullptr;
    qx::Node* awardCardLayer = nullptr;
    qx::Action* autoAdvanceAction = nullptr;
    qx::RefPtr<ScratchOffCardPromoData> promoData;
    // The open flow's pictures asked for ahead; let go as the flow ends.
    std::unique_ptr<qx::PicturesAhead> picturesAhead;
};
