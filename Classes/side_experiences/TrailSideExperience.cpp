/*
 * Runs a trail of perk tiles beside a slot machine, one tile forward for each paid spin until the
 * last tile is reached. Registering stores the target, joins the host stage and subscribes to its
 * notifications. The spin start handler then advances and stores the progress, feeds the prize and
 * shows the new tile's perk. During the spin the host asks shouldFireNow at two entry points, and
 * fireExperience runs the perk and reports back through endCurrentExperience, at once or after an
 * animation. The spin end handler starts the walk to the chest on the last tile. Progress, tiles
 * and prize are kept in the key-value store under keys that carry the current theme.
 */
#include "side_experiences/TrailSideExperience.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/FeatureThemes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// This event drives onSpinStarts although its text speaks of a spin's end; the handler for the end
// of a spin listens to kSpinEndEvent.
constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";
constexpr const char* kSpinEndEvent = "BASESTAGE_END_OF_SPIN_EVENT";
constexpr const char* kExitEvent = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";
constexpr const char* kLevelUpOpeningEvent = "NOTIFICATION_LEVEL_UP_SCREEN_OPENING";
constexpr const char* kLevelUpClosingEvent = "NOTIFICATION_LEVEL_UP_SCREEN_CLOSING";
// The coins a gold sack shoots to the balance.
constexpr const char* kSackCoin = "Coin";
constexpr const char* kAvatarEvent = "facebookAvatar";
// These tags let a later call find an action that is already running: the delayed end on this
// layer, and the fade on the perk's display node.
constexpr int kEndActionTag = 0x54524c31;
constexpr int kPerkFadeActionTag = 0x54524c32;
// 2.5% of every paid spin's total bet goes to the trail prize.
constexpr double kPrizeShare = 0.025;
// The sack pays 0.1 of the total bet as the single-precision constant the machine always used.
constexpr double kSackShare = static_cast<double>(0.1f);
constexpr int kBlitzChancePercent = 15;
// The blitz places the same symbol type that the thinning takes away, so the order of the two in
// onSpinStarts matters.
constexpr int kBlitzSymbolType = 0;
constexpr int kThinnedSymbolType = 0;
constexpr int kStageZOrder = 3;

void playStageSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

KeyValueStore* store() {
    return KeyValueStore::getInstance();
}

void flushStore() {
    if (!store()->flush()) SmartLogger::log("TrailSideExperience - the trail's state could not be flushed");
}

// A stored tile: the whole part is decimal digits and names a kind; anything else marks the list as damaged.
bool parseTile(const std::string& text, int& kind) {
    // Two digits are enough for the highest kind and keep atoi far from overflow. A sign is
    // refused by the digit check below, while a leading zero passes, so "07" reads as 7.
    if (text.empty() || text.size() > 2) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    kind = std::atoi(text.c_str());
    return kind >= TILE_TYPE_NONE && kind <= TILE_TYPE_MEDUSA_BLITZ;
}

}  // namespace

TrailSideExperience::~TrailSideExperience() {
    // A stage that is built and dropped without ever running never unregisters this one.
    NotificationCenter::getInstance()->removeAllObservers(this);
    // The list holds a reference of its own to each podium, so every entry needs a release before
    // the list is cleared.
    for (Sprite* podium : m_vPodiums) podium->release();
    m_vPodiums.clear();
}

bool TrailSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasTrail(tag);
}

bool TrailSideExperience::init() {
    return SideExperience::init();
}

// The theme is read at the time of the call, so each machine has its own progress, tiles and
// prize, and a value is found again only while the same theme is current.
std::string TrailSideExperience::progressKey() {
    return "trail_side_exp_progress_" + g_sCurrentTheme;
}
std::string TrailSideExperience::tilesKey() {
    return "trail_side_exp_tiles_" + g_sCurrentTheme;
}
std::string TrailSideExperience::prizeKey() {
    return "trail_side_exp_prize_" + g_sCurrentTheme;
}

BaseStage* TrailSideExperience::stage() const {
    return m_pStage;
}

