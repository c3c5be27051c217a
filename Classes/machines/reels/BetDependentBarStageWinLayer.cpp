/*
 * Builds the goal popup, shows the prize in it and, on collect, passes the amount to the stage
 * before animating itself away. The calls run in order: create, then setWin with the prize, then a
 * press that reaches onCollect, removeLayer and, after the exit, removeLayerCallBack. Until setWin
 * runs, the amount is 0 and the label holds a filler text. The coin and the label are children of
 * the background and are laid out in its coordinates, while the collect button belongs to the
 * layer, so it can work without the picture.
 */
#include "machines/reels/BetDependentBarStageWinLayer.h"

#include <new>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The share of the background's width the prize label may take.
float labelWidthShare(const std::string& theme) {
    // Themes not named here, such as "zombie" and "auction", take the last value. On a background
    // 1000 wide, "cats" gets 218 for the label and "auction" 238.
    if (theme == "cats" || theme == "jolly_easter") return 0.218f;
    if (theme == "golden_totem" || theme == "spooky_treats") return 0.222f;
    if (theme == "football_fever" || theme == "ultras_fantastic" || theme == "floating_islands") return 0.228f;
    return 0.238f;
}

}  // namespace

// Returns null when the allocation or init fails. The layer is autoreleased, so the caller has to
// add it to a parent or retain it before the pool drains.
BetDependentBarStageWinLayer* BetDependentBarStageWinLayer::create() {
    auto* layer = new (std::nothrow) BetDependentBarStageWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BetDependentBarStageWinLayer::~BetDependentBarStageWinLayer() = default;

bool BetDependentBarStageWinLayer::init() {
    // Applies to the filler text only; setWin replaces this scale with one fitted to the
    // background.
    baseScale = Tools::isHighRes() ? 1.f : 0.5f;
    if (!ModalLayer::init()) return false;
    winAmount = 0.0;
    collected = false;
    const Size window = Director::getInstance()->getWinSize();
    if (CShadowLayer* shade = Tools::initOpaqueBGEffect(this, 0.3f, 150.f, true)) shadowLayer = shade;
    backgroundSprite = BarStage::themePicture(Tools::imageNameByStage("goal_win_bg"), Size(700.f, 460.f),
                                              "BetDependentBarStageWinLayer");
    float backgroundHeight = 0.5f * window.height;
    if (backgroundSprite) {
        backgroundSprite->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
        addChild(backgroundSprite, 1);
        backgroundHeight = backgroundSprite->getContentSize().height;
        coinSprite = BarStage::themePicture(Tools::imageNameByStage("prize_win_coin"), Size(80.f, 80.f),
                                            "BetDependentBarStageWinLayer");
        if (coinSprite) {
            // A bottom left anchor on both coin and label: scaleWinLabel computes left edges and
            // relies on it.
            coinSprite->setAnchorPoint(Vec2(0.f, 0.f));
            backgroundSprite->addChild(coinSprite, 1);
        }
        winLabel = BarStageWinLayer::createPrizeLabel(
            "11", Tools::fontNameByStageWithStageWithNoCache("prize_win_screen_font", g_sCurrentTheme),
            "BetDependentBarStageWinLayer::init");
        if (winLabel) {
            winLabel->setAnchorPoint(Vec2(0.f, 0.f));
            winLabel->setScale(baseScale);
            backgroundSprite->addChild(winLabel, 2);
        }
    } else {
        SmartLogger::log("BetDependentBarStageWinLayer::init - no picture %s",
                         Tools::imageNameByStage("goal_win_bg").c_str());
    }

    collectButton = BarStage::themeButton(
        Tools::imageNameByStage("goal_win_collect"), Tools::imageNameByStage("goal_win_collect-selected"), this,
        menu_selector(BetDependentBarStageWinLayer::onCollect), Size(260.f, 90.f), "BetDependentBarStageWinLayer");
    if (collectButton) {
        // Counted from the bottom of the layer, not of the picture: a background 480 high gives
        // 120, and 60 on "zombie".
        float y = 0.25f * backgroundHeight;
        if (g_sCurrentTheme == "zombie") y -= 60.f;
        collectButton->setPosition(Vec2(0.5f * window.width, y));
        if (Menu* menu = Menu::create(collectButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 101);
        }
    }
    popIn(backgroundSprite);
    if (collectButton) {
        // The button grows from nothing to 1.05 in 0.3 s and settles at 1 in 0.2 s; only then does
        // initCallBack start the pulse, so the two never set the scale at once.
        collectButton->setScale(0.f);
        collectButton->runAction(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.2f, 1.f),
                                                  TZFuncHelper::create([this] { initCallBack(); }), nullptr));
    }
    return true;
}

