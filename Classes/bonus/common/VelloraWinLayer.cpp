/*
 * Shows a big win: the amount counts up over a rising pile while lights, fireworks and streams
 * play. createCounting builds the layer, sets the amount and calls startAction, which schedules
 * the rest. Two flags steer the touches: m_bAnimationStarted while the count can be cut short,
 * m_bCountFinished once the layer can be closed. The count ends in onTimer or in stopAnimation;
 * the next touch then runs startClosing, and onRemoveLayer hands the layer back to its parent,
 * once.
 */
#include "bonus/common/VelloraWinLayer.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/VelloraWin/";
constexpr const char* kJingle = "vellorawin.mp3";
constexpr const char* kDefaultJingle = "Sound/AllSound/vellorawin.mp3";

void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

// Asked anew at each call, so the pile, the streams and the preloaded list agree only while the
// theme and its currency stay the same.
bool betsBlackDiamonds() {
    return AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
}

// A particle system that removes itself once its particles are gone; nothing when its file is missing.
ParticleSystemQuad* addEmitter(Node* parent, const std::string& name, const Vec2& at, int zOrder) {
    ParticleSystemQuad* emitter = Tools::emitterForName(name);
    if (!emitter || !parent) return nullptr;
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPosition(at);
    parent->addChild(emitter, zOrder);
    return emitter;
}

// The pictures the streams of coins (or black diamonds) throw, once the count is done.
std::vector<std::string> streamPictures() {
    const bool diamonds = betsBlackDiamonds();
    // addStreams takes entries 0 to 2 by index, so the list must keep three; with black diamonds
    // one picture fills the first two.
    return {
        image(diamonds ? "vellorawin_black_diamond-1" : "vellorawin_coin-1"),
        image(diamonds ? "vellorawin_black_diamond-1" : "vellorawin_coin-2"),
        image("vellorawin-diamond"),
    };
}

}  // namespace

std::vector<std::string> VelloraWinLayer::pictures() {
    std::vector<std::string> pictures = {
        image("vellora-win_text"),
        image(betsBlackDiamonds() ? "vellorawin-pile-of-black_diamonds" : "vellorawin-pile-of-coins"),
        image("text-frame_velloraWin"),
    };
    for (const std::string& picture : streamPictures()) pictures.push_back(picture);
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName("days-one-win"));
    return pictures;
}

void VelloraWinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