// The target is stored first because registerOnSpinMachine fetches it back with getTarget. A
// target without the entry points gets no stage here, and shouldFireNow answers no as long as
// there is none.
void TrailSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_bFiredBeforeStop = false;
    m_bFiredBeforeLineWin = false;
    if (dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(target)) registerOnSpinMachine();
}

void TrailSideExperience::registerOnSpinMachine() {
    auto* host = dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(getTarget());
    if (!host) return;
    m_pStage = host;
    host->addChild(this, kStageZOrder);
    NotificationCenter* centre = NotificationCenter::getInstance();
    // Every event added here needs its entry in the list of unregisterSideExperience, which
    // removes the observers one by one by name.
    centre->addObserver(this, callfuncO_selector(TrailSideExperience::onSpinStarts), kSpinStartEvent);
    centre->addObserver(this, callfuncO_selector(TrailSideExperience::onSpinEnded), kSpinEndEvent);
    centre->addObserver(this, callfuncO_selector(TrailSideExperience::onExitingMachine), kExitEvent);
    centre->addObserver(this, callfuncO_selector(TrailSideExperience::onLevelUpScreenOpening), kLevelUpOpeningEvent);
    centre->addObserver(this, callfuncO_selector(TrailSideExperience::onLevelUpScreenClosed), kLevelUpClosingEvent);
    centre->addObserver(this, callfuncO_selector(TrailSideExperience::setAvatarTexture), kAvatarEvent);
    buildBanner();
    // The stored progress is loaded before the podiums and the pin are set up, so a player who
    // comes back goes on from the tile reached earlier.
    m_nProgress = getTrailProgress();
    initPodiums();
    setUserPin();
    m_picturesAhead.decode(stepPictures());
}

std::vector<std::string> TrailSideExperience::stepPictures() {
    std::vector<std::string> names;
    // Starts one past TILE_TYPE_NONE because an empty tile has no picture.
    for (int kind = TILE_TYPE_NONE + 1; kind <= TILE_TYPE_MEDUSA_BLITZ; ++kind) {
        names.push_back(Tools::imageNameByStageWithStage(perkImageName(kind), g_sCurrentTheme));
    }
    names.push_back(Tools::imageNameByStageWithStage("trail_checkpoint_golden", g_sCurrentTheme));
    names.push_back(Tools::imageNameForUniAssetSizeName(kSackCoin));
    return names;
}

void TrailSideExperience::unregisterSideExperience() {
    m_picturesAhead.letGo();
    removePodiums();
    m_vTiles.clear();
    if (m_pContentNode) {
        m_pContentNode->removeFromParentAndCleanup(true);
        // These pointers are cleared together with the content node; the perk methods test
        // m_pBanner and would otherwise work on a removed node.
        m_pContentNode = nullptr;
        m_pTrailNode = nullptr;
        m_pBanner = nullptr;
        m_pPin = nullptr;
        m_pPortrait = nullptr;
    }
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name :
         {kSpinStartEvent, kSpinEndEvent, kExitEvent, kLevelUpOpeningEvent, kLevelUpClosingEvent, kAvatarEvent}) {
        centre->removeObserver(this, name);
    }
    // Drops a delayed end that is still queued on this layer, so it does not call the host back
    // after unregistering.
    stopAllActions();
    m_pStage = nullptr;
    // Last: leaving the stage may free this one.
    detachFromHost();
}

// Kinds without a multiplier give 1, which is why shouldFireNow tests for more than 1. The table
// relies on the win kinds being consecutive: the second of them, TILE_TYPE_WIN_X3, reads index 1
// and gives 3.
int TrailSideExperience::multiplierOfKind(int kind) {
    static const int kMultipliers[] = {2, 3, 5, 10, 40};
    return kind >= TILE_TYPE_WIN_X2 && kind <= TILE_TYPE_WIN_X40 ? kMultipliers[kind - TILE_TYPE_WIN_X2] : 1;
}

