/*
 * Plays a win celebration as a small state machine driven by a timer, delayed actions and touches.
 * create() builds the label and the fountain, then startAction() adds the title, starts the count
 * and queues the pulse and the jingle. The flags for pulsing, count done and closed decide what a
 * touch does: jump to the final state, close, or nothing. initLoad() resets the target amount, so
 * the caller sets it after create() and before startAction(). Every way of closing runs through
 * close(), which acts once.
 */
#include "stage/BigWinLayer.h"

#include <cstdint>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {
// Seconds between two count ticks. With the tick counts of countTicksForTarget the count lasts
// from 50 * 0.05 = 2.5 s to 250 * 0.05 = 12.5 s.
constexpr float kTickInterval = 0.05f;
}  // namespace

// Has to list the same title picture and font that initLoad() and startAction() load; a name
// changed in one place only would leave the new picture to be decoded when the layer opens.
std::vector<std::string> BigWinLayer::pictures() {
    std::vector<std::string> pictures = {Tools::imageNameForName("Others/BigWinAnimation/BigWin11")};
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName("win label win digits only"));
    return pictures;
}

void BigWinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

BigWinLayer* BigWinLayer::create() {
    BigWinLayer* layer = new (std::nothrow) BigWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BigWinLayer::init() {
    if (!Layer::init()) return false;
    SmartLogger::log("BigWinLayer::init - BEGIN");
    setTouchEnabled(true);
    m_bCountDone = false;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->preloadOverridedEffect("bigwin.mp3", g_sCurrentTheme, "Sound/AllSound/bigwin.mp3");
    }
    initLoad();
    SmartLogger::log("BigWinLayer::init - END");
    return true;
}

// The unload repeats the file, theme and fallback of the preload in init(), so the two match as
// long as g_sCurrentTheme has not changed in between.
BigWinLayer::~BigWinLayer() {
    removeSceneCache();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->unloadOverridedEffect("bigwin.mp3", g_sCurrentTheme, "Sound/AllSound/bigwin.mp3");
    }
}

void BigWinLayer::initLoad() {
    SmartLogger::log("BigWinLayer::initLoad - Inicio");
    // The count's first tick, frames after this, gives the label its first letters and with them its font's
    // page: decoded on the workers meanwhile when the spin's result did not have it decoded ahead.
    LabelBMFont::preloadFont(Tools::fontNameForName("win label win digits only"));
    m_pWinLabel = LabelBMFont::create("", Tools::fontNameForName("win label win digits only"));
    if (m_pWinLabel) {
        addChild(m_pWinLabel, 1);
        // Starts beyond the left edge; startAction() slides it in to x = 240 * g_rX.
        m_pWinLabel->setPosition(Vec2(-500.f * g_rX, 160.f * g_rY));
    }
    m_fBaseScale = Tools::isHighRes() ? 1.f : 0.5f;
    m_dTargetAmount = 800.0;
    m_dCountedAmount = 0.0;
    const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
    m_pFountain = Tools::emitterForName(blackDiamonds ? "blackDiamondFountain" : "coinFountain");
    if (m_pFountain) {
        if (blackDiamonds && g_sCurrentTheme == "underwater_mystery") {
            // In this one theme the black-diamond fountain emits a quarter of its configured
            // particles.
            m_pFountain->setEmissionRate(m_pFountain->getEmissionRate() / 4.f);
        }
        m_pFountain->setPosition(Vec2(Tools::getPositionForBackgrounds().x, 0.f));
        addChild(m_pFountain, 0);
    }
    SmartLogger::log("BigWinLayer::initLoad - Fin");
}

// Larger wins get more ticks, so they count for longer, not just in bigger steps. A target of 800
// takes 50 ticks of 16 (2.5 s); 5,000,000 takes 150 ticks of about 33,333 (7.5 s). The bounds are
// exclusive: exactly 1,000 already takes 100 ticks.
int BigWinLayer::countTicksForTarget(double target) {
    if (target < 1000.0) return 50;
    if (target < 100000.0) return 100;
    if (target < 100000000.0) return 150;
    return 250;
}

void BigWinLayer::startAction() {
    // Measured on the target, not on the running amount, so the final size is settled before
    // counting starts and stays the same as the number grows. stopAnimation() reads the stored
    // value again to choose the same factor.
    m_nDigits = Tools::getNumberOfDigitsInNumberWithComas(static_cast<int64_t>(m_dTargetAmount));
    const float finalScale = m_nDigits > 10 ? 0.7f : 0.9f;
    if (m_pWinLabel) {
        m_pWinLabel->setScale(0.3f * m_fBaseScale);
        m_pWinLabel->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(240.f * g_rX, 160.f * g_rY)),
                                                ScaleTo::create(2.5f, finalScale * m_fBaseScale), nullptr));
    }
    m_pWinSprite = Sprite::create(Tools::imageNameForName("Others/BigWinAnimation/BigWin11"));
    if (m_pWinSprite) {
        m_pWinSprite->setScale(0.1f);
        m_pWinSprite->setOpacity(60);
        m_pWinSprite->setPosition(Vec2(240.f * g_rX, 220.f * g_rY));
        addChild(m_pWinSprite, 2);
        // The title grows and fades in over 2 s while it rises by 60 and drops by 50, which leaves
        // it 10 units above its start. These offsets are not scaled by g_rY.
        m_pWinSprite->runAction(
            Spawn::create(ScaleTo::create(2.f, 1.f), FadeTo::create(2.f, 255),
                          Sequence::create(EaseIn::create(MoveBy::create(1.f, Vec2(0.f, 60.f)), 2.f),
                                           EaseIn::create(MoveBy::create(1.f, Vec2(0.f, -50.f)), 2.f), nullptr),
                          nullptr));
    }
    // The pulse waits for the same 2 s as the title's entrance, so its endless scaling does not
    // compete with the growth to full size.
    runAction(Sequence::create(DelayTime::create(2.f),
                               CallFunc::create(this, callfunc_selector(BigWinLayer::startPulse)), nullptr));
    m_dCountStep = m_dTargetAmount / countTicksForTarget(m_dTargetAmount);
    schedule(schedule_selector(BigWinLayer::onCountTick), kTickInterval);
    runAction(Sequence::create(DelayTime::create(0.2f),
                               CallFunc::create(this, callfunc_selector(BigWinLayer::startJingle)), nullptr));
}

