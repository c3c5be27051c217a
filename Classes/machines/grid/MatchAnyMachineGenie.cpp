// The match-any machine's genie: after a losing spin, now and then, 6, 9 or 12 items of the board turn wild and
// the board is searched again, so that the new wilds may make runs and pay. The wilds are placed apart: no two
// chosen cells touch along a side. On the three character themes the character puts on a show in which the
// wilds come three at a time (the shots are in MatchAnyMachineWildShots.cpp). Every draw goes through
// RandomSource.

#include <algorithm>

#include "actions/Actions.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "machines/grid/MatchAnyMachine.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kGenieOverlayZOrder = 2;
constexpr float kGenieOverlayOpacity = 130.f;
// During the show the items and the character stand above the overlay; afterwards the items go back under the
// table and the wilds just above the plain items.
constexpr int kGenieLiftedZOrder = 4;
constexpr int kItemsZOrder = 1;
constexpr int kWildItemsZOrder = 3;
// The grid node's own place on the machine, between the board and the table.
constexpr int kGridZOrder = 1;
constexpr float kGenieDarkenSeconds = 3.f;
constexpr float kEmitterEnterSeconds = 2.f;
constexpr int kFireBallFrames = 29;

// The show of one theme: the waits between its steps and the emitters around the screen.
struct GenieShow {
    const char* theme;
    float afterAnnouncement;
    float afterOpening;
    // Empty names: the theme has no emitters.
    const char* emitters[4];
    // End points as fractions of the layer's width and height, in the order of the names.
    Vec2 emitterEnds[4];
};

// Bottom, top, left, right; each starts outside its edge.
const Vec2 kEmitterStarts[4] = {Vec2(0.5f, -0.3f), Vec2(0.5f, 1.3f), Vec2(-0.15f, 0.5f), Vec2(1.15f, 0.5f)};

const GenieShow kGenieShows[] = {
    {"casino_match", 1.75f, 4.0f, {"", "", "", ""}, {}},
    {"dragon_match",
     2.0f,
     6.0f,
     {"particle_fire_row_bottom", "particle_fire_row_top", "particle_fire_column_left", "particle_fire_column_right"},
     {Vec2(0.5f, -0.1f), Vec2(0.5f, 1.1f), Vec2(-0.05f, 0.5f), Vec2(1.05f, 0.5f)}},
    {"christmas_2015_match",
     1.75f,
     6.0f,
     {"particle_magic_row_bottom", "particle_magic_row_top", "particle_magic_column_left",
      "particle_magic_column_right"},
     {Vec2(0.5f, -0.05f), Vec2(0.5f, 1.05f), Vec2(0.f, 0.5f), Vec2(1.f, 0.5f)}},
};

const GenieShow* genieShowFor(const std::string& theme) {
    for (const GenieShow& show : kGenieShows) {
        if (theme == show.theme) return &show;
    }
    return nullptr;
}

void playEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

}  // namespace

bool MatchAnyMachine::shouldDisplayGenie() {
    if (m_bLevelUpDue || m_bFlyingObjectShowing) return false;
    if (getPlacedSpecialItems(MATCH_ITEM_SCATTER) > 2 || m_bScatterWon) return false;
    if (getNumberOfWildsOnBoard() > 0 || m_dCurrentWin > 0.0) return false;
    if (!m_pSymbolRatesService) return false;
    if (g_nSpinCount - g_nSpinsCountOnGenie <= m_pSymbolRatesService->returnSpinsWithoutGenie()) return false;
    const int chance = m_pSymbolRatesService->returnGenieProbability();
    if (chance <= 0) return RandomSource::next() == 0;
    return RandomSource::nextModulo(static_cast<uint32_t>(chance)) == 0;
}

int MatchAnyMachine::getNumberOfWildsOnBoard() {
    return static_cast<int>(
        std::count_if(m_vCells.begin(), m_vCells.end(), [](const MatchGridCell& cell) { return cell.getIsWild(); }));
}

std::vector<MatchGridCell*> MatchAnyMachine::getItemsToBecomeWildWithNumberOfWilds(int number) {
    std::vector<MatchGridCell*> candidates;
    for (MatchGridCell& cell : m_vCells) {
        if (MatchGridCell::isRegularItem(cell.getCellType()) && !cell.getIsWild()) candidates.push_back(&cell);
    }
    std::vector<MatchGridCell*> chosen;
    int wanted = std::min(number, static_cast<int>(candidates.size()));
    while (wanted > 0 && !candidates.empty()) {
        const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(candidates.size()));
        MatchGridCell* cell = candidates[index];
        chosen.push_back(cell);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        const MatchGridCell* neighbours[] = {
            getCellAtRow(cell->getRow() - 1, cell->getColumn()), getCellAtRow(cell->getRow() + 1, cell->getColumn()),
            getCellAtRow(cell->getRow(), cell->getColumn() - 1), getCellAtRow(cell->getRow(), cell->getColumn() + 1)};
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&neighbours](const MatchGridCell* candidate) {
                                            return std::find(std::begin(neighbours), std::end(neighbours), candidate) !=
                                                   std::end(neighbours);
                                        }),
                         candidates.end());
        --wanted;
    }
    return chosen;
}

