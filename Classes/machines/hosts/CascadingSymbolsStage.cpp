// CascadingSymbolsStage: its life, the base's operations it changes around the cascades, the paytable and
// the effects. The drop, the cascades and their evaluation are in CascadingSymbolsStageCascade.cpp.

#include "machines/hosts/CascadingSymbolsStage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "particles/ParticleBatchNode.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "stage/PositionSetting.h"
#include "stage/StageScene.h"
#include "stage/SymbolRatesService.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The %s takes a theme tag through themedFile. init tells the two patterns apart by pointer, so
// its loop has to run over these constants themselves, not over copies of their text.
constexpr const char* kDropSound = "cascade_symbol_drop_%s.mp3";
constexpr const char* kCollapseSound = "cascade_symbol_collapse_%s.mp3";
// The machine whose sounds stand in for a theme without its own.
constexpr const char* kFallbackTheme = "lostinca";

// For the tag "dogs" the drop pattern gives "cascade_symbol_drop_dogs.mp3". A name longer than 127
// characters is cut short by snprintf.
std::string themedFile(const char* pattern, const std::string& tag) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, tag.c_str());
    return name;
}

// The themes with the one-page paytable picture (the others open the paged paytable).
bool hasOnePagePaytable(const std::string& tag) {
    // Each entry is compared with the tag as text, so the tag has to match in full and in case.
    // dispSymbolLayer has a shorter list of its own, whose tags have to stand here too.
    static const char* const kThemes[] = {
        "dogs",      "fishbowl",        "aztec", "tiger_blizzard_2", "mushroom_story", "tesla_coil",   "cavemen",
        "elemental", "valor_and_glory", "chess", "lady_claus",       "jungle_fever",   "hidden_forest"};
    return std::find(std::begin(kThemes), std::end(kThemes), tag) != std::end(kThemes);
}

}  // namespace

Scene* CascadingSymbolsStage::scene() {
    return sceneHoldingStage<CascadingSymbolsStage>("CascadingSymbolsStage");
}

Scene* CascadingSymbolsStage::innerScene() {
    return scene();
}

// On success the stage's first reference goes to the autorelease pool, so a caller who keeps the
// stage must retain it or add it to a parent. A failed init deletes it at once, so the destructor
// has to cope with a stage that is only partly set up.
CascadingSymbolsStage* CascadingSymbolsStage::create() {
    auto* stage = new (std::nothrow) CascadingSymbolsStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

CascadingSymbolsStage::~CascadingSymbolsStage() {
    for (Dictionary* list : m_pEffectLists) {
        if (list) list->release();
    }
    for (ParticleSystemQuad* prototype : m_pEffectPrototypes) QX_SAFE_RELEASE(prototype);
    // Mirrors the choice made by the preload in init. The folder is asked again because the two
    // own-sound flags are still false when init gave up before setting them.
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* pattern : {kDropSound, kCollapseSound}) {
            const std::string own = themedFile(pattern, m_sThemeTag);
            if (Tools::isStageFolderContainsAsset(own, m_sThemeTag)) {
                sound->unloadStageEffect(own, m_sThemeTag);
            } else {
                sound->unloadStageEffect(themedFile(pattern, kFallbackTheme), kFallbackTheme);
            }
        }
    }
}