VelloraWinLayer* VelloraWinLayer::create() {
    auto* layer = new (std::nothrow) VelloraWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

VelloraWinLayer* VelloraWinLayer::createCounting(double win) {
    VelloraWinLayer* layer = create();
    if (!layer) return nullptr;
    // init leaves 800 in m_rNumber, so the win is set after create, and before startAction, which
    // sizes the label and plans the count from it.
    layer->setM_rNumber(win);
    layer->setPositionX(0.f);
    layer->startAction();
    return layer;
}

bool VelloraWinLayer::init() {
    if (!ModalLayer::init()) return false;
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    m_rNumber = 0.0;
    m_bCountFinished = m_bAnimationStarted = m_bClosing = m_bLightsPhase = m_bHandedBack = false;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->preloadOverridedEffect(kJingle, g_sCurrentTheme, kDefaultJingle);
    // Whatever preloaded the celebration before, its streams' pictures are held until they throw.
    m_picturesAhead.decode(streamPictures());
    initLoad();
    return true;
}

VelloraWinLayer::~VelloraWinLayer() {
    removeSceneCache();
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->unloadOverridedEffect(kJingle, g_sCurrentTheme, kDefaultJingle);
}

void VelloraWinLayer::initLoad() {
    const Size size = getContentSize();
    m_pBackdrop = Tools::initOpaqueBGEffectModalLayer(this, 2.f, 200.f);
    m_pTitle = Sprite::create(image("vellora-win_text"));
    if (m_pTitle) {
        m_pTitle->setPosition(Vec2(0.5f * size.width, 0.65f * size.height));
        addChild(m_pTitle, 1);
    }
    m_pPile =
        Sprite::create(image(betsBlackDiamonds() ? "vellorawin-pile-of-black_diamonds" : "vellorawin-pile-of-coins"));
    if (m_pPile) {
        if (Texture2D* texture = m_pPile->getTexture()) texture->setAntiAliasTexParameters();
        // Anchored by its top edge at height 0, the pile starts wholly below the layer, and the
        // rises lift it into view.
        m_pPile->setAnchorPoint(Vec2(0.5f, 1.f));
        m_pPile->setPosition(Vec2(0.5f * size.width, 0.f));
        addChild(m_pPile, 1);
    }
    m_pTextFrame = Sprite::create(image("text-frame_velloraWin"));
    if (m_pTextFrame) {
        m_pTextFrame->setPosition(Vec2(0.5f * size.width, 0.45f * size.height));
        addChild(m_pTextFrame, 1);
        // The amount sits inside the frame and so moves with it. Without the frame's picture there
        // is no amount label, which is why setLabel tests for it.
        m_pAmountLabel = LabelBMFont::create("", Tools::fontNameForName("days-one-win"));
        if (m_pAmountLabel) {
            if (Texture2D* texture = m_pAmountLabel->getTexture()) texture->setAntiAliasTexParameters();
            m_pAmountLabel->setScale(m_fLabelScale);
            m_pAmountLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            const Size frame = m_pTextFrame->getContentSize();
            m_pAmountLabel->setPosition(Vec2(frame.width / 2.f, frame.height / 2.f));
            m_pTextFrame->addChild(m_pAmountLabel, 1);
        }
    }
    m_rNumber = 800.0;
}

// More steps make a larger amount count longer, as a step takes one kTick: 800 goes in 50 steps of
// 16, 50000 in 100 steps of 500.
int VelloraWinLayer::countStepsForAmount(double amount) {
    if (amount < 1000.0) return 50;
    if (amount < 100000.0) return 100;
    return 150;
}

void VelloraWinLayer::startAction() {
    const Size size = getContentSize();
    if (m_pTitle) {
        const Vec2 place = m_pTitle->getPosition();
        m_pTitle->setPosition(Vec2(place.x, size.height + m_pTitle->getContentSize().height));
        m_pTitle->runAction(EaseBackOut::create(MoveTo::create(0.5f, place)));
    }
    if (m_pTextFrame) {
        const Vec2 place = m_pTextFrame->getPosition();
        m_pTextFrame->setPosition(Vec2(place.x, place.y + size.height + m_pTextFrame->getContentSize().height));
        m_pTextFrame->runAction(
            Sequence::create(DelayTime::create(1.f), EaseBackOut::create(MoveTo::create(0.5f, place)), nullptr));
    }
    // The scale is fixed by the final amount before the count shows anything.
    setLabel(m_rNumber);
    // Only the text is cleared; the scale stays, so the digits do not change size during the
    // count.
    if (m_pAmountLabel) m_pAmountLabel->setString("");
    playEffect("Sound/VelloraWin/vellorawin-enterence.mp3");
    schedule(schedule_selector(VelloraWinLayer::blinkLights), 0.2f);
    runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] {
                                   addStreams();
                                   startBigWinSound();
                               }),
                               nullptr));
    schedule(schedule_selector(VelloraWinLayer::displayFireWork), 1.f, Scheduler::REPEAT_FOREVER, 1.f);
    // Until this fires both touch flags are false, so touches during the entrance do nothing.
    scheduleOnce(schedule_selector(VelloraWinLayer::setAnimationStart), kStartDelay);
    startWinAction();
    // Nine rises, at t = 2 to 10.
    schedule(schedule_selector(VelloraWinLayer::pileOfCoinsRiseTick), 1.f, 8, kStartDelay);
}

void VelloraWinLayer::startWinAction() {
    // This is a repeating timer; startLabelAction takes itself off at its first call and so runs
    // once.
    schedule(schedule_selector(VelloraWinLayer::startLabelAction), kStartDelay);
}

void VelloraWinLayer::setAnimationStart(float) {
    m_bAnimationStarted = true;
}

void VelloraWinLayer::startBigWinSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playVelloraWinSound();
}

void VelloraWinLayer::startLabelAction(float) {
    unschedule(schedule_selector(VelloraWinLayer::startLabelAction));
    // A touch may have shown the amount already.
    if (m_bCountFinished) return;
    m_nCountSteps = countStepsForAmount(m_rNumber);
    // There are at least 50 steps, so this never divides by zero. A win of 0 gives a step of 0 and
    // ends at the first tick.
    m_dCountStep = m_rNumber / m_nCountSteps;
    schedule(schedule_selector(VelloraWinLayer::onTimer), kTick);
}

