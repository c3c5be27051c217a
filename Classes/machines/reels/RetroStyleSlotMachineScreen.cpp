/*
 * Drives what a player sees and touches on a three-reel machine built on BaseStage: bet buttons,
 * labels, strip motion, win sounds and the paytable. A spin's motion starts in continueSuperReels,
 * goes through one startReelMovement per reel and ends in onReelFinishedMovement, which lands the
 * reel and posts that reel's ended event. Buttons, fonts and win sounds come from the current
 * theme first and fall back to shared or base ones. The paytable switches the controls off and on
 * through setBtnStates. While m_bSimulating is set, the same paths run with the bet buttons hidden
 * and the reels landing at once.
 */
#include <algorithm>
#include <new>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/DrawLine.h"
#include "stage/SymbolSprite.h"
#include "tools/ButtonPictures.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Indexed from 0 while the names count from 1: reel 0 posts the REEL_1 event, so the order of the
// entries matters.
const char* const kReelEndedEvents[RetroStyleSlotMachine::kRetroReels] = {"BASESTAGE_REEL_1_SYMBOL_ANIMATION_ENDED",
                                                                          "BASESTAGE_REEL_2_SYMBOL_ANIMATION_ENDED",
                                                                          "BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED"};

// Reel 1 starts 0.01 s after the spin, each further reel 0.066 s after the one before; a simulated spin
// waits next to nothing.
constexpr float kFirstReelDelay = 0.01f;
constexpr float kNextReelDelay = 0.066f;
constexpr float kSimulatedDelay = 0.00000001f;
// Length of the simulated move in seconds. Landing does not wait for it: startReelMovement reports
// the reel as finished right after starting the move.
constexpr float kSimulatedMove = 0.00001f;
constexpr float kWinSquare = 91.f;
constexpr float kWinSquareOffset = -7.f;

std::string stageImage(const char* name) {
    return Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
}

// A picture of the machine's package; a stand-in of the given size while the package is not on the device,
// so the paytable still opens and closes.
Sprite* stagePicture(const std::string& file, const Size& size) {
    return StandInPicture::create(file, size, "RetroStyleSlotMachine");
}

// The themed button; while the machine's package is not on the device, the app package's own picture of
// the same button, so the machine keeps visible controls (a finger-sized stand-in when even that is missing).

MenuItem* stageButton(const ButtonPictures& themed, const ButtonPictures& shared, const MenuItem::Callback& handler) {
    FileUtils* files = FileUtils::getInstance();
    const std::string normalFile = stageImage(themed.normal);
    // Only the normal picture is tested; the pressed and disabled names are passed on unchecked.
    // If create still returns null, the next source is tried.
    if (files->isFileExist(normalFile)) {
        MenuItem* item =
            MenuItemImage::create(normalFile, stageImage(themed.pressed), stageImage(themed.disabled), handler);
        if (item) return item;
    }
    const std::string sharedNormal = Tools::imageNameForName(shared.normal);
    if (files->isFileExist(sharedNormal)) {
        MenuItem* item = MenuItemImage::create(sharedNormal, Tools::imageNameForName(shared.pressed),
                                               Tools::imageNameForName(shared.disabled), handler);
        if (item) return item;
    }
    // The last resort uses the themed names again, not the shared ones, and gets no disabled
    // picture.
    return PictureButton::create(normalFile, stageImage(themed.pressed), handler, PictureButton::fingerSize(),
                                 "RetroStyleSlotMachine");
}

void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void enableItem(MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

// A node's position in the machine's own space.
Vec2 positionOnStage(Node* stage, Node* node) {
    if (!node) return Vec2();
    Node* parent = node->getParent();
    if (!parent || parent == stage) return node->getPosition();
    // A node's position is given in its parent's space, so the parent converts it, not the node.
    // With an unscaled parent whose origin is at (100, 50) on the stage, a node at (10, 5) gives
    // (110, 55).
    return stage->convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()));
}

}  // namespace

// ---- controls ---------------------------------------------------------------------------------------------

