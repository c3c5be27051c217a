/*
 * Runs a panel of side bets beside a spin machine: the player picks a stake, places bets on boxes,
 * and each spin's result decides which of them pay. Registering builds the gamble list from the
 * rate service and then one box per gamble, so the list has to be set before the screen. The
 * placed flags of the records and the stake index are the state behind the rest; the total bet is
 * recomputed from them after a change. A spin start locks the boxes, and the host's pre-stop point
 * then charges the stakes, pays the wins and schedules the end that notifies the registered
 * target.
 */
#include "side_experiences/GambleFormSideExperience.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/GambleFormSideExperienceRateService.h"
#include "side_experiences/GambleFormSymbolCountAttributeData.h"
#include "side_experiences/GambleFormSymbolPositionAttributeData.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "GambleFormSideExperience";
// A won box's frames.
constexpr const char* kWinFrame = "bet_box_win_animation";
constexpr int kWinFrames = 3;
// Stake by bet index, from 1 at index 0 to 100 at the last. The values must keep rising, since
// onBetMinus skips the wallet check on the ground that a step down makes the total smaller. Fewer
// values than kStakeCount would leave zero stakes at the end.
constexpr float kStakes[GambleFormSideExperience::kStakeCount] = {1.f,  3.f,  5.f,  10.f, 15.f, 20.f,
                                                                  30.f, 40.f, 50.f, 75.f, 100.f};
// Tint of an unplaced box while it is locked; Color3B::WHITE gives the picture its own colours
// back.
const Color3B kLockedColour(128, 128, 128);

// Gives -1 for a missing sprite or one without symbol info, so such a cell counts as no symbol
// whose type is zero or above.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// The sum of one more stake, in single precision and truncated, as the panel adds its stakes.
int64_t addStake(int64_t total, float stake) {
    // With a stake of 15, three calls starting from 0 give 15, 30 and 45. The float sum carries
    // about seven digits, so much larger totals are rounded.
    return OutsideNumber::toInt64(static_cast<double>(static_cast<float>(total) + stake));
}

const char* boxImage(GAMBLE_FORM_GAMBLE_TYPE type, bool pressed) {
    switch (type) {
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT:
            return pressed ? "bet_box_count_pressed" : "bet_box_count_static";
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION:
            return pressed ? "bet_box_empty_pressed" : "bet_box_empty_static";
        case GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN:
            return pressed ? "bet_box_line_win_pressed" : "bet_box_line_win_static";
    }
    // Reached just for a value outside the enum; the switch has no default, which lets the
    // compiler warn when a new type lacks a case.
    return "";
}

}  // namespace

// ---- themes, tables and lifecycle --------------------------------------------------------------------------

bool GambleFormSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == "winner";
}

// Index 3 gives 10; an index outside the table gives 0 rather than reading past it.
float GambleFormSideExperience::getStakeForIndex(int index) {
    if (index < 0 || index >= kStakeCount) return 0.f;
    return kStakes[index];
}

std::string GambleFormSideExperience::getSpriteNameForItem(int symbol) {
    // Picture numbers start at 1 while symbol types start at 0: type 0 becomes item_01-bet and
    // type 7 becomes item_08-bet. Types with no picture give an empty name, which getMiniSymbol
    // turns into a null sprite.
    if (symbol >= 0 && symbol <= 7) {
        char name[16];
        std::snprintf(name, sizeof name, "item_%02d-bet", symbol + 1);
        return name;
    }
    switch (symbol) {
        case SCATTER_SYMBOL:
            return "scatter-bet";
        case BONUS_SYMBOL:
            return "bonus-bet";
        case WILD_SYMBOL:
            return "wild-bet";
        default:
            return "";
    }
}

// The notification centre is left first so that it holds no pointer to a dying object. The rate
// service is released here because unregistering keeps it.
GambleFormSideExperience::~GambleFormSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    releaseGambles();
    releaseScreen();
    if (m_pRateService) m_pRateService->release();
}

bool GambleFormSideExperience::init() {
    if (!SideExperience::init()) return false;
    // Each object gets its own copy of the stake table, so m_fBetPerGamble needs room for
    // kStakeCount values.
    std::copy(std::begin(kStakes), std::end(kStakes), m_fBetPerGamble);
    return true;
}

void GambleFormSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // The theme is stored before the machine registration, because the wallet choice, the sounds
    // and the picture names made from there on depend on m_sTheme.
    m_sTheme = g_sCurrentTheme;
    if (host()) {
        registerOnSpinMachine();
        return;
    }
    stayOnHost();
}

