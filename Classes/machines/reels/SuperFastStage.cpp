/*
 * Runs a machine whose reels stand still: each spin lets the base stage build its strips, records
 * the types near the end of each strip and lays them on the board behind a themed effect. The
 * heroes theme strikes reel by reel with lightning; other themes take the path with clouds and a
 * plane, where the whole board changes halfway. A timer leads to the stop, which lays the result
 * if it is not yet marked as shown and then hands over to the base. Column methods count reels
 * from 1, the arrays behind them from 0.
 */
#include "machines/reels/SuperFastStage.h"

#include <new>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/PositionSetting.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kBoltFrames = 8;
constexpr float kBoltFrameTime = 0.05f;
constexpr float kPlaneFrameTime = 0.1f;
constexpr int kEffectZOrder = 3;
constexpr int kSymbolZOrder = 2;
constexpr float kMusicFadeDelay = 3.0f;
constexpr float kQuickSpinDivisor = 1.5f;
constexpr float kTurboSpinDivisor = 2.1f;

// A picture of the machine in the frame cache under its short name, loaded once.
SpriteFrame* cacheStageFrame(const std::string& shortName) {
    // The short name is looked up before any file, so a cached frame costs no texture work. A
    // missing picture gives nullptr and caches nothing; the effects check for that and do without
    // it.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (SpriteFrame* frame = frames->spriteFrameByName(shortName)) return frame;
    TextureCache* textures = TextureCache::getInstance();
    const std::string file = Tools::imageNameByStage(shortName);
    if (!textures->hasPicture(file)) return nullptr;
    Texture2D* texture = textures->addImage(file);
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
    if (frame) frames->addSpriteFrame(frame, shortName);
    return frame;
}

SpriteFrame* cachedFrame(const std::string& shortName) {
    return SpriteFrameCache::getInstance()->spriteFrameByName(shortName);
}

// The cached frames name_first .. name_last that exist.
Animation* boltAnimation(const std::string& name, int first, int last) {
    std::vector<SpriteFrame*> frames;
    for (int i = first; i <= last; ++i) {
        if (SpriteFrame* frame = cachedFrame(name + "_" + std::to_string(i))) frames.push_back(frame);
    }
    // Gaps close up: if only frames 4, 5 and 7 exist, the animation has three frames and lasts
    // 0.15 seconds. If none exist the list is empty, which is why the caller checks the frame
    // count.
    return Animation::createWithSpriteFrames(frames, kBoltFrameTime);
}

}  // namespace

Scene* SuperFastStage::scene() {
    return sceneHoldingStage<SuperFastStage>("SuperFastStage");
}

