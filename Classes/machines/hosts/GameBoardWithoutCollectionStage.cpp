/*
 * Sets up the dice-and-pawn board on top of BaseStage and bends the base's spin steps around a
 * waiting roll. init restores or deals the board and builds the pawn and a hidden roll button,
 * which shares onSpin with the spin button; processSpin then decides between a roll and a real
 * spin. Three flags steer the overrides: m_bDieSymbolThisSpin marks a spin with a die,
 * m_bRollPending holds the spin open and locks the controls, and m_bRollInProgress covers the roll
 * while it plays. Most overrides test a flag and either return or pass the call on to the base.
 * The info screen is a modal layer that opens on the first entry or from the info button.
 */
#include "machines/hosts/GameBoardWithoutCollectionStage.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/DrawLine.h"
#include "stage/RemaininFreeSpinLayer.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The info layer and the pawn are both added to the stage itself, so 21 against 4 is what keeps
// the info screen above the pawn.
constexpr int kInfoZOrder = 21;
constexpr int kPawnZOrder = 4;
constexpr float kPawnScale = 0.7f;

// Null is skipped, so the button loops can pass members without checking each one.
void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Null is skipped here too, which also covers a dynamic_cast that finds no MenuItem.
void enable(MenuItem* item, bool on) {
    if (item) item->setEnabled(on);
}

}  // namespace

Scene* GameBoardWithoutCollectionStage::scene() {
    return sceneHoldingStage<GameBoardWithoutCollectionStage>("GameBoardWithoutCollectionStage");
}

// When init fails the object is deleted at once, so the destructor has to cope with a stage that
// has no board, no sprite array and no pawn. On success the stage is autoreleased and the caller
// must retain it or add it to a parent.
GameBoardWithoutCollectionStage* GameBoardWithoutCollectionStage::create() {
    auto* stage = new (std::nothrow) GameBoardWithoutCollectionStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

GameBoardWithoutCollectionStage::~GameBoardWithoutCollectionStage() {
    SmartLogger::log("~GameBoardWithoutCollectionStage");
    // A stage that never finished opening has no board to keep: the stored one stays as it was.
    if (m_vTiles.size() == static_cast<size_t>(kTileCount)) saveBoardData();
    // Goes before the members are gone, because the symbol picture hidden by the die is retained
    // by this stage.
    clearReelMarks();
    // Balances the retain in init. The macro accepts the null left by an init that stopped early.
    QX_SAFE_RELEASE(m_pBoardSprites);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->unloadStageEffect(getPawnMoveSound(), m_sThemeTag);
}

// The order matters: the sprite array must exist before the board is loaded or dealt, the pawn's
// tile must be known before the deal and before the pawn's picture is chosen, and the spin
// button's size and place are read for the roll button after the base has built its controls.
bool GameBoardWithoutCollectionStage::init() {
    if (!BaseStage::init()) return false;
    m_pBoardSprites = Array::create();
    // Array::create returns an autoreleased object; without this retain the member would dangle
    // once the autorelease pool is drained.
    m_pBoardSprites->retain();
    m_sBoardFileTag = getBoardTag();

    int pawn = 0;
    Array* stored = nullptr;
    // The stored board is used only when it passes the check. The local pawn value is copied to
    // the member in that case alone, so a refused board cannot move the pawn.
    if (readStoredBoard(AppSettings::getGameBoardForStage(getBoardTag()), pawn, stored)) {
        m_nPawnPosition = pawn;
        loadBoard(stored);
    } else {
        // Set before the deal because makeBoard leaves the pawn's tile empty as well as tile 0;
        // here both are the same tile.
        m_nPawnPosition = 0;
        makeBoard();
    }

    m_sPawnOrientation = getPawnOrientationForTileIndex(m_nPawnPosition);
    m_pPawnSprite = boardPicture(m_sPawnOrientation, Size(90.f, 90.f));
    if (m_pPawnSprite) {
        m_pPawnSprite->setScale(kPawnScale);
        addChild(m_pPawnSprite, kPawnZOrder);
        setPawnPosition();
        startPawnAnimation();
        stopPawnAnimation();
    }

    const Size spinSize = m_pSpinButton ? m_pSpinButton->getContentSize() : PictureButton::fingerSize();
    Sprite* normal = boardPicture("Bt_roll01", spinSize);
    Sprite* selected = boardPicture("Bt_roll02", spinSize);
    Sprite* disabled = boardPicture("Bt_roll00", spinSize);
    // The press goes through the spin button's action, so auto spin stops and the spin notification goes
    // out as for a spin.
    m_pRollButton = MenuItemSprite::create(normal, selected, disabled, [this](Ref* sender) { onSpin(sender); });
    // A plain item without pictures takes over if the sprite item could not be made, since the
    // calls below use m_pRollButton without a null check.
    if (!m_pRollButton) m_pRollButton = MenuItem::create([this](Ref* sender) { onSpin(sender); });
    if (m_pSpinButton) m_pRollButton->setPosition(m_pSpinButton->getPosition());
    // Stays hidden until toggleRollButtonToState(true) puts it in the spin button's place.
    m_pRollButton->setVisible(false);
    m_pRollButton->setTag(kRollButtonTag);
    if (Menu* menu = Menu::create(m_pRollButton, nullptr)) {
        // The menu sits at the origin so that the position copied from the spin button is not
        // shifted by an offset of the menu's own.
        menu->setPosition(Vec2::ZERO);
        menu->setAnchorPoint(Vec2::ZERO);
        const int z = m_pSpinButton ? m_pSpinButton->getZOrder() : 0;
        m_pRollButton->setZOrder(z);
        if (m_pDownBar) {
            m_pDownBar->addChild(menu, 9);
        } else {
            addChild(menu, 9);
        }
    }

    scaleDownAllMysteryBoxes();

    // With free spins left over, the info screen is skipped and the flag stays unset, so the
    // screen can still come up on a later entry.
    if (!didEnterBoardStage() && !AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag)) {
        setDidEnterBoardStage();
        displayGameBoardInfo();
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->preloadStageEffect(getPawnMoveSound(), m_sThemeTag);
    return true;
}

bool GameBoardWithoutCollectionStage::didEnterBoardStage() {
    return AppSettings::getDidEnterStageForThemeTag(m_sThemeTag);
}

void GameBoardWithoutCollectionStage::setDidEnterBoardStage() {
    AppSettings::setDidEnterStageForThemeTag(m_sThemeTag, true);
}

Sprite* GameBoardWithoutCollectionStage::boardPicture(const std::string& name, const Size& standIn) {
    return BarStage::themePicture(Tools::imageNameByStage(name), standIn, "GameBoardWithoutCollectionStage");
}

// ---- BaseStage steps ----------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    // A spin's start lays the decoy on the reels and the mystery boxes on the board.
    TextureCache::getInstance()->preloadImages(
        {Tools::imageNameByStage("roll_symbol"), Tools::imageNameByStage("mysterybox")});
    TextureCache::getInstance()->preloadImages(rollAndMovePictures());
}

