// The Christmas match machine's collection: the six boxes that count the exploded items towards their goals,
// the golden gift that shakes harder the fuller they are, and the gift screen that pays 3 % of everything bet
// since the collection began, as coins flying into the balance, before the collection starts again.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItemToggle.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "MatchAnyMachine";
constexpr const char* kCollectedItemsKey = "PROGRESS_COLLECTED_ITEMS";
// Both a field of the progress dictionary and the store key that the gift's payment and debt reset
// directly, so the two uses must keep the same name.
constexpr const char* kAggregatedTotalBetKey = "PROGRESS_AGGREGATED_TOTAL_BET";
constexpr const char* kGiftSource = "MatchAnyMachine::christmasGift";
// The prize's share, a single-precision 0.03 as the prize was always computed.
constexpr float kGiftShare = 0.03f;
constexpr float kGiftScale = 0.8f;
// This tag, the prize label's and the coin picture's are all 0. They don't clash because each is
// looked up on a different parent: the screen layer, the background and the copy of the gift.
constexpr int kBackgroundTag = 0;
constexpr int kPrizeLabelTag = 0;
constexpr int kCollectMenuTag = 1;
constexpr int kCoinPictureTag = 0;
constexpr int kCollectMenuZOrder = 101;
// Shared by a coin and its trail. A coin's three scale steps of 1 second each add up to this time,
// so a change here needs one there.
constexpr float kCoinFlightSeconds = 3.f;
constexpr float kCoinInterval = 0.15f;

// Keys count from 1: kind 0 is stored under a name ending in 1. Progress already saved depends on
// these names.
std::string progressItemKey(int kind) {
    return "christmas_2015_match_progress_item_" + std::to_string(kind + 1);
}

Sprite* themePicture(const std::string& name, const Size& standIn) {
    return GridMachineScreen::themeSprite(name, standIn, kOwner);
}

// Returns null after logging when the emitter is missing, so callers have to check before they use
// it.
ParticleSystemQuad* themeEmitter(const char* name) {
    ParticleSystemQuad* emitter = Tools::emitterByStageWithStage(name, g_sCurrentTheme);
    if (!emitter) SmartLogger::log("MatchAnyMachine - the particle list %s is missing: not shown", name);
    return emitter;
}

// The golden gift: its body with the lid on top (tagless; the lid is the body's only child).
Sprite* goldenGift() {
    Sprite* body = themePicture("christmas_collection_golden_box_body", Size(120.f, 100.f));
    Sprite* lid = themePicture("christmas_collection_golden_box_top", Size(128.f, 40.f));
    const Size size = body->getContentSize();
    lid->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
    // Z-order 1 leaves room below the lid for the coin picture, added at 0, and above it for the
    // sparkles, added at 2.
    body->addChild(lid, 1);
    return body;
}

Node* firstChild(Node* node) {
    return node && !node->getChildren().empty() ? node->getChildren().front() : nullptr;
}

}  // namespace

// ---- the collection ------------------------------------------------------------------------------------------

const std::array<int, 6>& MatchAnyMachine::christmasCollectionGoals() {
    // Indexed by kind, like the counts, boxes, labels and rings. The six goals add up to 2875
    // items.
    static const std::array<int, 6> kGoals = {{950, 800, 500, 350, 200, 75}};
    return kGoals;
}

// Whole coins, rounded down. The single-precision share lies just below 0.03, so 10,000 coins bet
// give 299, not 300. A total that is zero, negative or not finite gives no prize.
double MatchAnyMachine::christmasGiftPrize(double aggregatedTotalBet) {
    if (!std::isfinite(aggregatedTotalBet) || aggregatedTotalBet <= 0.0) return 0.0;
    return std::floor(aggregatedTotalBet * static_cast<double>(kGiftShare));
}

bool MatchAnyMachine::isChristmasCollectionTheme() const {
    return g_sCurrentTheme == kChristmasCollectionTheme;
}

// The order matters: the counter is built with zeros and hidden rings, and the last call puts the
// loaded counts, the goals and finished rings on show.
void MatchAnyMachine::addChristmasSpecialAddons() {
    loadCollectionProgress();
    addCollectionItemsCounter();
    updateCollectionLabels();
}