// Sets up a fresh round on the host: observers, lowest stake, rate service, gambles, then screen.
// It does nothing without a host. The node is added to the stage only if it has no parent yet,
// since a node can have just one.
void GambleFormSideExperience::registerOnSpinMachine() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    if (!getParent()) stage->addChild(this, kZOrder);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(GambleFormSideExperience::onSpinPressed), kSpinStartEvent);
    centre->addObserver(this, notification_selector(GambleFormSideExperience::onMachineBetChanged), kBetChangedEvent);
    // The retained labels and boxes of an earlier registration are let go before the gambles they
    // show are replaced.
    releaseScreen();
    m_nBetIndex = 0;
    m_bFreeSpinMode = false;
    m_bFiring = false;
    // The service of an earlier registration is released before its pointer is overwritten;
    // otherwise that reference would leak.
    if (m_pRateService) m_pRateService->release();
    m_pRateService = GambleFormSideExperienceRateService::create(stage->getSymbolRatesService());
    if (m_pRateService) m_pRateService->retain();
    std::vector<GambleFormAttributeData*> gambles;
    if (Array* defaults = m_pRateService ? m_pRateService->getDefaultGambleArray() : nullptr) {
        // The cast gives null for an object of another class, and setGambles drops nulls. With no
        // service or no default array the list stays empty and the panel is built without boxes.
        for (Ref* object : *defaults) gambles.push_back(dynamic_cast<GambleFormAttributeData*>(object));
    }
    // initUI makes its boxes from m_vGambles, so this call has to come before it.
    setGambles(gambles);
    initUI();
    // A won box's frames play in the frame of the spin's end that wins it.
    m_picturesAhead.decode(winFramePictures(m_sTheme));
}

// Lists the frame pictures of a won box for a theme, numbered from 0: bet_box_win_animation_0 to
// bet_box_win_animation_2. The base name and the count are the ones showWinExpererienceAtIndex
// plays, so both change together.
std::vector<std::string> GambleFormSideExperience::winFramePictures(const std::string& theme) {
    std::vector<std::string> frames;
    for (int i = 0; i < kWinFrames; ++i)
        frames.push_back(Tools::imageNameByStageWithStage(std::string(kWinFrame) + "_" + std::to_string(i), theme));
    return frames;
}

// Undoes a registration in the reverse sense: no more notifications, pictures let go, records and
// screen released, then the node detached.
void GambleFormSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    m_picturesAhead.letGo();
    // A pending end is cancelled and the firing flag cleared, so the target gets no end call from
    // an experience that has left.
    stopActionByTag(kEndActionTag);
    m_bFiring = false;
    releaseGambles();
    releaseScreen();
    detachFromHost();
}

// Gives back the reference setGambles took on each record. The pointers may be dangling
// afterwards, hence the clear.
void GambleFormSideExperience::releaseGambles() {
    for (GambleFormAttributeData* gamble : m_vGambles) gamble->release();
    m_vGambles.clear();
}

// Drops the extra references that initUI took on labels and toggles. It does not remove the nodes
// from their parents; whatever is still attached stays on the screen.
void GambleFormSideExperience::releaseScreen() {
    for (LabelBMFont* label : m_vPotentialWinLabels) label->release();
    m_vPotentialWinLabels.clear();
    for (MenuItemToggle* toggle : m_vBoxToggles) toggle->release();
    m_vBoxToggles.clear();
}

// ---- the gamble list ---------------------------------------------------------------------------------------

void GambleFormSideExperience::setGambles(const std::vector<GambleFormAttributeData*>& gambles) {
    // Retained before the old list goes: the new list may share records with it.
    std::vector<GambleFormAttributeData*> kept;
    for (GambleFormAttributeData* gamble : gambles) {
        if (!gamble) continue;
        gamble->retain();
        kept.push_back(gamble);
    }
    releaseGambles();
    m_vGambles.swap(kept);
    // The new records may carry placed flags, so the total is worked out again instead of being
    // reset.
    recomputeTotalGambleBet();
}

// Searches by the record's own number, which need not equal its index in the list; most other
// methods here take the index. If two records shared a number, the first would be returned.
GambleFormAttributeData* GambleFormSideExperience::getGamble(int number) const {
    for (GambleFormAttributeData* gamble : m_vGambles) {
        if (gamble->getGambleNumber() == number) return gamble;
    }
    return nullptr;
}

// Flips a bet by its number and updates the total, without checking the wallet and without
// touching the box's look. The tap on a box goes through placeGamble and setGambleActive, which do
// both.
bool GambleFormSideExperience::toggleGamble(int number) {
    GambleFormAttributeData* gamble = getGamble(number);
    if (!gamble) return false;
    gamble->setPlaced(!gamble->isPlaced());
    recomputeTotalGambleBet();
    return true;
}