void RetroStyleSlotMachine::addBetButtons() {
    // May run more than once: the menu is found again by its tag, and the old pair is taken out
    // first so that two pairs never share it.
    auto* menu = dynamic_cast<Menu*>(getChildByTag(kBetMenuTag));
    if (menu) {
        if (m_pRetroBetPlus) menu->removeChild(m_pRetroBetPlus, false);
        if (m_pRetroBetMinus) menu->removeChild(m_pRetroBetMinus, false);
    } else {
        menu = Menu::create();
        if (!menu) return;
        // With the menu at the machine's origin, positions worked out in the machine's space can
        // be given to the items unchanged.
        menu->setPosition(Vec2(0.f, 0.f));
        addChild(menu, kBetMenuZOrder, kBetMenuTag);
        // The generic twins stay on the screen, hidden: the themed buttons show their own disabled look.
        m_pGenericBetPlusLocked = m_pBetPlusButtonLocked;
        // Remembered on the first call only, before setBetButtons below is handed null in place of
        // these twins; getIrrelevantNodes needs them later to keep them hidden.
        m_pGenericBetMinusDisabled = m_pBetMinusButtonInactive;
    }
    // The replaced buttons' generic pair leaves the base's hands: it is hidden with the unused nodes.
    if (m_pBetPlusButton && m_pBetPlusButton != m_pRetroBetPlus) m_pBetPlusButton->setVisible(false);
    // The comparison matters on a repeat call, when the base's button may already be the themed
    // one.
    if (m_pBetMinusButton && m_pBetMinusButton != m_pRetroBetMinus) m_pBetMinusButton->setVisible(false);

    m_pRetroBetMinus = stageButton({"Bt_minus01", "Bt_minus02", "Bt_minus00"},
                                   {"Others/GenericUI/generic_ui_minus_01", "Others/GenericUI/generic_ui_minus_02",
                                    "Others/GenericUI/generic_ui_minus_00"},
                                   [this](Ref* sender) { onBetMinus(sender); });
    m_pRetroBetPlus = stageButton({"Bt_plus01", "Bt_plus02", "Bt_plus00"},
                                  {"Others/GenericUI/generic_ui_plus_01", "Others/GenericUI/generic_ui_plus_02",
                                   "Others/GenericUI/generic_ui_plus_00"},
                                  [this](Ref* sender) { onBetPlus(sender); });
    if (!m_pRetroBetMinus || !m_pRetroBetPlus) return;
    // The coin layout of the base hides the line bet; here it is the bar's bet.
    showNode(m_pBetLabel, true);
    const Vec2 label = positionOnStage(this, m_pBetLabel);
    const Size minus = m_pRetroBetMinus->getContentSize();
    const Size plus = m_pRetroBetPlus->getContentSize();
    // Offsets are multiples of each button's own size. With the label at x = 400 and both buttons
    // 60 wide, minus goes to 400 - 105 = 295 and plus to 400 + 120 = 520, each a tenth of its
    // height below the label's y.
    m_pRetroBetMinus->setPosition(Vec2(label.x - 1.75f * minus.width, label.y - 0.1f * minus.height));
    m_pRetroBetPlus->setPosition(Vec2(label.x + 2.f * plus.width, label.y - 0.1f * plus.height));
    menu->addChild(m_pRetroBetPlus);
    menu->addChild(m_pRetroBetMinus);
    setBetButtons(m_pRetroBetPlus, nullptr, m_pRetroBetMinus, nullptr);
}

std::vector<Node*> RetroStyleSlotMachine::getIrrelevantNodes() const {
    // The bar shows the line bet between the themed buttons: the total bet, the generic twins of the bet
    // buttons and the max-bet pair (which would sit under the themed minus button) go; so do the jackpot's
    // label and header, on a machine without a jackpot symbol.
    return {m_pTotalBetLabel, m_pJackpotLabel,         m_pGenericBetPlusLocked, m_pGenericBetMinusDisabled,
            m_pMaxBetButton,  m_pMaxBetButtonInactive, m_pJackpotHeader,        m_pJackpotHeaderButton};
}

void RetroStyleSlotMachine::hideIrrelevantNodes() {
    // Entries may be null, for instance when a twin was never made; showNode skips those.
    for (Node* node : getIrrelevantNodes()) showNode(node, false);
}

