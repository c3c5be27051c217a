/*
 * Drives the collection counters from registration to release, with the host stage firing it and
 * broadcast events steering it. Registration stores the target, subscribes to the events, builds
 * the panel and sets counts and prizes, in that order because each step uses the one before. A
 * firing picks the symbols not yet collected in this spin, flies a spark from each to its counter,
 * and the last spark decides between a plain end and a completion. Two shared values gate the
 * rest: m_bFiring keeps firings from overlapping, and m_nPauseDepth, together with m_bFreeSpins,
 * decides whether update() lets the prizes grow.
 */
#include "side_experiences/SymbolCollectionSideExperience.h"

#include <algorithm>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The numbers in a row are target, start factor, start factor on "elemental", after-payout factor
// and growth per frame. With a total bet of 1,000, the second item needs 60 symbols, starts at
// 30,000 (300,000 on "elemental"), gains 30 coins a frame and restarts at 50,000 after a payout.
const SymbolCollectionSideExperience::Item kItems[SymbolCollectionSideExperience::kItemCount] = {
    {"symbol_collection_side_experience_first_item_collected",
     "symbol_collection_side_experience_first_item_collected_glow", 100, 100, 1000, 100, 50},
    {"symbol_collection_side_experience_second_item_collected",
     "symbol_collection_side_experience_second_item_collected_glow", 60, 30, 300, 50, 30},
    {"symbol_collection_side_experience_third_item_collected",
     "symbol_collection_side_experience_third_item_collected_glow", 40, 20, 200, 30, 20},
    {"symbol_collection_side_experience_fourth_item_collected",
     "symbol_collection_side_experience_fourth_item_collected_glow", 30, 10, 100, 10, 10},
};

// Counter heights as fractions of the window height, in item order from top to bottom.
const float kCounterY[SymbolCollectionSideExperience::kItemCount] = {0.83f, 0.66f, 0.49f, 0.32f};

// Each name here has its closing partner at the same position in kContinueEvents. The handlers
// only count, so a start added without its end would leave the pause depth above 0 and the prizes
// frozen.
constexpr const char* kPauseEvents[] = {
    "BASESTAGE_BIG_WIN_EVENT",
    "BASESTAGE_MEGA_WIN_EVENT",
    "BASESTAGE_VELLORA_WIN_EVENT",
    "BASESTAGE_BONUS_START",
    "BASESTAGE_FREE_SPINS_WON_LAYER_ADDED",
    "BASESTAGE_LEVEL_COMPLETE_LAYER_ADDED",
};
constexpr const char* kContinueEvents[] = {
    "BASESTAGE_BIG_WIN_EVENT_END", "BASESTAGE_MEGA_WIN_EVENT_END",           "BASESTAGE_VELLORA_WIN_EVENT_END",
    "BASESTAGE_BONUS_END",         "BASESTAGE_FREE_SPINS_WON_LAYER_REMOVED", "BASESTAGE_LEVEL_COMPLETE_LAYER_REMOVED",
};
constexpr const char* kFreeSpinsStartEvent = "BASESTAGE_FREE_SPINS_START_START_EVENT";
constexpr const char* kFreeSpinsEndEvent = "BASESTAGE_FREE_SPINS_START_END_EVENT";
constexpr const char* kBetChangedEvent = "BASESTAGE_CHANGED_BET_EVENT";
// Handled by onSpinStarts: this event is the point where the list of symbols collected in the spin
// is emptied.
constexpr const char* kProcessSpinEndEvent = "CASCADING_PROCESS_SPIN_END_EVENT";
constexpr const char* kSymbolPoofEvent = "CASCADING_ON_SYMBOL_POOF";

// A null symbol or one without info gives -1, which itemForSymbolType maps to no item on every
// theme, so callers need no null check of their own.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

}  // namespace

// ---- shared helpers ----------------------------------------------------------------------------------------

bool SymbolCollectionSideExperience::isElemental(const std::string& tag) {
    return tag == "elemental";
}