// One pulse takes 1.6 s and repeats without end, so removeLayer has to stop it.
void BetDependentBarStageWinLayer::initCallBack() {
    if (!collectButton) return;
    collectButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1.05f), ScaleTo::create(1.f, 0.95f), nullptr)));
}

// The amount is stored before the label is looked at, so the collect has the right prize even
// without a label. The text must be set before scaleWinLabel, which measures it.
void BetDependentBarStageWinLayer::setWin(double prize) {
    winAmount = prize;
    if (!winLabel) return;
    winLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringBy(prize, 0));
    if (Texture2D* texture = winLabel->getTexture()) texture->setAntiAliasTexParameters();
    scaleWinLabel();
}

void BetDependentBarStageWinLayer::scaleWinLabel() {
    if (!winLabel || !backgroundSprite) return;
    const Size background = backgroundSprite->getContentSize();
    const std::string& theme = g_sCurrentTheme;
    const float scale =
        Tools::getLabelScaleByContainerMaxWidth(labelWidthShare(theme) * background.width, winLabel, false);
    winLabel->setScale(scale);
    // Without a coin the label stands alone, so its anchor moves to the middle and the position is
    // its centre.
    if (theme == "zombie") {
        if (coinSprite) coinSprite->setVisible(false);
        winLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        winLabel->setPosition(Vec2(0.52f * background.width, 0.37f * background.height));
        return;
    }
    const float labelWidth = winLabel->getContentSize().width * scale;
    float iconWidth = 0.f;
    if (coinSprite) {
        coinSprite->setScale(scale);
        iconWidth = coinSprite->getContentSize().width * scale;
    }
    // Icon, a gap of a tenth of it, then the label: the pair centred about 0.51 of the background.
    const float total = 1.1f * iconWidth + labelWidth;
    // With a background 1000 wide, a coin 40 wide and a label 100 wide after scaling, total is 144
    // and left is 510 - 72 = 438. The label then starts at 482 and ends at 582, so the pair is
    // centred on 510.
    const float left = 0.51f * background.width - 0.5f * total;
    const float y = background.height / 3.f;
    if (coinSprite) coinSprite->setPosition(Vec2(left, y));
    winLabel->setPosition(Vec2(left + 1.1f * iconWidth, y - 0.1f * winLabel->getContentSize().height * scale));
}

// When collectOnStage returns false the popup stays as it is; only a true result starts the exit.
void BetDependentBarStageWinLayer::onCollect(Ref*) {
    if (!BarStageWinLayer::collectOnStage(this, collectButton, collected, winAmount,
                                          "BetDependentBarStageWinLayer::onCollect")) {
        return;
    }
    removeLayer();
}

void BetDependentBarStageWinLayer::removeLayer() {
    SmartLogger::log("easter win layer removed");
    // The endless pulse would otherwise keep writing the button's scale while popOut animates it.
    if (collectButton) collectButton->stopAllActions();
    popOut(coinSprite);
    popOut(backgroundSprite);
    popOut(winLabel);
    popOut(collectButton);
    // Waits 0.6 s so that the exit animations can play before the layer goes. The shade is not
    // animated and disappears with the layer.
    runAction(Sequence::create(DelayTime::create(0.3f + 0.3f), TZFuncHelper::create([this] { removeLayerCallBack(); }),
                               nullptr));
}

// The parent's reference may be the last one, so nothing may touch the members after this call.
void BetDependentBarStageWinLayer::removeLayerCallBack() {
    removeFromParentAndCleanup(true);
}
