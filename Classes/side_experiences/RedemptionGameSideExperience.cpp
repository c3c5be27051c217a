/*
 * Counts the trigger symbols that land during a spin and, when the cascades are over and enough
 * were counted, plays a game in which a light runs over the board until a press stops it; the
 * prize under it times the count is paid. The host drives it through fireExperience and is called
 * back through endSideExperience, after a short delay when no game is played, otherwise once the
 * summary has closed. m_eState leads the game from Opening through Chasing, Stopped, Summary and
 * Closing back to Idle, and the press handlers test it so that a repeated press does nothing.
 * m_nCurrentLight is the index shared by the lights and their prizes, and m_nCount lasts from one
 * spin reset to the next.
 */
#include "side_experiences/RedemptionGameSideExperience.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/Number.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "RedemptionGameSideExperience";
// The machine's pictures of the game: its lights, stop button, summary and collect button.
constexpr const char* kLightOffPicture = "light_01";
constexpr const char* kLightOnPicture = "light_02";
constexpr const char* kStopPicture = "stop_btn_static";
constexpr const char* kStopPressedPicture = "stop_btn_pressed";
constexpr const char* kSummaryPicture = "win";
constexpr const char* kCollectPicture = "collect-Button_1";
constexpr const char* kCollectPressedPicture = "collect-Button_2";
constexpr const char* kTransitionEvent = "STAGE_TRANSITION_AFTER_LEVEL_UP";
constexpr int kTriggerType = 0;
// Both the time in which the symbols shrink and the wait before the lights are built, so the
// lights start to grow as the board becomes empty.
constexpr float kPopTime = 0.33f;
// A pop lasts 0.165 + 0.33 + 0.165 = 0.66 s, so with this step a part starts just as the one
// before it settles.
constexpr float kSummaryStep = 0.65f;

// The sizes (design points) the package's pictures have, for their stand-ins on a machine without them.
const Size kCounterSize(200.f, 120.f);
const Size kLightSize(140.f, 140.f);
const Size kStopButtonSize(260.f, 110.f);
const Size kSummarySize(900.f, 560.f);
const Size kCollectButtonSize(280.f, 100.f);

// A missing symbol or missing info gives -1, which cannot match the trigger type 0.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// Compares sprites by address, not by type: two symbols of the same type on the board are two
// entries.
bool holds(const std::vector<RefPtr<SymbolSprite>>& list, SymbolSprite* symbol) {
    return std::any_of(list.begin(), list.end(), [symbol](const RefPtr<SymbolSprite>& p) { return p.get() == symbol; });
}

// Prefers the place of the symbol's image and falls back to the symbol's stored point; a null
// symbol gives the origin.
Vec2 innerPosition(SymbolSprite* symbol) {
    if (!symbol) return Vec2();
    Sprite* image = symbol->getM_sprite();
    return image ? image->getPosition() : symbol->getM_pt();
}

// Past full size, under it, then full size: the summary's pop of each of its parts.
Action* pop() {
    return Sequence::create(ScaleTo::create(0.165f, 1.2f), ScaleTo::create(0.33f, 0.8f), ScaleTo::create(0.165f, 1.f),
                            nullptr);
}

}  // namespace

RedemptionGameSideExperience* RedemptionGameSideExperience::create() {
    return createWith(new (std::nothrow) RedemptionGameSideExperience());
}

bool RedemptionGameSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasRedemptionGame(tag);
}

// For a theme without the game the list is empty, so getAffectedSymbols matches nothing and the
// count stays 0.
std::vector<int> RedemptionGameSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (doesSideExperienceAppearsOnTheme(tag)) return {kTriggerType};
    return {};
}

// Cuts a prize down to what formatPrize can show, so the short text on a light is the exact amount
// paid. Integer division drops the rest: 34,999 becomes 34,000 (34K), 3,456,789 becomes 3,400,000
// (3.4M), and a value below 1,000 becomes 0.
int64_t RedemptionGameSideExperience::floorPrize(int64_t value) {
    if (value < 1000000) return value / 1000 * 1000;
    if (value < 1000000000) return value / 100000 * 100000;
    return value / 100000000 * 100000000;
}

// Writes thousands, or millions and billions with at most one decimal, which is cut and not
// rounded. A decimal of 0 is left out: 12,340,000 gives 12.3M, but 12,050,000 gives 12M because
// its remainder 50,000 is below 100,000.
std::string RedemptionGameSideExperience::formatPrize(int64_t value) {
    char text[48];
    if (value < 1000000) {
        std::snprintf(text, sizeof text, "%" PRId64 "K", value / 1000);
    } else if (value < 1000000000) {
        if (value % 1000000 < 100000) {
            std::snprintf(text, sizeof text, "%" PRId64 "M", value / 1000000);
        } else {
            std::snprintf(text, sizeof text, "%" PRId64 ".%" PRId64 "M", value / 1000000, value % 1000000 / 100000);
        }
    } else if (value % 1000000000 < 100000000) {
        std::snprintf(text, sizeof text, "%" PRId64 "B", value / 1000000000);
    } else {
        std::snprintf(text, sizeof text, "%" PRId64 ".%" PRId64 "B", value / 1000000000,
                      value % 1000000000 / 100000000);
    }
    return text;
}

