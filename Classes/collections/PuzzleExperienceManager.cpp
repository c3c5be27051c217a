/*
 * Runs a puzzle side game on top of a slot machine: a spin can win a piece, the piece flies from
 * the reels to a sliding board, and a full board pays in proportion to the bets made since it was
 * dealt. Stage notifications drive it. The spin start counts the bet and makes the draw; the stop
 * start holds the spin and plays a timed chain, which ends by releasing the spin or opening the
 * win popup. Steps that touch the stage after a delay ask usedStage() again, since the player may
 * have left. The prize is owed before its popup opens and paid on collect.
 */
#include "collections/PuzzleExperienceManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/PuzzleExperience.h"
#include "stage/PuzzleRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Notification names are matched as strings, so these must equal what the stage posts. observe()
// uses the same constants to add and to remove its observers.
constexpr const char* kStopSpinStart = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kPrepareToExit = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";
constexpr const char* kSetBtnStates = "BASESTAGE_SET_BTN_STATES";
constexpr const char* kSetBtnEnabled = "BASESTAGE_SETBTNENABLED";
constexpr const char* kVipSliderOpened = "ON_VIP_SLIDING_PROMO_OPENED";
constexpr const char* kVipSliderClosed = "ON_VIP_SLIDING_PROMO_CLOSED";
constexpr const char* kLevelUpTransition = "STAGE_TRANSITION_AFTER_LEVEL_UP";
// All five names lead to one handler, which does not look at which reel stopped; it counts the
// stops, so it relies on the reels ending in this order.
constexpr const char* kReelStopEvents[] = {
    "BASESTAGE_REEL_1_SYMBOL_ANIMATION_ENDED", "BASESTAGE_REEL_2_SYMBOL_ANIMATION_ENDED",
    "BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED", "BASESTAGE_REEL_4_SYMBOL_ANIMATION_ENDED",
    "BASESTAGE_REEL_5_SYMBOL_ANIMATION_ENDED"};
// A result symbol's index modulo this number is taken as its reel, which expects the symbols row
// by row with five in a row.
constexpr int kReels = 5;
constexpr int kTouchPriority = -259;
constexpr float kShadowOpacity = 200.f;

std::string image(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, PuzzleExperienceManager::kFeature);
}

// The backdrop a piece rides on the reels, and the exit prompt's board and buttons (each with its static and
// pressed picture).
constexpr const char* kReelBackdrop = "puzzle_collection_reels_black";
constexpr const char* kExitBoard = "puzzle_pop_up_on_exit_bg";
constexpr const char* kExitLeave = "puzzle_pop_up_on_exit_btn_leave";
constexpr const char* kExitStay = "puzzle_pop_up_on_exit_btn_stay";
constexpr const char* kExitClose = "puzzle_collection_btn_close";

void playSound(const std::string& name) {
    // Without a shared sound helper the game goes on silently.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, PuzzleExperienceManager::kFeature);
}

// Gives a point in the node's own coordinates from fractions of its size, for placing children:
// (0.5, 0.25) in a node of 200 by 100 is (100, 25).
Vec2 at(Node* node, float fx, float fy) {
    const Size size = node->getContentSize();
    return Vec2(size.width * fx, size.height * fy);
}

Vec2 windowAt(float fx, float fy) {
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(window.width * fx, window.height * fy);
}

// A button of the package's "<art>_static" / "<art>_pressed" pictures in `menu` (made at (0, 0) on `parent`
// at its first button); nullptr without its art.
MenuItemImage* addButton(Node* parent, Menu*& menu, const std::string& staticArt, const std::string& pressedArt,
                         int tag, Ref* target, SEL_MenuHandler handler) {
    // The button is made before the menu, so missing art leaves `menu` null. showExitPrompt()
    // relies on this to tell that no button could be made.
    MenuItemImage* button = MenuItemImage::create(image(staticArt), image(pressedArt), target, handler);
    if (!button) {
        SmartLogger::log("PuzzleExperienceManager - no art for the button %s", staticArt.c_str());
        return nullptr;
    }
    button->setTag(tag);
    if (!menu) {
        menu = Menu::create();
        if (!menu) return nullptr;
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setTouchPriority(kTouchPriority);
        // The parent holds the menu from here. The caller's pointer is set through the reference,
        // so its next button joins the same menu.
        parent->addChild(menu, 1);
    }
    menu->addChild(button);
    return button;
}

}  // namespace

PuzzleExperienceManager* PuzzleExperienceManager::sharedManager() {
    // The lambda runs once, so a failed create() is also remembered and the answer stays null. The
    // retain keeps the manager alive for the life of the process.
    static PuzzleExperienceManager* instance = [] {
        PuzzleExperienceManager* manager = create();
        if (manager) manager->retain();
        return manager;
    }();
    return instance;
}

PuzzleExperienceManager* PuzzleExperienceManager::create() {
    return createWith(new (std::nothrow) PuzzleExperienceManager());
}

bool PuzzleExperienceManager::doesStageManagerHandleTheme(std::string tag) {
    // The welcome picture stands for the whole feature package: without it no machine is served. A
    // challenge in progress also rules the puzzle out, whatever the theme.
    if (!Tools::doesFeatureFolderContainAsset(Tools::imageNameForName("puzzle_pop_up_on_welcome_bg"), kFeature))
        return false;
    if (g_isInChallenge) return false;
    return tag == "ladybug" || tag == "texas" || tag == "japan";
}

PuzzleExperienceManager::~PuzzleExperienceManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool PuzzleExperienceManager::init() {
    if (!Node::init()) return false;
    // This scale sets how far the prize label swells in the win popup: 0.9 on high resolution and
    // 0.45 otherwise.
    m_fResolutionScale = Tools::isHighRes() ? 1.f : 0.5f;
    resetPuzzleProgress();
    return true;
}

