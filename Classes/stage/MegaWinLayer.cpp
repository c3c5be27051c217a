/*
 * Runs the celebration as a chain of timed callbacks that share the amounts and two touch flags.
 * startAction() schedules three one-shot steps; of these, startWinAction() later opens skipping
 * through onCallbackFunc(), and startLabelAction() starts the repeating onTimer(). The count ends
 * in onTimer() at the target or in stopAnimation() on a touch, and both set the flag that allows
 * closing. The target must be set after create() and before startAction(), which sizes the label
 * by it.
 */
#include "stage/MegaWinLayer.h"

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
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// onTimer() ignores the elapsed time and adds one step per call, so this interval and the step
// count together set the length of the count: 50 steps take about 2.5 s.
constexpr float kTickInterval = 0.05f;
constexpr const char* kJingle = "megawin.mp3";
constexpr const char* kSharedJingle = "Sound/AllSound/megawin.mp3";

Vec2 labelRestingPosition() {
    return Vec2(g_rX * 240.f, g_rY * 80.f);
}

}  // namespace

std::vector<std::string> MegaWinLayer::pictures() {
    // The same choice of picture as in startWinAction(): if the two differed, one picture would be
    // decoded ahead and another shown.
    const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
    std::vector<std::string> pictures = {
        Tools::imageNameForName(blackDiamonds ? "Others/MegaWin/mega-win-bd" : "Others/MegaWin/mega-win")};
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName("win label win digits only"));
    return pictures;
}

void MegaWinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

MegaWinLayer* MegaWinLayer::create() {
    auto* layer = new (std::nothrow) MegaWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MegaWinLayer::init() {
    SmartLogger::log("MegaWinLayer init");
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_bReadyToClose = false;
    m_bCanSkip = false;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->preloadOverridedEffect(kJingle, g_sCurrentTheme, kSharedJingle);
    // Its picture comes with the win action, 0.4 s on: decoded on the workers meanwhile when the spin did
    // not have it decoded ahead.
    preloadPictures();
    initLoad();
    SmartLogger::log("MegaWinLayer init END");
    return true;
}

MegaWinLayer::~MegaWinLayer() {
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->unloadOverridedEffect(kJingle, g_sCurrentTheme, kSharedJingle);
    removeSceneCache();
    m_pFireEffect = nullptr;
}

void MegaWinLayer::initLoad() {
    SmartLogger::log("MegaWinLayer::initLoad (1)");
    // The count's first tick, frames after this, gives the label its first letters and with them its font's
    // page: decoded on the workers meanwhile when the spin's result did not have it decoded ahead.
    LabelBMFont::preloadFont(Tools::fontNameForName("win label win digits only"));
    m_pAmountLabel = LabelBMFont::create("", Tools::fontNameForName("win label win digits only"));
    if (m_pAmountLabel) {
        m_pAmountLabel->setRotation(6.f);
        // Parked to the left and transparent: startAction() slides it in unseen, and
        // startLabelAction() fades it in.
        m_pAmountLabel->setPosition(Vec2(-500.f, 80.f));
        m_pAmountLabel->setOpacity(0);
        addChild(m_pAmountLabel, 1);
    }
    m_fScaleFactor = Tools::isHighRes() ? 1.f : 0.5f;
    m_dTargetAmount = 800.0;
    m_pFireEffect = Tools::emitterForName("fireEffect");
    if (m_pFireEffect) {
        m_pFireEffect->setPosition(Vec2(Tools::getPositionForBackgrounds().x, 0.f));
        addChild(m_pFireEffect, 10);
    }
    SmartLogger::log("MegaWinLayer::initLoad (END)");
}

// Steps grow far more slowly than the amount, so a large win counts longer but in bigger jumps:
// about 2.5, 5, 7.5 or 12.5 s. The limits are exclusive: exactly 1,000 already takes 100 steps.
int MegaWinLayer::stepCountForTarget(double target) {
    if (target < 1000.0) return 50;
    if (target < 100000.0) return 100;
    if (target < 100000000.0) return 150;
    return 250;
}

void MegaWinLayer::startAction() {
    const int digits = Tools::getNumberOfDigitsInNumberWithComas(static_cast<int64_t>(m_dTargetAmount));
    const float finalSize = digits <= 10 ? 0.9f : 0.6f;
    if (LayerColor* background = Tools::initOpaqueBGEffectModalLayer(this, 1.3f, 200.f)) {
        background->setPositionX(-Tools::getLeftMargin());
    }
    if (m_pAmountLabel) {
        m_pAmountLabel->setScale(0.3f * m_fScaleFactor);
        // The slide is over at 0.5 s, before the fade-in begins at 2.1 s. The growth lasts from
        // 0.5 s to 3 s, so the label appears while still growing: with a final size of 0.9 and a
        // scale factor of 1 it has reached about 0.68 by then.
        m_pAmountLabel->runAction(Sequence::create(MoveTo::create(0.5f, labelRestingPosition()),
                                                   ScaleTo::create(2.5f, finalSize * m_fScaleFactor), nullptr));
    }
    scheduleOnce(schedule_selector(MegaWinLayer::startBigWinSound), 0.2f);
    scheduleOnce(schedule_selector(MegaWinLayer::startWinAction), 0.4f);
    scheduleOnce(schedule_selector(MegaWinLayer::startLabelAction), 2.1f);
}

void MegaWinLayer::startBigWinSound(float) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playMegaWinSound();
}