// Walks the whole ring to collect the distinct orientations, then lists their pictures. Both lists
// are short, so a linear find is enough to drop duplicates. A walk stem "w" with 3 frames adds
// "w_1", "w_2" and "w_3", as frames count from 1.
std::vector<std::string> GameBoardWithoutCollectionStage::rollAndMovePictures() {
    std::vector<std::string> names;
    for (int face = 1; face <= 6; ++face) names.push_back(Tools::imageNameByStage("dice" + std::to_string(face)));
    std::vector<std::string> orientations;
    for (int tile = 0; tile < kTileCount; ++tile) {
        const std::string orientation = getPawnOrientationForTileIndex(tile);
        if (std::find(orientations.begin(), orientations.end(), orientation) == orientations.end()) {
            orientations.push_back(orientation);
        }
    }
    std::vector<std::string> walks;
    for (const std::string& orientation : orientations) {
        names.push_back(Tools::imageNameByStage(orientation));
        const std::string walk = getWalkAnimationName(orientation);
        // Several orientations may share one walk. The still picture is added before this test, so
        // an orientation whose walk is already listed still gets its own still picture.
        if (std::find(walks.begin(), walks.end(), walk) != walks.end()) continue;
        walks.push_back(walk);
        const int frames = getWalkFrameCount(orientation);
        for (int i = 1; i <= frames; ++i) names.push_back(Tools::imageNameByStage(walk + "_" + std::to_string(i)));
    }
    return names;
}

// Hands over the board's and the pawn's pictures first, while the sprites still exist, and leaves
// the rest to the base. The sprites stay in the array and on the stage.
void GameBoardWithoutCollectionStage::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (m_pBoardSprites) {
        for (size_t i = 0; i < m_pBoardSprites->count(); ++i) {
            resources->removeSprite(static_cast<Node*>(m_pBoardSprites->objectAtIndex(i)));
        }
    }
    if (m_pPawnSprite) resources->removeSprite(m_pPawnSprite);
    BaseStage::removeSceneCache();
}