// Starts from an empty collection with full goals, then takes over what the stored progress holds
// in good form, so missing or damaged data never leaves a member unset.
void MatchAnyMachine::loadCollectionProgress() {
    m_nCollectedItems.fill(0);
    m_nCollectionGoals = christmasCollectionGoals();
    m_dAggregatedTotalBet = 0.0;
    Dictionary* progress = AppSettings::getChristmas2015MatchCollectionProgress();
    if (!progress) return;
    auto* items = dynamic_cast<Array*>(progress->objectForKey(kCollectedItemsKey));
    // All six counts or none: an array of another length is not read in part. The bet total below
    // is read on its own and survives this.
    if (items && items->count() == static_cast<size_t>(kChristmasItemKinds)) {
        for (int kind = 0; kind < kChristmasItemKinds; ++kind) {
            auto* count = dynamic_cast<Integer*>(items->objectAtIndex(static_cast<size_t>(kind)));
            const int goal = m_nCollectionGoals[static_cast<size_t>(kind)];
            const int read = count ? count->getValue() : 0;
            // A stored count is never below 0 nor past its goal: such a value is corrupt, not progress.
            const int kept = std::clamp(read, 0, goal);
            if (!count || kept != read) {
                SmartLogger::log("MatchAnyMachine::loadCollectionProgress - %s holds %d, not a count of 0 to %d: %d",
                                 progressItemKey(kind).c_str(), read, goal, kept);
            }
            m_nCollectedItems[static_cast<size_t>(kind)] = kept;
        }
    } else {
        SmartLogger::log("MatchAnyMachine::loadCollectionProgress - the stored items are not six counts: 0");
    }
    if (auto* total = dynamic_cast<Double*>(progress->objectForKey(kAggregatedTotalBetKey))) {
        const double value = total->getValue();
        // A NaN kept here would spread through each bet added later and leave the gift at 0.
        m_dAggregatedTotalBet = std::isfinite(value) && value > 0.0 ? value : 0.0;
    }
}

void MatchAnyMachine::saveCollectionProgress() {
    Array* items = Array::create();
    Dictionary* progress = Dictionary::create();
    if (!items || !progress) return;
    for (int count : m_nCollectedItems) items->addObject(Integer::create(count));
    progress->setObject(items, kCollectedItemsKey);
    progress->setObject(Double::create(m_dAggregatedTotalBet), kAggregatedTotalBetKey);
    AppSettings::setChristmas2015MatchCollectionProgress(progress);
}

void MatchAnyMachine::updateCollectionLabels() {
    char text[16];
    for (size_t kind = 0; kind < m_nCollectedItems.size(); ++kind) {
        if (LabelBMFont* label = m_pCollectionCountLabels[kind]) {
            std::snprintf(text, sizeof text, "%d", m_nCollectedItems[kind]);
            label->setString(text);
        }
        if (LabelBMFont* label = m_pCollectionGoalLabels[kind]) {
            std::snprintf(text, sizeof text, "%d", m_nCollectionGoals[kind]);
            label->setString(text);
        }
        if (ParticleSystemQuad* ring = m_pCompletionRings[kind]) {
            // Set from the counts on each call, so the same line that shows a ring for a full kind
            // hides it after a reset.
            ring->setVisible(m_nCollectedItems[kind] >= m_nCollectionGoals[kind]);
        }
    }
}

void MatchAnyMachine::addCollectionItemsCounter() {
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    Sprite* previous = nullptr;
    for (int kind = 0; kind < kChristmasItemKinds; ++kind) {
        const size_t k = static_cast<size_t>(kind);
        const std::string name = "christmas_collection_box_" + std::to_string(kind + 1);
        Sprite* box = GridMachineScreen::sprite(Tools::imageNameByStageWithStage(name, kChristmasCollectionTheme),
                                                Size(150.f, 56.f), kOwner);
        // An empty sprite still gives the labels and the ring a parent when no picture can be had.
        if (!box) box = Sprite::create();
        const Size size = box->getContentSize();
        if (ParticleSystemQuad* ring = themeEmitter("particle_ring_completion")) {
            ring->setPositionType(ParticleSystem::PositionType::GROUPED);
            ring->setScale(2.f);
            ring->setPosition(Vec2(0.22f * size.width, 0.52f * size.height));
            ring->setVisible(false);
            box->addChild(ring);
            m_pCompletionRings[k] = ring;
        }
        // The first box stands 2.75 box heights above the middle, and each next one a box height
        // lower. With a window height of 640 and boxes of 56 they stand at 474, 418, 362 and so
        // on.
        const float y =
            previous ? previous->getPositionY() - previous->getContentSize().height : 0.5f * H + 2.75f * size.height;
        box->setPosition(Vec2(0.1f * W, y));
        addChild(box, kChristmasCollectionZOrder);
        m_pCollectionBoxes[k] = box;
        m_pCollectionCountLabels[k] =
            GridMachineScreen::addLabel(box, "0", "LobbyFont", true, Vec2(0.5f * size.width, 0.5f * size.height), 1);
        m_pCollectionGoalLabels[k] =
            GridMachineScreen::addLabel(box, "0", "LobbyFont", true, Vec2(0.82f * size.width, 0.5f * size.height), 1);
        previous = box;
    }
    m_pChristmasGoldenGift = goldenGift();
    m_pChristmasGoldenGift->setPosition(getChristmasGoldenGiftStartPosition());
    m_pChristmasGoldenGift->setScale(kGiftScale);
    addChild(m_pChristmasGoldenGift, kChristmasCollectionZOrder);
    schedule(schedule_selector(MatchAnyMachine::scheduledChrsitmasGiftShake), kChristmasGiftShakeSeconds);
}