SuperFastStage* SuperFastStage::create() {
    auto* stage = new (std::nothrow) SuperFastStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

SuperFastStage::~SuperFastStage() {
    if (m_pEffectTimeline) m_pEffectTimeline->release();
}

bool SuperFastStage::init() {
    if (!BaseStage::init()) return false;
    preloadAnimations();
    const Vec2 left = PositionSetting::returnPosition("symbolLeftPosition");
    m_nCellOrigin[0] = static_cast<int>(left.x + Tools::getLeftMargin() + 75.f);
    m_nCellOrigin[1] = static_cast<int>(left.y - 75.f);
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    m_nCellStep[0] = static_cast<int>(step.x);
    m_nCellStep[1] = static_cast<int>(step.y);
    m_fSpinDuration = AppSettings::getSuperFastSpinDuration(m_sThemeTag);
    for (std::vector<int>& reel : m_vResultSymbols) reel.clear();
    // A bare node that carries the delayed strikes, so stopping all its actions cancels them
    // without touching actions that run on the stage itself.
    m_pEffectTimeline = Node::create();
    if (m_pEffectTimeline) {
        m_pEffectTimeline->retain();
        addChild(m_pEffectTimeline);
    }
    return true;
}

void SuperFastStage::preloadAnimations() {
    // Other themes preload nothing here, yet their spin takes the aviator path; without a cached
    // clouds frame that path shows no effect and just swaps the symbols.
    if (m_sThemeTag == "heroes") {
        for (const char* bolt : {"lightning_a", "lightning_b", "lightning_c"}) preloadHeroesLightningInCache(bolt);
    } else if (m_sThemeTag == "aviator") {
        preloadAviatorInCache();
    }
}

void SuperFastStage::preloadHeroesLightningInCache(const std::string& name) {
    // Frame 0 is the bolt's own picture, taken by the sprite that runs the frames.
    for (int frame = 0; frame <= kBoltFrames; ++frame) cacheStageFrame(name + "_" + std::to_string(frame));
}

void SuperFastStage::preloadAviatorInCache() {
    cacheStageFrame("clouds");
    for (int plane = 1; plane <= 3; ++plane) {
        for (int frame = 1; frame <= 2; ++frame)
            cacheStageFrame("plane" + std::to_string(plane) + std::to_string(frame));
    }
}

void SuperFastStage::setBtnStates(bool enabled) {
    BaseStage::setBtnStates(enabled);
}

const char* SuperFastStage::boltNameForReel(int reel) {
    switch (reel) {
        case 1:
            return "lightning_a";
        case 2:
        case 4:
            return "lightning_b";
        default:
            return "lightning_c";
    }
}

float SuperFastStage::strikeShareForReel(int reel) {
    // Fractions of the spin time at which the reels are struck: in a spin of 2 seconds the bolts
    // start at 0, 0.4, 0.74, 1.0 and 1.2 seconds.
    static const float kShares[kReelCount] = {0.f, 0.2f, 0.37f, 0.5f, 0.6f};
    return reel >= 1 && reel <= kReelCount ? kShares[reel - 1] : 0.f;
}

float SuperFastStage::spinDurationForSpeed() {
    // Starts from the setting and not from m_fSpinDuration, so the divisors do not pile up from
    // spin to spin. A setting of 3 seconds becomes 2 in state 1 and about 1.43 in state 2.
    float duration = AppSettings::getSuperFastSpinDuration(m_sThemeTag);
    switch (getSpinSpeedState()) {
        case 2:
            duration /= kTurboSpinDivisor;
            break;
        case 1:
            duration /= kQuickSpinDivisor;
            break;
        default:
            break;
    }
    return duration;
}

void SuperFastStage::processSpin() {
    // Delayed strikes and timers of the previous spin go first; otherwise one of them could change
    // the board or stop the reels in the new spin.
    if (m_pEffectTimeline) m_pEffectTimeline->stopAllActions();
    unschedule(schedule_selector(SuperFastStage::onSpinTimeEnded));
    unschedule(schedule_selector(SuperFastStage::onResultTimeReached));
    m_fSpinDuration = spinDurationForSpeed();
    BaseStage::processSpin();
    // The types are read right after the base has built the strips, because laying the result
    // later recycles cells of those same strips.
    saveResultSymbol();
    m_bResultShown = false;
    if (!m_bSpinFlag) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
        return;
    }
    resumeThemeMusic();
    // The reels stand still; the strips the base built only feed the result.
    for (int reel = 0; reel < kReelCount; ++reel) {
        unschedule(reelStepSelector(reel));
        m_bReelScheduled[reel] = false;
        m_bReelSpinning[reel] = false;
    }
    if (m_sThemeTag == "heroes") {
        for (int reel = 1; reel <= kReelCount; ++reel) {
            if (!m_pEffectTimeline) {
                runHeroesLightningEffectOnColumn(reel);
                continue;
            }
            m_pEffectTimeline->runAction(Sequence::create(
                DelayTime::create(m_fSpinDuration * strikeShareForReel(reel)),
                TZFuncHelper::create([this, reel]() { runHeroesLightningEffectOnColumn(reel); }), nullptr));
        }
        dispWinLabel(m_dLastWin);
    } else {
        runAviatorSymbolChangeAnimation();
        // The clouds are fully opaque from a quarter to three quarters of the spin time, so a swap
        // at half time happens behind them.
        scheduleOnce(schedule_selector(SuperFastStage::onResultTimeReached), m_fSpinDuration * 0.5f);
    }
    scheduleOnce(schedule_selector(SuperFastStage::onSpinTimeEnded), m_fSpinDuration);
    // The last stop may have left a music fade waiting for its three seconds; a new spin within
    // that time keeps the music on.
    unschedule(schedule_selector(SuperFastStage::fadeMusic));
}

void SuperFastStage::onSpinTimeEnded(float) {
    processStopSpin();
}

void SuperFastStage::onResultTimeReached(float) {
    changeSymbolsToResult();
}

void SuperFastStage::saveResultSymbol() {
    for (int reel = 0; reel < kReelCount; ++reel) {
        std::vector<int>& result = m_vResultSymbols[reel];
        result.clear();
        const int length = m_nReelLength[reel];
        // Takes the three cells before the last one: a strip of 30 gives positions 26, 27 and 28.
        // A strip of 3 starts at -1, which is skipped, and gives 0 and 1.
        for (int position = length - 4; position <= length - 2; ++position) {
            if (position < 0) continue;
            SymbolSprite* cell = m_pReelSymbols[reel][position];
            SymbolInfo* info = cell ? cell->getSymbolInfo() : nullptr;
            if (info) result.push_back(info->getNType());
        }
    }
}