// Returns the round's state to its start and asks the server for fresh rates, so both init() and
// each new attachment cause a request. The board is not touched, and clearing the piece and
// backdrop pointers does not take their sprites off a parent; code that needs them gone from the
// screen must remove them first.
void PuzzleExperienceManager::resetPuzzleProgress() {
    m_pRatesService = PuzzleRatesService::create();
    if (m_pRatesService) m_pRatesService->pollServer();
    m_bPiecePending = false;
    m_pPiece = nullptr;
    m_pReelBackdrop = nullptr;
    m_dTotalBetSoFar = 0.0;
    m_bCollectPressed = false;
    m_nPieceReel = 0;
    m_nReelStopsCounted = 0;
    m_bExitPromptShown = false;
}

int PuzzleExperienceManager::getNextPuzzle() {
    // The result runs from 0 to kPuzzleKinds - 1 and the callers cast it to PUZZLE, so the enum
    // values must cover that range. The same puzzle may come twice in a row.
    return static_cast<int>(RandomSource::nextModulo(kPuzzleKinds));
}

BaseStage* PuzzleExperienceManager::getCurrentHandler() const {
    return m_nHandlerKind == 0 ? BaseStage::Instance() : nullptr;
}

BaseStage* PuzzleExperienceManager::usedStage() const {
    // The guard for handlers and delayed steps: it answers a stage only while the manager is
    // registered and the current machine is still the one it attached to. Otherwise it is null and
    // the callers leave the stage alone.
    if (!isRegistered()) return nullptr;
    return getCurrentHandler() == m_pStage ? m_pStage : nullptr;
}

double PuzzleExperienceManager::getRoundTotalBet() const {
    BaseStage* stage = getCurrentHandler();
    return stage ? stage->getTotalBet() : 0.0;
}

void PuzzleExperienceManager::pollOddsFromServer() {
    if (m_pRatesService) m_pRatesService->pollServer();
}

// ---- attaching and detaching ----------------------------------------------------------------------------

void PuzzleExperienceManager::registerStageManager() {
    // Attached again without leaving the last machine: that attachment ends first.
    if (isRegistered()) unregisterStageManager();
    // The base registration must come first, because registerOnBaseStage() stops early when
    // usedStage() finds the manager not registered.
    StageManager::registerStageManager();
    registerOnBaseStage();
}

void PuzzleExperienceManager::registerOnBaseStage() {
    m_nHandlerKind = 0;
    resetPuzzleProgress();
    // A hold left from an earlier machine is forgotten here and not released, as it does not
    // belong to the new stage.
    dropSpinHold();
    m_pDarkOverlay = nullptr;
    m_pBoard = nullptr;
    // m_pStage must be set before observe(true), which reads it to choose the spin event names and
    // to decide whether reel stops are observed.
    m_pStage = BaseStage::Instance();
    attachToStage(m_pStage, 0);
    observe(true);
    BaseStage* stage = usedStage();
    if (!stage) return;

    m_pBoard = PuzzleExperience::createWithPuzzle(static_cast<PUZZLE>(getNextPuzzle()));
    if (m_pBoard) {
        // The board is placed at its open position and then hidden in zero seconds, so it starts
        // closed behind the welcome popup.
        placePuzzleOnHandler(m_pBoard.get(), false);
        m_pBoard->hidePuzzle(0.f);
    }
    onPuzzleRegistered();
    preloadComingPictures();
    // The player spins once the welcome popup's play button is pressed.
    stage->setBtnEnabled(false);
    stage->setBtnStates(false);
}

void PuzzleExperienceManager::observe(bool on) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    if (!on) {
        // Removing is skipped when nothing was added, so calling this twice is harmless.
        if (!m_bObserving) return;
        // The two spin event names come from the members saved when the observers were added, not
        // from the stage, so the removal matches the names really in use.
        std::vector<std::string> names = {m_sSpinStartEvent, m_sStopSpinStartEvent, kPrepareToExit,
                                          kExited,           kSetBtnStates,         kSetBtnEnabled,
                                          kVipSliderOpened,  kVipSliderClosed,      kLevelUpTransition};
        if (m_bObservesReelStops) names.insert(names.end(), std::begin(kReelStopEvents), std::end(kReelStopEvents));
        for (const std::string& name : names) centre->removeObserver(this, name);
        m_bObserving = false;
        return;
    }
    const SpinEvents events = spinEventsOf(m_pStage, kStopSpinStart, kStopSpinStart);
    m_sSpinStartEvent = events.result;
    m_sStopSpinStartEvent = events.stop;
    // The tumbling reels post no reel stops.
    m_bObservesReelStops = !dynamic_cast<CascadingSymbolsStage*>(m_pStage);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onResultSymbolProcessed),
                        m_sSpinStartEvent);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onProcessStopSpin), m_sStopSpinStartEvent);
    if (m_bObservesReelStops) {
        for (const char* name : kReelStopEvents)
            centre->addObserver(this, notification_selector(PuzzleExperienceManager::onAnimationOnReelEnded), name);
    }
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onMachineExitPressed), kPrepareToExit);
    // A machine left by another road than its exit button: the attachment ends with it.
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::unregisterStageManager), kExited);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onBtnStateChanged), kSetBtnStates);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onBtnStateChanged), kSetBtnEnabled);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onVipSilderOpened), kVipSliderOpened);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::onVipSilderClosed), kVipSliderClosed);
    centre->addObserver(this, notification_selector(PuzzleExperienceManager::unregisterStageManager),
                        kLevelUpTransition);
    // This flag and m_bObservesReelStops are what the removal goes by, so an observer added above
    // also needs its name in the list there.
    m_bObserving = true;
}

void PuzzleExperienceManager::unregisterStageManager(Ref* object) {
    // A repeated call, or an exit that belongs to another stage, changes nothing. This matters
    // because the exit handlers call this method directly and it also observes notifications
    // itself.
    if (!isRegistered() || isAnotherStagesExit(object)) return;
    observe(false);
    m_pRatesService = nullptr;
    // The hold of a flight cut short goes with the machine: nothing of it is given back to a later one.
    dropSpinHold();
    // From here usedStage() answers null, so flight or popup steps still waiting in an action
    // chain no longer reach the stage. The board is not removed here; the exit handlers do that
    // before they detach.
    m_pStage = nullptr;
    StageManager::unregisterStageManager(object);
}