// As the completion goes from 0 to 1, the emission rate runs from 20 to 500 and the shake from
// 0.005 to 0.025. Half full gives 260 and 0.015.
void MatchAnyMachine::scheduledChrsitmasGiftShake(float) {
    if (!m_bVisualMode || !m_pChristmasGoldenGift) return;
    const float p = getCompletionPercentOfCollection();
    const Size size = m_pChristmasGoldenGift->getContentSize();
    if (ParticleSystemQuad* sparkles = themeEmitter("christmas_gold_gift_sparkles")) {
        // A new emitter is added at each tick; without this the finished ones would pile up on the
        // gift.
        sparkles->setAutoRemoveOnFinish(true);
        sparkles->setEmissionRate(480.f * p + 20.f);
        sparkles->setPositionType(ParticleSystem::PositionType::FREE);
        sparkles->setPosition(Vec2(0.5f * size.width, 0.6f * size.height));
        m_pChristmasGoldenGift->addChild(sparkles, 2);
    }
    Tools::shakeNode(m_pChristmasGoldenGift, 1.f, 0.02f * p + 0.005f);
}

// Items over items, not the mean of the kinds, so large goals weigh more: filling only the last
// kind gives 75 / 2875, about 0.03, while half of the first gives 475 / 2875, about 0.17.
float MatchAnyMachine::getCompletionPercentOfCollection() {
    int collected = 0;
    int goals = 0;
    for (size_t kind = 0; kind < m_nCollectedItems.size(); ++kind) {
        collected += m_nCollectedItems[kind];
        goals += m_nCollectionGoals[kind];
    }
    if (goals <= 0) return 1.f;
    return std::min(1.f, static_cast<float>(collected) / static_cast<float>(goals));
}

Vec2 MatchAnyMachine::getChristmasGoldenGiftStartPosition() {
    return Vec2(0.5f * m_windowSize.width - 120.f, 0.5f * m_windowSize.height - 155.f);
}

void MatchAnyMachine::showCollectionSpark(int kind, bool wild) {
    LabelBMFont* label = m_pCollectionCountLabels[static_cast<size_t>(kind)];
    if (!m_bVisualMode || !label || !label->getParent()) return;
    ParticleSystemQuad* spark = themeEmitter("collection_spark");
    if (!spark) return;
    spark->setAutoRemoveOnFinish(true);
    spark->setPositionType(ParticleSystem::PositionType::FREE);
    // A wild's spark is twice the size and keeps the emitter's own duration; an ordinary item's is
    // set to half a second.
    if (wild) {
        spark->setScale(2.f);
    } else {
        spark->setDuration(0.5f);
    }
    // The label's position is in its box's space, so the spark goes to the box and not to the
    // label.
    spark->setPosition(label->getPosition());
    label->getParent()->addChild(spark);
}