bool CascadingSymbolsStage::init() {
    if (!BaseStage::init()) return false;
    m_bShouldCascade = m_bCascadedThisSpin = m_bSpecialWin = false;
    m_bWinDisplayRunning = m_bReadyToCollapse = m_bCollapseSoundPlayed = m_bNoWinDelayReached = false;
    m_bShowAllLines = false;

    m_pHitEffectBatch = ParticleBatchNode::create("Particles/cascade_machine_hit.png", kHitBatchCapacity);
    // A missing batch does not fail the stage: spawnHitEffect tests for it, and the symbols then
    // land without a puff.
    if (m_pHitEffectBatch) {
        addChild(m_pHitEffectBatch, kHitBatchZOrder);
    } else {
        SmartLogger::log("CascadingSymbolsStage::init - no picture for the landing effects");
    }

    // The origin is the centre of the leftmost reel's bottom cell, half a symbol in from the
    // configured left position. Origin and steps are cut to whole points here, and cellCentre
    // builds every cell from them.
    const Vec2 left = PositionSetting::returnPosition("symbolLeftPosition");
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    const float half = static_cast<float>(getSDSymbolSize()) * 0.5f;
    m_nX0 = static_cast<int>(left.x + Tools::getLeftMargin() + half * g_rX);
    m_nY0 = static_cast<int>(left.y - half * g_rY);
    m_nStepX = static_cast<int>(step.x);
    m_nStepY = static_cast<int>(step.y);

    m_bOwnDropSound = Tools::isStageFolderContainsAsset(themedFile(kDropSound, m_sThemeTag), m_sThemeTag);
    m_bOwnCollapseSound = Tools::isStageFolderContainsAsset(themedFile(kCollapseSound, m_sThemeTag), m_sThemeTag);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* pattern : {kDropSound, kCollapseSound}) {
            const std::string own = themedFile(pattern, m_sThemeTag);
            if (pattern == kDropSound ? m_bOwnDropSound : m_bOwnCollapseSound) {
                sound->preloadStageEffect(own, m_sThemeTag);
            } else {
                sound->preloadStageEffect(themedFile(pattern, kFallbackTheme), kFallbackTheme);
            }
        }
    }
    // Zero point of stageMilliseconds. The last drop sound starts at -1000, so even a landing at 0
    // ms is past the gap and is heard.
    m_dStartTime = Director::getInstance()->getTotalTime();
    // These six calls repeat the values the header gives the arrays, and they run later, so a new
    // default has to be changed here to take effect.
    setDropDelayForRow(0.5f, 0);
    setDropDelayForRow(0.35f, 1);
    setDropDelayForRow(0.25f, 2);
    setCascadeDelayForRow(0.2f, 0);
    setCascadeDelayForRow(0.17f, 1);
    setCascadeDelayForRow(0.14f, 2);
    return true;
}

