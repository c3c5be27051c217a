/*
 * Shows the prize for a reached personal goal and passes it to the Valentine stage when the player
 * collects. init() builds the pictures, a label with a provisional text and the button; setWin()
 * then supplies the real amount. onCollect() reports that amount to the parent, which has to be a
 * ValentineBaseStage, and removes the layer, while the destructor hands the nodes to
 * ResourceManager.
 */
#include "events/ValentinePersonalWinLayer.h"

#include <new>

#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "events/ValentineBaseStage.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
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

Sprite* popupPicture(const char* name, float width, float height) {
    return BarStage::themePicture(Tools::imageNameByStage(name), Size(width, height), "ValentinePersonalWinLayer");
}

}  // namespace

ValentinePersonalWinLayer* ValentinePersonalWinLayer::create() {
    auto* layer = new (std::nothrow) ValentinePersonalWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ValentinePersonalWinLayer::~ValentinePersonalWinLayer() {
    removeSceneCache();
}

bool ValentinePersonalWinLayer::init() {
    if (!ModalLayer::init()) return false;
    SmartLogger::log("achieved personal goal");
    // Set before the label is made, because both init() and setWin() scale the label from it.
    baseScale = Tools::isHighRes() ? 1.f : 0.5f;
    winAmount = 0.0;
    collected = false;
    shadowLayer = Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 150.f);
    const Size size = getContentSize();
    const Vec2 centre(0.5f * size.width, 0.5f * size.height);
    backgroundSprite = popupPicture("personal_goal_win_bg", 700.f, 460.f);
    heartsAndCoinsSprite = popupPicture("personal_goal_win-hearts_and_coins", 500.f, 300.f);
    heartSprite = popupPicture("personal_goal_win-heart", 200.f, 180.f);
    winTextSprite = popupPicture("personal_goal_win_win_text", 300.f, 70.f);
    int z = 1;
    // z rises only for pictures that loaded, so these take at most 1 to 3 and stay below the text
    // at 4 and the label at 5.
    for (Sprite* sprite : {backgroundSprite, heartsAndCoinsSprite, heartSprite}) {
        if (!sprite) continue;
        sprite->setPosition(centre);
        addChild(sprite, z++);
    }
    const Vec2 heart = heartSprite ? heartSprite->getPosition() : centre;
    float textY = heart.y;
    if (winTextSprite) {
        // A text picture 60 high ends up 60 / 1.2 = 50 above the heart's centre.
        winTextSprite->setPosition(Vec2(heart.x, heart.y + winTextSprite->getContentSize().height / 1.2f));
        addChild(winTextSprite, 4);
        textY = winTextSprite->getPositionY();
    }
    // The provisional text gives the label a height to be placed by; setWin() changes the text and
    // the scale but not the position.
    winLabel =
        BarStageWinLayer::createPrizeLabel("11", BarStageWinLayer::prizeFont(), "ValentinePersonalWinLayer::init");
    if (winLabel) {
        winLabel->setScale(baseScale);
        winLabel->setPosition(Vec2(heart.x, textY - winLabel->getContentSize().height));
        addChild(winLabel, 5);
    }
    const std::string button = Tools::imageNameByStage("personal_goal_win-collect_btn");
    collectButton = BarStage::themeButton(button, button, this, menu_selector(ValentinePersonalWinLayer::onCollect),
                                          Size(260.f, 90.f), "ValentinePersonalWinLayer");
    if (collectButton) {
        const Vec2 at = backgroundSprite ? backgroundSprite->getPosition() : centre;
        const float height = backgroundSprite ? backgroundSprite->getContentSize().height : 0.f;
        // Measured up from the background's lower edge: with a background 460 high and a button 90
        // high, the button's centre is 230 - 90 = 140 below the middle.
        collectButton->setPosition(Vec2(at.x, at.y - 0.5f * height + collectButton->getContentSize().height));
        if (Menu* menu = Menu::create(collectButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 101);
        }
    }
    return true;
}

void ValentinePersonalWinLayer::setWin(int prize) {
    // Stored before the label is tested, so the right amount is paid even when no label could be
    // made.
    winAmount = prize;
    if (!winLabel) return;
    // Five digits and more are drawn smaller to fit: 9,999 keeps the full scale, while 10,000 gets
    // 0.7 of it, which is 0.35 where baseScale is 0.5.
    winLabel->setScale(prize > 9999 ? baseScale * 0.7f : baseScale);
    winLabel->setString(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(prize)));
    if (Texture2D* texture = winLabel->getTexture()) texture->setAntiAliasTexParameters();
}

void ValentinePersonalWinLayer::onCollect(Ref*) {
    // Lets one press through, so the stage is told about the prize once.
    if (collected) return;
    collected = true;
    if (collectButton) collectButton->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kCollectSound);
    SmartLogger::log("personal goal win collect button pressed");
    // The parent has to be read before removeLayer() detaches this layer. Under any other parent
    // the prize is logged and the layer still closes.
    if (auto* stage = dynamic_cast<ValentineBaseStage*>(getParent())) {
        stage->onPersonalGoalCollect(winAmount);
    } else {
        SmartLogger::log("ValentinePersonalWinLayer::onCollect - not on the Valentine stage, %.0f not paid", winAmount);
    }
    // Comes last, because the removal may destroy this object.
    removeLayer();
}

void ValentinePersonalWinLayer::removeLayer() {
    SmartLogger::log("personal goal win layer removed");
    removeFromParentAndCleanup(true);
}

// Runs from the destructor, before the base class gives up its children. The pointers are cleared
// afterwards so that none is left naming a node already handed over.
void ValentinePersonalWinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(backgroundSprite);
    resources->removeSprite(heartsAndCoinsSprite);
    resources->removeSprite(heartSprite);
    resources->removeSprite(winTextSprite);
    resources->removeLabel(winLabel);
    resources->removeMenuItem(collectButton);
    backgroundSprite = nullptr;
    heartsAndCoinsSprite = nullptr;
    heartSprite = nullptr;
    winTextSprite = nullptr;
    winLabel = nullptr;
    collectButton = nullptr;
}