int TrailSideExperience::freeSpinsOfKind(int kind) {
    // The formula needs the three free spin kinds to be numbered 7, 8 and 9: kind 8 gives (8 - 7)
    // * 5 + 5 = 10. Any other kind gives 0, which callers take as "no free spins".
    return kind >= TILE_TYPE_5_FREE_SPINS && kind <= TILE_TYPE_15_FREE_SPINS ? (kind - 7) * 5 + 5 : 0;
}

int TrailSideExperience::getCurrentTile() const {
    // Before the tiles are loaded, or with a progress outside the list, the tile counts as empty
    // and no perk fires.
    if (m_nProgress < 0 || m_nProgress >= static_cast<int>(m_vTiles.size())) return TILE_TYPE_NONE;
    return m_vTiles[static_cast<size_t>(m_nProgress)];
}

std::string TrailSideExperience::perkImageName(int kind) {
    // Indexed by kind, so the names must stay in the order of the tile kinds.
    static const char* const kNames[] = {"",
                                         "tile_type_win_x2",
                                         "tile_type_win_x3",
                                         "tile_type_win_x5",
                                         "tile_type_win_x10",
                                         "tile_type_win_x40",
                                         "tile_type_gold_sack",
                                         "tile_type_5_free_spins",
                                         "tile_type_10_free_spins",
                                         "tile_type_15_free_spins",
                                         "tile_type_medusa_blitz"};
    return kind > TILE_TYPE_NONE && kind <= TILE_TYPE_MEDUSA_BLITZ ? kNames[kind] : std::string();
}

// ---- tiles and stored state ----

int TrailSideExperience::tileTypeForRoll(int roll) {
    // Upper bounds (exclusive) of each kind's share of 200, in kind order: 126, 20, 11, 6, 4, 2, 16, 6, 4, 1, 4.
    static const int kBounds[] = {126, 146, 157, 163, 167, 169, 185, 191, 195, 196, 200};
    // The first bound above the roll decides. A roll of 150 is not below 126 or 146 but is below
    // 157, so it gives kind 2; rolls 0 to 125 give an empty tile, and so does a roll of 200 or
    // more.
    for (int kind = 0; kind <= TILE_TYPE_MEDUSA_BLITZ; ++kind) {
        if (roll < kBounds[kind]) return kind;
    }
    return TILE_TYPE_NONE;
}

int TrailSideExperience::getRandomTileType() {
    return tileTypeForRoll(static_cast<int>(RandomSource::nextModulo(200)));
}

// The first and the last tile stay empty; the perks are drawn for those between. The result has
// kLastTile + 1 entries, and getSavedTrailTiles accepts a stored list only at exactly kTileCount,
// so the two constants must stay one apart.
std::vector<int> TrailSideExperience::generateArray() const {
    std::vector<int> tiles;
    tiles.reserve(kTileCount);
    tiles.push_back(TILE_TYPE_NONE);
    for (int i = 1; i < kLastTile; ++i) tiles.push_back(getRandomTileType());
    tiles.push_back(TILE_TYPE_NONE);
    return tiles;
}

// Returns an empty list both when nothing is stored and when the stored text is damaged, and
// initTiles then draws a new trail. A single bad part discards the whole list: "0,3,,5" fails at
// its third part.
std::vector<int> TrailSideExperience::getSavedTrailTiles() const {
    const std::string text = store()->getStringForKey(tilesKey());
    std::vector<int> tiles;
    if (text.empty()) return tiles;
    // Split by hand: an empty part (",," or a trailing ",") marks a damaged list, it is not skipped.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    for (const std::string& part : parts) {
        int kind = 0;
        if (!parseTile(part, kind)) {
            SmartLogger::log(
                "TrailSideExperience::getSavedTrailTiles - stored tile \"%s\" is no kind, a new trail "
                "is drawn",
                part.c_str());
            return {};
        }
        tiles.push_back(kind);
    }
    if (tiles.size() != static_cast<size_t>(kTileCount)) {
        SmartLogger::log(
            "TrailSideExperience::getSavedTrailTiles - %zu stored tiles instead of %d, a new trail is "
            "drawn",
            tiles.size(), kTileCount);
        return {};
    }
    return tiles;
}