void CascadingSymbolsStage::initSymbolRatesService() {
    struct OddsRow {
        const char* tag;
        int type;
    };
    // The machines with odds of their own, kept against the server's.
    static const OddsRow kOwnOdds[] = {{"dogs", 24},          {"fishbowl", 24}, {"aztec", 25},
                                       {"hidden_forest", 25}, {"arcade", 36},   {"lady_claus", 36}};
    int type = m_sThemeTag == "christmas_2014" ? 30 : 2;
    bool own = false;
    for (const OddsRow& row : kOwnOdds) {
        if (m_sThemeTag == row.tag) {
            type = row.type;
            own = true;
        }
    }
    // createWithOddsType hands over one reference, kept until the service is replaced or the stage goes.
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(static_cast<OddsType>(type));
    // The old service is released only after a new one exists, so a failed creation leaves the
    // stage with the odds it had.
    if (!service) {
        SmartLogger::log("CascadingSymbolsStage::initSymbolRatesService - no odds service of type %d", type);
        return;
    }
    // Only the machines in the table override the server; "christmas_2014" gets its own type but
    // not the override.
    if (own) service->setShouldOverrideServerOdds(true);
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// ---- delays and geometry ----------------------------------------------------------------------------------

void CascadingSymbolsStage::setDropDelayForRow(float delay, int speed) {
    // Folding every other speed to slot 0 keeps the index inside the array. dropDelayForSpeed
    // folds in the same way, so a delay is read back from the slot it was written to.
    m_fDropDelay[speed == 1 || speed == 2 ? speed : 0] = std::max(delay, 0.f);
}

void CascadingSymbolsStage::setCascadeDelayForRow(float delay, int speed) {
    m_fCascadeDelay[speed == 1 || speed == 2 ? speed : 0] = std::max(delay, 0.f);
}

float CascadingSymbolsStage::dropDelayForSpeed() const {
    const int speed = const_cast<CascadingSymbolsStage*>(this)->getSpinSpeedState();
    return m_fDropDelay[speed == 1 || speed == 2 ? speed : 0];
}

float CascadingSymbolsStage::cascadeDelayForSpeed() const {
    const int speed = const_cast<CascadingSymbolsStage*>(this)->getSpinSpeedState();
    return m_fCascadeDelay[speed == 1 || speed == 2 ? speed : 0];
}

// Neither argument is checked. Positions from 3 up give places above the window, which processSpin
// and addSymbolAt rely on. With an origin of (100, 50) and steps of 90 and 80, reel 2 at position
// 1 is (280, 130).
Vec2 CascadingSymbolsStage::cellCentre(int reel, int position) const {
    return Vec2(static_cast<float>(m_nX0 + reel * m_nStepX), static_cast<float>(m_nY0 + position * m_nStepY));
}

// The pace is fixed per speed, so a longer fall takes longer: 360 points need 0.5 s at normal
// speed, 0.36 s at quick and about 0.28 s at turbo. The sign of the distance does not matter.
float CascadingSymbolsStage::getMovementDurationForCascadingSymbol(float distance) {
    const int speed = getSpinSpeedState();
    const float pointsPerSecond = speed == 2 ? 1300.f : (speed == 1 ? 1000.f : 720.f);
    return std::fabs(distance) / pointsPerSecond;
}

long CascadingSymbolsStage::stageMilliseconds() const {
    return std::lround((Director::getInstance()->getTotalTime() - m_dStartTime) * 1000.0);
}

// ---- the base's operations around the cascades --------------------------------------------------------------

void CascadingSymbolsStage::calcWinScore() {
    // The base goes first, so whatever it does to the spin flag cannot undo the one raised below.
    BaseStage::calcWinScore();
    // Keeps the spin from ending while the symbols still have to vanish.
    if (m_bShouldCascade) setSpinFlag(true);
}

// A request made while a cascade is pending is dropped, not queued; onAllCascadeEnd makes its own
// once the flag is down. The larger value counts: with 40 passed in and 300 won over the whole
// spin, the layer shows 300.
void CascadingSymbolsStage::dispBigWinLayer(double win) {
    if (m_bShouldCascade) return;
    BaseStage::dispBigWinLayer(std::max(win, getLastWin()));
}

bool CascadingSymbolsStage::isContinueProcess() {
    if (m_bShouldCascade) return false;
    return BaseStage::isContinueProcess();
}

void CascadingSymbolsStage::onSpin(Ref* sender) {
    BaseStage::onSpin(sender);
    // A press during a pending cascade's win display starts the collapse at once (and no spin).
    if (m_bWinDisplayRunning && m_bShouldCascade) {
        // The display timer has to stop before the collapse. Left running, it could start a second
        // collapse for the same win, and onCascadeEnd would then evaluate the window twice. Once
        // the symbols fall the running flag is down, so another press does not come in here.
        m_bWinDisplayRunning = false;
        m_bReadyToCollapse = false;
        nonVisibleLineSys();
        unschedule(schedule_selector(BaseStage::onMatchDisp));
        collapseSymbols();
    }
}

// The mark tells afterWinLayerRemoved that this step has already been due once. It stays up until
// the next processSpin.
void CascadingSymbolsStage::onDelayNonMatch(float dt) {
    m_bNoWinDelayReached = true;
    BaseStage::onDelayNonMatch(dt);
}

// Before the no-win delay has fired there is nothing to repeat. The big-win flag is lowered first,
// so that the base's continuation runs with no big win showing.
void CascadingSymbolsStage::afterWinLayerRemoved() {
    if (!m_bNoWinDelayReached) return;
    m_fBigWin = false;
    BaseStage::onDelayNonMatch(0.f);
}

// This and the next two removals let the base take its layer away first, because the continuation
// may go straight on with the game.
void CascadingSymbolsStage::removeWinLayer() {
    BaseStage::removeWinLayer();
    afterWinLayerRemoved();
}

void CascadingSymbolsStage::removeMegaWinLayer() {
    BaseStage::removeMegaWinLayer();
    afterWinLayerRemoved();
}

void CascadingSymbolsStage::removeVelloraWinLayer() {
    BaseStage::removeVelloraWinLayer();
    afterWinLayerRemoved();
}

void CascadingSymbolsStage::removeLevelComplete() {
    BaseStage::removeLevelComplete();
    // If the popup is still up, the mark is kept for a later call. Otherwise it is used up here,
    // even when the next test finds that the big win cannot be shown now.
    if (!m_bBigWinAfterLevelUp || m_bLevelCompleteDisplayed) return;
    m_bBigWinAfterLevelUp = false;
    if (!m_bBigWinPending || m_fBigWin || m_bScatterIsDisplayed || m_bFreeSpinWonDisplayed) return;
    nonVisibleLineSys();
    dispBigWinLayer(getLastWin());
}

void CascadingSymbolsStage::updateBalanceDisplay() {
    if (!m_bShouldCascade || m_bShouldOverrideBalanceDisplay) {
        BaseStage::updateBalanceDisplay();
        return;
    }
    // While the symbols tumble the label only goes down to the balance after the bet: the wins of the
    // cascades show once the last one has ended.
    if (g_rMyBalance == m_dDisplayedBalance) return;
    // Each call covers a thirtieth of what is left, so the label slows down as it gets closer.
    // From 1000 down to 970 the first step is -1, the next about -0.97. A step that is not
    // negative is refused, so the label never climbs here.
    const double step = (m_dCascadeBalanceAtSpinStart - m_dDisplayedBalance) / 30.0;
    if (!(step < 0.0)) return;
    // Steps this small mean that less than 0.3 is left. Without the jump the label would creep
    // towards the target and not reach it.
    if (step > -0.01) {
        m_dDisplayedBalance = m_dCascadeBalanceAtSpinStart;
    } else {
        m_dDisplayedBalance += step;
    }
    dispBalanceLabel(m_dDisplayedBalance);
}

// Once an evaluation has found a cascade, this surprise and the three below stay away for the rest
// of the spin, also after the last cascade, because the flag falls only in processSpin.
void CascadingSymbolsStage::processGenie() {
    if (!m_bCascadedThisSpin) BaseStage::processGenie();
}

void CascadingSymbolsStage::processBehindReels() {
    if (!m_bCascadedThisSpin) BaseStage::processBehindReels();
}

void CascadingSymbolsStage::processLeprechaunSurprise() {
    if (!m_bCascadedThisSpin) BaseStage::processLeprechaunSurprise();
}

void CascadingSymbolsStage::processRotatingSantaSurprise() {
    if (!m_bCascadedThisSpin) BaseStage::processRotatingSantaSurprise();
}

// Acts only while a cascade is pending, when the spin goes on after the surprise. The scatter
// sound has precedence, and a theme track that is already the current one is not started again.
void CascadingSymbolsStage::resumeMusicAfterSurprise() {
    if (!m_bShouldCascade) return;
    if (isScatterSoundPlaying()) {
        processScatterSpinSound();
    } else if (isNeedToPlayBackgroundMusicFromStart()) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playBackgroundMusic(m_sThemeTag);
    }
}