// Decides a bet from plain data, with no host needed; doesGambleWinOnStage applies the same rules
// to the live stage. A null gamble, or a record whose class does not fit its type, loses.
bool GambleFormSideExperience::doesGambleWin(const GambleFormAttributeData* gamble,
                                             const std::vector<int>& resultSymbols, bool hasLineWins) {
    if (!gamble) return false;
    switch (gamble->getGambleType()) {
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT: {
            const auto* count = dynamic_cast<const GambleFormSymbolCountAttributeData*>(gamble);
            if (!count) return false;
            const int symbols = static_cast<int>(
                std::count(resultSymbols.begin(), resultSymbols.end(), static_cast<int>(count->getSymbolType())));
            // The count must match exactly. For results 3, 3, 5 a bet on two symbols of type 3
            // wins, while bets on one or on three of them lose.
            return symbols == count->getCount();
        }
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION: {
            const auto* position = dynamic_cast<const GambleFormSymbolPositionAttributeData*>(gamble);
            if (!position) return false;
            const int cell = position->getPosition();
            // The position is a zero-based index into the result list; a cell outside the list
            // loses instead of being read.
            if (cell < 0 || cell >= static_cast<int>(resultSymbols.size())) return false;
            return resultSymbols[static_cast<size_t>(cell)] == static_cast<int>(position->getSymbolType());
        }
        case GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN:
            return hasLineWins;
    }
    return false;
}

// Adds up from zero each time instead of adjusting the old total, because a new stake reprices the
// bets already placed: three bets at stake 5 make 15, and at stake 10 they make 30.
void GambleFormSideExperience::recomputeTotalGambleBet() {
    int64_t total = 0;
    const float stake = getStake();
    for (GambleFormAttributeData* gamble : m_vGambles) {
        if (gamble->isPlaced()) total = addStake(total, stake);
    }
    m_lTotalGambleBet = total;
}

// What one bet pays at the current stake, placed or not: stake 3 and factor 4 give 12. The
// doubling for free spins is left to fireExperience. An index outside the list pays 0.
int64_t GambleFormSideExperience::getPotentialWin(int index) const {
    if (index < 0 || index >= static_cast<int>(m_vGambles.size())) return 0;
    const float factor = static_cast<float>(m_vGambles[static_cast<size_t>(index)]->getPayoutFactor());
    return OutsideNumber::toInt64(static_cast<double>(getStake() * factor));
}

// Changes the record's flag, the box's look and the total together, which keeps the three in step.
// An index outside the list changes nothing, and with no box for the index the flag and total
// still change.
void GambleFormSideExperience::setGambleActive(bool placed, int index) {
    if (index < 0 || index >= static_cast<int>(m_vGambles.size())) return;
    m_vGambles[static_cast<size_t>(index)]->setPlaced(placed);
    if (index < static_cast<int>(m_vBoxToggles.size())) {
        MenuItemToggle* toggle = m_vBoxToggles[static_cast<size_t>(index)];
        if (placed) {
            toggle->selected();
        } else {
            toggle->unselected();
        }
    }
    recomputeTotalGambleBet();
}

// ---- wallet and result ---------------------------------------------------------------------------------------

bool GambleFormSideExperience::checkBetEligibility(int64_t extra) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return false;
    double wallet = 0.0;
    switch (AppSettings::getCurrencyBetForTheme(m_sTheme)) {
        case CURRENCY_COINS:
            wallet = g_rMyBalance;
            break;
        case CURRENCY_GEMS:
            wallet = static_cast<double>(g_rMyGems);
            break;
        case CURRENCY_BLACK_DIAMONDS:
            wallet = static_cast<double>(g_rMyBlackDiamonds);
            break;
        default:
            // An unlisted currency leaves the wallet at 0, so any positive bet is refused.
            break;
    }
    return wallet >= stage->getTotalBet() + static_cast<double>(extra);
}

int GambleFormSideExperience::countSymbolsOfType(int symbol) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return 0;
    int count = 0;
    for (SymbolSprite* sprite : stage->getResultSymbolSprites()) {
        if (typeOf(sprite) == symbol) ++count;
    }
    return count;
}

// Looks at one cell of the live result. An index outside the result sprites gives false, as does a
// cell without a symbol when a real type is asked for.
bool GambleFormSideExperience::isSymbolInIndex(int symbol, int index) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return false;
    const std::vector<SymbolSprite*> sprites = stage->getResultSymbolSprites();
    if (index < 0 || index >= static_cast<int>(sprites.size())) return false;
    return typeOf(sprites[static_cast<size_t>(index)]) == symbol;
}