void TrailSideExperience::initTiles() {
    m_vTiles = getSavedTrailTiles();
    if (!m_vTiles.empty()) return;
    m_vTiles = generateArray();
    // A new trail is saved as soon as it is drawn, so leaving and coming back shows the same perks
    // instead of a fresh draw.
    saveTrailTiles(m_vTiles);
}

void TrailSideExperience::saveTrailTiles(const std::vector<int>& tiles) const {
    std::string text;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(tiles[i]);
    }
    store()->setStringForKey(tilesKey(), text);
    flushStore();
}

void TrailSideExperience::removeSavedTrailTiles() const {
    store()->setStringForKey(tilesKey(), "");
    flushStore();
}

void TrailSideExperience::addToTrailPrize(double amount) const {
    // Adds to the checked amount, so a damaged stored prize is replaced by a valid one with the
    // next paid spin.
    store()->setDoubleForKey(prizeKey(), getTrailPrizeAmount() + amount);
    flushStore();
}

double TrailSideExperience::getTrailPrizeAmount() const {
    const double prize = store()->getDoubleForKey(prizeKey(), 0.0);
    // NaN, infinity and negative values count as 0. The stored value itself is left as it is here,
    // unlike in getTrailProgress, which writes its correction back.
    if (!std::isfinite(prize) || prize < 0.0) {
        SmartLogger::log("TrailSideExperience::getTrailPrizeAmount - stored prize %f is no amount, 0 counts", prize);
        return 0.0;
    }
    return prize;
}

int TrailSideExperience::getTrailProgress() const {
    const int stored = store()->getIntegerForKey(progressKey(), 0);
    // Keeps the progress usable as a tile index, whatever the store holds; a corrected value is
    // written back so that the message is not logged on each read.
    const int progress = std::clamp(stored, 0, kLastTile);
    if (progress != stored) {
        SmartLogger::log("TrailSideExperience::getTrailProgress - stored progress %d is off the trail, %d stands",
                         stored, progress);
        store()->setIntegerForKey(progressKey(), progress);
        flushStore();
    }
    return progress;
}

void TrailSideExperience::updateTrailProgress(int value) {
    // The member and the store change together, and the clamp keeps the progress from passing the
    // last tile.
    m_nProgress = std::clamp(value, 0, kLastTile);
    store()->setIntegerForKey(progressKey(), m_nProgress);
    flushStore();
}

void TrailSideExperience::resetPrizeAmount() const {
    store()->setDoubleForKey(prizeKey(), 0.0);
    flushStore();
}

void TrailSideExperience::resetTrail() {
    // The progress returns to 0 before the podiums and the pin are set up again, the same order as
    // at registration. The prize is not touched by this method's own steps; resetPrizeAmount
    // clears it.
    updateTrailProgress(0);
    removePodiums();
    removeSavedTrailTiles();
    initPodiums();
    setUserPin();
    // Lets onSpinEnded start the walk to the chest again on the new trail.
    m_bChestDue = false;
}

// ---- the spin ----

void TrailSideExperience::onSpinStarts(Ref*) {
    // Allows each entry point one firing in the new spin.
    m_bFiredBeforeStop = false;
    m_bFiredBeforeLineWin = false;
    // Cleared with every spin, so a level-up screen whose closing was not announced cannot hold
    // back this spin's end check.
    m_bLevelUpScreenOpen = false;
    m_bEndOfSpinCheckSkipped = false;
    BaseStage* host = stage();
    if (!host) return;
    // Must come before the blitz below, or some of the symbols the blitz has just placed would be
    // thinned out again.
    reduceMedusaSymbolAppearanceByHalf();
    // Free spins do not move the pin or feed the prize. The perk of the tile where the pin stands
    // is taken away so that it does not go on paying through the free spins.
    if (host->isFreeSpinMode()) {
        removeCurrentPerkFromTrail();
        return;
    }
    if (m_nProgress >= kLastTile) return;
    // Comes first because the steps below work on the tile just reached, through getCurrentTile or
    // m_nProgress.
    updateTrailProgress(m_nProgress + 1);
    // The bet loses its fraction before the share is taken: a bet of 1000.7 counts as 1000 and
    // adds 25.
    addToTrailPrize(static_cast<double>(static_cast<long long>(host->getTotalBetByCurrency())) * kPrizeShare);
    setCurrentPerk();
    runWalkAnimation();
    if (getCurrentTile() == TILE_TYPE_MEDUSA_BLITZ) runSpecialSymbolBlitzEffect();
    revealPerkOnPodiumIfExists(kTileCount - m_nProgress);
}