void PuzzleExperienceManager::placePuzzleOnHandler(PuzzleExperience* board, bool startClosed) {
    BaseStage* stage = usedStage();
    if (!board || !stage) return;
    const Size area = stage->getContentSize();
    // With a board 600 wide in a stage of 1000 by 600, the closed centre is (-300, 300), which
    // puts the right edge at x = 0, and the open centre is (500, 300). Both points assume the
    // centre anchor set below.
    const Vec2 closed(-0.5f * board->getContentSize().width, 0.5f * area.height);
    const Vec2 opened(0.5f * area.width, 0.5f * area.height);
    board->setClosedPosition(closed);
    board->setOpenedPosition(opened);
    board->setSlidingDuration(0.5f);
    // Placed by its centre: closed, it lies just off the left edge with its tab showing.
    board->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Only the first position depends on startClosed; both resting points are set either way, so
    // the board can slide from either one.
    stage->addExternalNode(board, kBoardTag, startClosed ? closed : opened, kBoardZOrder);
}

// ---- the welcome popup --------------------------------------------------------------------------------------

void PuzzleExperienceManager::onPuzzleRegistered() {
    m_dTotalBetSoFar = 0.0;
    showWelcomePopup();
}

void PuzzleExperienceManager::showWelcomePopup() {
    BaseStage* stage = usedStage();
    if (!stage) return;
    ModalLayer* layer = ModalLayer::create();
    Sprite* background = Sprite::create(image("puzzle_pop_up_on_welcome_bg"));
    Menu* menu = nullptr;
    MenuItemImage* play = nullptr;
    if (layer && background) {
        // The layer joins the stage before its contents are complete, so the failure branch can
        // remove a half-built popup by its tag.
        stage->addExternalNode(layer, kWelcomePopupTag, Vec2(0.f, 0.f), kWelcomePopupZOrder);
        background->setPosition(windowAt(0.5f, 0.5f) + Vec2(0.f, 0.1f * background->getContentSize().height));
        layer->addChild(background);
        Tools::initOpaqueBGEffect(layer, 0.2f, kShadowOpacity, true);
        play = addButton(layer, menu, "puzzle_pop_up_on_welcome_btn_play_static",
                         "puzzle_pop_up_on_welcome_btn_play_pressed", kWelcomePlayButtonTag, this,
                         menu_selector(PuzzleExperienceManager::onWelcomePromoClosedWithPlay));
    }
    if (!play) {
        // Without its play button nothing would turn the machine's buttons back on.
        SmartLogger::log("PuzzleExperienceManager::onPuzzleRegistered - the welcome popup cannot be made");
        stage->removeChildByTag(kWelcomePopupTag, true);
        // The zero delay matters: registerOnBaseStage() turns the machine's buttons off right
        // after this method returns. A direct call would turn them on too early and leave the
        // machine locked.
        runAction(Sequence::create(DelayTime::create(0.f),
                                   TZFuncHelper::create([this] { onWelcomePromoClosedWithPlay(); }), nullptr));
        return;
    }
    // The button sits below the window's centre by three quarters of its own height: 90 units for
    // a button 120 high.
    play->setPosition(windowAt(0.5f, 0.5f) - Vec2(0.f, 0.75f * play->getContentSize().height));
}

void PuzzleExperienceManager::onWelcomePromoClosedWithPlay(Ref*) {
    BaseStage* stage = usedStage();
    if (!stage) return;
    // Undoes the lock set by registerOnBaseStage(). It is reached from the play button and also
    // from the fallback action when the popup could not be made.
    stage->setBtnEnabled(true);
    stage->setBtnStates(true);
    stage->removeChildByTag(kWelcomePopupTag, true);
    // The board slides in over one second to show the player the puzzle; the next spin hides it
    // again.
    if (m_pBoard) m_pBoard->showPuzzle(1.f);
}

// ---- the draw and the piece on the reels --------------------------------------------------------------------

bool PuzzleExperienceManager::shouldAddPuzzleOnReels() {
    if (!m_pRatesService || !m_pBoard) return false;
    // The rate is asked for this puzzle and its next piece, so the odds can differ from piece to
    // piece.
    const float rate = m_pRatesService->getPuzzleItemRateForAppearanceForPuzzle(
        m_pBoard->getPuzzleType(), m_pBoard->getNextCollectedPuzzleItemIndex());
    // A rate below 1 (or none that fits a modulus) never wins.
    if (!(rate >= 1.f) || rate >= static_cast<float>(PuzzleRatesService::kNeverRate)) return false;
    // The fraction is cut off: a rate of 12.7 becomes one chance in 12. The test above keeps out
    // values below 1, NaN and values too large, so the cast and the modulus stay in range.
    return RandomSource::oneChanceIn(static_cast<int>(rate));
}

void PuzzleExperienceManager::onResultSymbolProcessed(Ref*) {
    if (!usedStage()) return;
    // Each spin's bet counts, whether or not it wins a piece, and it is added before the draw, so
    // the spin that brings the last piece is part of the prize. Three spins at 500 make a stake of
    // 1,500.
    m_dTotalBetSoFar += getRoundTotalBet();
    // The reel counters restart with the spin, before addNextPuzzleItemOnReels() may choose a new
    // reel for the sound.
    m_nPieceReel = 0;
    m_nReelStopsCounted = 0;
    // A complete board waits for its collect; it takes no piece more.
    const bool won = m_pBoard && !m_pBoard->isPuzzleComplete() && shouldAddPuzzleOnReels();
    if (m_pBoard && m_pBoard->getIsPuzzleBoardShown()) m_pBoard->hidePuzzle(0.5f);
    if (won) addNextPuzzleItemOnReels();
}