RedemptionGameSideExperience::~RedemptionGameSideExperience() {
    // Covers an object destroyed without unregisterSideExperience, so that the centre does not
    // call it afterwards.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool RedemptionGameSideExperience::init() {
    return SideExperience::init();
}

// The stage, or null when the target is of another kind and after unregisterSideExperience.
// Handlers and delayed steps ask again on each run instead of keeping the pointer, since the host
// may have gone in between.
BaseStage* RedemptionGameSideExperience::cascadingHost() const {
    if (!m_bOnCascadingHost || !m_pTarget) return nullptr;
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
}

bool RedemptionGameSideExperience::isListenerOfCascadingMachineType() const {
    return cascadingHost() != nullptr;
}

void RedemptionGameSideExperience::playStageEffect(const std::string& name) {
    if (m_bRunInSimulationMode) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

std::string RedemptionGameSideExperience::fontName(const std::string& name) const {
    return Tools::fontNameByStageWithStageWithNoCache(name, m_sTheme);
}

// ---- registration --------------------------------------------------------------------------------------------

void RedemptionGameSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // Theme and flag have to be set before registerOnCascadingMachine: it builds picture and font
    // names from the theme, and with the flag unset cascadingHost would give null and nothing
    // would be built.
    m_sTheme = g_sCurrentTheme;
    m_bOnCascadingHost = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(target) != nullptr;
    if (m_bOnCascadingHost) {
        registerOnCascadingMachine();
        return;
    }
    // Another host: nothing is counted; the layer still keeps itself alive on it.
    stayOnHost();
}

std::vector<std::string> RedemptionGameSideExperience::gamePictures(const std::string& theme) {
    std::vector<std::string> names;
    for (const char* name : {kLightOffPicture, kLightOnPicture, kStopPicture, kStopPressedPicture, kSummaryPicture,
                             kCollectPicture, kCollectPressedPicture})
        names.push_back(Tools::imageNameByStageWithStage(name, theme));
    return names;
}

// A return part of the way leaves the counter or its label unmade. Counting goes on without them,
// because m_nCount is raised before a spark is tried and updateCounter tests the label.
void RedemptionGameSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    // A node has one parent at a time, so an object that is already in a tree is not added again.
    if (!getParent()) stage->addChild(this, kLayerZOrder);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(RedemptionGameSideExperience::onSpinStarts),
                        CascadingSymbolsStage::kProcessSpinEndEvent);
    centre->addObserver(this, callfuncO_selector(RedemptionGameSideExperience::onCascadingSymbolCollapse),
                        CascadingSymbolsStage::kSymbolPoofEvent);
    centre->addObserver(this, callfuncO_selector(RedemptionGameSideExperience::onStageTransition), kTransitionEvent);
    // Hands over the pictures that are first needed when the game opens. The counter's picture is
    // not in the list, as it is made right below; unregisterSideExperience lets the list go.
    m_picturesAhead.decode(gamePictures(m_sTheme));

    const Size window = Director::getInstance()->getWinSize();
    m_pContainer = Node::create();
    if (!m_pContainer) return;
    m_pContainer->setContentSize(window);
    m_pContainer->setAnchorPoint(Vec2(0.f, 0.f));
    m_pContainer->setPosition(Vec2(0.f, 0.f));
    addChild(m_pContainer);

    m_pCounterSprite =
        StandInPicture::create(Tools::imageNameByStageWithStage("Counter", m_sTheme), kCounterSize, kOwner);
    if (!m_pCounterSprite) return;
    m_pCounterSprite->setTag(kCounterTag);
    m_pCounterSprite->setPosition(Vec2(0.05f * window.width, 0.85f * window.height));
    m_pContainer->addChild(m_pCounterSprite);
    const bool ladyClaus = m_sTheme == "lady_claus";
    m_pCounterLabel = LabelBMFont::create("", fontName(ladyClaus ? "Lovelo-Yellow" : "Lovelo-Red"));
    if (!m_pCounterLabel) {
        SmartLogger::log("RedemptionGameSideExperience::registerOnCascadingMachine - no counter font for %s",
                         m_sTheme.c_str());
        return;
    }
    const Size counter = m_pCounterSprite->getContentSize();
    m_pCounterLabel->setPosition(Vec2(0.6f * counter.width, (ladyClaus ? 0.4f : 0.5f) * counter.height));
    m_pCounterLabel->setScale(0.8f);
    m_pCounterSprite->addChild(m_pCounterLabel);
}