// The size (design points) a picture of the side experience has in the machine's package; a picture the
// device does not hold yet shows as a stand-in of that size, so the panel keeps its layout and Collect a
// place a finger finds.
Size SymbolCollectionSideExperience::standInSize(const std::string& name) {
    struct Entry {
        const char* part;
        Size size;
    };
    static const Entry kSizes[] = {
        {"_item_collected_glow", Size(80.f, 80.f)},
        {"_item_collected", Size(60.f, 60.f)},
        {"_item_prize_bg", Size(90.f, 28.f)},
        {"_progress_bar", Size(75.f, 7.f)},
        {"_bg_1_win", Size(900.f, 550.f)},
        {"_bg_2_win", Size(750.f, 475.f)},
        {"_bg_3_win", Size(600.f, 400.f)},
        {"_coin_container_", Size(360.f, 110.f)},
        {"_title_", Size(410.f, 100.f)},
        {"_btn_collect_", Size(150.f, 50.f)},
    };
    for (const Entry& entry : kSizes) {
        if (name.find(entry.part) != std::string::npos) return entry.size;
    }
    // Names that match no part still get a visible size.
    return Size(40.f, 40.f);
}

// A picture of the theme, or its stand-in.
Sprite* SymbolCollectionSideExperience::themedPicture(const char* name, const std::string& tag) {
    Sprite* sprite = StandInPicture::create(Tools::imageNameByStageWithStage(name, tag), standInSize(name),
                                            "SymbolCollectionSideExperience");
    // buildPanel and incrementItem use the result without a null check, so a failed picture is
    // replaced by an empty sprite.
    return sprite ? sprite : Sprite::create();
}

// The theme's bitmap font, else the lobby's, so an amount always shows.
LabelBMFont* SymbolCollectionSideExperience::themedLabel(const char* font, const std::string& tag,
                                                         const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(font, tag));
    if (label) return label;
    SmartLogger::log("SymbolCollectionSideExperience - no font %s for %s", font, tag.c_str());
    // This second attempt can fail as well, so callers have to accept a null label; buildPanel and
    // updatePrizeLabels both do.
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

std::string SymbolCollectionSideExperience::commaText(int64_t value) {
    return ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(value);
}

void SymbolCollectionSideExperience::playSound(const char* name) {
    if (m_bRunInSimulationMode) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

// ---- tables and themes --------------------------------------------------------------------------------------

const SymbolCollectionSideExperience::Item& SymbolCollectionSideExperience::item(int index) {
    // An index outside 0 to 3 falls back to the first row, so the returned reference is valid for
    // any argument: item(-1) and item(4) both give row 0.
    return kItems[valid(index) ? index : 0];
}

bool SymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == "elemental" || tag == "mushroom_story" || tag == "tiger_blizzard_2";
}

// Has to agree with itemForSymbolType: every type listed here must map to an item there, and a
// theme added to one needs adding to the other and to doesSideExperienceAppearsOnTheme.
std::vector<int> SymbolCollectionSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (isElemental(tag)) return {0, 1, 2, 3, 4, 5, 6, 7};
    if (tag == "mushroom_story" || tag == "tiger_blizzard_2") return {0, 1, 2, 3};
    return {};
}

int SymbolCollectionSideExperience::itemForSymbolType(int type, const std::string& tag) {
    // Eight types share four counters here: types 4 to 7 fold onto items 0 to 3, so type 6 counts
    // towards item 2. On the other two themes type 6 gives -1.
    if (isElemental(tag)) return type >= 0 && type <= 7 ? type % 4 : -1;
    if (tag == "mushroom_story" || tag == "tiger_blizzard_2") return type >= 0 && type <= 3 ? type : -1;
    return -1;
}

// ---- lifecycle and registration -----------------------------------------------------------------------------

SymbolCollectionSideExperience* SymbolCollectionSideExperience::create() {
    return qx::createWith(new (std::nothrow) SymbolCollectionSideExperience());
}