// Credits the wallet and also the stage's current win. The amount goes in as a whole number for
// black diamonds and as a double for the balance.
void GambleFormSideExperience::addToWin(int64_t amount) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // Coin and gem machines pay in coins.
    if (AppSettings::getCurrencyBetForTheme(m_sTheme) == CURRENCY_BLACK_DIAMONDS) {
        stage->addToBlackDiamondsAndSave(amount, "GambleFormSideExperience::addToWin");
    } else {
        stage->addToBalanceAndSave(static_cast<double>(amount), "GambleFormSideExperience::addToWin");
    }
    stage->addToCurrentWin(static_cast<double>(amount));
}

// ---- buttons and notifications -------------------------------------------------------------------------------

void GambleFormSideExperience::onBetPlus(Ref*) {
    bool changed = false;
    // The step onto the last index is a case of its own because it must switch the plus button
    // off. At the last index neither branch runs, so the stake stays there.
    if (m_nBetIndex == kMaxBetIndex - 1) {
        playSound("button_increase.mp3");
        m_nBetIndex = kMaxBetIndex;
        if (m_pPlusButton) m_pPlusButton->setEnabled(false);
        if (m_pMinusButton) m_pMinusButton->setEnabled(true);
        changed = true;
    } else if (m_nBetIndex < kMaxBetIndex - 1) {
        playSound("button_increase.mp3");
        ++m_nBetIndex;
        if (m_pPlusButton) m_pPlusButton->setEnabled(true);
        if (m_pMinusButton) m_pMinusButton->setEnabled(true);
        changed = true;
    }
    if (changed) {
        updatePotentialWinsLabels();
        recomputeTotalGambleBet();
    }
    // The higher stake also applies to bets already placed, so the total may now exceed the
    // wallet; the call then takes bets off from the end of the list until it is covered.
    if (!checkBetEligibility(m_lTotalGambleBet)) onMachineBetChanged();
    updateBetLabel();
}

void GambleFormSideExperience::onBetMinus(Ref*) {
    bool changed = false;
    // Mirrors onBetPlus at the lower end: the step from index 1 to 0 switches the minus button
    // off. No wallet check follows, since a smaller stake cannot raise the total.
    if (m_nBetIndex == 1) {
        playSound("button_decrease.mp3");
        m_nBetIndex = 0;
        if (m_pPlusButton) m_pPlusButton->setEnabled(true);
        if (m_pMinusButton) m_pMinusButton->setEnabled(false);
        changed = true;
    } else if (m_nBetIndex > 1) {
        playSound("button_decrease.mp3");
        --m_nBetIndex;
        if (m_pPlusButton) m_pPlusButton->setEnabled(true);
        if (m_pMinusButton) m_pMinusButton->setEnabled(true);
        changed = true;
    }
    if (!changed) return;
    updatePotentialWinsLabels();
    recomputeTotalGambleBet();
    updateBetLabel();
}

// Handles a tap on a box. The record's placed flag decides what happens, not the state of the
// toggle, and the box's index comes from the number initUI stored in the toggle. A sender without
// that number is ignored.
void GambleFormSideExperience::placeGamble(Ref* sender) {
    auto* toggle = dynamic_cast<MenuItemToggle*>(sender);
    auto* number = toggle ? dynamic_cast<Number*>(toggle->getUserObject()) : nullptr;
    if (!number) return;
    const int index = ParseUtils::getIntegerFromCCObject(number);
    if (index < 0 || index >= static_cast<int>(m_vGambles.size())) return;
    // Taking a bet off costs nothing, so it needs no wallet check.
    if (m_vGambles[static_cast<size_t>(index)]->isPlaced()) {
        setGambleActive(false, index);
        return;
    }
    // The test includes the bet about to be placed: with 10 already staked and a stake of 5, the
    // wallet must cover the machine's bet plus 15.
    if (checkBetEligibility(addStake(m_lTotalGambleBet, getStake()))) {
        playSound("gamble_click.mp3");
        setGambleActive(true, index);
        return;
    }
    playSound("gamble_fail.mp3");
    // The bet was refused and its flag is still false, so the box must lose the pressed look the
    // tap gave it.
    toggle->unselected();
}

template <typename Covered>
void GambleFormSideExperience::takeOffGamblesUntil(Covered covered) {
    // Walks from the last gamble to the first and asks before each step, so no more bets go than
    // needed. With stake 10, bets at 0, 2 and 3 and a limit of 15, it drops 3 (total 20), then 2
    // (total 10), and stops with 0 still placed. This relies on setGambleActive updating the total
    // that the condition reads.
    for (int index = static_cast<int>(m_vGambles.size()) - 1; index >= 0; --index) {
        if (covered()) return;
        if (!m_vGambles[static_cast<size_t>(index)]->isPlaced()) continue;
        playSound("gamble_fail.mp3");
        setGambleActive(false, index);
    }
}