// The two buttons are items of this menu and go with it, so their pointers are cleared together
// with the menu's. Whatever still has to be done to a button must come before this call.
void RedemptionGameSideExperience::removeStopMenu() {
    if (m_pButtonMenu && m_pButtonMenu->getParent()) m_pButtonMenu->removeFromParentAndCleanup(true);
    m_pButtonMenu = nullptr;
    m_pStopButton = nullptr;
    m_pBoardButton = nullptr;
}

void RedemptionGameSideExperience::unregisterSideExperience() {
    // Ends the chase, the delayed game steps and a pending completion. Their lambdas use this
    // object, and the host must not be called back for an experience it has dropped.
    stopAllActions();
    m_picturesAhead.letGo();
    // The stop buttons sit in the stage's tree: they must not call this one once it has gone.
    removeStopMenu();
    m_vCountedSymbols.clear();
    // Tests the flag before the next line clears it; after that cascadingHost gives null.
    if (m_bOnCascadingHost) NotificationCenter::getInstance()->removeAllObservers(this);
    m_bOnCascadingHost = false;
    m_eState = GameState::Idle;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // Last: leaving the host's tree may free this one.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the points ------------------------------------------------------------------------------------------------

bool RedemptionGameSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    return point == ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED || point == ENTRY_POINT_CASCADE_END ||
           point == ENTRY_POINT_ALL_CASCADES_END;
}

void RedemptionGameSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (!shouldFireNow(point)) return;
    // One call back is owed for the point being fired. Clearing the flag lets endSideExperience
    // schedule it, and a second call there for the same point is ignored.
    m_bCompletionScheduled = false;
    if (point == ENTRY_POINT_ALL_CASCADES_END) {
        // When the game starts, this returns without scheduling the completion: onCloseSummary
        // does that after the payment, or playRedemption itself if there are no lights. With too
        // low a count it falls through to the ordinary end below.
        if (m_nCount >= kMinimumCount && cascadingHost()) {
            playRedemption();
            return;
        }
    } else {
        // The two earlier points count. The last one does not, so the total it tests is the one
        // gathered up to the latest cascade.
        countSpecialSymbols();
    }
    endSideExperience(getDelayForSymbolIncrementParticles());
}

void RedemptionGameSideExperience::endCurrentExperience() {
    notifyTarget();
}

void RedemptionGameSideExperience::endSideExperience(float delay) {
    if (m_bCompletionScheduled) return;
    m_bCompletionScheduled = true;
    // Run on this node so that stopAllActions in unregisterSideExperience also cancels it. A
    // negative delay is treated as 0.
    Action* completion = Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                          TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    completion->setTag(kCompletionActionTag);
    runAction(completion);
}

int RedemptionGameSideExperience::getSpinSpeedState() {
    BaseStage* stage = cascadingHost();
    // On another kind of host the current stage is asked instead; with no stage at all the speed
    // is 0.
    if (!stage) stage = BaseStage::Instance();
    return stage ? stage->getSpinSpeedState() : 0;
}

// Serves twice: as the wait before the host is called back, and as extra time for a spark to fade
// after it has arrived. Speeds 1 and 2 shorten it from 0.5 to 0.3 s.
float RedemptionGameSideExperience::getDelayForSymbolIncrementParticles() {
    const int speed = getSpinSpeedState();
    return speed == 1 || speed == 2 ? 0.3f : 0.5f;
}

// ---- counting ----------------------------------------------------------------------------------------------------

void RedemptionGameSideExperience::onSpinStarts(Ref*) {
    // Runs on kProcessSpinEndEvent. Count and list must be cleared together: a sprite left in the
    // list would be skipped by countSpecialSymbols when it shows a trigger symbol in the next
    // spin.
    m_nCount = 0;
    m_vCountedSymbols.clear();
    if (m_pCounterLabel) m_pCounterLabel->setString("");
}

// Forgets the sprite in the collapsed cell but leaves m_nCount as it is. If the same sprite later
// shows a new trigger symbol, it is counted again instead of being taken for the old one.
void RedemptionGameSideExperience::onCascadingSymbolCollapse(Ref* object) {
    auto* index = dynamic_cast<Integer*>(object);
    BaseStage* stage = cascadingHost();
    if (!index || !stage) return;
    const std::vector<SymbolSprite*> symbols = stage->getResultSymbolSprites();
    const int cell = index->getValue();
    // An index outside the board is ignored, as the event carries a bare number.
    if (cell < 0 || cell >= static_cast<int>(symbols.size())) return;
    SymbolSprite* gone = symbols[static_cast<size_t>(cell)];
    m_vCountedSymbols.erase(std::remove_if(m_vCountedSymbols.begin(), m_vCountedSymbols.end(),
                                           [gone](const RefPtr<SymbolSprite>& p) { return p.get() == gone; }),
                            m_vCountedSymbols.end());
}