// While the board plays the player can neither change the bet nor leave: the spin that brought the die is
// still open.
void GameBoardWithoutCollectionStage::onBet(Ref* sender) {
    if (m_bRollPending) return;
    BaseStage::onBet(sender);
}

void GameBoardWithoutCollectionStage::onMenu(Ref* sender) {
    if (m_bRollPending) return;
    BaseStage::onMenu(sender);
}

void GameBoardWithoutCollectionStage::onMaxBet() {
    if (m_bRollPending) return;
    BaseStage::onMaxBet();
}

void GameBoardWithoutCollectionStage::onLine(Ref* sender) {
    if (m_bRollPending) return;
    BaseStage::onLine(sender);
}

// True selects the inactive twin. With a maximum index of 9, index 9 shows the twin and index 8
// the live button, unless the game is busy or a roll is waiting or playing. The lock is decided
// separately and can show with either.
void GameBoardWithoutCollectionStage::updateBetPlusButtonState() {
    showBetPlusTwin(!isContinueProcess() || m_nBetIndex >= m_nMaxBetIndex || m_bRollPending || m_bRollInProgress);
    if (m_pBetPlusLock) m_pBetPlusLock->setVisible(isBetPlusLockShouldAppear());
}

void GameBoardWithoutCollectionStage::updateBetMinusButtonState() {
    showBetMinusTwin(!isContinueProcess() || m_nBetIndex <= m_nMinBetIndex || m_bRollPending || m_bRollInProgress);
}

void GameBoardWithoutCollectionStage::showBetButtonsDisabled() {
    showBetPlusTwin(true);
    showBetMinusTwin(true);
}

// The base goes first and may bring the spin button back, so a pending roll has to be laid over
// its result. toggleRollButtonToState(true) does not call this method itself, so the two do not
// loop.
void GameBoardWithoutCollectionStage::setBtnStates(bool enabled) {
    BaseStage::setBtnStates(enabled);
    if (!m_bRollPending) return;
    toggleRollButtonToState(true);
    show(m_pGambleButton, false);
    if (m_bRollInProgress) {
        // Must follow the toggle, which has just enabled the button; otherwise a second press
        // could reach a die that is already rolling.
        enable(m_pRollButton, false);
        showBetButtonsDisabled();
    }
}

// A call made while the roll is pending is dropped, not queued, so the end has to be reported
// again after m_bRollPending is cleared.
void GameBoardWithoutCollectionStage::notifyIfSpinEnd() {
    if (m_bRollPending) return;
    BaseStage::notifyIfSpinEnd();
}

// This and the four surprise steps below are left out of a spin that carries a die. They test the
// die flag and not m_bRollPending, so they stay off after the roll is over, until processSpin
// clears the flag for the next spin.
void GameBoardWithoutCollectionStage::processBehindReels() {
    if (m_bDieSymbolThisSpin) return;
    BaseStage::processBehindReels();
}

void GameBoardWithoutCollectionStage::processGenie() {
    if (m_bDieSymbolThisSpin) return;
    BaseStage::processGenie();
}

void GameBoardWithoutCollectionStage::processLeprechaunSurprise() {
    if (m_bDieSymbolThisSpin) return;
    BaseStage::processLeprechaunSurprise();
}

void GameBoardWithoutCollectionStage::processHotMachineSurprise() {
    if (m_bDieSymbolThisSpin) return;
    BaseStage::processHotMachineSurprise();
}

void GameBoardWithoutCollectionStage::processRotatingSantaSurprise() {
    if (m_bDieSymbolThisSpin) return;
    BaseStage::processRotatingSantaSurprise();
}

void GameBoardWithoutCollectionStage::dispRemainFreeSpinLayer() {
    BaseStage::dispRemainFreeSpinLayer();
    // 204 of 255 is 80 percent opacity. The base call above comes first because it is the step
    // that puts the layer up.
    if (auto* layer = dynamic_cast<RemaininFreeSpinLayer*>(m_pRemainFreeSpinLayer)) layer->setOpacity(204);
}