// Runs when the machine's bet changes, and from onBetPlus when the raised stakes are no longer
// covered. Bets that are still covered stay as they are.
void GambleFormSideExperience::onMachineBetChanged(Ref*) {
    if (checkBetEligibility(m_lTotalGambleBet)) return;
    takeOffGamblesUntil([this] { return checkBetEligibility(m_lTotalGambleBet); });
}

void GambleFormSideExperience::onSpinPressed(Ref*) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // During free spins this also locks the stake buttons and sets m_bFreeSpinMode, which makes
    // fireExperience skip the charge and double the wins.
    if (stage && stage->getFreeSpinNum() > 0) disableTouchOnGamblesOnFreeSpins(true);
    disableButtonsOnSpin(true);
}

// ---- locks -----------------------------------------------------------------------------------------------------

void GambleFormSideExperience::setBoxLook(int index, bool locked) {
    MenuItemToggle* toggle = m_vBoxToggles[static_cast<size_t>(index)];
    const bool placed =
        index < static_cast<int>(m_vGambles.size()) && m_vGambles[static_cast<size_t>(index)]->isPlaced();
    if (placed) {
        toggle->selected();
    } else {
        toggle->setColor(locked ? kLockedColour : Color3B::WHITE);
    }
}

void GambleFormSideExperience::disableButtonsOnSpin(bool disable) {
    for (size_t i = 0; i < m_vBoxToggles.size(); ++i) {
        m_vBoxToggles[i]->setEnabled(!disable);
        setBoxLook(static_cast<int>(i), disable);
    }
}

// Locks or unlocks the whole panel for free spins and records the choice in m_bFreeSpinMode, so it
// affects the money as well as the touches.
void GambleFormSideExperience::disableTouchOnGamblesOnFreeSpins(bool disable) {
    for (size_t i = 0; i < m_vBoxToggles.size(); ++i) {
        MenuItemToggle* toggle = m_vBoxToggles[i];
        toggle->setEnabled(!disable);
        const bool placed = i < m_vGambles.size() && m_vGambles[i]->isPlaced();
        if (!placed) {
            toggle->setColor(disable ? kLockedColour : Color3B::WHITE);
        } else if (!disable) {
            toggle->selected();
        }
    }
    // Unlocking respects the ends of the stake table: at index 0 minus stays off, and at the last
    // index plus stays off.
    if (m_pPlusButton) m_pPlusButton->setEnabled(!disable && m_nBetIndex < kMaxBetIndex);
    if (m_pMinusButton) m_pMinusButton->setEnabled(!disable && m_nBetIndex > 0);
    m_bFreeSpinMode = disable;
}

// ---- the host's point 6 ----------------------------------------------------------------------------------------

bool GambleFormSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED || !stage) return false;
    // When the free spin count stands at 1 during free spins, the panel is unlocked and
    // m_bFreeSpinMode cleared. A fireExperience after that treats the spin as an ordinary one:
    // stakes are charged and wins are not doubled.
    if (stage->isDuringFreeSpins() && stage->getFreeSpinNum() == 1) disableTouchOnGamblesOnFreeSpins(false);
    return true;
}

bool GambleFormSideExperience::doesGambleWinOnStage(const GambleFormAttributeData* gamble) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || !gamble) return false;
    switch (gamble->getGambleType()) {
        case GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN: {
            // The stage matches its symbols before its winning lines are read. A null list counts
            // as no line win.
            stage->processMatchingSymbols();
            Array* lines = stage->getWinningLinesOnly();
            return lines && lines->count() > 0;
        }
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION: {
            const auto* position = dynamic_cast<const GambleFormSymbolPositionAttributeData*>(gamble);
            return position && isSymbolInIndex(position->getSymbolType(), position->getPosition());
        }
        case GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT: {
            const auto* count = dynamic_cast<const GambleFormSymbolCountAttributeData*>(gamble);
            return count && countSymbolsOfType(count->getSymbolType()) == count->getCount();
        }
    }
    return false;
}