void RetroStyleSlotMachine::setBtnStates(bool enabled) {
    // During a simulation the argument is ignored: even setBtnStates(true) leaves the controls
    // off. Code that ends a session therefore has to clear m_bSimulating first.
    if (m_bSimulating) {
        BaseStage::setBtnStates(false);
        showNode(m_pRetroBetPlus, false);
        showNode(m_pRetroBetMinus, false);
        enableItem(m_pRetroBetPlus, false);
        enableItem(m_pRetroBetMinus, false);
    } else {
        BaseStage::setBtnStates(enabled);
        showNode(m_pRetroBetPlus, enabled);
        showNode(m_pRetroBetMinus, enabled);
        enableItem(m_pRetroBetPlus, enabled);
        enableItem(m_pRetroBetMinus, enabled);
        // Both buttons were just enabled whatever the bet is, so the state at the ends of the bet
        // range has to be worked out again afterwards.
        if (enabled) updateButtonsBetState();
    }
    // Comes after the base's part, so that nothing it may have shown again stays visible.
    hideIrrelevantNodes();
}

// A themed button at the end of the bets stays in place and shows its disabled picture.
void RetroStyleSlotMachine::updateBetPlusButtonState() {
    if (!m_pRetroBetPlus) {
        BaseStage::updateBetPlusButtonState();
        return;
    }
    // With m_nMaxBetIndex at 5, index 4 can still be raised and index 5 cannot.
    const bool canRaise = isContinueProcess() && m_nBetIndex < m_nMaxBetIndex;
    m_bBetPlusLockedShown = !canRaise;
    // The flag above is kept up to date in any case, but a hidden button is left alone, so a
    // refresh does not re-enable what setBtnStates(false) switched off.
    if (!m_bSimulating && m_pRetroBetPlus->isVisible()) m_pRetroBetPlus->setEnabled(canRaise);
}

void RetroStyleSlotMachine::updateBetMinusButtonState() {
    if (!m_pRetroBetMinus) {
        BaseStage::updateBetMinusButtonState();
        return;
    }
    // Mirror of the plus side: at m_nMinBetIndex itself the bet cannot go lower.
    const bool canLower = isContinueProcess() && m_nBetIndex > m_nMinBetIndex;
    m_bBetMinusDisabledShown = !canLower;
    if (!m_bSimulating && m_pRetroBetMinus->isVisible()) m_pRetroBetMinus->setEnabled(canLower);
}

// ---- labels -------------------------------------------------------------------------------------------------

LabelBMFont* RetroStyleSlotMachine::createRetroLabel(const char* font) {
    // Returns null when the theme's font file is missing or the label cannot be made; each caller
    // then takes the base's label, so a missing font never costs a label here.
    const std::string file = Tools::fontNameByStageWithStageWithNoCache(font, g_sCurrentTheme);
    if (FileUtils::getInstance()->isFileExist(file)) {
        if (LabelBMFont* label = LabelBMFont::create("0", file)) return label;
    }
    SmartLogger::log("RetroStyleSlotMachine::createRetroLabel - no font %s, the generic one shows", file.c_str());
    return nullptr;
}

LabelBMFont* RetroStyleSlotMachine::createLevelLabel() {
    if (LabelBMFont* label = createRetroLabel("title_font")) return label;
    return BaseStage::createLevelLabel();
}

LabelBMFont* RetroStyleSlotMachine::createBalanceLabel() {
    if (LabelBMFont* label = createRetroLabel("number_font_retro")) return label;
    return BaseStage::createBalanceLabel();
}

LabelBMFont* RetroStyleSlotMachine::createWinLabel() {
    if (LabelBMFont* label = createRetroLabel("number_font_retro")) return label;
    return BaseStage::createWinLabel();
}

LabelBMFont* RetroStyleSlotMachine::createScoreLabel() {
    if (LabelBMFont* label = createRetroLabel("number_font_retro")) return label;
    return BaseStage::createScoreLabel();
}

LabelBMFont* RetroStyleSlotMachine::createBetLabel() {
    LabelBMFont* label = createRetroLabel("number_font_retro");
    // The fallback label goes back untouched; smoothing and the 15 degree slant apply to the
    // themed font only.
    if (!label) return BaseStage::createBetLabel();
    label->getTexture()->setAntiAliasTexParameters();
    label->setSkewX(15.f);
    return label;
}