void RedemptionGameSideExperience::onStageTransition(Ref*) {
    stopAllActions();
}

std::vector<SymbolSprite*> RedemptionGameSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> found;
    BaseStage* stage = cascadingHost();
    if (!stage) return found;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(m_sTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && std::find(types.begin(), types.end(), typeOf(symbol)) != types.end()) found.push_back(symbol);
    }
    return found;
}

// Runs after the first stop and after the cascades, and adds just the symbols not yet listed. With
// a, b and c on the board the count is 3; a collapses and leaves the list, d and e fall in, and
// the next run finds b and c listed, adds 2 and reaches 5.
void RedemptionGameSideExperience::countSpecialSymbols() {
    std::vector<SymbolSprite*> fresh;
    for (SymbolSprite* symbol : getAffectedSymbols()) {
        if (holds(m_vCountedSymbols, symbol)) continue;
        // The list holds a reference. A counted sprite therefore stays alive while listed, and a
        // new sprite cannot turn up at its address and be mistaken for it.
        m_vCountedSymbols.emplace_back(symbol);
        fresh.push_back(symbol);
    }
    addAffectedSymbolsToCount(fresh);
}

void RedemptionGameSideExperience::addAffectedSymbolsToCount(const std::vector<SymbolSprite*>& symbols) {
    const size_t n = symbols.size();
    if (n == 0) return;
    // Raised for the whole group before the first spark leaves. With 2 counted and 3 new ones, the
    // first spark to arrive already shows X5, and the later ones write the same text.
    m_nCount += static_cast<int>(n);
    for (size_t i = 0; i < n; ++i) {
        // Many sparks at once: each plays the sound only by chance, so they do not pile up.
        const bool playSound = n <= 3 || RandomSource::next() % 2 == 0;
        shootMarkFromSymbolToCounterAndIncreaseCount(symbols[i], playSound, i == n - 1);
    }
}

void RedemptionGameSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool playSound,
                                                                                bool) {
    if (!cascadingHost() || !m_pContainer) return;
    // In simulation mode no emitter is made, which leads to the branch without a spark below; the
    // same branch serves a theme whose emitter cannot be made.
    ParticleSystemQuad* spark =
        m_bRunInSimulationMode
            ? nullptr
            : Tools::emitterByStageWithStage("symbol_collection_side_experience_collection_particle", m_sTheme);
    float flight = Tools::randomFloatBetween(0.35f, 0.55f);
    const float linger = getDelayForSymbolIncrementParticles();
    const int speed = getSpinSpeedState();
    // Shortens the flight from 0.35-0.55 s to about 0.30-0.47 s at the two faster speeds.
    if (speed == 1 || speed == 2) flight *= 0.85f;
    if (playSound) playStageEffect("symbol_collection_side_experience_collection_sound.mp3");
    if (!spark) {
        // Nothing to fly: the symbol counts all the same, and the counter shows it at once.
        updateCounter();
        return;
    }
    // The spark's own actions update the counter and remove it at the end, so it must not leave
    // the tree by itself before they have run. With the free position type, particles already
    // emitted stay where they are and form a trail behind the moving emitter.
    spark->setAutoRemoveOnFinish(false);
    spark->setPositionType(ParticleSystem::PositionType::FREE);
    spark->setPosition(innerPosition(symbol));
    m_pContainer->addChild(spark);
    // Without a counter picture the spark is sent to where it already is: it does not move, but
    // the sequence keeps its timing and still calls updateCounter.
    const Vec2 target = m_pCounterSprite ? m_pCounterSprite->getPosition() : spark->getPosition();
    // On arrival the emitter stops and the living particles get time to fade. A flight of 0.4 s
    // with 0.5 s to linger waits another 0.9 s, so the spark is removed 1.3 s after its start.
    spark->runAction(Sequence::create(MoveTo::create(flight, target), TZFuncHelper::create([this, spark] {
                                          updateCounter();
                                          spark->stopSystem();
                                      }),
                                      DelayTime::create(flight + linger),
                                      TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }),
                                      nullptr));
}

void RedemptionGameSideExperience::updateCounter() {
    if (!m_pCounterLabel) return;
    char text[24];
    std::snprintf(text, sizeof text, "X%d", m_nCount);
    m_pCounterLabel->setString(text);
}

// ---- the light-stop game -------------------------------------------------------------------------------------

SpriteFrame* RedemptionGameSideExperience::getLightOffTexture() {
    // Made on the first call and kept, so that the chase can swap frames without building sprites.
    // A failure is not remembered: the next call tries again, and callers must accept null.
    if (!m_pLightOffFrame) {
        Sprite* off =
            StandInPicture::create(Tools::imageNameByStageWithStage(kLightOffPicture, m_sTheme), kLightSize, kOwner);
        if (off) m_pLightOffFrame = off->displayFrame();
    }
    return m_pLightOffFrame.get();
}