SymbolCollectionSideExperience::~SymbolCollectionSideExperience() {
    // Covers destruction without a prior unregisterSideExperience, so the notification centre
    // keeps no entry for a destroyed observer.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool SymbolCollectionSideExperience::init() {
    return SideExperience::init();
}

CascadingSymbolStageWithSideExperienceEntryPoints* SymbolCollectionSideExperience::host() const {
    // Null on any other kind of host and after unregistering, which clears both the flag and the
    // target. Event handlers and action callbacks rely on that null to do nothing.
    return m_bOnCascadingHost ? dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget) : nullptr;
}

void SymbolCollectionSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // Keeps the theme as it was at registration; pictures, fonts, sounds and the symbol mapping
    // all read this copy rather than the global.
    m_sTheme = g_sCurrentTheme;
    // Must be set before registerOnCascadingMachine, because host() returns null while the flag is
    // false and that method uses the stage unchecked.
    m_bOnCascadingHost = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(target) != nullptr;
    if (m_bOnCascadingHost) registerOnCascadingMachine();
    // Runs on every host, but elsewhere update() returns at once: the observer that sets
    // m_bFreeSpins is added on the cascading host alone.
    scheduleUpdate();
}

void SymbolCollectionSideExperience::registerOnCascadingMachine() {
    auto* stage = host();
    if (!getParent()) stage->addChild(this, kZOrder);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onFreeSpinsStart),
                        kFreeSpinsStartEvent);
    centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onFreeSpinsEnd),
                        kFreeSpinsEndEvent);
    centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onBetChange), kBetChangedEvent);
    for (const char* name : kPauseEvents) {
        centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onGameFlowPaused), name);
    }
    for (const char* name : kContinueEvents) {
        centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onGameFlowContinued), name);
    }
    centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onSpinStarts),
                        kProcessSpinEndEvent);
    centre->addObserver(this, notification_selector(SymbolCollectionSideExperience::onCascadingSymbolCollapse),
                        kSymbolPoofEvent);
    m_bFreeSpins = false;
    m_nPauseDepth = 0;

    // The panel comes first because the calls below write into its bars and labels. resetCounter
    // then sets the targets before updateProgressBars, which skips any item whose target is still
    // 0.
    buildPanel();
    for (int i = 0; i < kItemCount; ++i) m_nPrizes[i] = 0;
    for (int i = 0; i < kItemCount; ++i) resetCounter(i);
    updateProgressBars();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->preloadStageEffect(kWinBackgroundSound, m_sTheme);
    setInitialPrizeAmounts();
    // Stays hidden until onFreeSpinsStart shows it.
    m_pCountersPanel->setVisible(false);
}