// ---- the super reels ------------------------------------------------------------------------------------------

void RetroStyleSlotMachine::removeForthAndFifthColumn() {
    for (int reel = kRetroReels; reel < kReelCount; ++reel) {
        for (int position = 0; position < m_nReelLength[reel]; ++position) {
            recycleReelSymbol(m_pReelSymbols[reel][position]);
            // Cleared after recycling, so that later passes over the strips find an empty place
            // and not a symbol that has been given back.
            m_pReelSymbols[reel][position] = nullptr;
        }
    }
}

void RetroStyleSlotMachine::stopSuperReels() {
    // Covers all kReelCount reels, also those without symbols here, and clears both flags along
    // with the timer so that they stay in step.
    for (int reel = 0; reel < kReelCount; ++reel) {
        unschedule(reelStepSelector(reel));
        m_bReelScheduled[reel] = false;
        m_bReelSpinning[reel] = false;
    }
}

void RetroStyleSlotMachine::continueSuperReels() {
    for (int reel = 0; reel < kRetroReels; ++reel) {
        // The kind of stop is settled for all three reels before the sequence that moves them is
        // started.
        setIsReelShouldStopOnNonSymbol(generateIsReelShouldStopOnNonSymbol(reel), reel);
    }
    const float first = m_bSimulating ? kSimulatedDelay : kFirstReelDelay;
    const float next = m_bSimulating ? kSimulatedDelay : kNextReelDelay;
    // One sequence holds all three starts, so the reels set off in order even with the tiny
    // simulated delays. In normal play they start at 0.01 s, 0.076 s and 0.142 s.
    runAction(Sequence::create(DelayTime::create(first),
                               TZFuncHelper::create([this]() { startReelMovement(0, false); }), DelayTime::create(next),
                               TZFuncHelper::create([this]() { startReelMovement(1, false); }), DelayTime::create(next),
                               TZFuncHelper::create([this]() { startReelMovement(2, true); })));
}