void PuzzleExperienceManager::addNextPuzzleItemOnReels() {
    BaseStage* stage = usedStage();
    if (!stage || !m_pBoard) return;
    std::vector<SymbolSprite*> symbols = stage->getAllNextResultSymbolsArray();
    if (symbols.empty()) return;
    // Any symbol of the coming result may carry the piece. With 15 symbols an index of 12 gives 12
    // % 5 = 2, the third reel counted from zero.
    const uint32_t index = RandomSource::nextModulo(static_cast<uint32_t>(symbols.size()));
    Sprite* picture = symbols[index] ? symbols[index]->getM_sprite() : nullptr;
    // The draw is given up here with m_bPiecePending still false, so the spin ends like any other,
    // without hold or flight.
    if (!picture) {
        SmartLogger::log("PuzzleExperienceManager::addNextPuzzleItemOnReels - symbol %u has no picture", index);
        return;
    }
    // Set only after every check has passed. onProcessStopSpin() takes this flag as the sign that
    // a piece should be flown to the board.
    m_bPiecePending = true;
    m_nPieceReel = static_cast<int>(index % kReels);
    m_pPiece = m_pBoard->getNextCollectedPuzzleSprite();
    const Vec2 centre = at(picture, 0.5f, 0.5f);
    m_pPiece->setPosition(centre);
    // As a child of the symbol's picture the piece travels with the reel. Its z-order of 1 keeps
    // it in front of the backdrop at 0.
    picture->addChild(m_pPiece.get(), 1);
    m_pReelBackdrop = Sprite::create(image(kReelBackdrop));
    if (m_pReelBackdrop) {
        m_pReelBackdrop->setPosition(centre);
        picture->addChild(m_pReelBackdrop.get(), 0);
    }
    const float pieceWidth = m_pPiece->getContentSize().width;
    // Fits the piece to half the symbol's width: a piece 400 wide on a symbol 200 wide gets a
    // scale of 0.25. The width check avoids a division by zero.
    if (pieceWidth > 0.f) m_pPiece->setScale(0.5f * picture->getContentSize().width / pieceWidth);
}

void PuzzleExperienceManager::onAnimationOnReelEnded(Ref*) {
    // The count is compared before it goes up, so for reel 2 the sound plays at the third stop. On
    // machines with tumbling reels this handler is not observed and the sound is left out.
    if (m_bPiecePending && m_nReelStopsCounted == m_nPieceReel) playSound("puzzle_item_appearance_on_reel.mp3");
    ++m_nReelStopsCounted;
}

// ---- the held stop and the flight ---------------------------------------------------------------------------

void PuzzleExperienceManager::onProcessStopSpin(Ref*) {
    // Also the second stop-start notification of the spin, posted when the hold ends.
    if (!m_bPiecePending) return;
    // Cleared before the spin is held, so the flight starts once per piece and the later
    // notification passes straight through.
    m_bPiecePending = false;
    BaseStage* stage = usedStage();
    if (!stage || !m_pPiece || !m_pBoard) return;
    // The hold comes after the checks, so an early return leaves nothing to release. It is given
    // back in onPuzzleAdditionActionComplete() or, for a full board, in finishCollect().
    takeSpinHold(stage);
    // The player must not slide the board while a piece is on its way to it. Touch comes back when
    // the flight is over.
    m_pBoard->disableTouch();

    RefPtr<Sprite> piece = m_pPiece;
    Node* symbol = piece->getParent();
    // The world position is read while the piece still has its parent. Converted to stage
    // coordinates below, it keeps the piece at the same spot on the screen when it changes
    // parents. A piece without a parent starts from the middle of the stage.
    const Vec2 world =
        symbol ? symbol->convertToWorldSpace(piece->getPosition()) : stage->convertToWorldSpace(at(stage, 0.5f, 0.5f));
    if (symbol) piece->removeFromParentAndCleanup(true);
    stage->addExternalNode(piece.get(), kFlyingPieceTag, stage->convertToNodeSpace(world), kFlyingPieceZOrder);
    // Counted from the hold, the steps fall at 1 s (fly to the centre), 2.5 s (board slides in),
    // 3.5 s (piece moves to its place), 4.5 s (flicker), 5.5 s (board takes the piece) and 6.5 s
    // (finish). The moves started by a step run on their own and last a second or less, so they
    // end before the next step needs their result; changing a duration means checking the delay
    // after it.
    runAction(Sequence::create(
        DelayTime::create(1.f), TZFuncHelper::create([this] { flyPieceToBoard(); }), DelayTime::create(1.5f),
        TZFuncHelper::create([this] {
            if (m_pBoard) m_pBoard->showPuzzle(1.f);
        }),
        DelayTime::create(1.f), TZFuncHelper::create([this] { onPieceOverTheBoard(); }), DelayTime::create(1.f),
        TZFuncHelper::create([this] {
            Sprite* flying = m_pPiece.get();
            if (!flying) return;
            flying->setOpacity(150);
            playSound("neon_lights_up_3.mp3");
            // The pauses add up to 0.5 s and the fade takes another 0.5 s, so the flicker ends
            // just as the next step hides the sprite.
            flying->runAction(Sequence::create(
                Hide::create(), DelayTime::create(0.1f), Show::create(), DelayTime::create(0.2f), Hide::create(),
                DelayTime::create(0.05f), Show::create(), DelayTime::create(0.05f), Hide::create(),
                DelayTime::create(0.1f), Show::create(), FadeTo::create(0.5f, 255), nullptr));
        }),
        DelayTime::create(1.f), TZFuncHelper::create([this] {
            // The flying sprite is hidden at the moment the board takes over the piece, so the two
            // are not seen on top of each other. It is removed later, when the flight or the
            // collect ends.
            if (m_pPiece) m_pPiece->setVisible(false);
            if (m_pBoard) m_pBoard->addNextPuzzleItem();
        }),
        DelayTime::create(1.f), TZFuncHelper::create([this] { onPuzzleAdditionActionComplete(); }), nullptr));
}