// Builds one small tree per item: the counter hangs on the panel, the prize background on the
// counter, and the label and bar on the background. The member arrays are plain pointers into that
// tree, which the panel keeps alive. A label or bar that could not be made is stored as null and
// skipped by the update methods.
void SymbolCollectionSideExperience::buildPanel() {
    const Size window = Director::getInstance()->getWinSize();
    m_pCountersPanel = Node::create();
    m_pCountersPanel->setContentSize(window);
    m_pCountersPanel->setPosition(Vec2::ZERO);
    addChild(m_pCountersPanel);
    const bool elemental = isElemental(m_sTheme);
    for (int i = 0; i < kItemCount; ++i) {
        Sprite* counter = themedPicture(kItems[i].counterPicture, m_sTheme);
        // In a window of 1000 by 600 the first counter sits at (65, 498).
        counter->setPosition(Vec2(0.065f * window.width, kCounterY[i] * window.height));
        m_pCountersPanel->addChild(counter);
        m_pCounters[i] = counter;
        const Size counterSize = counter->getContentSize();

        Sprite* background = themedPicture("symbol_collection_side_experience_item_prize_bg", m_sTheme);
        // The negative height centres the background just below the counter's bottom edge: for a
        // 60 by 60 counter at (30, -12), or (30, -6) on "elemental". Its z-order of -1 draws it
        // behind the counter.
        background->setPosition(Vec2(0.5f * counterSize.width, (elemental ? -0.1f : -0.2f) * counterSize.height));
        counter->addChild(background, -1);
        m_pPrizeBackgrounds[i] = background;
        const Size backgroundSize = background->getContentSize();

        LabelBMFont* label = themedLabel("symbol_collection_side_experience_label_win_prize", m_sTheme, "0");
        if (label) {
            label->setPosition(Vec2(0.55f * backgroundSize.width, 0.55f * backgroundSize.height));
            background->addChild(label);
        }
        m_pPrizeLabels[i] = label;

        ProgressTimer* bar =
            ProgressTimer::create(themedPicture("symbol_collection_side_experience_progress_bar", m_sTheme));
        if (bar) {
            // A bar with its midpoint at the left and a change rate along x only fills from left
            // to right at full height.
            bar->setType(ProgressTimer::Type::BAR);
            bar->setAnchorPoint(Vec2(0.5f, 0.5f));
            bar->setMidpoint(Vec2(0.f, 0.f));
            bar->setBarChangeRate(Vec2(1.f, 0.f));
            bar->setPosition(elemental ? Vec2(0.5f * backgroundSize.width, 0.35f * backgroundSize.height)
                                       : Vec2(0.55f * backgroundSize.width, 0.15f * backgroundSize.height));
            background->addChild(bar);
        }
        m_pProgressBars[i] = bar;
    }
}

void SymbolCollectionSideExperience::unregisterSideExperience() {
    // Cancels a delayed end still waiting, which would otherwise call the completion after the
    // target has been dropped.
    stopActionByTag(kEndActionTag);
    // This block has to run before the target and the flag are cleared below, since host() returns
    // null from then on.
    if (m_bOnCascadingHost) {
        NotificationCenter::getInstance()->removeAllObservers(this);
        // A win owed is the player's even when the machine is left before Collect (or before its screen).
        if (!m_sOwedWinId.empty()) {
            SmartLogger::log("SymbolCollectionSideExperience::unregisterSideExperience - %lld paid without Collect",
                             static_cast<long long>(m_nPendingWin));
            m_bCollectPressed = true;
            payOwedCompletionWin("SymbolCollectionSideExperience::payWin");
            m_nPendingWin = 0;
        }
        removeWinScreen();
    }
    unscheduleUpdate();
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    m_bOnCascadingHost = false;
    m_bFiring = false;
    m_vCollectedThisSpin.clear();
    // Last: leaving the stage may free this one.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- entry points -------------------------------------------------------------------------------------------

bool SymbolCollectionSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END) return false;
    auto* stage = host();
    // Asks the stage itself rather than m_bFreeSpins, so the answer does not depend on whether the
    // start notification has been handled yet.
    return stage && stage->isDuringFreeSpins();
}

void SymbolCollectionSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (!host()) {
        SmartLogger::log("SymbolCollectionSideExperience::fireExperience - not on a cascading host (point %d)",
                         static_cast<int>(point));
        return;
    }
    // The firing already under way still delivers its own completion, so this call leaves without
    // one; a second would break the one-to-one match of firings and completions.
    if (m_bFiring) {
        SmartLogger::log("SymbolCollectionSideExperience::fireExperience - already firing, point %d ignored",
                         static_cast<int>(point));
        return;
    }
    // Set before any symbol is handled, because in simulation mode the last symbol can end the
    // firing inside the loop below.
    m_bFiring = true;
    std::vector<SymbolSprite*> batch;
    // A symbol that stays in the window through several cascades is taken once per spin. If eight
    // symbols qualify after a cascade and six of them were taken earlier, the batch holds two.
    for (SymbolSprite* symbol : getAffectedSymbols()) {
        if (std::find(m_vCollectedThisSpin.begin(), m_vCollectedThisSpin.end(), symbol) != m_vCollectedThisSpin.end()) {
            continue;
        }
        m_vCollectedThisSpin.push_back(symbol);
        batch.push_back(symbol);
    }
    // The host waits for its completion even when nothing new was found, so the firing ends
    // through the usual path after a short delay.
    if (batch.empty()) {
        endAfter(0.25f);
        return;
    }
    // Up to three sparks all sound; in a larger batch each one sounds with a chance of one half.
    const bool everySound = batch.size() <= 3;
    for (size_t k = 0; k < batch.size(); ++k) {
        const bool sound = everySound || (RandomSource::next() & 1u) != 0;
        shootMarkFromSymbolToCounterAndIncreaseCount(batch[k], sound, k + 1 == batch.size());
    }
}