void VelloraWinLayer::onTimer(float) {
    m_dShownAmount += m_dCountStep;
    // The sum of the steps may fall a rounding error short of the amount.
    if (m_dShownAmount >= m_rNumber * (1.0 - 1e-12)) {
        // Ending here leaves the layer open: with the flags swapped below, the next touch closes
        // it. Rises still to come are dropped, so a short count leaves the pile lower.
        m_dShownAmount = m_rNumber;
        unschedule(schedule_selector(VelloraWinLayer::onTimer));
        unschedule(schedule_selector(VelloraWinLayer::pileOfCoinsRiseTick));
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopVelloraWinSound();
        m_bCountFinished = true;
        m_bAnimationStarted = false;
    }
    setLabel(m_dShownAmount);
}

void VelloraWinLayer::setLabel(double amount) {
    if (!m_pAmountLabel) return;
    m_pAmountLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
    if (Texture2D* texture = m_pAmountLabel->getTexture()) texture->setAntiAliasTexParameters();
    // The width is that of the unscaled text: in a frame 400 wide, text wider than 360 is drawn at
    // 0.6 of the usual scale. Nothing here scales it up again, so startAction can settle the size
    // with the final amount.
    if (m_pTextFrame && m_pAmountLabel->getContentSize().width > 0.9f * m_pTextFrame->getContentSize().width)
        m_pAmountLabel->setScale(m_fLabelScale * 0.6f);
}

void VelloraWinLayer::stopAnimation() {
    m_dShownAmount = m_rNumber;
    setLabel(m_dShownAmount);
    unschedule(schedule_selector(VelloraWinLayer::onTimer));
    unschedule(schedule_selector(VelloraWinLayer::pileOfCoinsRiseTick));
    if (m_pPile) {
        // A rise may be under way, and its relative move would disturb the move to a fixed height.
        // Nine rises of 0.03 reach 0.27 of the layer's height; a count cut short goes to 0.3.
        m_pPile->stopAllActions();
        m_pPile->runAction(
            EaseBackInOut::create(MoveTo::create(0.5f, Vec2(m_pPile->getPositionX(), 0.3f * getContentSize().height))));
    }
    m_bCountFinished = true;
    m_bAnimationStarted = false;
}

void VelloraWinLayer::pileOfCoinsRiseTick(float) {
    playEffect("Sound/VelloraWin/vellorawin-coin-rise.mp3");
    // The move takes 0.5 s and the rises come 1 s apart, so one ends before the next begins.
    if (m_pPile)
        m_pPile->runAction(EaseBackIn::create(MoveBy::create(0.5f, Vec2(0.f, 0.03f * getContentSize().height))));
}

void VelloraWinLayer::blinkLights(float) {
    // The first call lights the two upper corners of the frame, the next one the two lower
    // corners, and so on in turn.
    const bool lower = m_bLightsPhase;
    m_bLightsPhase = !m_bLightsPhase;
    if (!m_pTextFrame) return;
    const Size frame = m_pTextFrame->getContentSize();
    const float y = lower ? 0.1f : 0.89f;
    addEmitter(m_pTextFrame, "vellorawin-light", Vec2((lower ? 0.04f : 0.96f) * frame.width, y * frame.height), 2);
    addEmitter(m_pTextFrame, "vellorawin-light", Vec2((lower ? 0.96f : 0.04f) * frame.width, y * frame.height), 2);
}

void VelloraWinLayer::displayFireWork(float) {
    const Size size = getContentSize();
    // Two draws in a fixed order place the burst: b picks one of nine columns from 0.1 to 0.9 of
    // the width, a one of five rows from 0.6 to 0.92 of the height. With a = 7 and b = 10 it goes
    // to 0.2 of the width and 0.76 of the height.
    const uint32_t a = RandomSource::next();
    const uint32_t b = RandomSource::next();
    const float x = 0.5f * size.width + 0.1f * size.width * (static_cast<float>(b % 9) - 4.f);
    const float y = 0.6f * size.height + 0.4f * size.height * static_cast<float>(a % 5) / 5.f;
    addEmitter(this, "vellorawin-firework", Vec2(x, y), 2);
}

void VelloraWinLayer::addStreams() {
    const Size size = getContentSize();
    const bool diamonds = betsBlackDiamonds();
    const char* stream = diamonds ? "vellorawin_blackdiamondstream" : "vellorawin_coinstream";
    const std::vector<std::string> textures = streamPictures();
    // The layer's height and width, in that order, as the celebration has always placed it.
    addEmitter(this, "vellorawin-powerup", Vec2(0.9f * size.height, 0.3f * size.width), 1);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            ParticleSystemQuad* emitter = Tools::emitterForName(stream);
            if (!emitter) continue;
            Texture2D* texture = TextureCache::getInstance()->addImage(textures[i]);
            if (texture) emitter->setTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
            // The third stream of a side is thinned by halving its particle count: 101 particles
            // living 2 s give 50 / 2 = 25 a second. A life of 0 is skipped, as it would be divided
            // by.
            if (i == 2 && emitter->getLife() > 0.f)
                emitter->setEmissionRate(static_cast<float>(emitter->getTotalParticles() / 2) / emitter->getLife());
            // The right side throws up and to the left, into the layer; the left side keeps the
            // angle its emitter came with.
            if (side == 1) emitter->setAngle(135.f);
            emitter->setPosition(Vec2(side == 0 ? 0.f : size.width, 0.8f * size.height));
            addChild(emitter, 1);
        }
    }
}