bool TrailSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (!stage()) return false;
    const int kind = getCurrentTile();
    if (kind == TILE_TYPE_NONE) return false;
    // Every perk fires here, even a multiplier or the blitz, for which fireExperience calls back
    // at once. The flag limits this point to one firing per spin, however often the host asks.
    if (point == ENTRY_POINT_PRE_SPIN_STOPPED) return !m_bFiredBeforeStop;
    if (point == ENTRY_POINT_PRE_LINE_WIN_CALCULATED) return multiplierOfKind(kind) > 1 && !m_bFiredBeforeLineWin;
    return false;
}

void TrailSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    BaseStage* host = stage();
    // Read at each firing, as the multiplier perk computes its extra win from this value.
    m_dLineWin = host ? host->getLineWin() : 0.0;
    const int kind = getCurrentTile();
    if (point == ENTRY_POINT_PRE_SPIN_STOPPED) {
        m_bFiredBeforeStop = true;
        if (kind == TILE_TYPE_GOLD_SACK) {
            runGoldSackExperience();
        } else if (freeSpinsOfKind(kind) > 0) {
            grantFreeSpins(freeSpinsOfKind(kind));
        } else {
            // A multiplier waits for the line win and the blitz did its work at the spin's start,
            // so there is nothing to wait for here; the host still needs its call back.
            endCurrentExperience();
        }
        return;
    }
    if (point == ENTRY_POINT_PRE_LINE_WIN_CALCULATED) {
        m_bFiredBeforeLineWin = true;
        const int multiplier = multiplierOfKind(kind);
        // Without a line win there is nothing to multiply, so the firing ends at once.
        if (m_dLineWin > 0.0 && multiplier >= 2) {
            shootParticlesAndAddWinMultiplier(multiplier);
        } else {
            endCurrentExperience();
        }
        return;
    }
    endSideExperience(0.f);
}

void TrailSideExperience::endCurrentExperience() {
    // Through the base's step, which tells the host who calls back: called straight, a firing that ends at once
    // inside an earlier one's call back would pass for that one's second call and be ignored.
    notifyTarget();
}