void SuperFastStage::changeSymbolsToResultAtColumn(int reel) {
    if (reel < 1 || reel > kReelCount) return;
    SymbolSprite** cells = m_pReelSymbols[reel - 1];
    const std::vector<int>& result = m_vResultSymbols[reel - 1];
    // The types stay in m_vResultSymbols, so a second call lays the same symbols again, as happens
    // when the stop follows the halfway swap.
    for (size_t i = 0; i < result.size(); ++i) addSymbolAt(static_cast<int>(i), cells, reel, result[i]);
    const int length = m_nReelLength[reel - 1];
    for (int position = 3; position < length; ++position) removeSymbolAt(position, cells);
}

void SuperFastStage::changeSymbolsToResult() {
    for (int reel = 1; reel <= kReelCount; ++reel) changeSymbolsToResultAtColumn(reel);
    dispWinLabel(m_dLastWin);
}

void SuperFastStage::addSymbolAt(int index, SymbolSprite** cells, int reel, int type) {
    if (!cells || index < 0 || index >= kMaxReelLength || reel < 1 || reel > kReelCount) return;
    SymbolInfo* info = getSymbolInfoAt(type);
    SymbolSprite* symbol = info ? takeReelSymbol(info) : nullptr;
    // The old symbol is given back only further down, so when no new one can be had the cell keeps
    // what it showed.
    if (!symbol) {
        SmartLogger::log("SuperFastStage::addSymbolAt - no symbol of type %d", type);
        return;
    }
    // The reel number moves the point along x and the cell index along y: with an origin x of 200
    // and a step of 150, reel 3 stands at 500.
    const Vec2 point(static_cast<float>(m_nCellOrigin[0] + m_nCellStep[0] * (reel - 1)),
                     static_cast<float>(m_nCellOrigin[1] + index * m_nCellStep[1]));
    symbol->setM_anchorPt(Vec2(0.5f, 0.5f));
    symbol->setM_pt(point);
    symbol->setM_fVisible(true);
    // The symbol's own point and its picture's position are set separately and have to agree,
    // since the bolts take their x from getM_pt.
    if (Sprite* picture = symbol->getM_sprite()) {
        picture->setPosition(point);
        picture->setVisible(true);
        attachReelPicture(picture, this, kSymbolZOrder);
    }
    recycleReelSymbol(cells[index]);
    cells[index] = symbol;
}

void SuperFastStage::removeSymbolAt(int index, SymbolSprite** cells) {
    if (!cells || index < 0 || index >= kMaxReelLength) return;
    recycleReelSymbol(cells[index]);
    cells[index] = nullptr;
}

std::vector<int> SuperFastStage::getResultSymbolsForColumn(int reel) const {
    if (reel < 1 || reel > kReelCount) return {};
    return m_vResultSymbols[reel - 1];
}

void SuperFastStage::runHeroesLightningEffectOnColumnWrapper(Node*, Ref* reel) {
    if (auto* number = dynamic_cast<Integer*>(reel)) runHeroesLightningEffectOnColumn(number->getValue());
}

void SuperFastStage::changeSymbolsToResultAtColumnWrapper(Node*, Ref* reel) {
    if (auto* number = dynamic_cast<Integer*>(reel)) changeSymbolsToResultAtColumn(number->getValue());
}