void MegaWinLayer::startWinAction(float) {
    const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
    if (blackDiamonds && g_sCurrentTheme == "underwater_mystery" && m_pFireEffect) {
        m_pFireEffect->setEmissionRate(m_pFireEffect->getEmissionRate() / 4.f);
    }
    m_pPicture = Sprite::create(
        Tools::imageNameForName(blackDiamonds ? "Others/MegaWin/mega-win-bd" : "Others/MegaWin/mega-win"));
    if (!m_pPicture) {
        SmartLogger::log("MegaWinLayer::startWinAction - no mega-win picture");
        // An empty sprite stands in, so the steps below and in stopAnimation() run the same
        // without the image.
        m_pPicture = Sprite::create();
    }
    if (m_pPicture) {
        m_pPicture->setScale(0.2f);
        m_pPicture->setOpacity(60);
        m_pPicture->setPosition(Tools::getPositionForBackgrounds());
        addChild(m_pPicture, 0);
        m_pPicture->runAction(Spawn::create(ScaleTo::create(2.f, 1.f), FadeTo::create(2.f, 255), nullptr));
    }
    // Run on the layer, not on the picture, so skipping opens even when there is no sprite. The
    // delay equals the grow-in time: 0.4 + 2 = 2.4 s.
    runAction(Sequence::create(DelayTime::create(2.f),
                               CallFunc::create(this, callfunc_selector(MegaWinLayer::onCallbackFunc)), nullptr));
}

void MegaWinLayer::startLabelAction(float) {
    if (m_pAmountLabel) m_pAmountLabel->runAction(EaseSineOut::create(FadeIn::create(0.4f)));
    m_nStepCount = stepCountForTarget(m_dTargetAmount);
    // For 800 the step is 800 / 50 = 16: the ticks show 16, 32 and so on to 784, and the fiftieth
    // reaches 800.
    m_dStep = m_dTargetAmount / m_nStepCount;
    schedule(schedule_selector(MegaWinLayer::onTimer), kTickInterval);
}

void MegaWinLayer::onTimer(float) {
    m_dShownAmount += m_dStep;
    if (m_dShownAmount < m_dTargetAmount) {
        setLabel(m_dShownAmount);
        return;
    }
    // The target itself is assigned, not the running sum, so rounding gathered over the additions
    // cannot show in the final amount.
    m_dShownAmount = m_dTargetAmount;
    setLabel(m_dTargetAmount);
    unschedule(schedule_selector(MegaWinLayer::onTimer));
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopMegaWinSound();
    m_bReadyToClose = true;
    m_bCanSkip = false;
}

