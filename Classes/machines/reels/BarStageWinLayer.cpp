/*
 * Builds a popup that shows a prize and hands it to the bar stage when its button is pressed.
 * create runs init, which resets the amount and lays out picture, label and button; setWin must
 * follow, since it supplies the amount that is shown and paid. A press reaches onCollect, which
 * goes through the static collectOnStage and then removes the popup. The popup has to be a direct
 * child of a BarStage, because the payment looks no further than its parent.
 */
#include "machines/reels/BarStageWinLayer.h"

#include <new>

#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kCollectSound = "Sound/AllSound/buycoins.mp3";
const char* const kFallbackFont = "generic-numbers-font-regular";

}  // namespace

LabelBMFont* BarStageWinLayer::createPrizeLabel(const std::string& text, const std::string& fontFile,
                                                const char* owner) {
    // Null comes back only if the fallback font fails as well, so callers test the result.
    if (LabelBMFont* label = LabelBMFont::create(text, fontFile)) return label;
    SmartLogger::log("%s - no font %s, the shared numbers stand in", owner, fontFile.c_str());
    return LabelBMFont::create(text, Tools::fontNameForName(kFallbackFont));
}

std::string BarStageWinLayer::prizeFont() {
    return Tools::fontNameForName("valentine_activity_free_coins");
}

void BarStageWinLayer::preloadPrizeFont() {
    LabelBMFont::preloadFont(prizeFont());
}

BarStageWinLayer* BarStageWinLayer::create() {
    auto* layer = new (std::nothrow) BarStageWinLayer();
    // The layer joins the autorelease pool only after init succeeds; a failed one is still solely
    // owned here and is deleted directly.
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BarStageWinLayer::~BarStageWinLayer() = default;

bool BarStageWinLayer::init() {
    if (!ModalLayer::init()) return false;
    SmartLogger::log("BarStage Machine - user acheived personal goal");
    baseScale = Tools::isHighRes() ? 1.f : 0.5f;
    winAmount = 0.0;
    collected = false;
    const Size window = Director::getInstance()->getWinSize();
    const float margin = Tools::getLeftMargin();
    shadowLayer = Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 150.f);
    if (shadowLayer) shadowLayer->setPositionX(shadowLayer->getPositionX() + margin);

    backgroundSprite =
        BarStage::themePicture(Tools::imageNameByStage("goal_win_bg"), Size(700.f, 460.f), "BarStageWinLayer");
    // Stands in for the picture's height when there is no picture. In a window 640 high it gives
    // 320, which puts the label at about 145 and the button at 80.
    float backgroundHeight = 0.5f * window.height;
    if (backgroundSprite) {
        backgroundSprite->setPosition(Vec2(0.5f * window.width + margin, 0.5f * window.height));
        addChild(backgroundSprite, 1);
        backgroundHeight = backgroundSprite->getContentSize().height;
    } else {
        SmartLogger::log("BarStageWinLayer::init - no picture %s", Tools::imageNameByStage("goal_win_bg").c_str());
    }

    winLabel = createPrizeLabel("11", prizeFont(), "BarStageWinLayer::init");
    if (winLabel) {
        winLabel->setScale(baseScale);
        winLabel->setPosition(Vec2(0.5f * window.width + margin, backgroundHeight / 2.2f));
        addChild(winLabel, 2);
    }

    collectButton = BarStage::themeButton(
        Tools::imageNameByStage("goal_win_collect"), Tools::imageNameByStage("goal_win_collect-selected"), this,
        menu_selector(BarStageWinLayer::onCollect), Size(260.f, 90.f), "BarStageWinLayer");
    if (collectButton) {
        collectButton->setPosition(Vec2(0.5f * window.width + margin, 0.25f * backgroundHeight));
        if (Menu* menu = Menu::create(collectButton, nullptr)) {
            // With the menu at the origin, the button's position is in the layer's own
            // coordinates.
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 101);
        }
    }
    return true;
}

void BarStageWinLayer::setWin(double prize) {
    // Stored before the label check, so the collect pays the right amount even when no label could
    // be made.
    winAmount = prize;
    if (!winLabel) return;
    winLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringBy(prize, 0));
    if (prize >= 10000.0) winLabel->setScale(baseScale * 0.7f);
    if (Texture2D* texture = winLabel->getTexture()) texture->setAntiAliasTexParameters();
}

bool BarStageWinLayer::collectOnStage(Node* popup, MenuItem* button, bool& collected, double prize, const char* owner) {
    if (collected) return false;
    // Set before the stage is called, so a second press arriving during the payment already
    // returns false. The flag is the caller's own, passed by reference.
    collected = true;
    if (button) button->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kCollectSound);
    if (auto* stage = dynamic_cast<BarStage*>(popup ? popup->getParent() : nullptr)) {
        stage->onPersonalGoalCollect(prize);
    } else {
        SmartLogger::log("%s - not on a bar stage, %.2f not paid", owner, prize);
    }
    return true;
}

void BarStageWinLayer::onCollect(Ref*) {
    if (!collectOnStage(this, collectButton, collected, winAmount, "BarStageWinLayer::onCollect")) return;
    removeLayer();
}

void BarStageWinLayer::removeLayer() {
    SmartLogger::log("personal goal win layer removed");
    // The parent's reference may be the last one, so nothing may touch the layer's members after
    // this.
    removeFromParentAndCleanup(true);
}