void SuperFastStage::runHeroesLightningEffectOnColumn(int reel) {
    if (reel < 1 || reel > kReelCount) return;
    const std::string bolt = boltNameForReel(reel);
    SpriteFrame* first = cachedFrame(bolt + "_0");
    Sprite* sprite = first ? Sprite::createWithSpriteFrame(first) : nullptr;
    // Cell 0 gives the bolt its x; if it is empty, the column formula of addSymbolAt is used
    // instead.
    SymbolSprite* cell = m_pReelSymbols[reel - 1][0];
    if (!sprite) {
        // Without the bolt's art the reel still shows its result at the strike.
        changeSymbolsToResultAtColumn(reel);
    } else {
        const float x = cell ? cell->getM_pt().x : static_cast<float>(m_nCellOrigin[0] + m_nCellStep[0] * (reel - 1));
        sprite->setPosition(Vec2(x, getBoundingBox().size.height * 0.5f));
        addChild(sprite, kEffectZOrder);
        std::vector<FiniteTimeAction*> steps;
        // Frames 1 to 3 run for 0.15 seconds, then the symbols change, then frames 4 to 8 run for
        // 0.25. A part without frames is left out, but the change still takes place.
        Animation* strike = boltAnimation(bolt, 1, 3);
        Animation* fade = boltAnimation(bolt, 4, 8);
        if (strike && strike->getFrameCount() > 0) steps.push_back(Animate::create(strike));
        // A stop that came first has laid the result already; the board is not changed under the evaluation.
        steps.push_back(TZFuncHelper::create([this, reel]() {
            if (!m_bResultShown) changeSymbolsToResultAtColumn(reel);
        }));
        if (fade && fade->getFrameCount() > 0) steps.push_back(Animate::create(fade));
        steps.push_back(TZFuncHelper::create([this](Node* node) { removeSprite(this, node); }));
        sprite->runAction(Sequence::create(steps));
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("lightning.mp3", m_sThemeTag);
}

void SuperFastStage::runAviatorSymbolChangeAnimation() {
    const float d = m_fSpinDuration;
    SpriteFrame* cloudsFrame = cachedFrame("clouds");
    // The plane and the sound are left out as well, but the swap has its own timer in processSpin,
    // so the result still appears.
    if (!cloudsFrame) return;
    Sprite* board = m_pBoardSprite;
    const Vec2 boardPosition =
        board ? board->getPosition() : Vec2(m_sizeWindow.width * 0.5f, m_sizeWindow.height * 0.5f);
    const float boardWidth = board ? board->getContentSize().width * board->getScaleX() : m_sizeWindow.width;

    if (Sprite* clouds = Sprite::createWithSpriteFrame(cloudsFrame)) {
        clouds->setPosition(boardPosition);
        clouds->setOpacity(0);
        addChild(clouds, kEffectZOrder);
        clouds->runAction(Sequence::create(FadeIn::create(d * 0.25f), DelayTime::create(d * 0.5f),
                                           FadeOut::create(d * 0.25f), RemoveSelf::create(), nullptr));
    }

    const int plane = static_cast<int>(RandomSource::nextModulo(3)) + 1;
    const std::string planeName = "plane" + std::to_string(plane);
    SpriteFrame* firstFrame = cachedFrame(planeName + "1");
    Sprite* sprite = firstFrame ? Sprite::createWithSpriteFrame(firstFrame) : nullptr;
    if (sprite) {
        const float planeWidth = sprite->getContentSize().width * sprite->getScaleX();
        // The plane starts just outside the board's right edge and leaves past the left one. With
        // a board 800 wide centred at 500 and a plane 200 wide, it flies from 1000 to 0.
        sprite->setPosition(Vec2(boardPosition.x + boardWidth * 0.5f + planeWidth * 0.5f, boardPosition.y));
        addChild(sprite, kEffectZOrder);
        std::vector<SpriteFrame*> frames = {firstFrame};
        if (SpriteFrame* second = cachedFrame(planeName + "2")) frames.push_back(second);
        if (Animation* flight = Animation::createWithSpriteFrames(frames, kPlaneFrameTime)) {
            sprite->runAction(RepeatForever::create(Animate::create(flight)));
        }
        sprite->runAction(
            Sequence::create(MoveBy::create(d, Vec2(-(boardWidth + planeWidth), 0.f)), RemoveSelf::create(), nullptr));
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("plane-prop.mp3", m_sThemeTag);
    // The table frame stays in front of the clouds and the plane.
    if (m_pTableSprite && m_pTableSprite->getParent() == this) reorderChild(m_pTableSprite, kEffectZOrder);
}

void SuperFastStage::processStopSpin() {
    // Whoever reaches the stop first (the spin time or a forced stop of the reels) ends the timed steps, so
    // the spin is evaluated and paid once.
    unschedule(schedule_selector(SuperFastStage::onSpinTimeEnded));
    unschedule(schedule_selector(SuperFastStage::onResultTimeReached));
    if (!m_bResultShown) {
        // Set before anything is laid, so a bolt still in its first frames finds the flag and
        // leaves the board alone.
        m_bResultShown = true;
        if (m_pEffectTimeline) m_pEffectTimeline->stopAllActions();
        for (int reel = 1; reel <= kReelCount; ++reel) changeSymbolsToResultAtColumn(reel);
    }
    BaseStage::processStopSpin();
    SoundHelper* sound = getSharedSoundHelper();
    // m_bSpinFlag is read after the base call, so the fade is timed only if no spin is under way
    // by then. Other music, or a genie or leprechaun on display, also rules it out.
    if (!m_bSpinFlag && sound && sound->isCurrentBackgroundMusicForTheme(m_sThemeTag) && !m_bGenieDisplayed &&
        !m_bLeprechaunDisplayed) {
        scheduleOnce(schedule_selector(SuperFastStage::fadeMusic), kMusicFadeDelay);
    }
}

void SuperFastStage::fadeMusic(float) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
}