void PuzzleExperienceManager::flyPieceToBoard() {
    BaseStage* stage = usedStage();
    if (!stage) return;
    // The overlay is kept in a member because another method fades it out, after the flight or
    // after the collect.
    m_pDarkOverlay = stage->addDarkLayerOnZOrder(kDarkOverlayZOrder, 0.5f, kShadowOpacity);
    if (m_pDarkOverlay) m_pDarkOverlay->setPositionX(0.f);
    if (Sprite* backdrop = m_pReelBackdrop.get())
        backdrop->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
    // Only the manager's reference is dropped; the backdrop's parent keeps it until its fade ends
    // and it removes itself.
    m_pReelBackdrop = nullptr;
    playSound("puzzle_item_move_to_center_screen.mp3");
    if (Sprite* piece = m_pPiece.get()) {
        // The target is in stage coordinates, which fits because onProcessStopSpin() made the
        // piece a child of the stage. The move and the scaling run side by side.
        piece->runAction(EaseInOut::create(MoveTo::create(1.f, at(stage, 0.5f, 0.5f)), 2.f));
        piece->runAction(ScaleTo::create(1.f, 0.9f));
    }
}

void PuzzleExperienceManager::onPieceOverTheBoard() {
    Sprite* piece = m_pPiece.get();
    Sprite* board = m_pBoard ? m_pBoard->getBoard() : nullptr;
    if (!piece || !board) return;
    // Holds the sprite while it has no parent, between its removal and addChild() below.
    RefPtr<Sprite> kept = piece;
    const Vec2 world =
        piece->getParent() ? piece->getParent()->convertToWorldSpace(piece->getPosition()) : piece->getPosition();
    piece->removeFromParentAndCleanup(true);
    // The piece now belongs to the board's picture and moves along with it. Going through world
    // coordinates avoids a visible jump.
    piece->setPosition(board->convertToNodeSpace(world));
    board->addChild(piece, 2);
    // The place is asked for while this piece is still the next one to collect;
    // addNextPuzzleItem() is not called until two seconds later.
    const Vec2 place = m_pBoard->getCollectedPuzzleItemPositionOnBoard(m_pBoard->getNextCollectedPuzzleItemIndex());
    piece->runAction(MoveTo::create(1.f, place));
    piece->runAction(ScaleTo::create(1.f, 1.f));
}

void PuzzleExperienceManager::preloadComingPictures() {
    // A spin lays the next piece on the reels in the frame it starts, and with a piece on the board leaving asks
    // first: their pictures are decoded on the workers beforehand.
    if (!m_pBoard || m_pBoard->isPuzzleComplete()) return;
    char piece[96];
    // The name is built from the puzzle's name and the piece's index, so piece 3 ends in
    // "_item_3". It must match the package's picture names for the preload to help.
    std::snprintf(piece, sizeof piece, "puzzle_collection_%s_item_%d", m_pBoard->getPuzzleName().c_str(),
                  m_pBoard->getNextCollectedPuzzleItemIndex());
    std::vector<std::string> names = {image(kReelBackdrop), image(piece)};
    // onMachineExitPressed() asks only when at least one piece is held, so an empty board does not
    // need the prompt's pictures.
    if (m_pBoard->getNumPuzzleItemsCollected() > 0) {
        names.push_back(image(kExitBoard));
        for (const char* button : {kExitLeave, kExitStay, kExitClose}) {
            names.push_back(image(std::string(button) + "_static"));
            names.push_back(image(std::string(button) + "_pressed"));
        }
    }
    TextureCache::getInstance()->preloadImages(names);
}

void PuzzleExperienceManager::onPuzzleAdditionActionComplete() {
    if (!usedStage() || !m_pBoard) return;
    // A full board takes a different way out: the overlay, the piece and the spin hold all stay
    // until the prize has been collected.
    if (m_pBoard->isPuzzleComplete()) {
        completePuzzle();
        return;
    }
    preloadComingPictures();
    m_pBoard->hidePuzzle(1.f);
    fadeOutDarkOverlay(1.f);
    // The delay equals the slide and the fade, so the piece leaves when the board is out of view.
    // The stage is looked up again inside the action, because the player may have left during that
    // second.
    runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] {
                                   if (m_pPiece) m_pPiece->removeFromParentAndCleanup(true);
                                   m_pPiece = nullptr;
                                   if (m_pBoard) m_pBoard->enableTouch();
                                   releaseSpinHold(usedStage());
                               }),
                               nullptr));
}

void PuzzleExperienceManager::fadeOutDarkOverlay(float seconds) {
    Layer* overlay = m_pDarkOverlay.get();
    m_pDarkOverlay = nullptr;
    if (!overlay) return;
    // The shades carry the darkness, so they are faded one by one, while the layer itself only
    // waits for them and is then removed. Clearing the member first leaves it free for the next
    // flight's overlay.
    for (Node* shade : overlay->getChildren()) shade->runAction(FadeTo::create(seconds, 0));
    overlay->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create(), nullptr));
}

bool PuzzleExperienceManager::paysBlackDiamonds() {
    // The currency in which the current theme takes its bets decides the currency of the prize.
    return AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
}

double PuzzleExperienceManager::completionFactor() const {
    // Without a rates service, as after detaching, the largest factor applies.
    const float factor = m_pRatesService ? m_pRatesService->getPuzzleTotalBetFactorForCompletionReward()
                                         : PuzzleRatesService::kMaxTotalBetFactor;
    // The service keeps a float: the prize is priced by the decimal factor it stands for (0.1, not
    // 0.100000001), so 10,000 staked pays 1,000 coins and not a fraction more.
    return std::round(static_cast<double>(factor) * 1e6) / 1e6;
}

// ---- completion and the win popup ---------------------------------------------------------------------------

