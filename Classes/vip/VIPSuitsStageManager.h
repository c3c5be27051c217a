#pragma once
// The VIP suits: on the VIP lounge's machines every valid spin may draw each of the four card suits (heart,
// spade, diamond, club), one chance in its odds each (VIPSuitsStageManagerService). A drawn suit rides one
// of the symbols of the coming result while the reels turn and stays on the reels when they stop; the next
// valid spin blows it away with a puff. When all four come on one spin the stop of that spin is held
// (BaseStage::delayStopSpin) and so is the next free or automatic spin (startWaiting); the suits fly into
// the special spin button laid over the machine's spin button, which can be pressed 2 s later (when the
// package lacks the button's pictures there is nothing to press: the prize show starts by itself then).
//
// The player (and the host's scripted player) taps the special spin button, tag kSpecialSpinButtonTag in
// the menu kSpecialSpinMenuTag on the stage: the button shrinks away and 0.5 s later the prize show opens
// over the machine (the layer kShowLayerTag): a cube with four locks rolls a column of prize labels for 8 s
// and stops on the prize drawn beforehand, the locks close, and at 14.5 s the show folds away in 0.5 s.
// Nothing is tapped during the show: its full-window item swallows every touch, and the back key is off. Then the hold
// on the next spin is let go, the prize is handed to the machine (free coins, free spins, a bonus game or a mystery
// box), and the held stop resumes when the machine reports that very prize as paid (a bonus game that scored
// nothing: when its win popup closes, as no other report comes for it). Should the show not
// be built (its font is missing), the prize is handed over at once, so the hold is always let go.
// The held stop is released once, for the prize the suits handed over: a later win of the same kind (another
// feature's coins) frees nothing. On "BASESTAGE_ON_INFO_PRESSED" the suits' page joins the paytable, with
// its close button (kInfoCloseButtonTag, which also closes the paytable) and its paytable or play button
// (kInfoPlayButtonTag); the machine of the rotating mini jackpot shows it once as a welcome page. The page
// takes every touch over the paytable: without its picture (the package not on the device) there is no page,
// and its buttons are stand-ins where their pictures are missing.
//
// A stage manager made on first use and kept for the life of the process; the stage factory attaches it
// to each machine of its list as it opens (never on a machine that bets black diamonds). Its sprites are
// children of the stage; it holds them until they go. didWinAllSuits() tells the VIP collection and the
// super cards to give nothing on a spin that completed the set. Pictures, effects and sounds are the
// "vip_lounge" package's: while it is not on the device no suit is drawn and no welcome page is spent, and
// the draws start with the first spin after it is in (a set already won is still shown and paid). Game
// thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"
#include "vip/VIPSuitsStageManagerService.h"

namespace qx {
class Action;
class LabelBMFont;
class Layer;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class BaseStage;
class ModalLayer;
class SymbolSprite;

class VIPSuitsStageManager : public StageManager {
public:
    static constexpr int kSuitCount = 4;
    static constexpr const char* kStage = "vip_lounge";
    static constexpr const char* kWinSource = "VIP_SUITS_WIN_SOURCE";
    static constexpr const char* kWelcomeKeyPrefix = "isNotFirstInfoEntrance";
    static constexpr int kMarkerTag = 84566512;
    static constexpr int kButtonParticleTag = 85957586;
    static constexpr int kSpecialSpinMenuTag = 85957485;
    static constexpr int kSpecialSpinButtonTag = 85957487;
    static constexpr int kInfoPageTag = 85957488;
    static constexpr int kInfoCloseButtonTag = 85957489;
    static constexpr int kInfoPlayButtonTag = 85957490;
    static constexpr int kShowLayerTag = 85957491;
    static constexpr int kShowBlockerTag = 85957492;
    static constexpr int kShowZOrder = 25;
    // The show's timeline, in seconds from its start.
    static constexpr float kRollSeconds = 8.f;
    static constexpr float kLockedSeconds = 6.5f;
    static constexpr float kFoldSeconds = 0.5f;
    // Prize labels under the cube: the prize, kFillersBelow below it and kFillersAbove above it; the roll
    // starts with the filler kRollStartFiller above the prize at the centre.
    static constexpr int kFillersBelow = 4;
    static constexpr int kFillersAbove = 100;
    static constexpr int kRollStartFiller = 96;
    // The action that starts the prize show of a set whose special spin button has no pictures.
    static constexpr int kPrizeWithoutButtonActionTag = 85957493;
    static constexpr int kSuitZOrder = 14;
    static constexpr int kFlyingZOrder = 18;
    static constexpr float kButtonDisabledSeconds = 2.f;