void CascadingSymbolsStage::removeGenie(Ref* sender, Ref* genie) {
    BaseStage::removeGenie(sender, genie);
    resumeMusicAfterSurprise();
}

void CascadingSymbolsStage::removeLeprechaunSurprise() {
    BaseStage::removeLeprechaunSurprise();
    resumeMusicAfterSurprise();
}

void CascadingSymbolsStage::removeHotMachineSurprise(Ref* sender) {
    BaseStage::removeHotMachineSurprise(sender);
    resumeMusicAfterSurprise();
}

bool CascadingSymbolsStage::isScatterSoundPlaying() {
    return BaseStage::isScatterSoundPlaying();
}

bool CascadingSymbolsStage::isNeedToPlayBackgroundMusicFromStart() {
    SoundHelper* sound = getSharedSoundHelper();
    return sound && !sound->isCurrentBackgroundMusicForTheme(m_sThemeTag);
}

void CascadingSymbolsStage::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    // At most one free spin left counts as the end of a series, the same limit onAllCascadeEnd
    // uses. During a longer series the music plays on.
    if (!getSpinFlag() && getFreeSpinNum() <= 1) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

// Each call lifts one hold, and only the one that reaches 0 goes on to spinStopped. With two holds
// the first call leaves 1 and the second lands the spin. A call with no hold left is ignored,
// since it would evaluate the window again.
void CascadingSymbolsStage::continueStopSpin() {
    if (m_nDelayStopSpinCount <= 0) return;
    --m_nDelayStopSpinCount;
    if (m_nDelayStopSpinCount == 0) spinStopped();
}

// ---- paytable ---------------------------------------------------------------------------------------------------

void CascadingSymbolsStage::dispSymbolLayer() {
    // These four skip the base's layer. Each has to be in hasOnePagePaytable as well, or
    // onPaytablePressed would post its notification and open nothing.
    static const char* const kOnePageThemes[] = {"dogs", "aztec", "fishbowl", "hidden_forest"};
    if (std::find(std::begin(kOnePageThemes), std::end(kOnePageThemes), m_sThemeTag) != std::end(kOnePageThemes)) {
        onPaytablePressed();
        return;
    }
    BaseStage::dispSymbolLayer();
}

void CascadingSymbolsStage::onPaytablePressed() {
    if (hasOnePagePaytable(m_sThemeTag)) openSpecialPaytableScreen();
    NotificationCenter::getInstance()->postNotification(kInfoPressedEvent);
}