Wallet::Credit PuzzleExperienceManager::completionCredit() const {
    const double prize = m_dTotalBetSoFar * completionFactor();
    Wallet::Credit credit;
    if (!paysBlackDiamonds()) {
        // Just one of the two currencies is filled. A stake of 12,500 at a factor of 0.1 gives
        // 1,250 coins; a prize that is negative, infinite or not a number gives none.
        credit.coins = std::isfinite(prize) && prize > 0.0 ? prize : 0.0;
    } else if (!Wallet::wholeCountOf(prize, credit.blackDiamonds)) {
        // A prize that cannot be turned into a whole count pays no diamonds.
        credit.blackDiamonds = 0;
    }
    return credit;
}

// Expects a board, which its caller has checked. The prize must be recorded now, while
// m_dTotalBetSoFar still holds this board's stake, because replaceBoard() sets it to zero.
void PuzzleExperienceManager::completePuzzle() {
    // The last piece earns the prize: owed from here, paid by the popup's Collect (or the next launch).
    m_sCompletionPrizeId =
        OwedPrizes::oweCommitted(kCompletionPrizeId, completionCredit(), "PuzzleExperienceManager::completePuzzle");
    m_pBoard->disableTouch();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    // The neons flash after 0.2 s and the popup follows 3.25 s later, 3.45 s after the board was
    // completed.
    runAction(Sequence::create(DelayTime::create(0.2f), TZFuncHelper::create([this] {
                                   if (!m_pBoard) return;
                                   m_pBoard->hideOpenClosedButtons();
                                   playSound("puzzle_board_complete.mp3");
                                   m_pBoard->flashAllActiveNeons();
                               }),
                               DelayTime::create(3.25f),
                               TZFuncHelper::create([this] { showPuzzleCompleteWinExperience(); }), nullptr));
}

void PuzzleExperienceManager::showPuzzleCompleteWinExperience() {
    // Must come before the fallbacks below. They call the collect handler directly, and it would
    // return at once if the flag were still set from the previous board.
    m_bCollectPressed = false;
    const double factor = completionFactor();
    SmartLogger::log("PuzzleExperienceManager::showPuzzleCompleteWinExperience start ");
    SmartLogger::log("%f", m_dTotalBetSoFar);
    SmartLogger::log("%f", factor);
    SmartLogger::log("%f", m_dTotalBetSoFar);
    SmartLogger::log("PuzzleExperienceManager::showPuzzleCompleteWinExperience end ");
    // The popup shows what the last piece owed.
    const Wallet::Credit owed = OwedPrizes::owedCredit(m_sCompletionPrizeId);
    const double prize = paysBlackDiamonds() ? static_cast<double>(owed.blackDiamonds) : owed.coins;

    Node* parent = m_pBoard ? m_pBoard->getParent() : nullptr;
    Sprite* background = parent ? Sprite::create(image("puzzle_pop_up_win_bg")) : nullptr;
    if (!background) {
        // Without the popup nothing could collect: the prize is paid and the spin goes on at once.
        SmartLogger::log("PuzzleExperienceManager::showPuzzleCompleteWinExperience - no win popup, collected");
        onPuzzleWinScreenClosedWithCollect();
        return;
    }
    // The popup takes the board's place and z-order but starts at scale zero and fully
    // transparent; the action chain at the end of this method opens it.
    background->setPosition(m_pBoard->getPosition());
    background->setScale(0.f);
    background->setOpacity(0);
    parent->addChild(background, m_pBoard->getZOrder(), kWinPopupTag);

    // A black-diamond machine pays whole diamonds: the popup shows the count paid.
    const std::string amount = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
        paysBlackDiamonds() ? std::trunc(prize) : prize);
    LabelBMFont* label =
        LabelBMFont::create(amount, Tools::fontNameByFeatureWithFeatureWithNoCache("puzzle_font_win_amount", kFeature));
    // If the feature's font is missing the lobby font is used. If that fails too, the popup opens
    // without an amount and can still be collected.
    if (!label) label = LabelBMFont::create(amount, Tools::fontNameForName("LobbyFont"));
    const Size size = background->getContentSize();
    if (label) {
        // Limits the amount to 43% of the popup's width, so a long number shrinks instead of
        // running over the frame.
        const float fitting = Tools::getLabelScaleByContainerMaxWidth(0.43f * size.width, label, false);
        label->setPosition(at(background, 0.55f, 0.42f));
        label->setOpacity(0);
        label->setScale(fitting);
        background->addChild(label, 1, kWinPrizeLabelTag);
        // The amount appears at 1.5 s, after the popup has reached full size at 0.95 s. It swells
        // and then settles at the fitting scale.
        label->runAction(Sequence::create(DelayTime::create(1.5f), FadeIn::create(0.1f),
                                          ScaleTo::create(0.2f, m_fResolutionScale * 0.9f),
                                          TZFuncHelper::create([] { playSound("puzzle_win_amount_collect.mp3"); }),
                                          ScaleTo::create(0.1f, fitting), nullptr));
    }

    Menu* menu = nullptr;
    MenuItemImage* collect = addButton(background, menu, "puzzle_pop_up_on_exit_btn_collect_static",
                                       "puzzle_pop_up_on_exit_btn_collect_pressed", kCollectButtonTag, this,
                                       menu_selector(PuzzleExperienceManager::onPuzzleWinScreenClosedWithCollect));
    if (!collect) {
        // The popup is removed first so that the collect handler finds none under its tag and
        // finishes at once, with no fade to wait for.
        background->removeFromParentAndCleanup(true);
        onPuzzleWinScreenClosedWithCollect();
        return;
    }
    menu->setTag(kWinCollectMenuTag);
    collect->setPosition(Vec2(0.5f * size.width + 0.025f * collect->getContentSize().width, 0.15f * size.height));
    collect->setOpacity(0);
    collect->setScale(2.f);
    // The button cannot be pressed while it is still invisible or shrinking. It is enabled 2.9 s
    // after the popup starts and then pulses without end.
    collect->setEnabled(false);
    collect->runAction(
        Sequence::create(DelayTime::create(2.5f), FadeIn::create(0.1f), ScaleTo::create(0.2f, 0.9f),
                         TZFuncHelper::create([] { playSound("puzzle_win_collect_button_appeared.mp3"); }),
                         ScaleTo::create(0.1f, 1.f), TZFuncHelper::create([collect] {
                             collect->setEnabled(true);
                             collect->runAction(RepeatForever::create(
                                 Sequence::create(ScaleTo::create(1.f, 0.9f), ScaleTo::create(1.f, 1.f), nullptr)));
                         }),
                         nullptr));

    playSound("puzzle_win_board_hit.mp3");
    RefPtr<Sprite> popup = background;
    // At 0.5 s the explosion plays and the popup fades in; it then grows to 1.1, dips to 0.9 and
    // settles at 1 at 0.95 s, when the lights begin to blink.
    background->runAction(Sequence::create(
        DelayTime::create(0.5f), TZFuncHelper::create([background] {
            if (ParticleSystemQuad* burst = Tools::emitterByFeatureWithFeature("puzzle_particle_explosion", kFeature)) {
                burst->setPosition(background->getPosition());
                burst->setPositionType(ParticleSystem::PositionType::FREE);
                burst->setAutoRemoveOnFinish(true);
                // The burst is added beside the popup and not inside it, so the popup's scaling
                // does not affect it.
                if (Node* under = background->getParent()) under->addChild(burst, background->getZOrder());
            }
            background->runAction(FadeIn::create(0.1f));
        }),
        ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.05f, 1.f),
        TZFuncHelper::create([background] {
            Sprite* lights = Sprite::create(image("puzzle_pop_up_win_lights_on"));
            // The lights are decoration: without their picture the popup still works.
            if (!lights) return;
            lights->setPosition(at(background, 0.5f, 0.5f));
            lights->setVisible(false);
            background->addChild(lights, 0, kWinLightsTag);
            lights->runAction(RepeatForever::create(Sequence::create(
                Show::create(), DelayTime::create(0.5f), Hide::create(), DelayTime::create(0.5f), nullptr)));
        }),
        nullptr));
}