// Settles the spin: stakes first, then wins, then the end. With stake 5, two placed bets and one
// of them winning at factor 4, an ordinary spin takes 10 and pays 20; in free-spin mode it takes
// nothing and pays 40. At another point, or without a host, the sum stays 0 and just the end is
// scheduled.
void GambleFormSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    m_bFiring = true;
    int64_t sum = 0;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (point == ENTRY_POINT_PRE_SPIN_STOPPED && stage) {
        if (!m_bFreeSpinMode) {
            // The spin's bet is paid by now: what the black diamonds no longer cover is not staked, so the charge
            // never takes the wallet below zero.
            takeOffGamblesUntil([this] { return g_rMyBlackDiamonds >= m_lTotalGambleBet; });
            // No wallet entry is made when no bet is left, which would otherwise be a charge of 0.
            if (m_lTotalGambleBet > 0) {
                stage->addToBlackDiamondsAndSave(-m_lTotalGambleBet, "GambleFormSideExperience::fireExperience stakes");
            }
        }
        const int64_t factor = m_bFreeSpinMode ? 2 : 1;
        for (size_t i = 0; i < m_vGambles.size(); ++i) {
            GambleFormAttributeData* gamble = m_vGambles[i];
            // The placed test comes first, so the stage is not asked to work out results for bets
            // nobody made.
            if (!gamble->isPlaced() || !doesGambleWinOnStage(gamble)) continue;
            showWinExpererienceAtIndex(static_cast<int>(i));
            sum += factor * getPotentialWin(static_cast<int>(i));
        }
        if (sum > 0) {
            playSound("gamble_win.mp3");
            addToWin(sum);
            showWinLabel(sum);
        }
    }
    // Stored on every call, also as 0, so the value of an earlier win does not linger.
    m_lLastWinSum = sum;
    SmartLogger::log("GambleFormSideExperience::fireExperience - %lld staked%s, %lld won",
                     static_cast<long long>(m_bFreeSpinMode ? 0 : m_lTotalGambleBet),
                     m_bFreeSpinMode ? " (free spin)" : "", static_cast<long long>(sum));
    // In free-spin mode the boxes stay locked until shouldFireNow lifts the lock.
    if (!m_bFreeSpinMode) disableButtonsOnSpin(false);
    // An end still waiting from an earlier call is dropped, so that two ends are not pending at
    // once.
    stopActionByTag(kEndActionTag);
    // The end runs as an action even with a delay of 0, so the target is notified from a later
    // action step and not inside this call. A win holds it back by kPaidEndDelay.
    Action* end = Sequence::create(DelayTime::create(sum > 0 ? kPaidEndDelay : 0.f),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

void GambleFormSideExperience::endCurrentExperience() {
    // The flag lets one firing notify the target once. It is cleared before the call, so a target
    // that comes back here meanwhile finds nothing to end.
    if (!m_bFiring) return;
    m_bFiring = false;
    notifyTarget();
}

// ---- the screen --------------------------------------------------------------------------------------------------

void GambleFormSideExperience::playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

// Falls back to an empty sprite when the themed picture cannot be had, because callers such as
// initUI use the result without a null test.
Sprite* GambleFormSideExperience::picture(const std::string& name, float width, float height) const {
    Sprite* sprite =
        BarStage::themePicture(Tools::imageNameByStageWithStage(name, m_sTheme), Size(width, height), kOwner);
    return sprite ? sprite : Sprite::create();
}

MenuItem* GambleFormSideExperience::button(const char* normal, const char* pressed, const char* disabled,
                                           SEL_MenuHandler selector) {
    const std::string normalFile = Tools::imageNameByStageWithStage(normal, m_sTheme);
    const std::string pressedFile = Tools::imageNameByStageWithStage(pressed, m_sTheme);
    const std::string disabledFile = disabled ? Tools::imageNameByStageWithStage(disabled, m_sTheme) : std::string();
    // If the image item cannot be made, a PictureButton with a size of 60 by 60 takes its place;
    // it gets no picture for the disabled state.
    if (MenuItemImage* item = MenuItemImage::create(normalFile, pressedFile, disabledFile, this, selector)) return item;
    return PictureButton::create(normalFile, pressedFile, this, selector, Size(60.f, 60.f), kOwner);
}

Sprite* GambleFormSideExperience::getMiniSymbol(int symbol) {
    const std::string name = getSpriteNameForItem(symbol);
    if (name.empty()) return nullptr;
    return picture(name, 60.f, 60.f);
}

Sprite* GambleFormSideExperience::getMiniBoardForPosition(int position) {
    char name[32];
    std::snprintf(name, sizeof name, "Symbol_location_%d", position);
    return picture(name, 70.f, 44.f);
}

void GambleFormSideExperience::updateBetLabel() {
    if (!m_pBetLabel) return;
    char text[16];
    // The cast drops decimals, which loses nothing while the stakes are whole numbers.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(getStake()));
    m_pBetLabel->setString(text);
}

void GambleFormSideExperience::updatePotentialWinsLabels() {
    ResourceManager* numbers = ResourceManager::sharedResourceManager();
    for (size_t i = 0; i < m_vPotentialWinLabels.size(); ++i) {
        m_vPotentialWinLabels[i]->setString(
            numbers->returnLongThousandCommaStringNotCurrency(getPotentialWin(static_cast<int>(i))));
    }
}

// Builds the panel with the stake buttons and label, then a box for each gamble. It reads the
// stake index and the gamble list, so both must be set beforehand.
void GambleFormSideExperience::initUI() {
    const Size window = Director::getInstance()->getWinSize();
    releaseScreen();
    m_pBoard = Node::create();
    m_pBoard->setContentSize(window);
    m_pBoard->setAnchorPoint(Vec2::ZERO);
    m_pBoard->setPosition(Vec2::ZERO);
    setPosition(Vec2::ZERO);
    setAnchorPoint(Vec2::ZERO);
    addChild(m_pBoard);
    m_lTotalGambleBet = 0;
    const Size board = m_pBoard->getContentSize();

    m_pPanel = picture("Side_Bet_Box", 360.f, 150.f);
    m_pPanel->setTag(kPanelTag);
    const Size panel = m_pPanel->getContentSize();
    // Places the panel up and to the left of the centre: on a 1280 by 720 window a panel of 360 by
    // 150 goes to x 640 - 540 = 100 and y 217.5 + 360 = 577.5.
    m_pPanel->setPosition(Vec2(0.5f * board.width - 1.5f * panel.width, 1.45f * panel.height + 0.5f * board.height));
    m_pBoard->addChild(m_pPanel);

    m_pPlusButton =
        button("plus_static", "plus_pressed", "plus_disabled", menu_selector(GambleFormSideExperience::onBetPlus));
    m_pMinusButton =
        button("minus_static", "minus_pressed", "minus_disabled", menu_selector(GambleFormSideExperience::onBetMinus));
    // Both buttons are required because Menu::create reads its items up to the first null, so a
    // missing one would cut the list short.
    if (m_pPlusButton && m_pMinusButton) {
        const Size plus = m_pPlusButton->getContentSize();
        const Size minus = m_pMinusButton->getContentSize();
        m_pPlusButton->setTag(kPlusTag);
        m_pMinusButton->setTag(kMinusTag);
        // The two buttons sit mirrored about the panel's middle: on a panel 360 wide, buttons 60
        // wide go to x 255 and x 105.
        m_pPlusButton->setPosition(Vec2(0.5f * panel.width + 1.25f * plus.width, 0.72f * plus.height));
        m_pMinusButton->setPosition(Vec2(0.5f * panel.width - 1.25f * minus.width, 0.72f * minus.height));
        // Registration starts at the lowest stake, so there is nothing to step down to yet.
        m_pMinusButton->setEnabled(false);
        if (Menu* menu = Menu::create(m_pPlusButton, m_pMinusButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            m_pPanel->addChild(menu);
        }
    }

    m_pBetLabel = BarStageWinLayer::createPrizeLabel(
        "", Tools::fontNameByStageWithStageWithNoCache("lovelo_side_bet", m_sTheme), kOwner);
    if (m_pBetLabel) {
        m_pBetLabel->setTag(kStakeLabelTag);
        m_pBetLabel->setPosition(Vec2(0.5f * panel.width, 0.63f * panel.height));
        m_pPanel->addChild(m_pBetLabel);
        updateBetLabel();
    }

    const std::string smallFont = Tools::fontNameByStageWithStageWithNoCache("lovelo_side_bet_small", m_sTheme);
    const std::string bigFont = Tools::fontNameByStageWithStageWithNoCache("lovelo_side_bet_big", m_sTheme);
    for (size_t i = 0; i < m_vGambles.size(); ++i) {
        GambleFormAttributeData* gamble = m_vGambles[i];
        const GAMBLE_FORM_GAMBLE_TYPE type = gamble->getGambleType();
        const std::string normal = Tools::imageNameByStageWithStage(boxImage(type, false), m_sTheme);
        const std::string pressed = Tools::imageNameByStageWithStage(boxImage(type, true), m_sTheme);
        MenuItem* box = MenuItemImage::create(normal, pressed);
        if (!box) box = PictureButton::create(normal, pressed, nullptr, nullptr, Size(200.f, 150.f), kOwner);
        if (!box) continue;
        const Size size = box->getContentSize();
        LabelBMFont* potential = BarStageWinLayer::createPrizeLabel("", smallFont, kOwner);
        if (potential) {
            potential->setPosition(Vec2(0.5f * size.width, 0.78f * size.height));
            box->addChild(potential, 2);
            // The vector holds plain pointers, so the label is retained to outlive its box if need
            // be; releaseScreen gives the reference back.
            potential->retain();
            m_vPotentialWinLabels.push_back(potential);
        }
        // A position box shows the board cell on the left and the symbol on the right; a count box
        // shows the symbol on the left and the number on the right. A line-win box gets neither,
        // just the potential win.
        if (type == GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION) {
            if (const auto* position = dynamic_cast<GambleFormSymbolPositionAttributeData*>(gamble)) {
                if (Sprite* mini = getMiniSymbol(position->getSymbolType())) {
                    mini->setPosition(Vec2(0.75f * size.width, 0.4f * size.height));
                    box->addChild(mini, 1);
                }
                Sprite* location = getMiniBoardForPosition(position->getPosition());
                location->setPosition(Vec2(0.32f * size.width, 0.41f * size.height));
                box->addChild(location, 1);
            }
        } else if (type == GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT) {
            if (const auto* count = dynamic_cast<GambleFormSymbolCountAttributeData*>(gamble)) {
                if (Sprite* mini = getMiniSymbol(count->getSymbolType())) {
                    mini->setPosition(Vec2(0.25f * size.width, 0.4f * size.height));
                    box->addChild(mini, 1);
                }
                char text[16];
                std::snprintf(text, sizeof text, "%d", count->getCount());
                if (LabelBMFont* label = BarStageWinLayer::createPrizeLabel(text, bigFont, kOwner)) {
                    label->setPosition(Vec2(0.75f * size.width, 0.4f * size.height));
                    box->addChild(label, 1);
                }
            }
        }
        // The toggle holds a single item, so tapping has no second picture to switch to; selected
        // and unselected make the difference in look. The inner box has no callback because the
        // toggle reports the tap.
        MenuItemToggle* toggle =
            MenuItemToggle::createWithTarget(this, menu_selector(GambleFormSideExperience::placeGamble), box, nullptr);
        if (!toggle) continue;
        toggle->setTag(kBoxTag + static_cast<int>(i));
        // This is the list index that placeGamble reads back, not the gamble number.
        toggle->setUserObject(Number::createWithInt(static_cast<int>(i)));
        // Boxes run to the right in steps of 0.95 of their width, overlapping slightly. On a 1280
        // wide board, boxes 200 wide stand at x 540, 730 and 920.
        toggle->setPosition(Vec2(0.5f * board.width - 0.5f * size.width + static_cast<float>(i) * 0.95f * size.width,
                                 0.5f * board.height + 1.25f * size.height));
        if (Menu* menu = Menu::create(toggle, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            m_pBoard->addChild(menu);
        }
        toggle->retain();
        m_vBoxToggles.push_back(toggle);
    }
    // The labels were created empty, so they are filled once all of them exist.
    updatePotentialWinsLabels();
}

// Plays the win effect on a box: the frame at level 3 and the stars at 4, above the symbols at 1
// and the potential win at 2.
void GambleFormSideExperience::showWinExpererienceAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_vBoxToggles.size())) return;
    MenuItemToggle* toggle = m_vBoxToggles[static_cast<size_t>(index)];
    const Size box = toggle->getContentSize();
    Sprite* frame = picture(std::string(kWinFrame) + "_0", box.width, box.height);
    const Size size = frame->getContentSize();
    frame->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    toggle->addChild(frame, 3);
    Animate* animation = Tools::getAnimationForImage(kWinFrame, m_sTheme, kWinFrames, 0.25f, true);
    if (animation) {
        // Both branches end with RemoveSelf, so the frame leaves the box whether or not the
        // animation could be loaded, and repeated wins do not pile up frames.
        frame->runAction(Sequence::create(Repeat::create(animation, 5), RemoveSelf::create(true), nullptr));
    } else {
        frame->runAction(Sequence::create(DelayTime::create(1.25f), RemoveSelf::create(true), nullptr));
    }
    if (ParticleSystemQuad* stars = Tools::emitterByStageWithStage("stars", m_sTheme)) {
        // The emitter has no action to remove it, so it has to take itself off the box when its
        // particles are done.
        stars->setAutoRemoveOnFinish(true);
        stars->setPosition(Vec2(0.5f * box.width, 0.5f * box.height));
        toggle->addChild(stars, 4);
    }
}

void GambleFormSideExperience::showWinLabel(int64_t sum) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    const std::string text =
        "+" + ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(sum);
    LabelBMFont* label = BarStageWinLayer::createPrizeLabel(
        text, Tools::fontNameByStageWithStageWithNoCache("lovelo_side_bet", m_sTheme), kOwner);
    if (!label) return;
    const float height = label->getContentSize().height;
    label->setTag(kWinLabelTag);
    label->setPosition(stage->getGlobalWinLabelPosition() + Vec2(0.f, height));
    addChild(label, 5);
    // Rising, growing and fading run together for 0.7 seconds, then the label removes itself. A
    // label 40 high starts 40 above the stage's win label and ends 120 above it, at twice its
    // size.
    label->runAction(Sequence::create(Spawn::create(MoveBy::create(0.7f, Vec2(0.f, 2.f * height)),
                                                    ScaleTo::create(0.7f, 2.f), FadeOut::create(0.7f), nullptr),
                                      RemoveSelf::create(true), nullptr));
}