void RetroStyleSlotMachine::startReelMovement(int reel, bool) {
    if (reel < 0 || reel >= kRetroReels) return;
    const int n = m_nReelLength[reel];
    SymbolSprite** strip = m_pReelSymbols[reel];
    // Entry n - 4 is the one that travels to entry 0's place, so a strip needs at least four
    // entries and a picture at both spots.
    if (n < 4 || !strip[0] || !strip[n - 4] || !strip[0]->getM_sprite() || !strip[n - 4]->getM_sprite()) {
        // A strip the base could not build: the reel ends where it stands, so the spin still stops.
        SmartLogger::log("RetroStyleSlotMachine::startReelMovement - reel %d has no strip", reel + 1);
        commitReelStop(reel);
        onReelFinishedMovement(reel, false);
        return;
    }
    // The pictures of the new entries take their proxies' places before the pictures lead.
    for (int i = 0; i < n; ++i) {
        if (strip[i]) strip[i]->draw();
    }
    Sprite* target = strip[n - 4]->getM_sprite();
    // How far entry n - 4 lies above entry 0. With 20 entries spaced 100 apart this is 16 x 100 =
    // 1600; getReelTravel then takes the previous and the coming stop on a blank into account.
    const float distance = target->getPositionY() - strip[0]->getM_sprite()->getPositionY();
    const float travel =
        getReelTravel(distance, target->getContentSize().width, isLastSpinReelStopedOnNonSymbolPosition(reel),
                      isNextSpinReelNeedsToStopOnNonSymbolPosition(reel));
    // Kept after the travel is worked out, which needs the flag of the previous stop beside that
    // of the next one.
    commitReelStop(reel);

    for (int i = 0; i < n; ++i) {
        SymbolSprite* symbol = strip[i];
        if (!symbol) continue;
        Sprite* picture = symbol->getM_sprite();
        symbol->setM_fVisible(true);
        symbol->setIsSymbolPositionFree(true);
        if (!picture) continue;
        // The last entry carries the landing for the whole reel, so onReelFinishedMovement runs
        // once per reel and not once per symbol.
        const bool last = i == n - 1;
        // True for one symbol per spin, so the win label is reset once, by the first reel.
        const bool resetsWinLabel = i == 0 && reel == 0;
        if (m_bSimulating) {
            picture->runAction(MoveBy::create(kSimulatedMove, Vec2(0.f, -travel)));
            if (resetsWinLabel) resetWinLabel();
            if (last) {
                // The move has only been started and the picture still stands at its old place, so
                // the resting point is computed: from y = 1900 with a travel of 1600 it is 300.
                symbol->setM_pt(picture->getPosition() - Vec2(0.f, travel));
                symbol->setIsSymbolPositionFree(false);
                onReelFinishedMovement(reel, false);
            }
            continue;
        }
        const float h = picture->getContentSize().height;
        std::vector<FiniteTimeAction*> steps;
        // The lift, the overshoot and the three bounces cancel out, so the picture ends exactly
        // one travel lower. With h = 100 and a travel of 1600 the steps are +25, -1630, +8, -5 and
        // +2, which add up to -1600. Changing one factor means balancing the others, or the
        // symbols drift off their places.
        steps.push_back(MoveBy::create(0.13f, Vec2(0.f, 0.25f * h)));
        // The fall gets 0.04 s per entry, so a longer strip spins longer: 20 entries take 0.8 s,
        // and 1.11 s with the lift and the bounces.
        steps.push_back(EaseInOut::create(
            MoveBy::create(static_cast<float>(n) * 0.04f, Vec2(0.f, -0.25f * h - travel - 0.05f * h)), 2.f));
        // Sits at the lowest point, before the bounces, and on one symbol only, so each reel gives
        // one stop sound.
        if (last) steps.push_back(TZFuncHelper::create([this]() { playWheelStopSound(); }));
        steps.push_back(EaseIn::create(MoveBy::create(0.06f, Vec2(0.f, 0.08f * h)), 2.f));
        steps.push_back(EaseOut::create(MoveBy::create(0.06f, Vec2(0.f, -0.05f * h)), 2.f));
        steps.push_back(EaseIn::create(MoveBy::create(0.06f, Vec2(0.f, 0.02f * h)), 2.f));
        if (last || resetsWinLabel) {
            // The closure holds bare pointers, so the symbol has to live until the sequence ends.
            // Stopping the picture's actions early also drops the landing, and the reel would not
            // report its end.
            steps.push_back(TZFuncHelper::create([this, symbol, picture, reel, last, resetsWinLabel]() {
                if (last) {
                    symbol->setM_pt(picture->getPosition());
                    symbol->setIsSymbolPositionFree(false);
                    onReelFinishedMovement(reel, false);
                }
                if (resetsWinLabel) resetWinLabel();
            }));
        }
        picture->runAction(Sequence::create(steps));
    }
}

void RetroStyleSlotMachine::onReelFinishedMovement(int reel, bool) {
    if (reel < 0 || reel >= kRetroReels) return;
    // The reel is landed before the event goes out, so observers find it settled. The range check
    // above also guards the event table, which has kRetroReels entries.
    landReel(reel);
    NotificationCenter::getInstance()->postNotification(kReelEndedEvents[reel], nullptr);
}

void RetroStyleSlotMachine::onSymbolAnimationEnded(Ref*) {
    processStopSpin();
}

void RetroStyleSlotMachine::resetWinLabel() {
    // winSoundName reads m_dLineWin, so without this the previous spin's line win would still
    // count towards the next sound.
    m_dLineWin = 0.0;
    dispWinLabel(m_dLastWin);
}

// ---- win display, sounds and the paytable ---------------------------------------------------------------------

void RetroStyleSlotMachine::drawLineMode() {
    BaseStage::drawLineMode();
    // Runs after the base's part so that these sizes are the ones that stay. The smaller of the
    // two limits keeps the index inside m_pDrawLines.
    for (int i = 0; i < std::min(m_nMaxLines, kMaxDrawLines); ++i) {
        if (DrawLine* line = m_pDrawLines[i]) {
            line->setSquareSize(kWinSquare);
            line->setSquareXOffset(kWinSquareOffset);
            line->setSquareYOffset(kWinSquareOffset);
        }
    }
}