void MatchAnyMachine::displayGenieExperience() {
    g_nSpinsCountOnGenie = g_nSpinCount;
    m_fSessionGenies += 1.f;
    const int wilds = 6 + 3 * static_cast<int>(RandomSource::nextModulo(3));
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(wilds), "genieWilds");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    AnalyticX::reportQXEvent("GENIE", getCurrentOddsID(), "parameters", parameters);
    m_vGenieCells = getItemsToBecomeWildWithNumberOfWilds(wilds);
    m_nGenieGroupIndex = 0;
    m_vGenieGroup.clear();
    const GenieShow* show = genieShowFor(g_sCurrentTheme);
    if (!m_bVisualMode || !show) {
        // A theme without a character gets its wilds at once, and so does a simulated run (it must not stop at
        // its first genie, and no time passes for a show).
        for (MatchGridCell* cell : m_vGenieCells) cell->setIsWild(true);
        explodeMatchingCells();
        return;
    }
    if (g_sCurrentTheme == "dragon_match") {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        int missing = 0;
        for (int i = 1; i <= kFireBallFrames; ++i) {
            const std::string name = "fire_ball_" + std::to_string(i);
            const std::string file = Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
            Sprite* frameSprite = FileUtils::getInstance()->isFileExist(file) ? Sprite::create(file) : nullptr;
            SpriteFrame* frame = frameSprite ? frameSprite->displayFrame() : nullptr;
            if (!frame) {
                ++missing;
                continue;
            }
            cache->addSpriteFrame(frame, name);
        }
        // A machine not downloaded yet: its fire balls burst without frames.
        if (missing > 0) {
            SmartLogger::log("MatchAnyMachine::displayGenieExperience - %d of the fire ball's frames are missing",
                             missing);
        }
    }
    // The cells are shot three at a time: a remainder is dropped at random.
    if (!m_vGenieCells.empty()) {
        for (size_t extra = m_vGenieCells.size() % 3; extra > 0; --extra) {
            const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(m_vGenieCells.size()));
            m_vGenieCells.erase(m_vGenieCells.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    makeGenieEmitters();
    runGenieTimeline(static_cast<int>(m_vGenieCells.size() / 3));
}

float MatchAnyMachine::genieFirstGroupSeconds(const std::string& theme) {
    const GenieShow* show = genieShowFor(theme);
    return show ? show->afterAnnouncement + show->afterOpening : 0.f;
}

void MatchAnyMachine::makeGenieEmitters() {
    m_vGenieEmitters.clear();
    const GenieShow* show = genieShowFor(g_sCurrentTheme);
    if (!show) return;
    for (const char* name : show->emitters) {
        if (!*name) continue;
        // An emitter the theme cannot make is left out of the show.
        ParticleSystemQuad* emitter = Tools::emitterByStageWithStage(name, g_sCurrentTheme);
        if (!emitter) {
            SmartLogger::log("MatchAnyMachine::makeGenieEmitters - no emitter \"%s\"", name);
            m_vGenieEmitters.emplace_back(nullptr);
            continue;
        }
        m_vGenieEmitters.emplace_back(emitter);
    }
}

void MatchAnyMachine::runGenieTimeline(int groups) {
    const GenieShow* show = genieShowFor(g_sCurrentTheme);
    if (!show) return;
    const bool withEmitters = *show->emitters[0] != '\0';
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(TZFuncHelper::create([this] { genieAnnouncement(); }));
    steps.push_back(DelayTime::create(show->afterAnnouncement));
    steps.push_back(TZFuncHelper::create([this, withEmitters] {
        genieOpening();
        if (withEmitters) genieEmittersEnter();
    }));
    steps.push_back(DelayTime::create(show->afterOpening));
    for (int group = 0; group < groups; ++group) {
        steps.push_back(TZFuncHelper::create([this] { genieGroupStep(); }));
        steps.push_back(DelayTime::create(kGenieGroupSeconds));
    }
    steps.push_back(TZFuncHelper::create([this] { darkenScreen(false, kGenieDarkenSeconds); }));
    steps.push_back(DelayTime::create(1.f));
    steps.push_back(TZFuncHelper::create([this] {
        genieStopEmitters();
        fadeoutBackgroundMusic();
    }));
    steps.push_back(DelayTime::create(2.f));
    steps.push_back(TZFuncHelper::create([this] { genieClosing(); }));
    Action* timeline = Sequence::create(steps);
    if (!timeline) return;
    timeline->setTag(kGenieShowActionTag);
    runAction(timeline);
}

void MatchAnyMachine::genieAnnouncement() {
    if (g_sCurrentTheme == "casino_match") {
        playEffect("genie_about_to_start.mp3");
        playAnimationOnBigWin();
        return;
    }
    // The character acts out its small win without its own voice; the theme's call speaks for it.
    m_bCharacterVoiceOn = false;
    playAnimationOnSmallWin();
    playEffect(g_sCurrentTheme == "dragon_match" ? "sound_dragon_screem.mp3" : "santa_says_merry_christmas.mp3");
}

void MatchAnyMachine::genieOpening() {
    m_bCharacterVoiceOn = true;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playGenieBkSoundWithThemeTag(g_sCurrentTheme, false);
        sound->resumeBackgroundMusic();
    }
    moveAllCellsToZOrder(kGenieLiftedZOrder);
    // The items stand on the grid node: it is lifted with them over the overlay, and the character after it.
    if (m_pGrid && m_pGrid->getParent() == this) reorderChild(m_pGrid, kGenieLiftedZOrder);
    if (m_pCharacter && m_pCharacter->getParent() == this) reorderChild(m_pCharacter, kGenieLiftedZOrder);
    darkenScreen(true, kGenieDarkenSeconds);
}