void MatchAnyMachine::addExplodingCellToCollectedScore(MatchGridCell* cell) {
    if (!cell) return;
    if (cell->getIsWild()) {
        // A wild counts for every kind; the kinds it completes show their ring, not a spark.
        for (size_t kind = 0; kind < m_nCollectedItems.size(); ++kind) {
            // The cap keeps a count from passing its goal, the range that loading accepts.
            if (m_nCollectedItems[kind] < m_nCollectionGoals[kind]) ++m_nCollectedItems[kind];
        }
        for (size_t kind = 0; kind < m_nCollectedItems.size(); ++kind) {
            if (m_nCollectedItems[kind] < m_nCollectionGoals[kind]) showCollectionSpark(static_cast<int>(kind), true);
        }
    } else if (MatchGridCell::isRegularItem(cell->getCellType())) {
        // The type doubles as the index into the counts, so regular items must be numbered from 0
        // in the order of the goals.
        const auto kind = static_cast<size_t>(cell->getCellType());
        if (m_nCollectedItems[kind] < m_nCollectionGoals[kind]) ++m_nCollectedItems[kind];
        // Tested after the count went up: with a goal of 75, going from 73 to 74 sparks, and
        // reaching 75 shows the ring instead.
        if (m_nCollectedItems[kind] < m_nCollectionGoals[kind]) showCollectionSpark(static_cast<int>(kind), false);
    }
    updateCollectionLabels();
}

bool MatchAnyMachine::getIsAllItemsColleted() {
    for (size_t kind = 0; kind < m_nCollectedItems.size(); ++kind) {
        if (m_nCollectedItems[kind] < m_nCollectionGoals[kind]) return false;
    }
    return true;
}

int MatchAnyMachine::getCollectedCount(int kind) const {
    if (kind < 0 || kind >= kChristmasItemKinds) return 0;
    return m_nCollectedItems[static_cast<size_t>(kind)];
}

Sprite* MatchAnyMachine::getChristmasBox(int kind) const {
    return kind < 0 || kind >= kChristmasItemKinds ? nullptr : m_pCollectionBoxes[static_cast<size_t>(kind)];
}

LabelBMFont* MatchAnyMachine::getChristmasCountLabel(int kind) const {
    return kind < 0 || kind >= kChristmasItemKinds ? nullptr : m_pCollectionCountLabels[static_cast<size_t>(kind)];
}

ParticleSystemQuad* MatchAnyMachine::getChristmasCompletionRing(int kind) const {
    return kind < 0 || kind >= kChristmasItemKinds ? nullptr : m_pCompletionRings[static_cast<size_t>(kind)];
}

// Has to run for each spin before its end, as it also clears the mark that holds back a second
// gift offer. The bet is added under any theme but saved only under the collection's.
void MatchAnyMachine::addTotalBetToChristmasCollection(double totalBet) {
    m_bChristmasGiftOfferedThisSpin = false;
    if (std::isfinite(totalBet) && totalBet > 0.0) m_dAggregatedTotalBet += totalBet;
    if (isChristmasCollectionTheme()) saveCollectionProgress();
}

// Starts the collection again without paying anything; the goals stay as they are.
void MatchAnyMachine::resetCollectionStatus() {
    m_nCollectedItems.fill(0);
    m_dAggregatedTotalBet = 0.0;
    saveCollectionProgress();
    updateCollectionLabels();
}

// Pays the prize directly. On false the members are untouched: the counts stay full and the bet
// total stays, so the gift can be offered again.
bool MatchAnyMachine::creditChristmasGiftAndResetCollection(double prize) {
    Wallet::Credit credit;
    if (!creditInBetCurrency(prize, credit)) {
        SmartLogger::log("MatchAnyMachine::creditChristmasGiftAndResetCollection - a gift of %f is no amount", prize);
        return false;
    }
    // The prize and the collection's reset land together: a stop between them would pay the gift twice or
    // not at all.
    Wallet::Records records;
    for (int kind = 0; kind < kChristmasItemKinds; ++kind) records.emplace_back(progressItemKey(kind), int32_t{0});
    records.emplace_back(kAggregatedTotalBetKey, 0.0);
    if (!Wallet::creditWithRecords(credit, records, kGiftSource)) {
        SmartLogger::log(
            "MatchAnyMachine::creditChristmasGiftAndResetCollection - the gift of %.0f was not "
            "credited: the collection stays complete",
            prize);
        return false;
    }
    // Cleared only after the stored commit succeeded, so memory never runs ahead of the store.
    m_nCollectedItems.fill(0);
    m_dAggregatedTotalBet = 0.0;
    updateCollectionLabels();
    return true;
}

// True tells the caller to hold the end of the spin, as the gift screen will call onSpinEnded
// itself; false lets it go on.
bool MatchAnyMachine::holdSpinEndForChristmasGift() {
    if (!isChristmasCollectionTheme() || m_bChristmasGiftOfferedThisSpin || !getIsAllItemsColleted()) return false;
    // Set before either path, so another call in the same spin returns false even if the credit
    // failed and the collection is still full.
    m_bChristmasGiftOfferedThisSpin = true;
    if (m_bVisualMode) {
        showAllItemsCollectedExperience();
        return true;
    }
    // No one is there to press collect: the gift is paid with the spin.
    const double prize = christmasGiftPrize(m_dAggregatedTotalBet);
    if (creditChristmasGiftAndResetCollection(prize)) m_dChristmasGiftWin = prize;
    return false;
}