void TrailSideExperience::endSideExperience(float delay) {
    // Replaces an end that is still pending, so two requests close together lead to one call back.
    // Even a delay of 0 calls back from the action's step, not from inside this method, and a
    // negative delay counts as 0.
    stopActionByTag(kEndActionTag);
    Action* end = Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

int TrailSideExperience::getSpinSpeed() const {
    return stage() ? stage()->getSpinSpeedState() : 0;
}

// Despite the name this is a factor on durations, so a smaller value is faster: at speed state 2
// the perk's flight of 0.8 s takes 0.48 s.
float TrailSideExperience::getMultiplierPerkParticlesSpeed() const {
    switch (getSpinSpeed()) {
        case 2:
            return 0.6f;
        case 1:
            return 0.8f;
        default:
            return 1.f;
    }
}

float TrailSideExperience::getTrailAnimationSpeed() const {
    switch (getSpinSpeed()) {
        case 2:
            return 0.6f;
        case 1:
            return 1.f;
        default:
            return 1.2f;
    }
}

// ---- perks ----

void TrailSideExperience::shootParticlesAndAddWinMultiplier(int multiplier) {
    BaseStage* host = stage();
    if (!host) {
        endCurrentExperience();
        return;
    }
    // Only the part above the line win itself is added: a line win of 1000 on a x5 tile gives 1000
    // * (5 - 1) = 4000. Fractions are rounded up, so 12.5 on a x2 tile gives 13.
    const double extra = std::ceil(m_dLineWin * (multiplier - 1));
    // The balance is credited before the animation starts and so does not depend on it; the
    // current win shown to the player follows when the label has risen.
    host->addToBalanceAndSave(extra, "TrailSideExperience::shootParticlesAndAddWinMultiplier");
    const float f = getMultiplierPerkParticlesSpeed();
    const Vec2 target = host->getGlobalWinLabelPosition();

    // The perk flies from its place on the banner; with no perk displayed, the flight starts and
    // ends at the win label.
    Vec2 from = target;
    if (Node* display = m_pBanner ? m_pBanner->getChildByTag(kPerkDisplayTag) : nullptr) {
        from = m_pBanner->convertToWorldSpace(display->getPosition());
        // Hidden because the sprite created below takes its place and flies off.
        display->setVisible(false);
    }
    if (Sprite* perk = getPerkSprite(getCurrentTile())) {
        host->addExternalNode(perk, 0, from, 16);
        perk->runAction(Sequence::create(EaseInOut::create(MoveTo::create(0.8f * f, target), 2.f),
                                         ScaleTo::create(0.1f * f, 0.f), RemoveSelf::create(), nullptr));
    }
    if (ParticleSystemQuad* particles = Tools::emitterByStageWithStage("multiplier_particles", g_sCurrentTheme)) {
        particles->setAutoRemoveOnFinish(true);
        // Particles already emitted stay where they are while the emitter moves, which leaves a
        // trail behind it. After stopSystem the last ones fade out, and then the system removes
        // itself.
        particles->setPositionType(ParticleSystem::PositionType::FREE);
        host->addExternalNode(particles, 0, from, 16);
        particles->runAction(Sequence::create(MoveTo::create(f, target),
                                              TZFuncHelper::create([particles] { particles->stopSystem(); }), nullptr));
    }
    playStageSound("win_multiplier_whoosh.mp3");

    char text[64];
    std::snprintf(text, sizeof text, "+%s",
                  ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(extra).c_str());
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
    if (!label) {
        // Does directly what the label's sequence would have done, so the win is still counted and
        // the host still gets its call back.
        host->addToCurrentWin(extra);
        endSideExperience(0.01f);
        return;
    }
    label->setColor(Color3B(255, 255, 0));
    const float height = label->getContentSize().height;
    host->addExternalNode(label, 0, target + Vec2(0.f, 2.f * height), 16);
    label->setScale(0.f);
    label->runAction(ScaleTo::create(0.3f, 1.f));
    // Runs beside the scaling above. The win is added after 0.3 * f + 0.6 s, which is 0.9 s at
    // factor 1 and 0.78 s at 0.6; the label's fade-out comes after that and does not hold up the
    // host.
    label->runAction(Sequence::create(DelayTime::create(0.3f * f), MoveBy::create(0.6f, Vec2(0.f, 1.8f * height)),
                                      TZFuncHelper::create([this, extra] {
                                          if (BaseStage* now = stage()) now->addToCurrentWin(extra);
                                          endSideExperience(0.01f);
                                      }),
                                      DelayTime::create(0.15f), FadeOut::create(0.2f), RemoveSelf::create(), nullptr));
}

void TrailSideExperience::runGoldSackExperience() {
    BaseStage* host = stage();
    if (!host) {
        endCurrentExperience();
        return;
    }
    const double totalBet = static_cast<double>(static_cast<long long>(host->getTotalBetByCurrency()));
    // Cuts the fraction off: a total bet of 1255 pays 125.
    const double amount = std::trunc(totalBet * kSackShare);
    Vec2 from = host->getGlobalWinLabelPosition();
    if (Node* display = m_pBanner ? m_pBanner->getChildByTag(kPerkDisplayTag) : nullptr) {
        from = m_pBanner->convertToWorldSpace(display->getPosition());
    }
    Vec2 balance = host->getBalanceLabelGlobalPositionForMachineCurrency();
    balance.x -= Tools::getLeftMargin();
    Tools::shootCoins(from, balance, 8, host, 17, Tools::imageNameForUniAssetSizeName(kSackCoin));
    // Balance and current win are both raised before the coins land; the label only delays the end
    // of the firing.
    host->addToBalanceAndSave(amount, "TrailSideExperience::runGoldSackExperience");
    host->addToCurrentWin(amount);

    char text[64];
    std::snprintf(text, sizeof text, "+%s",
                  ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount).c_str());
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
    if (!label) {
        // The same closing steps as at the end of the label's rise, so a missing font does not
        // leave the host waiting.
        removeCurrentPerkFromTrail();
        endSideExperience(0.f);
        return;
    }
    label->setColor(Color3B(255, 255, 0));
    label->setScale(0.7f);
    host->addExternalNode(label, 0, from, 17);
    label->runAction(Sequence::create(MoveBy::create(1.5f, Vec2(0.f, 2.f * label->getContentSize().height)),
                                      TZFuncHelper::create([this] {
                                          removeCurrentPerkFromTrail();
                                          endSideExperience(0.f);
                                      }),
                                      RemoveSelf::create(), nullptr));
}