void SymbolCollectionSideExperience::endCurrentExperience() {
    if (!m_bFiring) {
        SmartLogger::log("SymbolCollectionSideExperience::endCurrentExperience - no firing to end");
        return;
    }
    // Cleared before the target is called, so that the target may start a new firing from inside
    // that call.
    m_bFiring = false;
    notifyTarget();
}

void SymbolCollectionSideExperience::endAfter(float delay) {
    if (m_bRunInSimulationMode || delay <= 0.f) {
        endCurrentExperience();
        return;
    }
    // The action runs on this node, so it goes when the node is cleaned up, and its tag lets
    // unregisterSideExperience stop it by name.
    Action* end =
        Sequence::create(DelayTime::create(delay), TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

// ---- notifications ------------------------------------------------------------------------------------------

void SymbolCollectionSideExperience::onFreeSpinsStart(Ref*) {
    m_bFreeSpins = true;
    if (m_pCountersPanel) m_pCountersPanel->setVisible(true);
}

void SymbolCollectionSideExperience::onFreeSpinsEnd(Ref*) {
    m_bFreeSpins = false;
    if (m_pCountersPanel) m_pCountersPanel->setVisible(false);
}

void SymbolCollectionSideExperience::onBetChange(Ref*) {
    setInitialPrizeAmounts();
}

void SymbolCollectionSideExperience::onGameFlowPaused(Ref*) {
    // A counter rather than a flag, because pauses can overlap: with a big win open and a level
    // layer added the depth is 2, and the end of the win leaves 1, so the prizes stay still until
    // the layer closes too.
    ++m_nPauseDepth;
}

void SymbolCollectionSideExperience::onGameFlowContinued(Ref*) {
    // An end whose start came before registration would leave the depth below 0, and the prizes would
    // then stand still for the rest of the run.
    if (m_nPauseDepth <= 0) {
        SmartLogger::log("SymbolCollectionSideExperience::onGameFlowContinued - no pause open");
        m_nPauseDepth = 0;
        return;
    }
    --m_nPauseDepth;
}

void SymbolCollectionSideExperience::onSpinStarts(Ref*) {
    // From here every symbol in the window may send a spark again.
    m_vCollectedThisSpin.clear();
}

void SymbolCollectionSideExperience::onCascadingSymbolCollapse(Ref* index) {
    auto* boxed = dynamic_cast<Integer*>(index);
    auto* stage = host();
    if (!boxed || !stage) return;
    // The index is checked against the current result symbols, so a stale or empty position is
    // ignored.
    const int g = boxed->getValue();
    const std::vector<SymbolSprite*> symbols = stage->getResultSymbolSprites();
    if (g < 0 || g >= static_cast<int>(symbols.size()) || !symbols[static_cast<size_t>(g)]) return;
    SymbolSprite* gone = symbols[static_cast<size_t>(g)];
    // The list compares addresses. Forgetting the vanished symbol lets a sprite that takes its
    // place in the same spin count, even if it is the same object used again.
    m_vCollectedThisSpin.erase(std::remove(m_vCollectedThisSpin.begin(), m_vCollectedThisSpin.end(), gone),
                               m_vCollectedThisSpin.end());
}

// ---- the collection -----------------------------------------------------------------------------------------

std::vector<SymbolSprite*> SymbolCollectionSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> affected;
    auto* stage = host();
    if (!stage) return affected;
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && itemForSymbolType(typeOf(symbol), m_sTheme) >= 0) affected.push_back(symbol);
    }
    return affected;
}