// ---- the gift screen -----------------------------------------------------------------------------------------

void MatchAnyMachine::oweChristmasGiftAndResetCollection() {
    Wallet::Credit credit;
    const double prize = christmasGiftPrize(m_dAggregatedTotalBet);
    // Without an amount nothing is owed or reset. An empty prize id then sends the first landed
    // coin to the direct credit instead.
    if (!creditInBetCurrency(prize, credit)) {
        SmartLogger::log("MatchAnyMachine::oweChristmasGiftAndResetCollection - a gift of %f is no amount", prize);
        return;
    }
    // The prize is owed and the stored collection starts again in one commit: a stop on the screen pays the
    // gift at the next launch, and the collection it completed does not offer it again.
    m_sChristmasGiftPrizeId = OwedPrizes::freshId(std::string("christmasGift.") + kChristmasCollectionTheme);
    OwedPrizes::owe(m_sChristmasGiftPrizeId, credit, kGiftSource);
    KeyValueStore* store = KeyValueStore::getInstance();
    // Only the stored values are reset. The members keep the full collection, because the screen
    // still reads the prize from the bet total in memory.
    for (int kind = 0; kind < kChristmasItemKinds; ++kind) store->setIntegerForKey(progressItemKey(kind), 0);
    store->setDoubleForKey(kAggregatedTotalBetKey, 0.0);
    store->flush();
}

void MatchAnyMachine::showAllItemsCollectedExperience() {
    oweChristmasGiftAndResetCollection();
    disableTouch();
    showAllItemsCollectedScreen();
}