void GameBoardWithoutCollectionStage::removeLevelComplete() {
    BaseStage::removeLevelComplete();
    // A win display or a no-win delay still running goes on by itself; only a run left with neither is resumed.
    if (m_bSpinFlag || m_bRollInProgress || isScheduled(schedule_selector(BaseStage::onMatchDisp)) ||
        isScheduled(schedule_selector(BaseStage::onDelayNonMatch))) {
        return;
    }
    continueFreeSpinIfNeeded();
}

// Only a roll that is playing blocks here. A roll that merely waits falls through to the base's
// answer, so this override does not stand in the way of the press that starts it.
bool GameBoardWithoutCollectionStage::isContinueProcess() {
    if (m_bRollInProgress) return false;
    return BaseStage::isContinueProcess();
}

// A press or an automatic spin that arrives while a roll is pending becomes the roll and returns
// before the base step, so no new spin is started for it. Otherwise last spin's marks and die flag
// are cleared before the base lays new strips.
void GameBoardWithoutCollectionStage::processSpin() {
    if (m_bRollPending) {
        rollDice();
        return;
    }
    clearReelMarks();
    m_bDieSymbolThisSpin = false;
    BaseStage::processSpin();
    // The base can return without starting a spin; then there are no new strips to lay a die or a
    // decoy on.
    if (!m_bSpinFlag) return;
    scaleDownAllMysteryBoxes();
    addSymbolsToReels();
}

// The roll state is applied after the base's stop so that it has the last word over the buttons.
void GameBoardWithoutCollectionStage::processStopSpin() {
    BaseStage::processStopSpin();
    if (m_bRollPending) toggleRollButtonToState(true);
}

// The reel-stop sound comes with each reel's landing instead of the base's stop sound.
void GameBoardWithoutCollectionStage::resetPosition1() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wheel_stop.mp3", m_sThemeTag);
    BaseStage::resetPosition1();
}

void GameBoardWithoutCollectionStage::resetPosition2() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wheel_stop.mp3", m_sThemeTag);
    BaseStage::resetPosition2();
}

void GameBoardWithoutCollectionStage::resetPosition3() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wheel_stop.mp3", m_sThemeTag);
    BaseStage::resetPosition3();
}

void GameBoardWithoutCollectionStage::resetPosition4() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wheel_stop.mp3", m_sThemeTag);
    BaseStage::resetPosition4();
}

void GameBoardWithoutCollectionStage::resetPosition5() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("wheel_stop.mp3", m_sThemeTag);
    BaseStage::resetPosition5();
}

void GameBoardWithoutCollectionStage::drawLineMode() {
    BaseStage::drawLineMode();
    // Boards with another theme tag, derived ones included, keep the base's box sizes.
    if (m_sThemeTag != "golden_bat") return;
    // The bat's symbols are larger than the base's boxes.
    for (int i = 0; i < kMaxDrawLines; ++i) {
        DrawLine* line = getDrawLine(i);
        if (!line) continue;
        line->setSquareSize(115.f);
        line->setSquareXOffset(19.5f);
        line->setSquareYOffset(15.f);
    }
}

void GameBoardWithoutCollectionStage::onInfo(Ref* sender) {
    (void)sender;
    if (m_bRollPending) return;
    // The screen opens only after its pictures are decoded, so a second press can arrive in
    // between; displayGameBoardInfo ignores the later call.
    if (isContinueProcess()) openScreenWhenDecoded(this, infoPictures(), [this] { displayGameBoardInfo(); });
}

MenuItem* GameBoardWithoutCollectionStage::getSpinButton() {
    if (m_bRollPending && m_pRollButton) return m_pRollButton;
    return BaseStage::getSpinButton();
}