void VelloraWinLayer::stopStreams() {
    Tools::stopAllSubEmitters(this);
}

void VelloraWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claims the touch in every state, and as the delegate swallows touches, those of lower priority
// do not get it. One touch does one thing: cutting the count short and closing take two.
bool VelloraWinLayer::ccTouchBegan(Touch*, Event*) {
    if (m_bAnimationStarted) {
        stopAnimation();
    } else if (m_bCountFinished && !m_bClosing) {
        startClosing();
    }
    return true;
}

// The parts leave in turn, timed from the touch: the frame from 0 to 0.5 s, the title from 1 to
// 1.5, the pile from 1.5 to 2.5, the backdrop from 2 to 2.5. kCloseDelay has to cover the last of
// them, or the layer goes while they still move.
void VelloraWinLayer::startClosing() {
    m_bClosing = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopVelloraWinSound();
    stopStreams();
    const Size size = getContentSize();
    if (m_pBackdrop) m_pBackdrop->runAction(Sequence::create(DelayTime::create(2.f), FadeTo::create(0.5f, 0), nullptr));
    if (m_pTitle) {
        const Vec2 away(m_pTitle->getPositionX(), m_pTitle->getContentSize().height + size.height);
        m_pTitle->runAction(Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { playWhoosh(); }),
                                             EaseBackIn::create(MoveTo::create(0.5f, away)), nullptr));
    }
    if (m_pTextFrame) {
        const Vec2 away(m_pTextFrame->getPositionX(), size.height + m_pTextFrame->getContentSize().height);
        m_pTextFrame->runAction(Sequence::create(TZFuncHelper::create([this] { playWhoosh(); }),
                                                 EaseBackIn::create(MoveTo::create(0.5f, away)), nullptr));
    }
    if (m_pPile) {
        // The wait of 1.5 s also lets the 0.5 s move begun by stopAnimation end, should the
        // closing touch follow at once; otherwise two moves would pull at the pile together.
        m_pPile->runAction(
            Sequence::create(DelayTime::create(1.5f), TZFuncHelper::create([this] { playDing(); }),
                             EaseExponentialIn::create(MoveTo::create(1.f, Vec2(0.5f * size.width, 0.f))), nullptr));
    }
    unschedule(schedule_selector(VelloraWinLayer::displayFireWork));
    runAction(
        Sequence::create(DelayTime::create(kCloseDelay), TZFuncHelper::create([this] { onRemoveLayer(); }), nullptr));
}

void VelloraWinLayer::playWhoosh() {
    playEffect("Sound/VelloraWin/vellorawin-woosh.mp3");
}

void VelloraWinLayer::playDing() {
    playEffect("Sound/VelloraWin/vellorawin-ding.mp3");
}

void VelloraWinLayer::onRemoveLayer() {
    if (m_bHandedBack) return;
    m_bHandedBack = true;
    // The parent removes the layer while it takes it back.
    retain();
    Node* parent = getParent();
    // A machine screen comes first: there the close callback is not called, even when one is set.
    // Elsewhere the callback runs on the parent itself, so it must be a method of the parent's
    // class.
    if (dynamic_cast<BaseStage*>(parent)) {
        removeWin();
    } else if (parent && m_pfnOnCloseSelector) {
        (parent->*m_pfnOnCloseSelector)();
    } else {
        SmartLogger::log("VelloraWinLayer::onRemoveLayer - no machine screen and no close callback to hand back to");
    }
    release();
}

void VelloraWinLayer::removeWin() {
    // Held in a local because the layer may have no parent once the stage has removed it, and the
    // stage's flag is cleared after that.
    auto* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) return;
    stage->removeVelloraWinLayer();
    stage->setM_fBigWin(false);
}

void VelloraWinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pTitle);
    resources->removeLabel(m_pAmountLabel);
    m_pTitle = nullptr;
    m_pAmountLabel = nullptr;
}