    static VIPSuitsStageManager* sharedManager();
    // The machines of the list, unless the open machine bets black diamonds (then none, whatever the tag).
    static bool doesStageManagerHandleTheme(std::string tag);
    // The lounge's package, which holds every picture, effect and sound of the suits, is on the device.
    static bool isLoungePackageOnDevice();
    const char* getManagerName() const override { return "VIPSuitsStageManager"; }
    ~VIPSuitsStageManager() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void registerStageManager() override;
    void unregisterStageManager(qx::Ref* object = nullptr) override;

    bool didWinAnySuit() const;
    bool didWinAllSuits() const;
    bool didWinSuit(int suit) const;
    void setSuitWon(int suit, bool won);

    // The sprite of a suit (0..3; nothing for another index) and whether it is on the reels; the
    // behind-reels reveal moves the shown ones with the reels.
    qx::Node* getSuitMarker(int suit) const;
    bool isSuitMarkerShown(int suit) const;
    // The sprites of the suits on the reels, in suit order (none before a suit is won).
    std::vector<qx::Node*> shownSuitMarkers() const;
    void setSuitMarker(int suit, qx::Node* marker, bool shown);
    void setSuitMarkerShown(int suit, bool shown);
    // Lets go of every suit sprite (the machine screen they stood on is closing) and forgets the drawn suits.
    void reset();

    // ---- the spin's steps (the stage's notifications) ----
    void onProcessSpinStart(qx::Ref* = nullptr);
    void onProcessSpinEnd(qx::Ref* = nullptr);
    void updateItemSprite(float dt = 0.f);
    void onSymbolAnimationEnded(qx::Ref* = nullptr);
    void onProcessStopSpinStartEvent(qx::Ref* = nullptr);
    void onBaseStagePollServerOddsEvent(qx::Ref* = nullptr);
    void onBasestageSimulateFreeCoinsWin(qx::Ref* = nullptr);
    void onBasestageSimulateFreeSpinsWin(qx::Ref* = nullptr);
    void onBasestageBonusWinLayerRemove(qx::Ref* = nullptr);
    void onBasestageMysteryBoxLayerRemove(qx::Ref* = nullptr);
    // The bonus win popup closed ("BASESTAGE_BONUS_END"): a bonus prize that scored nothing resumes the
    // held stop in the next frame, as the machine posts no "bonus win layer removed" for it.
    void onBasestageBonusEnd(qx::Ref* = nullptr);
    void resumeAfterBonusWithoutWin(float dt = 0.f);
    void onSpinPressed(qx::Ref* = nullptr) {}
    void onDispMatchingInfo(qx::Ref* = nullptr) {}
    void removeSceneCache(qx::Ref* = nullptr) {}

    void raiseSpritesAboveReel();
    void raiseSpritesAboveAll();
    void animateSuits();
    void onSpecialSpinPressed(qx::Ref* = nullptr);
    void removeSuitsExperience();
    // ---- the prize show ----
    // Builds the show over the stage and starts it; without its prize label it hands the prize over at once.
    void startWinExperience();
    // Draws the prize (and its coins or free spins) and fills the text node with its label and the fillers.
    void generatePrize();
    void startRolling();
    void stopRolling();
    void openLocks();
    void lockLocks();
    void fadeInTextNode();
    void fadeOutTextNode();
    void finishWinExperience();
    void giveReward();
    // A menu at (0, 0) of the show layer with one bare item of the window's size: it takes every touch.
    void blockInput();
    // A symbol taken at random out of the copy, which loses it; nullptr for an empty list.
    static SymbolSprite* popRandomSymbolFromAllReelSymbolsArray(std::vector<SymbolSprite*> symbols);

    // ---- the suits' page of the paytable ----
    void displayVipSuitsInfoScreen(qx::Ref* = nullptr);
    void displayVipSuitsWelcomeScreen();
    void displayVipSuitsScreen(bool welcome);
    // The pictures of the page that joins the paytable of the machine the suits are on; empty while they are on
    // none.
    std::vector<std::string> infoPagePictures() const;
    void onPlaySuitsInfoPressed(qx::Ref* = nullptr);
    void onCloseVipSuitsInfoPressed(qx::Ref* = nullptr);
    void onFirstEntrance();