SpriteFrame* RedemptionGameSideExperience::getLightOnTexture() {
    if (!m_pLightOnFrame) {
        Sprite* on =
            StandInPicture::create(Tools::imageNameByStageWithStage(kLightOnPicture, m_sTheme), kLightSize, kOwner);
        if (on) m_pLightOnFrame = on->displayFrame();
    }
    return m_pLightOnFrame.get();
}

int64_t RedemptionGameSideExperience::getRandomPrize() {
    // A multiplier from 34 to 48, drawn anew for each light. A bet of 50,000 with 41 gives
    // 2,050,000, which floorPrize cuts to 2,000,000 and the light shows as 2M.
    const int64_t multiplier = 34 + static_cast<int64_t>(RandomSource::nextModulo(15));
    BaseStage* stage = cascadingHost();
    const double bet = stage ? stage->getTotalBet() : 0.0;
    // A whole number of the bet; nothing for a bet that is not a positive number.
    const int64_t whole = bet > 0.0 && bet < 1e15 ? static_cast<int64_t>(bet) : 0;
    // The upper bound on the bet keeps this product below 48 times 1e15, or 4.8e16, which fits
    // easily in 64 bits. A bet at or above the bound counts as 0.
    return floorPrize(whole * multiplier);
}

void RedemptionGameSideExperience::playRedemption() {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    // Presses and popSummary are refused in this state; play begins when the chase has been set
    // up.
    m_eState = GameState::Opening;
    SoundHelper* sound = m_bRunInSimulationMode ? nullptr : getSharedSoundHelper();
    if (sound) sound->playBackgroundMusic("feature_tune.mp3", true);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        Sprite* image = symbol ? symbol->getM_sprite() : nullptr;
        // Scales the images to nothing but leaves the symbols in place, because their positions
        // are where the lights go. onCloseSummary scales them back to 1.
        if (image) image->runAction(ScaleTo::create(kPopTime, 0.f));
    }
    // One sequence on this node: wait for the symbols to shrink, build the lights, give them 1 s
    // to grow and be read, then start the chase and offer the stop buttons.
    runAction(Sequence::create(
        DelayTime::create(kPopTime), TZFuncHelper::create([this] {
            BaseStage* host = cascadingHost();
            if (!host) return;
            const bool ladyClaus = m_sTheme == "lady_claus";
            const std::string prizeFont = fontName(ladyClaus ? "Lovelo-White" : "Lovelo-Dark-Purple");
            SpriteFrame* off = getLightOffTexture();
            // Called for its side effect: it fills m_pLightOnFrame, which chaseStep reads
            // directly.
            getLightOnTexture();
            for (SymbolSprite* symbol : host->getResultSymbolSprites()) {
                const Vec2 at = innerPosition(symbol);
                // Without the picture an empty sprite stands in, so the cell still has its light
                // and its prize.
                Sprite* light = off ? Sprite::createWithSpriteFrame(off) : Sprite::create();
                if (!light) continue;
                light->setPosition(at);
                light->setScale(0.f);
                addChild(light);
                m_vLights.push_back(light);
                light->runAction(ScaleTo::create(kPopTime, 1.f));
                const int64_t prize = getRandomPrize();
                // Stored right after its light and before the label is tried, so that a light and
                // its prize keep the same index even if a label cannot be made. m_vPrizeLabels may
                // end up shorter, and is used just for removal.
                m_vPrizeValues.push_back(prize);
                LabelBMFont* label = LabelBMFont::create(formatPrize(prize), prizeFont);
                if (!label) continue;
                label->setScale(0.f);
                label->setPosition(ladyClaus ? Vec2(at.x, at.y - 0.12f * light->getContentSize().height) : at);
                addChild(label);
                m_vPrizeLabels.push_back(label);
                label->runAction(ScaleTo::create(kPopTime, 0.65f));
            }
            if (!m_bRunInSimulationMode) {
                if (SoundHelper* music = getSharedSoundHelper()) {
                    music->stopBackgroundMusic();
                    music->playBackgroundMusic(
                        Tools::getAssetsPathByStage(m_sTheme) + "redemption_" + m_sTheme + ".mp3", true);
                }
            }
        }),
        DelayTime::create(1.f), TZFuncHelper::create([this] {
            BaseStage* host = cascadingHost();
            if (!host || m_vLights.empty()) {
                // No window to light (no symbols): the game cannot be played; the host goes on.
                SmartLogger::log("RedemptionGameSideExperience::playRedemption - no lights, the game is skipped");
                removeGameNodes();
                endSideExperience(0.f);
                return;
            }
            m_nCurrentLight = 0;
            m_nChaseSteps = 0;
            m_eState = GameState::Chasing;
            // The step comes before the delay, so the chase moves at once. As chaseStep advances
            // before it lights, the first light lit is number 1, not 0, unless there is a single
            // light.
            Action* chase = RepeatForever::create(Sequence::create(TZFuncHelper::create([this] { chaseStep(); }),
                                                                   DelayTime::create(kChaseStep), nullptr));
            // The tag lets onStopClick end the chase without touching other actions on this node.
            chase->setTag(kChaseActionTag);
            runAction(chase);

            const Size window = Director::getInstance()->getWinSize();
            m_pStopButton = PictureButton::create(Tools::imageNameByStageWithStage(kStopPicture, m_sTheme),
                                                  Tools::imageNameByStageWithStage(kStopPressedPicture, m_sTheme), this,
                                                  menu_selector(RedemptionGameSideExperience::onStopClick),
                                                  kStopButtonSize, kOwner);
            // An item without a picture, laid over the board, so that a press on the board stops
            // the light just as the stop button does.
            m_pBoardButton = MenuItem::create(this, menu_selector(RedemptionGameSideExperience::onStopClick));
            if (m_pBoardButton) {
                m_pBoardButton->setTag(kBoardButtonTag);
                m_pBoardButton->setContentSize(host->getBgBoardSize());
                m_pBoardButton->setPosition(host->getBgBoardPosition());
            }
            if (m_pStopButton) {
                m_pStopButton->setTag(kStopButtonTag);
                m_pStopButton->setPosition(Vec2(0.5f * window.width, 0.16f * window.height));
            }
            m_pButtonMenu = Menu::create(m_pBoardButton, m_pStopButton, nullptr);
            Node* parent = getParent();
            if (m_pButtonMenu && parent) {
                m_pButtonMenu->setTag(kStopMenuTag);
                m_pButtonMenu->setPosition(Vec2(0.f, 0.f));
                // Added beside this layer and not inside it, so removing this layer does not take
                // the menu along; removeStopMenu has to.
                parent->addChild(m_pButtonMenu, kButtonsZOrder);
            } else {
                m_pButtonMenu = nullptr;
            }
            if (m_pStopButton) {
                Action* pulse = RepeatForever::create(Sequence::create(
                    ScaleTo::create(0.33f, 1.05f), ScaleTo::create(0.66f, 1.f), DelayTime::create(0.33f), nullptr));
                pulse->setTag(kStopPulseActionTag);
                m_pStopButton->runAction(pulse);
            }
        }),
        nullptr));
}