void MegaWinLayer::onCallbackFunc() {
    // This has to come before the count ends: onTimer() clears the flag at its end and
    // ccTouchBegan() tests it first, so setting it later would make a touch skip a finished count
    // instead of closing. Fifty ticks from 2.1 s end at about 4.6 s, well after 2.4 s.
    m_bCanSkip = true;
}

void MegaWinLayer::setLabel(double amount) {
    if (!m_pAmountLabel) return;
    m_pAmountLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
    // Asked for after setString(), since an empty label may not have its font's page yet.
    if (Texture2D* texture = m_pAmountLabel->getTexture()) texture->setAntiAliasTexParameters();
}

void MegaWinLayer::stopAnimation() {
    m_dShownAmount = m_dTargetAmount;
    setLabel(m_dTargetAmount);
    // A timer left running would count again from the m_dShownAmount reset below and overwrite the
    // full amount.
    unschedule(schedule_selector(MegaWinLayer::onTimer));
    if (m_pPicture) {
        // The old actions stop before the new one starts: two scale actions would compete for the
        // sprite, and a later stopAllActions() would cancel the new one too.
        m_pPicture->stopAllActions();
        m_pPicture->setOpacity(255);
        m_pPicture->runAction(EaseSineInOut::create(ScaleTo::create(0.3f, 1.f)));
    }
    if (m_pAmountLabel) {
        const int characters = Tools::getNumberOfDigitsInNumberWithComas(static_cast<int64_t>(m_dTargetAmount));
        m_pAmountLabel->stopAllActions();
        // The fade-in may still be under way: the full amount is shown fully opaque.
        m_pAmountLabel->setOpacity(255);
        m_pAmountLabel->runAction(Spawn::create(EaseSineInOut::create(MoveTo::create(0.3f, labelRestingPosition())),
                                                ScaleTo::create(0.3f, characters > 11 ? 0.6f : 0.9f), nullptr));
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopMegaWinSound();
    m_dShownAmount = 0.0;
    m_bReadyToClose = true;
    m_bCanSkip = false;
}

bool MegaWinLayer::ccTouchBegan(Touch*, Event*) {
    // Skipping is tested first and leaves the touch unclaimed; only the touch that closes is
    // claimed. stopAnimation() swaps the two flags, so the next touch reaches close().
    if (m_bCanSkip) {
        stopAnimation();
        return false;
    }
    if (m_bReadyToClose) {
        close();
        return true;
    }
    return false;
}

void MegaWinLayer::onRemoveLayer() {
    if (m_bReadyToClose) close();
}

void MegaWinLayer::close() {
    // A touch and onRemoveLayer() can both lead here; the flag keeps the parent from being told
    // twice.
    if (m_bClosed) return;
    m_bClosed = true;
    // The parent removes this layer while it is being closed.
    retain();
    Node* parent = getParent();
    if (auto* stage = dynamic_cast<BaseStage*>(parent)) {
        stage->removeMegaWinLayer();
        stage->setM_fBigWin(false);
    } else if (parent && m_pfnCloseCallback) {
        (parent->*m_pfnCloseCallback)();
    } else if (parent) {
        SmartLogger::log("MegaWinLayer::close - no close callback, the layer removes itself");
        removeFromParentAndCleanup(true);
    }
    // This may drop the last reference and destroy the layer, so no member is used after it.
    release();
}

void MegaWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
}

void MegaWinLayer::onExit() {
    SmartLogger::log("MegaWinLayer::onExit");
    setTouchEnabled(false);
    Layer::onExit();
}

void MegaWinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    // Each pointer is cleared once handed over, so the destructor's call after an earlier one
    // removes nothing twice.
    if (m_pPicture) {
        resources->removeSprite(m_pPicture);
        m_pPicture = nullptr;
    }
    if (m_pAmountLabel) {
        resources->removeLabel(m_pAmountLabel);
        m_pAmountLabel = nullptr;
    }
}