void RetroStyleSlotMachine::onMatchDisp(float dt) {
    if (m_bSimulating) {
        // The first tick during a simulation takes the timer off, so the win display does not keep
        // running through the fast spins.
        unschedule(schedule_selector(BaseStage::onMatchDisp));
        return;
    }
    BaseStage::onMatchDisp(dt);
}

std::string RetroStyleSlotMachine::winSoundName() {
    const double lineBet = getLineBetInCurrentCurrency();
    // The limits are inclusive: with a line bet of 2, a line win of 20 gives 10 and win1, 100
    // gives 50 and win2, 102 gives 51 and win3. A line bet of 0 counts as ratio 0 and plays win1.
    const float ratio = lineBet > 0.0 ? static_cast<float>(m_dLineWin / lineBet) : 0.f;
    if (ratio <= 10.f) return "Sound/AllSound/win1.mp3";
    if (ratio <= 50.f) return "Sound/AllSound/win2.mp3";
    return "Sound/AllSound/win3.mp3";
}

void RetroStyleSlotMachine::playWinSound() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    const std::string name = winSoundName();
    // The theme's own version is tried first; an invalid id means it did not play, and the shared
    // sound is used.
    if (sound->playStageEffect(name, g_sCurrentTheme) == AudioEngine::INVALID_EFFECT_ID) sound->playEffect(name);
}

void RetroStyleSlotMachine::startAmbientBgTune() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    m_nAmbientTune = sound->playStageEffectLooped("ambient_background_tune.mp3", g_sCurrentTheme);
    // There is no shared fallback for the tune: if it fails to start, the flag stays false.
    m_bAmbientTunePlaying = m_nAmbientTune != AudioEngine::INVALID_EFFECT_ID;
}

std::vector<std::string> RetroStyleSlotMachine::paytablePictures() {
    // The close button's pictures of either source: a file the package lacks is not decoded.
    return {stageImage("paytable"), stageImage("btn_x_00"), stageImage("btn_x_01"), Tools::imageNameForName("bt_exit")};
}

void RetroStyleSlotMachine::onInfo(Ref*) {
    if (!isContinueProcess() || getChildByTag(kPaytableTag)) return;
    // The tag checked above exists only once showPaytable has run. Switching the buttons off now
    // covers the wait for decoding.
    setBtnStates(false);
    openScreenWhenDecoded(this, paytablePictures(), [this] { showPaytable(); });
}

void RetroStyleSlotMachine::showPaytable() {
    const Size window = m_sizeRetroWindow;
    Sprite* paytable = stagePicture(stageImage("paytable"), window);
    if (!paytable) {
        // onInfo has already switched the controls off, so they must be given back when there is
        // no paytable to close.
        setBtnStates(true);
        return;
    }
    paytable->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(paytable, kPaytableZOrder, kPaytableTag);
    MenuItem* close = stageButton({"btn_x_00", "btn_x_01", "btn_x_00"}, {"bt_exit", "bt_exit", "bt_exit"},
                                  [this](Ref* sender) { onInfoClosed(sender); });
    Menu* menu = close ? Menu::create() : nullptr;
    if (!menu) return;
    menu->setPosition(Vec2(0.f, 0.f));
    const float width = paytable->getContentSize().width;
    // The button lives in the paytable's space, where the right edge of the window lies at half
    // the paytable's width plus half the window's. With 1200 and 1000 that is 1100; a button 80
    // wide is centred at 1100 - 44 = 1056, which leaves 4 to the edge.
    close->setPosition(
        Vec2(0.5f * width + 0.5f * window.width - 0.55f * close->getContentSize().width, 0.925f * window.height));
    menu->addChild(close);
    paytable->addChild(menu);
    m_pPaytableClose = close;
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED");
}

void RetroStyleSlotMachine::onInfoClosed(Ref*) {
    // A second call finds no paytable and does nothing, so the buttons are not switched on out of
    // turn.
    if (!getChildByTag(kPaytableTag)) return;
    m_pPaytableClose = nullptr;
    removeChildByTag(kPaytableTag, true);
    setBtnStates(true);
}

MenuItem* RetroStyleSlotMachine::getPaytableCloseButton() const {
    // The tag is asked first because the stored pointer means something only while the paytable
    // that owns the button is on the stage.
    return getChildByTag(kPaytableTag) ? m_pPaytableClose : nullptr;
}