// Darkens the current light, moves the index on and lights the next, in that order, so one light
// is lit at a time; with 15 lights, 14 is followed by 0. A missing frame changes the look alone:
// the index still moves and the game can be played.
void RedemptionGameSideExperience::chaseStep() {
    if (m_vLights.empty()) return;
    const int count = static_cast<int>(m_vLights.size());
    if (m_pLightOffFrame)
        m_vLights[static_cast<size_t>(m_nCurrentLight % count)]->setDisplayFrame(m_pLightOffFrame.get());
    m_nCurrentLight = (m_nCurrentLight + 1) % count;
    if (m_pLightOnFrame) m_vLights[static_cast<size_t>(m_nCurrentLight)]->setDisplayFrame(m_pLightOnFrame.get());
    ++m_nChaseSteps;
    // Heard on steps 2, 4, 6 and so on, half as often as the light moves.
    if (m_nChaseSteps % 2 == 0) playStageEffect("redemption_move.mp3");
}

void RedemptionGameSideExperience::onStopClick(Ref*) {
    // Both buttons call this; only the first press of a game stops the light.
    if (m_eState != GameState::Chasing) return;
    m_eState = GameState::Stopped;
    if (!m_bRunInSimulationMode) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    }
    // Has to come before removeStopMenu, which clears the button's pointer.
    if (m_pStopButton) m_pStopButton->stopActionByTag(kStopPulseActionTag);
    removeStopMenu();
    // From here m_nCurrentLight stays where it is, on the light that is lit. popSummary and
    // onCloseSummary both read the prize at that index.
    stopActionByTag(kChaseActionTag);
    playStageEffect("light_stop.mp3");
    Sprite* light = m_vLights.empty() ? nullptr : m_vLights[static_cast<size_t>(m_nCurrentLight) % m_vLights.size()];
    if (light) {
        light->runAction(Sequence::create(ScaleTo::create(0.33f, 1.2f), ScaleTo::create(0.66f, 0.8f),
                                          ScaleTo::create(0.33f, 1.f), nullptr));
    }
    // The stopped light's pop takes 0.33 + 0.66 + 0.33 = 1.32 s, so the summary opens just after
    // it has finished.
    runAction(Sequence::create(DelayTime::create(1.33f), TZFuncHelper::create([this] { popSummary(); }), nullptr));
}