void MatchAnyMachine::showAllItemsCollectedScreen() {
    // These two flags let each screen be collected once and paid once; they start afresh with each
    // screen.
    m_bChristmasCollectPressed = false;
    m_bChristmasGiftCredited = false;
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    const float margin = Tools::getLeftMargin();
    // Stops a running shake before the copy below takes over the gift's position, and the next
    // line keeps new shakes from starting while the gift is hidden.
    if (m_pChristmasGoldenGift) m_pChristmasGoldenGift->stopAllActions();
    unschedule(schedule_selector(MatchAnyMachine::scheduledChrsitmasGiftShake));
    SoundHelper* sound = getSharedSoundHelper();
    if (sound) m_nChristmasBellsLoop = sound->playStageEffectLooped("christmas_bells_loop.mp3", g_sCurrentTheme);

    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("MatchAnyMachine::showAllItemsCollectedScreen - the screen cannot be built: paid at once");
        const double prize = christmasGiftPrize(m_dAggregatedTotalBet);
        if (creditChristmasGiftAndResetCollection(prize)) m_dChristmasGiftWin = prize;
        onSpinEnded();
        return;
    }
    layer->setPosition(Vec2(margin, 0.f));
    addChild(layer, kChristmasGiftScreenZOrder, kChristmasGiftScreenTag);
    Tools::initOpaqueBGEffect(layer, 2.f, 180.f, true);

    Sprite* background = themePicture("christmas_collection_bg_win_screen", Size(560.f, 400.f));
    const Size layerSize = layer->getContentSize();
    // The layer itself is shifted by the margin; taking it off here puts the background back in
    // the middle.
    background->setPosition(Vec2(0.5f * layerSize.width - margin, 0.5f * layerSize.height));
    background->setOpacity(0);
    background->runAction(FadeIn::create(2.f));
    layer->addChild(background, 0, kBackgroundTag);
    const Size bg = background->getContentSize();

    // A child of the machine, not of the screen layer, so later steps look it up by tag on the
    // machine and remove it separately.
    Sprite* copy = goldenGift();
    copy->setPosition(m_pChristmasGoldenGift ? m_pChristmasGoldenGift->getPosition()
                                             : getChristmasGoldenGiftStartPosition());
    copy->setScale(m_pChristmasGoldenGift ? m_pChristmasGoldenGift->getScale() : kGiftScale);
    addChild(copy, kChristmasGiftScreenZOrder, kChristmasGiftCopyTag);
    // Scaled to nothing rather than removed, so that the same gift can grow back when the screen
    // closes.
    if (m_pChristmasGoldenGift) m_pChristmasGoldenGift->setScale(0.f);
    const Size copySize = copy->getContentSize();
    copy->runAction(
        Spawn::create({ScaleTo::create(2.f, 1.f),
                       EaseInOut::create(MoveTo::create(2.f, Vec2(W / 2.f, H / 2.f - copySize.height / 2.f)), 2.f)}));
    // Taken now, while the lid is the only child; the coin picture added later has a lower z-order
    // and could come first.
    Node* lid = firstChild(copy);

    const std::string prize = ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(
        static_cast<int64_t>(christmasGiftPrize(m_dAggregatedTotalBet)));
    LabelBMFont* label = GridMachineScreen::addLabel(background, prize, "LobbyFontBig", true,
                                                     Vec2(0.5f * bg.width, 0.575f * bg.height), 1);
    if (label) {
        label->setTag(kPrizeLabelTag);
        label->setOpacity(0);
    }
    MenuItem* collect = GridMachineScreen::button(
        Tools::imageNameByStageWithStage("christmas_collection_btn_collect_static", g_sCurrentTheme),
        Tools::imageNameByStageWithStage("christmas_collection_btn_collect_pressed", g_sCurrentTheme), "",
        GridMachineScreen::call(this, &MatchAnyMachine::onChristmasGiftScreenCollectPressed), kOwner);
    Menu* menu = GridMachineScreen::machineMenu({collect});
    if (collect) {
        collect->setTag(kChristmasGiftCollectButtonTag);
        collect->setPosition(Vec2(0.5f * bg.width, 0.1f * bg.height));
        // Pressed only once it shows.
        collect->setEnabled(false);
    }
    menu->setOpacity(0);
    background->addChild(menu, kCollectMenuZOrder, kCollectMenuTag);

    const std::string theme = g_sCurrentTheme;
    // The show by seconds: the copy flies until 2, shakes to a drum roll until 4.5, its lid
    // squashes until 4.9 and then flies off over the coins, the prize and button fade in from 5
    // and the button works from 5.5. The nodes captured here must live that long.
    runAction(Sequence::create(
        {DelayTime::create(2.f), TZFuncHelper::create([copy, theme] {
             if (SoundHelper* s = getSharedSoundHelper()) s->playStageEffect("drum_roll.mp3", theme);
             Tools::shakeNode(copy, 2.5f, 0.02f);
         }),
         DelayTime::create(2.5f), TZFuncHelper::create([lid] {
             if (!lid) return;
             lid->runAction(Sequence::create({ScaleTo::create(0.2f, 1.1f, 0.8f), ScaleTo::create(0.2f, 1.f, 1.f)}));
         }),
         DelayTime::create(0.4f), TZFuncHelper::create([copy, lid, theme, H] {
             if (SoundHelper* s = getSharedSoundHelper()) s->playStageEffect("positive_ding.mp3", theme);
             const Size size = copy->getContentSize();
             if (ParticleSystemQuad* sparkles = themeEmitter("christmas_gold_gift_sparkles")) {
                 sparkles->setAutoRemoveOnFinish(true);
                 sparkles->setDuration(0.75f);
                 sparkles->setPositionType(ParticleSystem::PositionType::FREE);
                 sparkles->setScale(2.f);
                 sparkles->setPosition(Vec2(0.5f * size.width, 0.6f * size.height));
                 copy->addChild(sparkles, 2);
             }
             Sprite* coins = themePicture("christmas_collection_golden_box_body_with_coins", size);
             coins->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
             copy->addChild(coins, 0, kCoinPictureTag);
             if (lid) lid->runAction(EaseOut::create(MoveBy::create(1.f, Vec2(0.f, H)), 2.f));
         }),
         DelayTime::create(0.1f), TZFuncHelper::create([label, menu, collect] {
             if (label) label->runAction(FadeIn::create(0.5f));
             menu->runAction(Sequence::create({FadeIn::create(0.5f), TZFuncHelper::create([collect] {
                                                   if (collect) collect->setEnabled(true);
                                               })}));
         })}));
}