void PuzzleExperienceManager::onPuzzleWinScreenClosedWithCollect(Ref*) {
    // A second press is ignored, so the payment and the change of board happen once per popup.
    if (m_bCollectPressed) return;
    m_bCollectPressed = true;
    BaseStage* stage = usedStage();
    // When the machine is no longer attached nothing is paid here, and the prize stays on the owed
    // list.
    if (!stage) return;
    playSound("puzzle_win_collect_button_pressed.mp3");
    // Paid at the press, what the last piece owed: nothing when a launch paid it already.
    const bool paid =
        OwedPrizes::pay(m_sCompletionPrizeId, "PuzzleExperienceManager::onPuzzleWinScreenClosedWithCollect");
    m_sCompletionPrizeId.clear();
    // Worked out before replaceBoard() clears the stake. It is zero when nothing was paid now, so
    // the stage's win does not grow by money credited elsewhere.
    const double prize = paid ? m_dTotalBetSoFar * completionFactor() : 0.0;
    if (m_pBoard) m_pBoard->hidePuzzle(0.f);

    Node* popup = stage->getChildByTag(kWinPopupTag);
    // The old board is replaced while the popup still covers the middle of the screen. The spin
    // stays held until finishCollect() runs.
    replaceBoard();
    fadeOutDarkOverlay(1.f);
    if (!popup) {
        finishCollect(prize);
        return;
    }
    for (int tag : {kWinCollectMenuTag, kWinPrizeLabelTag}) {
        if (Node* part = popup->getChildByTag(tag)) {
            // Stops entrance actions still running on this part, which would work against the fade
            // out.
            part->stopAllActions();
            part->runAction(Sequence::create(FadeOut::create(1.f), RemoveSelf::create(), nullptr));
        }
    }
    if (Node* lights = popup->getChildByTag(kWinLightsTag)) lights->removeFromParentAndCleanup(true);
    popup->stopAllActions();
    // The remaining work waits for the one-second fade, carrying the prize by value because the
    // stake has already been cleared.
    popup->runAction(
        Sequence::create(FadeOut::create(1.f), TZFuncHelper::create([this, prize] { finishCollect(prize); }), nullptr));
}

void PuzzleExperienceManager::replaceBoard() {
    BaseStage* stage = usedStage();
    if (!stage) return;
    // The old board and the flown piece leave the stage before the new board is placed under the
    // same tag.
    if (m_pBoard) m_pBoard->removeFromParentAndCleanup(true);
    if (m_pPiece) m_pPiece->removeFromParentAndCleanup(true);
    m_pPiece = nullptr;
    // If no board can be made, the later spins simply skip the draw, because
    // onResultSymbolProcessed() checks for a board first.
    m_pBoard = PuzzleExperience::createWithPuzzle(static_cast<PUZZLE>(getNextPuzzle()));
    if (m_pBoard) {
        // Kept invisible until it is placed and shut, so the new board does not flash up on the
        // screen.
        m_pBoard->setVisible(false);
        placePuzzleOnHandler(m_pBoard.get(), true);
        m_pBoard->hidePuzzle(0.f);
        m_pBoard->setVisible(true);
    }
    // The new board's prize starts from nothing, so the bets that paid for the last one are not
    // counted twice.
    m_dTotalBetSoFar = 0.0;
}

void PuzzleExperienceManager::finishCollect(double prize) {
    BaseStage* stage = usedStage();
    // If the player left during the fade, the prize has already been paid; only the analytics
    // event and the stage's win display are skipped.
    if (!stage) return;
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.1f", prize);
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(qx::String::create(amount), "win_amount");
    parameters->setObject(Double::create(stage->getBet()), "bet");
    parameters->setObject(Double::create(stage->getTotalBet()), "total_bet");
    AnalyticX::reportQXEvent("PUZZLE_COMPLETE", "parameters", parameters);
    stage->removeChildByTag(kWinPopupTag, true);
    // The prize joins the stage's win before the hold is released, so the spin goes on with it
    // included.
    stage->addToCurrentWin(prize);
    releaseSpinHold(usedStage());
}