void CascadingSymbolsStage::onPaytableClosed(Ref* sender) {
    onSpecialPaytableClosed(sender);
}

// ---- effects ------------------------------------------------------------------------------------------------------

void CascadingSymbolsStage::playThemedOrFallback(const char* pattern, bool own) {
    // The flag has to be the one init worked out for the same pattern, because init preloaded only
    // the file that flag selects.
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    if (own) {
        sound->playStageEffect(themedFile(pattern, m_sThemeTag), m_sThemeTag);
    } else {
        sound->playStageEffect(themedFile(pattern, kFallbackTheme), kFallbackTheme);
    }
}

void CascadingSymbolsStage::spawnDisappearEffect(Node* node) {
    if (!node) return;
    // One sound serves all symbols of a collapse. onCascadeEnd and processSpin lower the flag for
    // the next one.
    if (!m_bCollapseSoundPlayed) {
        playThemedOrFallback(kCollapseSound, m_bOwnCollapseSound);
        m_bCollapseSoundPlayed = true;
    }
    if (ParticleSystemQuad* poof = createEffect(1)) {
        poof->setAutoRemoveOnFinish(true);
        // The node's position is used as it is, so the node has to be a direct child of the stage,
        // as the symbols' pictures are.
        poof->setPosition(node->getPosition());
        addChild(poof, 2);
    }
}

ParticleSystemQuad* CascadingSymbolsStage::createEffect(int kind) {
    static const char* const kNames[2] = {"cascade_machine_hit", "cascade_machine_poof"};
    if (kind < 0 || kind > 1) return nullptr;
    if (!m_bEffectListRead[kind]) {
        // Marked before the attempt, so a missing file is looked for and logged once, not for
        // every symbol that lands or vanishes.
        m_bEffectListRead[kind] = true;
        FileUtils* files = FileUtils::getInstance();
        const std::string path = files->fullPathForFilename(Tools::plistPathForName(kNames[kind]));
        if (!path.empty() && files->isFileExist(path)) {
            // The list comes with a reference that the stage owns until its destructor. The folder
            // keeps its final slash: "a/b/hit.plist" gives "a/b/".
            m_pEffectLists[kind] = Plist::parseDictionaryRetained(files->getStringFromFile(path));
            const size_t slash = path.find_last_of('/');
            m_sEffectFolders[kind] = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        if (!m_pEffectLists[kind])
            SmartLogger::log("CascadingSymbolsStage::createEffect - no particle list %s", kNames[kind]);
    }
    if (!m_pEffectLists[kind]) return nullptr;
    if (!m_pEffectPrototypes[kind]) {
        ParticleSystemQuad* prototype = ParticleSystemQuad::create();
        // A failed prototype leaves its slot empty, so the next call tries again from the list
        // already read.
        if (!prototype || !prototype->initWithDictionary(m_pEffectLists[kind], m_sEffectFolders[kind])) return nullptr;
        prototype->retain();
        m_pEffectPrototypes[kind] = prototype;
    }
    // The copy is handed out without a reference of the stage's own; the caller has to add it to a
    // parent to keep it.
    ParticleSystemQuad* effect = ParticleSystemQuad::create();
    if (!effect || !effect->initWithSettingsOf(m_pEffectPrototypes[kind])) return nullptr;
    return effect;
}

void CascadingSymbolsStage::spawnHitEffect(Node* node) {
    if (!node || !m_pHitEffectBatch) return;
    if (ParticleSystemQuad* hit = createEffect(0)) {
        hit->setAutoRemoveOnFinish(true);
        // The puff sits near the symbol's foot: 40 points below the position for a picture 100
        // points high.
        hit->setPosition(Vec2(node->getPositionX(), node->getPositionY() - 0.4f * node->getContentSize().height));
        m_pHitEffectBatch->addChild(hit);
    }
}

void CascadingSymbolsStage::playDropEffect() {
    const long now = stageMilliseconds();
    // The five symbols of a dropped row land together and give one sound. After a sound at 1000
    // ms, one at 1100 is skipped and one at 1101 plays. A skipped landing does not move the mark.
    if (now - m_nLastDropSoundMs < kDropSoundGapMs) return;
    m_nLastDropSoundMs = now;
    playThemedOrFallback(kDropSound, m_bOwnDropSound);
}