void MatchAnyMachine::onChristmasGiftScreenCollectPressed(Ref*) {
    // The button stays on screen while it fades for 3 seconds, so a second press has to be ignored
    // or a second stream of coins would start.
    if (m_bChristmasCollectPressed) return;
    m_bChristmasCollectPressed = true;
    const double prize = christmasGiftPrize(m_dAggregatedTotalBet);
    // Fixed now, because the first coin's landing sets the bet total, from which the prize is
    // computed, to 0.
    m_dChristmasGiftWin = prize;

    Dictionary* parameters = Dictionary::create();
    char score[32];
    std::snprintf(score, sizeof score, "%ld", static_cast<long>(prize));
    parameters->setObject(String::create(score), "score");
    parameters->setObject(Double::create(getBet()), "bet");
    parameters->setObject(Double::create(getTotalBet()), "total_bet");
    AnalyticX::reportQXEvent("CHRISTMAS_MATCH_GIFT_COLLECTION_COMPLETE", "parameters", parameters);

    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopEffect(m_nChristmasBellsLoop);
        sound->unloadStageEffect("christmas_bells_loop.mp3", g_sCurrentTheme);
        sound->playStageEffect("christmas_tune_classic.mp3", g_sCurrentTheme);
    }
    Node* copy = getChildByTag(kChristmasGiftCopyTag);
    if (Node* coins = copy ? copy->getChildByTag(kCoinPictureTag) : nullptr) coins->runAction(FadeOut::create(3.f));
    Node* layer = getChildByTag(kChristmasGiftScreenTag);
    if (Node* shade = layer ? layer->getChildByTag(Tools::kOverlayTag) : nullptr) {
        shade->runAction(Sequence::create({DelayTime::create(3.f), FadeTo::create(2.5f, 0)}));
    }
    Node* background = layer ? layer->getChildByTag(kBackgroundTag) : nullptr;
    if (Node* menu = background ? background->getChildByTag(kCollectMenuTag) : nullptr) {
        menu->runAction(FadeOut::create(3.f));
    }

    m_nCoinsShot = 0;
    m_nCoinsReached = 0;
    // Fires every 0.15 seconds until the last coin has landed and stopActionByTag ends it; once
    // all coins are out, shootChristmasGiftCoin returns at once.
    Action* shooting = RepeatForever::create(Sequence::create(
        {TZFuncHelper::create([this] { shootChristmasGiftCoin(); }), DelayTime::create(kCoinInterval)}));
    shooting->setTag(kChristmasCoinShootingActionTag);
    runAction(shooting);
    if (m_bAutoSpin && m_pAutoSpinToggle) {
        MenuItemToggle* toggle = m_pAutoSpinToggle;
        runAction(Sequence::create({DelayTime::create(5.5f), TZFuncHelper::create([toggle] { toggle->selected(); })}));
    }
}

void MatchAnyMachine::shootChristmasGiftCoin() {
    if (m_nCoinsShot >= kChristmasGiftCoins) return;
    Node* copy = getChildByTag(kChristmasGiftCopyTag);
    const Vec2 at = copy ? copy->getPosition() : getChristmasGoldenGiftStartPosition();
    const Size size = copy ? copy->getContentSize() : Size();
    const Vec2 start = at + Vec2(0.f, 0.2f * size.height);
    // The control points lie 7 gift widths to the right and 5 to the left, both 1.5 heights below,
    // so the coins swing in a curve on their way to the balance.
    const BezierConfig path = Tools::buildBezierWithEndPoint(getBalanceLabelGlobalPosition(),
                                                             Vec2(at.x + 7.f * size.width, at.y - 1.5f * size.height),
                                                             Vec2(at.x - 5.f * size.width, at.y - 1.5f * size.height));
    // Counted before the parity test below, so coins 1, 3, 5 and so on carry a trail.
    incrementCoinNumberShot();
    Sprite* coin = GridMachineScreen::sprite(Tools::imageNameForName("Stage/coin_collect"), Size(40.f, 40.f), kOwner);
    // The coin must exist even without a picture: its landing is counted, and the screen closes
    // only when the last one is in.
    if (!coin) coin = Sprite::create();
    coin->setPosition(start);
    coin->setScale(0.f);
    addChild(coin, kChristmasGiftScreenZOrder);
    if (m_nCoinsShot % 2 == 1) {
        if (ParticleSystemQuad* trail = themeEmitter("particle_stars_trail")) {
            trail->setAutoRemoveOnFinish(true);
            trail->setPositionType(ParticleSystem::PositionType::FREE);
            trail->setPosition(start);
            addChild(trail, kChristmasGiftScreenZOrder);
            // Emission starts half a second into the flight: stopped here, it is set going again
            // by resetSystem.
            trail->stopSystem();
            trail->runAction(
                Sequence::create({DelayTime::create(0.5f), TZFuncHelper::create([trail] { trail->resetSystem(); })}));
            // Same path, easing and time as the coin, so the two stay together. The extra second
            // lets the last stars fade before the trail goes.
            trail->runAction(Sequence::create({EaseInOut::create(BezierTo::create(kCoinFlightSeconds, path), 2.f),
                                               TZFuncHelper::create([trail] { trail->stopSystem(); }),
                                               DelayTime::create(1.f), RemoveSelf::create()}));
        }
    }
    // Growth, rest and shrinking take 1 second each, so the coin vanishes just as it lands and the
    // callback runs.
    coin->runAction(Sequence::create(
        {Spawn::create(
             {EaseInOut::create(BezierTo::create(kCoinFlightSeconds, path), 2.f),
              Sequence::create({ScaleTo::create(1.f, 0.75f), DelayTime::create(1.f), ScaleTo::create(1.f, 0.f)})}),
         TZFuncHelper::create([this] { onChristmasGiftCoinLanded(); }), DelayTime::create(1.f), RemoveSelf::create()}));
}