// ---- leaving the machine ------------------------------------------------------------------------------------

void PuzzleExperienceManager::onMachineExitPressed(Ref*) {
    BaseStage* stage = usedStage();
    // Further exit notifications are ignored while the prompt is up or the exit it allowed is
    // under way.
    if (!stage || m_bExitPromptShown) return;
    m_bExitPromptShown = true;
    // Without the prompt the player's exit goes on at once, as with an empty board.
    if (!m_pBoard || m_pBoard->getNumPuzzleItemsCollected() == 0 || !showExitPrompt()) {
        // The player loses nothing by leaving without the prompt when the board is empty, so the
        // board goes and the manager detaches without delaying the exit.
        if (m_pBoard) m_pBoard->removeFromParentAndCleanup(true);
        m_pBoard = nullptr;
        unregisterStageManager();
        return;
    }
    if (m_pBoard->getIsPuzzleBoardShown()) m_pBoard->hidePuzzle(0.5f);
    // The exit is put off only once the prompt is really on the screen, because its buttons are
    // what resume or cancel it.
    stage->delayExitMachine();
}

bool PuzzleExperienceManager::showExitPrompt() {
    BaseStage* stage = usedStage();
    if (!stage) return false;
    const float margin = Tools::getLeftMargin();
    ModalLayer* layer = ModalLayer::create();
    Sprite* background = Sprite::create(image(kExitBoard));
    if (!layer || !background) {
        SmartLogger::log("PuzzleExperienceManager::onMachineExitPressed - the exit prompt cannot be made, leaving");
        return false;
    }
    Tools::initOpaqueBGEffect(layer, 0.2f, kShadowOpacity, true);
    stage->addExternalNode(layer, kExitPromptTag, Vec2(margin, 0.f), kExitPromptZOrder);
    // The layer is shifted right by the margin, so the margin is taken off again: with a window
    // 1000 wide and a margin of 40, x is 460 in the layer and 500 on the screen.
    const Vec2 centre = windowAt(0.5f, 0.5f) - Vec2(margin, 0.f);
    background->setPosition(centre);
    layer->addChild(background);

    Menu* menu = nullptr;
    // Offsets are multiples of each button's own size, measured from the window's centre: a leave
    // button of 200 by 100 sits 150 to the left and 400 below. The close button shares the handler
    // of the stay button.
    const struct {
        const char* art;
        int tag;
        SEL_MenuHandler handler;
        float fx;  // x offset in button widths
        float fy;  // y offset in button heights
    } buttons[] = {
        {kExitLeave, kExitLeaveButtonTag, menu_selector(PuzzleExperienceManager::onAboutToExitPromptClosedWithLeave),
         -0.75f, -4.f},
        {kExitStay, kExitStayButtonTag, menu_selector(PuzzleExperienceManager::onAboutToExitPromptClosedWithStay),
         0.75f, -4.f},
        {kExitClose, kExitCloseButtonTag, menu_selector(PuzzleExperienceManager::onAboutToExitPromptClosedWithStay),
         2.f, 1.f},
    };
    for (const auto& b : buttons) {
        const std::string art = b.art;
        MenuItemImage* button = addButton(layer, menu, art + "_static", art + "_pressed", b.tag, this, b.handler);
        // One button without art does not stop the prompt; the others are still shown.
        if (!button) continue;
        const Size size = button->getContentSize();
        button->setPosition(centre + Vec2(b.fx * size.width, b.fy * size.height));
    }
    // The menu is still null when no button could be made. A modal layer without buttons would
    // trap the player, so it is removed and the caller lets the exit go on.
    if (!menu) {
        stage->removeChildByTag(kExitPromptTag, true);
        return false;
    }
    return true;
}

void PuzzleExperienceManager::onAboutToExitPromptClosedWithLeave(Ref*) {
    BaseStage* stage = usedStage();
    if (!stage) return;
    // The board and its collected pieces are given up when the player chooses to leave.
    if (m_pBoard) m_pBoard->removeFromParentAndCleanup(true);
    m_pBoard = nullptr;
    stage->removeChildByTag(kExitPromptTag, true);
    // Its exit notification comes back while the flag is still set and is ignored.
    stage->continueToExitMachine();
    // Cleared only after continueToExitMachine() has returned, since the flag is what makes
    // onMachineExitPressed() ignore the repeated notification.
    m_bExitPromptShown = false;
    unregisterStageManager();
}

void PuzzleExperienceManager::onAboutToExitPromptClosedWithStay(Ref*) {
    BaseStage* stage = usedStage();
    if (!stage) return;
    // The delayed exit is cancelled and the board keeps its pieces. With the flag cleared, the
    // next press on exit asks again.
    stage->removeExternalNodeWithTag(kExitPromptTag);
    stage->cancelDelayExitMachine();
    m_bExitPromptShown = false;
}

// ---- the board's touch and the VIP panel --------------------------------------------------------------------

void PuzzleExperienceManager::onBtnStateChanged(Ref* object) {
    if (!m_pBoard || !usedStage()) return;
    auto* info = dynamic_cast<Dictionary*>(object);
    // Touch follows the notification's "state" entry. Without a dictionary, without that entry or
    // with a value of another type, the board's touch is turned off.
    auto* state = info ? dynamic_cast<Bool*>(info->objectForKey("state")) : nullptr;
    if (state && state->getValue()) {
        m_pBoard->enableTouch();
    } else {
        m_pBoard->disableTouch();
    }
}

void PuzzleExperienceManager::onVipSilderOpened(Ref*) {
    // A board that is already closed is left alone, so opening the panel does not start a needless
    // slide.
    if (m_pBoard && usedStage() && m_pBoard->getIsPuzzleBoardShown()) m_pBoard->hidePuzzle(0.5f);
}