    // ---- state a test or the host reads ----
    VIPSuitsStageManagerService* getService() const { return service; }
    bool isArmed() const { return armed; }
    // The stop of the current spin is held by the suits.
    bool isHoldingStop() const { return stopHeld; }
    qx::MenuItem* getSpecialSpinButton() const { return specialSpinButton; }
    qx::Menu* getSpecialSpinMenu() const { return specialSpinMenu; }
    SymbolSprite* getSuitSymbol(int suit) const { return isSuit(suit) ? suitSymbols[suit] : nullptr; }
    VIPSuitPrizeType getPrize() const { return prize; }
    int64_t getCoinsWon() const { return coinsWon; }
    int getFreeSpinsWon() const { return freeSpinsWon; }
    ModalLayer* getInfoPage() const { return infoPage; }
    // The show while it runs (nullptr otherwise), its column of labels and the label of the drawn prize.
    qx::Layer* getShowLayer() const { return showLayer; }
    qx::Node* getTextNode() const { return textNode; }
    qx::LabelBMFont* getPrizeLabel() const { return prizeLabel; }

private:
    VIPSuitsStageManager() = default;
    static bool isSuit(int suit) { return suit >= 0 && suit < kSuitCount; }
    // The stage of the attachment while it is still the open one.
    BaseStage* usedStage() const;
    void stopObserving();
    void clearSuits();
    void playSound(const char* name);
    // The held stop resumes when the machine reports the prize the suits handed over.
    void resumeHeldStop(VIPSuitPrizeType paid);
    void removeSpecialSpinMenu();
    // The prize label's text for a prize, drawing its amount (stored for the prize itself).
    std::string prizeText(VIPSuitPrizeType type, bool store);
    qx::LabelBMFont* makePrizeLabel(const std::string& text);
    qx::Sprite* addShowSprite(const char* name);
    void moveLocks(float offset, bool animated);
    // Every label of the column from this opacity, through a fresh action each.
    void fadeTextNode(uint8_t from, const std::function<qx::Action*()>& fade);
    // The end of the show (or of its stand-in): the stage's hold let go, the suits cleared, the prize paid.
    void handOverPrize();
    // Takes the show off the stage, its actions with it.
    void removeShow();
    // Has the workers decode the suits' pictures, kept while the machine is open.
    void preloadSuitPictures();
    // Has the workers decode the special spin button's and the prize show's pictures (a spin won the set).
    void preloadSetPictures();

    bool suitWon[kSuitCount] = {};
    qx::Node* suitSprites[kSuitCount] = {};
    bool suitShown[kSuitCount] = {};
    // Not retained: the result symbols of the stage, valid for the spin they were taken from.
    SymbolSprite* suitSymbols[kSuitCount] = {};
    bool armed = false;
    bool attached = false;
    bool cascading = false;
    // The missing lounge package was logged on this visit.
    bool toldPackageMissing = false;
    // The suits' pictures, decoded ahead and kept while the machine is open (asked for on this visit).
    qx::PicturesAhead suitPictures;
    // The suits hold the stop of this spin (taken once per spin, given back once).
    bool stopHeld = false;
    bool heldThisSpin = false;
    // A prize was handed over and the machine has not yet reported it paid.
    bool awaitingPayment = false;
    qx::MenuItem* specialSpinButton = nullptr;
    qx::Menu* specialSpinMenu = nullptr;
    float buttonRect[4] = {};
    ModalLayer* infoPage = nullptr;
    VIPSuitPrizeType prize = VIP_SUIT_PRIZE_FREE_COINS;
    int64_t coinsWon = 0;
    int freeSpinsWon = 0;
    VIPSuitsStageManagerService* service = nullptr;
    BaseStage* stage = nullptr;

    // The show: the layer is held while it is on the stage; the rest are its descendants.
    qx::Layer* showLayer = nullptr;
    qx::Sprite* container = nullptr;
    qx::Sprite* showBackdrop = nullptr;
    qx::Sprite* cubeGemed = nullptr;
    qx::Sprite* ring = nullptr;
    // Top, right, left, bottom.
    qx::Sprite* locks[4] = {};
    qx::Node* textNode = nullptr;
    qx::LabelBMFont* prizeLabel = nullptr;
    // The cube's width and height.
    float cubeSize[2] = {};
};