void RedemptionGameSideExperience::popSummary() {
    if (m_eState != GameState::Stopped) return;
    // Set before the summary is built, since onCloseSummary pays in no other state and is called
    // directly below when there is no picture.
    m_eState = GameState::Summary;
    const size_t light = static_cast<size_t>(m_nCurrentLight);
    const int64_t prize = light < m_vPrizeValues.size() ? m_vPrizeValues[light] : 0;
    const int64_t count = m_nCount;
    const Size window = Director::getInstance()->getWinSize();

    // Lifts the whole layer among its siblings while the summary is up; removeGameNodes puts it
    // back at kLayerZOrder.
    if (Node* parent = getParent()) parent->reorderChild(this, kSummaryLayerZOrder);
    m_pSummaryModal = ModalLayer::create();
    if (m_pSummaryModal) {
        addChild(m_pSummaryModal, kModalZOrder);
        // An item as large as the window and without a target: it takes the presses meant for what
        // lies under the summary.
        MenuItem* blocker = MenuItem::create();
        if (blocker) {
            blocker->setContentSize(window);
            blocker->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
            if (Menu* menu = Menu::create(blocker, nullptr)) {
                menu->setPosition(Vec2(0.f, 0.f));
                m_pSummaryModal->addChild(menu);
            }
        }
        m_pSummaryBackground = Tools::initOpaqueBGEffect(m_pSummaryModal, 1.f, 150.f, true);
        if (m_pSummaryBackground) m_pSummaryModal->reorderChild(m_pSummaryBackground, 1);
    }
    playStageEffect("redemption_win.mp3");

    m_pSummary =
        StandInPicture::create(Tools::imageNameByStageWithStage(kSummaryPicture, m_sTheme), kSummarySize, kOwner);
    if (!m_pSummary) {
        // Nothing to show the prize on: it is paid as if collected, so the host goes on.
        SmartLogger::log("RedemptionGameSideExperience::popSummary - no summary picture, collected at once");
        onCloseSummary();
        return;
    }
    m_pSummary->setTag(kSummaryTag);
    const bool ladyClaus = m_sTheme == "lady_claus";
    const std::string font = ladyClaus ? fontName("Lovelo-White-Summery") : Tools::fontNameForName("LobbyFontBig");
    const Size size = m_pSummary->getContentSize();
    const float w = size.width;
    const float h = size.height;
    const float a = ladyClaus ? 0.05f * w : 0.f;
    const float b = ladyClaus ? 0.04f * w : 0.f;
    const float c = ladyClaus ? 0.05f * w : 0.f;
    const float k = ladyClaus ? 1.97f : 1.95f;
    char countText[24];
    std::snprintf(countText, sizeof countText, "%" PRId64, count);
    m_pSummaryPrizeLabel = LabelBMFont::create(formatPrize(prize), font);
    m_pSummaryCountLabel = LabelBMFont::create(countText, font);
    m_pSummaryResultLabel = LabelBMFont::create(
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(prize * count), font);
    const struct {
        LabelBMFont* label;
        Vec2 at;
    } labels[] = {{m_pSummaryPrizeLabel, Vec2(a + w / 1.7f, h / k)},
                  {m_pSummaryCountLabel, Vec2(b + w / 3.f, h / k)},
                  {m_pSummaryResultLabel, Vec2(c + w / 2.22f, h / 2.9f)}};
    // The labels start at scale 0 and stay unseen until popPart scales them up. One that could not
    // be made is skipped, and popPart accepts null as well.
    for (const auto& entry : labels) {
        if (!entry.label) continue;
        entry.label->setPosition(entry.at);
        entry.label->setScale(0.f);
        m_pSummary->addChild(entry.label);
    }

    MenuItem* collect =
        PictureButton::create(Tools::imageNameByStageWithStage(kCollectPicture, m_sTheme),
                              Tools::imageNameByStageWithStage(kCollectPressedPicture, m_sTheme), this,
                              menu_selector(RedemptionGameSideExperience::onCloseSummary), kCollectButtonSize, kOwner);
    if (collect) {
        const Size button = collect->getContentSize();
        const float e = ladyClaus ? 0.027f * w : 0.f;
        const float f = ladyClaus ? -0.02f * h : 0.f;
        collect->setTag(kCollectButtonTag);
        collect->setScale(0.f);
        // Placed from the summary's centre by the button's own size: on a 900 by 560 summary a 280
        // by 100 button goes to x = 450 - 28 = 422 and y = 280 - 215 = 65, plus the theme's
        // offsets.
        collect->setPosition(Vec2(e + 0.5f * w - 0.1f * button.width, f + 0.5f * h - 2.15f * button.height));
        if (Menu* menu = Menu::create(collect, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            // The blocker above covers the whole window, so this menu is given a touch priority of
            // its own to get the collect press.
            menu->setTouchPriority(kCollectMenuPriority);
            m_pSummary->addChild(menu);
        }
    }
    m_pSummary->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(m_pSummary, kSummaryZOrder);

    // Local copies for the lambdas, as removeGameNodes clears the members. The labels are children
    // of the summary, so they live at least as long as the sequence that runs on it.
    Sprite* summary = m_pSummary;
    LabelBMFont* countLabel = m_pSummaryCountLabel;
    LabelBMFont* prizeLabel = m_pSummaryPrizeLabel;
    LabelBMFont* resultLabel = m_pSummaryResultLabel;
    auto popPart = [this](Node* part) {
        return TZFuncHelper::create([this, part] {
            playStageEffect("number_appearance_in_summary.mp3");
            if (part) part->runAction(pop());
        });
    };
    // The steps run on the summary: a collect before the last part has popped removes them with it.
    summary->runAction(
        Sequence::create(TZFuncHelper::create([summary] { summary->runAction(pop()); }),
                         DelayTime::create(kSummaryStep), popPart(countLabel), DelayTime::create(kSummaryStep),
                         popPart(prizeLabel), DelayTime::create(kSummaryStep), popPart(resultLabel),
                         DelayTime::create(kSummaryStep), popPart(collect), DelayTime::create(kSummaryStep), nullptr));
}

void RedemptionGameSideExperience::removeGameNodes() {
    // The background is a child of the modal layer and must be handled before it: removing the
    // modal first could free the background, and the parent test would then read a dead node.
    for (Node* node : std::initializer_list<Node*>{m_pSummary, m_pSummaryBackground, m_pSummaryModal}) {
        if (node && node->getParent()) node->removeFromParentAndCleanup(true);
    }
    m_pSummary = nullptr;
    m_pSummaryBackground = nullptr;
    m_pSummaryModal = nullptr;
    m_pSummaryCountLabel = m_pSummaryPrizeLabel = m_pSummaryResultLabel = nullptr;
    for (Sprite* light : m_vLights) {
        if (light->getParent()) light->removeFromParentAndCleanup(true);
    }
    for (LabelBMFont* label : m_vPrizeLabels) {
        if (label->getParent()) label->removeFromParentAndCleanup(true);
    }
    // The three lists are emptied together, so that the next game starts again at index 0 with
    // lights and prizes in step. Callers must have read the prize by now.
    m_vLights.clear();
    m_vPrizeLabels.clear();
    m_vPrizeValues.clear();
    // Clears the text and not m_nCount, which lasts until onSpinStarts resets it.
    if (m_pCounterLabel) m_pCounterLabel->setString("");
    if (Node* parent = getParent()) {
        if (getZOrder() != kLayerZOrder) parent->reorderChild(this, kLayerZOrder);
    }
}

void RedemptionGameSideExperience::onCloseSummary(Ref*) {
    // The collect pays once: a second press would pay again and call the host back twice.
    if (m_eState != GameState::Summary) return;
    m_eState = GameState::Closing;
    const size_t light = static_cast<size_t>(m_nCurrentLight);
    // Read with the same index and the same fallback of 0 as in popSummary, so the amount paid is
    // the amount shown.
    const int64_t prize = light < m_vPrizeValues.size() ? m_vPrizeValues[light] : 0;
    const int64_t count = m_nCount;
    // A prize of 41,000 with 6 counted symbols pays 246,000.
    const int64_t result = prize * count;
    playStageEffect("coin_sparkles.mp3");

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Number::createWithLong(count), "multiplier");
    parameters->setObject(Number::createWithLong(prize), "value");
    parameters->setObject(Number::createWithLong(result), "result");
    AnalyticX::reportQXEvent(kWinEvent, "parameters", parameters);

    if (BaseStage* stage = cascadingHost()) {
        // Currency 2 is paid in black diamonds as a whole number, other currencies into the
        // balance as a double. The current win below is raised in both cases.
        if (AppSettings::getCurrencyBetForTheme(m_sTheme) == 2) {
            stage->addToBlackDiamondsAndSave(result, "RedemptionGameSideExperience::onCloseSummary");
        } else {
            stage->addToBalanceAndSave(static_cast<double>(result), "RedemptionGameSideExperience::onCloseSummary");
        }
        stage->addToCurrentWin(static_cast<double>(result));
    }
    m_nLastPayment = result;
    SmartLogger::log("RedemptionGameSideExperience::onCloseSummary - paid %" PRId64 " (%" PRId64 " x %" PRId64 ")",
                     result, prize, count);
    // Comes after the prize has been copied to a local, because it empties m_vPrizeValues.
    removeGameNodes();

    if (BaseStage* stage = cascadingHost()) {
        for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
            Sprite* image = symbol ? symbol->getM_sprite() : nullptr;
            // Undoes the shrinking from playRedemption, so the host gets its board back at full
            // size.
            if (image) image->runAction(ScaleTo::create(kPopTime, 1.f));
        }
    }
    // Waits as long as the symbols take to grow back before the host is told to go on.
    // fireExperience cleared the completion flag when the game began, so this call is the one that
    // schedules it.
    endSideExperience(kPopTime);
    m_eState = GameState::Idle;
}