void MatchAnyMachine::onChristmasGiftCoinLanded() {
    incrementCoinNumberReached();
    char hit[32];
    std::snprintf(hit, sizeof hit, "coin_hit_%u.mp3", RandomSource::nextModulo(3) + 1);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(hit, g_sCurrentTheme);
    // The first coin to land pays the whole gift; the rest only count and sound.
    if (!m_bChristmasGiftCredited) {
        m_bChristmasGiftCredited = true;
        SmartLogger::log("Collected Christmas Gift prize of %ld coins", static_cast<long>(m_dChristmasGiftWin));
        // An empty id means that no debt was recorded for this gift, so it is credited here
        // together with the reset.
        if (m_sChristmasGiftPrizeId.empty()) {
            creditChristmasGiftAndResetCollection(m_dChristmasGiftWin);
        } else {
            // The screen's gift was owed with the collection's reset: its payment removes the record.
            const std::string id = m_sChristmasGiftPrizeId;
            m_sChristmasGiftPrizeId.clear();
            if (OwedPrizes::pay(id, kGiftSource)) {
                // The store was reset when the gift was owed; only the members and labels still
                // have to follow.
                m_nCollectedItems.fill(0);
                m_dAggregatedTotalBet = 0.0;
                updateCollectionLabels();
            } else {
                SmartLogger::log("MatchAnyMachine::onChristmasGiftCoinLanded - the gift stays owed to the next launch");
            }
        }
    }
    // Needs exactly as many landings as kChristmasGiftCoins, so a coin that never lands would keep
    // the screen open and the spin held.
    if (m_nCoinsReached == kChristmasGiftCoins) onLastChristmasCollectGiftCoinCollectedToBalance();
}

void MatchAnyMachine::onLastChristmasCollectGiftCoinCollectedToBalance() {
    stopActionByTag(kChristmasCoinShootingActionTag);
    Node* layer = getChildByTag(kChristmasGiftScreenTag);
    Node* background = layer ? layer->getChildByTag(kBackgroundTag) : nullptr;
    if (background) {
        background->runAction(FadeOut::create(0.5f));
        if (Node* label = background->getChildByTag(kPrizeLabelTag)) label->runAction(FadeOut::create(0.5f));
    }
    if (Node* copy = getChildByTag(kChristmasGiftCopyTag)) {
        copy->runAction(Sequence::create({FadeOut::create(0.5f), RemoveSelf::create()}));
    }
    runAction(Sequence::create(
        {DelayTime::create(0.5f), TZFuncHelper::create([this] {
             if (Sprite* gift = m_pChristmasGoldenGift) {
                 // A shake stopped midway may have left the gift a little off its place, so it is
                 // put back before it grows to 0.9 and settles at 0.8.
                 gift->setPosition(getChristmasGoldenGiftStartPosition());
                 gift->runAction(Sequence::create({ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, kGiftScale)}));
             }
             // The gift shakes again for the new collection.
             schedule(schedule_selector(MatchAnyMachine::scheduledChrsitmasGiftShake), kChristmasGiftShakeSeconds);
             if (Node* screen = getChildByTag(kChristmasGiftScreenTag)) {
                 screen->removeFromParentAndCleanup(true);
             }
             // This is the end that holdSpinEndForChristmasGift put off, so it comes last, when
             // the screen is gone.
             onSpinEnded();
         })}));
}