Sprite* SymbolCollectionSideExperience::getCounterNodeFromSymbol(SymbolSprite* symbol) {
    const int index = itemForSymbolType(typeOf(symbol), m_sTheme);
    return valid(index) ? m_pCounters[index] : nullptr;
}

void SymbolCollectionSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool sound,
                                                                                  bool isLast) {
    Sprite* counter = getCounterNodeFromSymbol(symbol);
    // Without animation everything happens in this call: the count goes up, and the last symbol
    // runs endOfBatch before the method returns.
    if (m_bRunInSimulationMode || !counter || !m_pCountersPanel) {
        incrementCounterWithSyombol(symbol);
        if (isLast) endOfBatch();
        return;
    }
    // Without a picture the spark starts on the counter itself; it then travels no distance but
    // takes the same time.
    Vec2 from = counter->getPosition();
    if (Sprite* picture = symbol->getM_sprite()) {
        from = m_pCountersPanel->convertToNodeSpace(picture->convertToWorldSpaceAR(Vec2::ZERO));
    }
    float flight = Tools::randomFloatBetween(0.35f, 0.55f);
    float hold = 0.5f;
    auto* stage = host();
    const int speed = stage ? stage->getSpinSpeedState() : 0;
    // In these two speed states a flight of 0.40 s becomes 0.34 s and the hold drops from 0.5 s to
    // 0.3 s.
    if (speed == 1 || speed == 2) {
        flight *= 0.85f;
        hold = 0.3f;
    }
    if (sound) playSound("symbol_collection_side_experience_collection_sound.mp3");
    // Without the particle file the spark still travels, unseen, so the count and the end keep their times.
    ParticleSystemQuad* particle = Tools::emitterByStageWithStage(kCollectionParticle, m_sTheme);
    Node* spark = particle ? static_cast<Node*>(particle) : Node::create();
    spark->setPosition(from);
    m_pCountersPanel->addChild(spark);
    // Read now and captured by value, since the symbol may have changed or gone by the time the
    // spark lands.
    const int item = itemForSymbolType(typeOf(symbol), m_sTheme);
    // The last spark in the batch need not land last, as flights are random, but its endOfBatch
    // waits for two flights and the hold. At the shortest that is 0.35 + 0.35 + 0.5 = 1.2 s, well
    // past the longest flight of 0.55 s, so every count is in before completion is tested. In the
    // faster states it is about 0.9 s against 0.47 s.
    spark->runAction(Sequence::create(MoveTo::create(flight, counter->getPosition()),
                                      TZFuncHelper::create([this, item, particle] {
                                          // By the kind the symbol had when it sent the spark.
                                          incrementItem(item);
                                          // Stops new particles only; those already out fade
                                          // during the delay, and RemoveSelf then takes the node
                                          // away.
                                          if (particle) particle->stopSystem();
                                      }),
                                      DelayTime::create(flight + hold), TZFuncHelper::create([this, isLast] {
                                          if (isLast) endOfBatch();
                                      }),
                                      RemoveSelf::create(), nullptr));
}

void SymbolCollectionSideExperience::incrementCounterWithSyombol(SymbolSprite* symbol) {
    incrementItem(itemForSymbolType(typeOf(symbol), m_sTheme));
}

void SymbolCollectionSideExperience::incrementItem(int index) {
    if (!valid(index)) return;
    // Surplus symbols are dropped, not carried over: at 99 of 100, three sparks leave the count at
    // 100. The cap also keeps the bar within 100 percent.
    m_nCounts[index] = std::min(m_nCounts[index] + 1, m_nTargets[index]);
    if (!m_bRunInSimulationMode && m_pCounters[index]) {
        Sprite* glow = themedPicture(kItems[index].glowPicture, m_sTheme);
        const Size size = m_pCounters[index]->getContentSize();
        glow->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        // Starts invisible for the fade in. The fades together and the scaling both last one
        // second, after which the glow removes itself, so repeated hits leave no sprites behind.
        glow->setOpacity(0);
        m_pCounters[index]->addChild(glow);
        glow->runAction(
            Sequence::create(Spawn::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f), nullptr),
                                           ScaleTo::create(1.f, 1.1f), nullptr),
                             RemoveSelf::create(), nullptr));
    }
    updateProgressBars();
}