void MatchAnyMachine::genieEmittersEnter() {
    const GenieShow* show = genieShowFor(g_sCurrentTheme);
    if (!show) return;
    const Size size = getContentSize();
    const auto place = [&size](const Vec2& fraction) {
        return Vec2(fraction.x * size.width, fraction.y * size.height);
    };
    for (size_t i = 0; i < m_vGenieEmitters.size() && i < 4; ++i) {
        auto* emitter = dynamic_cast<ParticleSystemQuad*>(m_vGenieEmitters[i].get());
        if (!emitter) continue;
        emitter->setAutoRemoveOnFinish(true);
        emitter->setPositionType(ParticleSystem::PositionType::FREE);
        emitter->setPosition(place(kEmitterStarts[i]));
        addChild(emitter, kGenieEmitterZOrder);
        emitter->runAction(MoveTo::create(kEmitterEnterSeconds, place(show->emitterEnds[i])));
    }
}

void MatchAnyMachine::genieGroupStep() {
    m_vGenieGroup.clear();
    const size_t first = static_cast<size_t>(m_nGenieGroupIndex) * 3;
    for (size_t i = first; i < first + 3 && i < m_vGenieCells.size(); ++i) m_vGenieGroup.push_back(m_vGenieCells[i]);
    playAnimationTransformItemToWild(m_vGenieGroup);
    ++m_nGenieGroupIndex;
}

void MatchAnyMachine::genieStopEmitters() {
    // Each removes itself once its last particles have died.
    for (const RefPtr<Node>& node : m_vGenieEmitters) {
        if (auto* emitter = dynamic_cast<ParticleSystemQuad*>(node.get())) emitter->stopSystem();
    }
    m_vGenieEmitters.clear();
}

void MatchAnyMachine::genieClosing() {
    moveAllCellsToZOrder(kItemsZOrder);
    moveWildCellsToZOrder(kWildItemsZOrder);
    if (m_pGrid && m_pGrid->getParent() == this) reorderChild(m_pGrid, kGridZOrder);
    explodeMatchingCells();
}

void MatchAnyMachine::moveAllCellsToZOrder(int z) {
    for (MatchGridCell& cell : m_vCells) {
        Sprite* sprite = cell.getSprite();
        if (sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, z);
    }
}

void MatchAnyMachine::moveWildCellsToZOrder(int z) {
    for (MatchGridCell& cell : m_vCells) {
        Sprite* sprite = cell.getSprite();
        if (cell.getIsWild() && sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, z);
    }
}

void MatchAnyMachine::darkenScreen(bool on, float duration) {
    if (on) {
        if (Node* old = m_pDarkeningOverlay.get()) old->removeFromParentAndCleanup(true);
        m_pDarkeningOverlay = nullptr;
        CShadowLayer* overlay = Tools::initOpaqueBGEffect(this, duration, kGenieOverlayOpacity, true);
        if (!overlay) return;
        overlay->setPositionX(overlay->getPositionX() + Tools::getLeftMargin());
        reorderChild(overlay, kGenieOverlayZOrder);
        m_pDarkeningOverlay = overlay;
        return;
    }
    Node* overlay = m_pDarkeningOverlay.get();
    if (!overlay) return;
    if (duration > 0.f) {
        overlay->runAction(Sequence::create(FadeTo::create(duration, 0), RemoveSelf::create(true), nullptr));
    } else {
        overlay->removeFromParentAndCleanup(true);
    }
    m_pDarkeningOverlay = nullptr;
}