// With a popup the firing stays open until the player closes it, and onFreeSpinWonLayerClosed
// grants the spins and ends the firing. Without one, both happen here, with the same 0.3 s delay.
void TrailSideExperience::grantFreeSpins(int count) {
    BaseStage* host = stage();
    FreeSpinWonLayer* popup = host ? FreeSpinWonLayer::create() : nullptr;
    if (!popup) {
        SmartLogger::log("TrailSideExperience::grantFreeSpins - no popup, the %d spins are granted at once", count);
        if (host) host->simulateFreeSpinsWin(count);
        endSideExperience(0.3f);
        return;
    }
    popup->registerResponder(this, callfunc_selector(TrailSideExperience::onFreeSpinWonLayerClosed));
    host->addChild(popup, 21, kFreeSpinWonLayerTag);
    popup->setLabel(count);
    popup->show();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playScatterWinEffect();
}

void TrailSideExperience::onFreeSpinWonLayerClosed() {
    BaseStage* host = stage();
    if (!host) return;
    // Finds the popup by the tag grantFreeSpins gave it, as no pointer to it is kept.
    if (Node* popup = host->getChildByTag(kFreeSpinWonLayerTag)) popup->removeFromParentAndCleanup(true);
    // The number comes from getFreeSpinsReward, not from the count that was shown in the popup.
    const int spins = getFreeSpinsReward();
    if (spins > 0) host->simulateFreeSpinsWin(spins);
    endSideExperience(0.3f);
}

void TrailSideExperience::runSpecialSymbolBlitzEffect() {
    BaseStage* host = stage();
    if (!host) return;
    int placed = 0;
    for (int reel = 0; reel < 5; ++reel) {
        const int length = host->getReelLength(reel);
        for (int row = 0; row < 3; ++row) {
            // Counts down from the last position but one: on a reel of 30 symbols, rows 0, 1 and 2
            // are positions 28, 27 and 26. A reel too short for a row skips it.
            const int position = length - 2 - row;
            if (position < 0) continue;
            const bool chance = static_cast<int>(RandomSource::nextModulo(100)) < kBlitzChancePercent;
            // At least two cells turn: the middle of reel 2 when nothing turned before it, and the bottom of
            // reel 4 when exactly one had.
            const bool forced = (row == 1 && reel == 2 && placed == 0) || (row == 2 && reel == 4 && placed == 1);
            if (!chance && !forced) continue;
            // Only a replacement that succeeded counts, so a refused one does not use up the
            // forced cells' guarantee. By chance alone, 15 cells at 15% give 2.25 on average.
            if (host->replaceReelSymbol(reel, position, kBlitzSymbolType)) ++placed;
        }
    }
}