void SymbolCollectionSideExperience::updateProgressBars() {
    for (int i = 0; i < kItemCount; ++i) {
        // Skipping a target of 0 also avoids a division by zero. A count of 15 out of 60 shows as
        // 25 percent.
        if (!m_pProgressBars[i] || m_nTargets[i] <= 0) continue;
        m_pProgressBars[i]->setPercentage(100.f * static_cast<float>(m_nCounts[i]) / static_cast<float>(m_nTargets[i]));
    }
}

void SymbolCollectionSideExperience::endOfBatch() {
    bool any = false;
    for (int i = 0; i < kItemCount; ++i) any = any || isComplete(i);
    if (!any) {
        endAfter(0.1f);
        return;
    }
    // Holds the prizes still, so the amounts do not grow while the completion is presented. No end
    // is scheduled on this branch and m_bFiring stays set, so the host keeps waiting.
    ++m_nPauseDepth;
    markCompletedCollectionBars();
}

// ---- counters and prizes ------------------------------------------------------------------------------------

void SymbolCollectionSideExperience::resetCounter(int index) {
    // Until this has run, count and target are both 0 and isComplete would report the item as
    // complete.
    m_nTargets[index] = kItems[index].target;
    m_nCounts[index] = 0;
}

void SymbolCollectionSideExperience::resetCollectedItemsCount() {
    const int64_t bet = host() ? static_cast<int64_t>(host()->getTotalBet()) : 0;
    for (int i = 0; i < kItemCount; ++i) {
        // Incomplete items keep both their count and their grown prize. The test has to come
        // before the count is cleared, because it reads that count.
        if (!isComplete(i)) continue;
        m_nCounts[i] = 0;
        m_nPrizes[i] = bet * kItems[i].payoutFactor;
    }
    updateProgressBars();
    updatePrizeLabels();
}

void SymbolCollectionSideExperience::setInitialPrizeAmounts() {
    auto* stage = host();
    if (!stage) return;
    // Widened before the multiplication so the product is computed in 64 bits: a bet of 5,000,000
    // times 1,000 would overflow a 32-bit integer.
    const int64_t bet = static_cast<int64_t>(stage->getTotalBet());
    const bool elemental = isElemental(m_sTheme);
    for (int i = 0; i < kItemCount; ++i) {
        m_nPrizes[i] = bet * (elemental ? kItems[i].startFactorOnElemental : kItems[i].startFactor);
    }
    updatePrizeLabels();
}

void SymbolCollectionSideExperience::update(float) {
    if (!m_bFreeSpins || m_nPauseDepth != 0) return;
    // Growth goes by frames and ignores the elapsed time: at 60 frames a second the first prize
    // gains 3,000 coins a second, at 30 frames half of that.
    for (int i = 0; i < kItemCount; ++i) m_nPrizes[i] += kItems[i].growthPerFrame;
    updatePrizeLabels();
}

void SymbolCollectionSideExperience::updatePrizeLabels() {
    for (int i = 0; i < kItemCount; ++i) {
        LabelBMFont* label = m_pPrizeLabels[i];
        if (!label) continue;
        label->setString(commaText(m_nPrizes[i]));
        const float width = m_pPrizeBackgrounds[i] ? m_pPrizeBackgrounds[i]->getContentSize().width : 0.f;
        // Computed after the text is set, since a longer amount needs a smaller scale. The limit
        // is 80 percent of the background, so 72 points for one 90 wide.
        label->setScale(Tools::getLabelScaleByContainerMaxWidth(0.8f * width, label, false));
    }
}