// ---- the roll button ------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::toggleRollButtonToState(bool on) {
    // Turning the state on swaps the spin controls for the roll button and locks the other
    // controls; turning it off hides the roll button and hands the controls back to the base.
    if (m_pRollButton) {
        m_pRollButton->setVisible(on);
        m_pRollButton->setEnabled(on);
    }
    // The base's setBtnStates is named explicitly because this class's own version would turn the
    // roll button on again while m_bRollPending is still set.
    if (!on) {
        // The base's pictures of the state the buttons are in come back, and the controls answer again.
        BaseStage::setBtnStates(areButtonsEnabled());
        setBtnEnabled(true);
        return;
    }
    // Any of these three may be showing, depending on how the spin was started, so all are hidden
    // to free the place for the roll button.
    show(m_pSpinButton, false);
    show(m_pSpinButtonInactive, false);
    show(m_pStopAutoSpinButton, false);
    // The stores, the menu, the info and the bets are locked while the roll waits.
    for (MenuItem* item : {m_pBuyCoinsButton, m_pBuyGemsButton, m_pBuyBlackDiamondsButton, m_pMenuButton, m_pInfoButton,
                           m_pMaxBetButton}) {
        show(item, false);
    }
    for (MenuItem* item : {m_pBuyCoinsButtonInactive, m_pBuyGemsButtonInactive, m_pBuyBlackDiamondsButtonInactive,
                           m_pMenuButtonInactive, m_pInfoButtonInactive, m_pMaxBetButtonInactive}) {
        show(item, true);
    }
    showBetButtonsDisabled();
    // showBetButtonsDisabled changes what is shown; this loop also stops the items from taking
    // presses. The members are handled as plain nodes, hence the cast.
    for (Node* node : {m_pBetMinusButton, m_pBetMinusButtonInactive, m_pBetPlusButton, m_pBetPlusButtonLocked}) {
        enable(dynamic_cast<MenuItem*>(node), false);
    }
    enable(m_pMaxBetButton, false);
    enable(m_pBuyGemsButton, false);
    enable(m_pBuyBlackDiamondsButton, false);
    setBtnEnabled(false);
    // setBtnEnabled(false) covers the roll button's menu-mates, not the roll button itself.
    if (m_pRollButton && !m_bRollInProgress) m_pRollButton->setEnabled(true);
}

// ---- the info screen ------------------------------------------------------------------------------------------

std::vector<std::string> GameBoardWithoutCollectionStage::infoPictures() {
    // These are the five pictures displayGameBoardInfo uses, two for each button. A picture added
    // to that screen belongs here too, or it will not be decoded ahead of the opening.
    std::vector<std::string> names;
    for (const char* name : {"gameboard_info", "pay_table_button", "pay_table_button_1", "play_now", "play_now_1"})
        names.push_back(Tools::imageNameByStage(name));
    return names;
}

void GameBoardWithoutCollectionStage::displayGameBoardInfo() {
    // A non-null pointer means the screen is up, so repeated calls do not stack a second layer.
    if (m_pInfoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    layer->setAnchorPoint(Vec2::ZERO);
    addChild(layer, kInfoZOrder);
    // The pointer is not retained: the stage owns the layer as its child, and removeGameBoardInfo
    // must clear the member when it removes it.
    m_pInfoLayer = layer;
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* info = boardPicture("gameboard_info", Size(900.f, 560.f))) {
        info->setPosition(0.5f * window.width, 0.5f * window.height);
        layer->addChild(info, 1);
    }
    MenuItem* payTable = PictureButton::create(
        Tools::imageNameByStage("pay_table_button"), Tools::imageNameByStage("pay_table_button_1"),
        [this](Ref*) { displayPayTable(); }, Size(220.f, 80.f), "GameBoardWithoutCollectionStage");
    MenuItem* playNow = PictureButton::create(
        Tools::imageNameByStage("play_now"), Tools::imageNameByStage("play_now_1"), [this](Ref*) { onInfoPlayNow(); },
        Size(220.f, 80.f), "GameBoardWithoutCollectionStage");
    // In a window of 1000 by 600 the pay table button stands at (200, 48) and the play button at
    // (500, 48).
    if (payTable) payTable->setPosition(0.2f * window.width, 0.08f * window.height);
    if (playNow) playNow->setPosition(0.5f * window.width, 0.08f * window.height);
    if (Menu* menu = Menu::create(payTable, playNow, nullptr)) {
        menu->setPosition(Vec2::ZERO);
        menu->setAnchorPoint(Vec2::ZERO);
        // Uses the modal layer's own touch priority so that these buttons answer while the layer
        // is up.
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        layer->addChild(menu, 2);
    }
}

void GameBoardWithoutCollectionStage::removeGameBoardInfo() {
    if (!m_pInfoLayer) return;
    m_pInfoLayer->removeFromParentAndCleanup(true);
    // Without this reset the member would point at a removed layer and the guard in
    // displayGameBoardInfo would keep the screen from opening again.
    m_pInfoLayer = nullptr;
}

void GameBoardWithoutCollectionStage::displayPayTable() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The info screen goes first so that the pay table does not open underneath it.
    removeGameBoardInfo();
    dispSymbolLayer();
}

// Only closes the screen; the player still has to press spin.
void GameBoardWithoutCollectionStage::onInfoPlayNow() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeGameBoardInfo();
}