void TrailSideExperience::reduceMedusaSymbolAppearanceByHalf() {
    BaseStage* host = stage();
    if (!host) return;
    for (int reel = 0; reel < 5; ++reel) {
        const int length = host->getReelLength(reel);
        SymbolSprite** symbols = host->getSymbolsForReel(reel);
        if (!symbols) continue;
        for (int row = 0; row < 3; ++row) {
            // The same three positions per reel that the blitz uses.
            const int position = length - 2 - row;
            if (position < 0 || !symbols[position]) continue;
            SymbolInfo* info = symbols[position]->getSymbolInfo();
            if (!info || info->getNType() != kThinnedSymbolType) continue;
            // Draws of 0 to 5 replace the symbol and 6 to 9 keep it, so six in ten are replaced.
            if (RandomSource::nextModulo(10) > 5) continue;
            // Gives types 1 to 7, so the replacement is never type 0 again.
            host->replaceReelSymbol(reel, position, static_cast<int>(RandomSource::nextModulo(7)) + 1);
        }
    }
}

void TrailSideExperience::removeCurrentPerkFromTrail() {
    Node* display = m_pBanner ? m_pBanner->getChildByTag(kPerkDisplayTag) : nullptr;
    // A second call during the fade does nothing, so the display is faded and removed once. With
    // no perk on display, the tile is left unchanged too.
    if (!display || display->getActionByTag(kPerkFadeActionTag)) return;
    // Remembered now because the tile is cleared 0.3 s later, when the pin may already stand on
    // the next one, whose perk would then be lost.
    const int progress = m_nProgress;
    Action* fade = Sequence::create(FadeOut::create(0.3f), TZFuncHelper::create([this, display, progress] {
                                        if (progress < static_cast<int>(m_vTiles.size())) {
                                            // Changes the list in memory only; the stored tiles
                                            // are not rewritten here.
                                            m_vTiles[static_cast<size_t>(progress)] = TILE_TYPE_NONE;
                                        }
                                        display->removeFromParentAndCleanup(true);
                                    }),
                                    nullptr);
    fade->setTag(kPerkFadeActionTag);
    display->runAction(fade);
}

// ---- the end of the trail ----

void TrailSideExperience::onSpinEnded(Ref*) {
    BaseStage* host = stage();
    if (!host) return;
    // The walk to the chest must not start under the level-up screen. The check is noted as
    // skipped, and onLevelUpScreenClosed makes up for it.
    if (m_bLevelUpScreenOpen) {
        m_bEndOfSpinCheckSkipped = true;
        return;
    }
    // The blitz perk stays on display for its whole spin and goes when the spin ends.
    if (getCurrentTile() == TILE_TYPE_MEDUSA_BLITZ) removeCurrentPerkFromTrail();
    // m_bChestDue keeps a further end of spin from starting the walk again before resetTrail has
    // cleared it.
    if (m_nProgress != kLastTile || m_bChestDue) return;
    // Inside free spins the chest waits until the count is exactly 1. The two checks below also
    // put it off while won free spins are still to come; a later end of spin tries again.
    if (host->isFreeSpinMode() && host->getFreeSpinNum() != 1) return;
    if (host->willDispFreeSpinsWon()) return;
    if (freeSpinsOfKind(getCurrentTile()) > 0) return;
    m_bChestDue = true;
    // Auto spin, touches and buttons are all stopped before the walk, so no new spin can be
    // started by them while the pin is on its way.
    if (host->isDuringAutoSpin()) host->stopAutoSpinOnLevelUp();
    host->setTouchEnabled(false);
    host->setBtnEnabled(false);
    walkToChest();
}

void TrailSideExperience::onExitingMachine(Ref*) {
    // Only hides the trail; the nodes stay until unregisterSideExperience removes them.
    if (m_pContentNode) m_pContentNode->setVisible(false);
}

void TrailSideExperience::onLevelUpScreenOpening(Ref*) {
    m_bLevelUpScreenOpen = true;
}

void TrailSideExperience::onLevelUpScreenClosed(Ref*) {
    m_bLevelUpScreenOpen = false;
    // Runs the end check only if one was put off, so closing a level-up screen in the middle of a
    // spin does not start the chest early.
    if (!m_bEndOfSpinCheckSkipped) return;
    m_bEndOfSpinCheckSkipped = false;
    onSpinEnded();
}