void BigWinLayer::startJingle() {
    // A jingle started after the count has ended would play on, since the stop call has already
    // been made.
    if (m_bCountDone) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBigWinSound();
}

// The flag is set even when the title picture is missing, because the touch handling depends on it
// and not on the sprite.
void BigWinLayer::startPulse() {
    if (m_bPulsing || m_bClosed) return;
    if (m_pWinSprite) {
        m_pWinSprite->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, 1.1f), ScaleTo::create(0.8f, 1.f), nullptr)));
    }
    m_bPulsing = true;
}

// The last step is clamped, so the label ends on the exact target whatever rounding the repeated
// additions gathered. For 800, tick 49 shows 784 and tick 50 reaches 800 and finishes. A target of
// 0 finishes on the first tick. m_bPulsing is left as it is, so the next touch still goes through
// stopAnimation().
void BigWinLayer::onCountTick(float) {
    m_dCountedAmount += m_dCountStep;
    if (m_dCountedAmount < m_dTargetAmount) {
        setLabel(m_dCountedAmount);
        return;
    }
    m_dCountedAmount = m_dTargetAmount;
    setLabel(m_dTargetAmount);
    unschedule(schedule_selector(BigWinLayer::onCountTick));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBigWinSound();
    m_bCountDone = true;
}

void BigWinLayer::setLabel(double amount) {
    if (!m_pWinLabel) return;
    m_pWinLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
    // Set after the string, since the label is created empty and gets its letters here.
    if (Texture2D* texture = m_pWinLabel->getTexture()) texture->setAntiAliasTexParameters();
}

// Jumps to the end of the celebration from any point of it. The layer's own actions are stopped to
// cancel a pulse or jingle still waiting in its delay; the title and the label run their own
// actions and are stopped separately, before new ones are given to them.
void BigWinLayer::stopAnimation() {
    m_dCountedAmount = m_dTargetAmount;
    setLabel(m_dTargetAmount);
    unschedule(schedule_selector(BigWinLayer::onCountTick));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBigWinSound();
    stopAllActions();
    const float finalScale = m_nDigits > 10 ? 0.7f : 0.9f;
    if (m_pWinSprite) {
        m_pWinSprite->stopAllActions();
        // The fade may have been cut short, so full opacity is set directly; the scale may be
        // anywhere in the pulse and is eased back to 1.
        m_pWinSprite->setOpacity(255);
        m_pWinSprite->runAction(
            Spawn::create(EaseSineInOut::create(MoveTo::create(0.3f, Vec2(240.f * g_rX, 190.f * g_rY + 10.f))),
                          EaseSineInOut::create(ScaleTo::create(0.3f, 1.f)), nullptr));
    }
    if (m_pWinLabel) {
        m_pWinLabel->stopAllActions();
        m_pWinLabel->runAction(
            Spawn::create(EaseSineInOut::create(MoveTo::create(0.3f, Vec2(240.f * g_rX, 120.f * g_rY))),
                          EaseSineInOut::create(ScaleTo::create(0.3f, finalScale)), nullptr));
    }
    m_bCountDone = true;
    // With pulsing off and the count done, the next touch falls through to close().
    m_bPulsing = false;
}

// Pulsing is tested first: after a count that ran out by itself both flags are true, and the first
// touch must still settle the animation before a second one closes. Only the closing touch is
// claimed by returning true.
bool BigWinLayer::ccTouchBegan(Touch*, Event*) {
    SmartLogger::log("BigWinLayer::ccTouchesBegan");
    if (m_bPulsing) {
        stopAnimation();
        return false;
    }
    if (m_bCountDone) {
        close();
        return true;
    }
    return false;
}

void BigWinLayer::onRemoveLayer() {
    close();
}

// The flag is set before the parent is called, so a callback that leads back here returns at once.
// The parent is read first because removal may detach the layer. Without a parent nothing is
// called, and the layer just counts as closed.
void BigWinLayer::close() {
    if (m_bClosed) return;
    m_bClosed = true;
    // The stage removes this layer: keep it alive until the close is over.
    retain();
    Node* parent = getParent();
    if (BaseStage* stage = dynamic_cast<BaseStage*>(parent)) {
        stage->removeWinLayer();
        stage->setM_fBigWin(false);
    } else if (parent && m_pfnCloseSelector) {
        (parent->*m_pfnCloseSelector)();
    }
    release();
}

void BigWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
}

void BigWinLayer::onExit() {
    SmartLogger::log("BigWinLayer::onExit");
    setTouchEnabled(false);
    Layer::onExit();
}

// Also run by the destructor. The pointers are nulled so that a second run does nothing and a
// later setLabel() returns early. The fountain is not handed back here; it stays an ordinary
// child.
void BigWinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (m_pWinSprite) {
        resources->removeSprite(m_pWinSprite);
        m_pWinSprite = nullptr;
    }
    if (m_pWinLabel) {
        resources->removeLabel(m_pWinLabel);
        m_pWinLabel = nullptr;
    }
}
