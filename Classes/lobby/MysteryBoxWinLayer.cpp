/*
 * Builds the popup's picture, amount label and button, and sends both the button's press and a
 * touch on the popup into onClose(). The children are made once in init(); setLabel() may follow
 * at any time and as often as needed, and skips what could not be made. Removal is left to the
 * stage, which onClose() asks only on the first call.
 */
#include "lobby/MysteryBoxWinLayer.h"

#include <new>
#include <string>

#include "app/GameApplication.h"
#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string("Others/MysteryBoxScreen/") + name);
}

}  // namespace

MysteryBoxWinLayer* MysteryBoxWinLayer::create() {
    auto* layer = new (std::nothrow) MysteryBoxWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MysteryBoxWinLayer::~MysteryBoxWinLayer() {
    // The children go with the node itself.
    m_pBackground = nullptr;
    m_pOpenButton = nullptr;
    m_pAmountLabel = nullptr;
}

bool MysteryBoxWinLayer::init() {
    if (!ModalLayer::init()) return false;
    // Its own handler is asked ahead of its blocker and its button: any touch on the popup closes it.
    setPriority(kTouchPriority - 1);
    initLoad();
    return true;
}

void MysteryBoxWinLayer::initLoad() {
    m_pBackground = Sprite::create(image("Bg_wonMysteryBox"));
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(240.f * g_rX, 160.f * g_rY));
        addChild(m_pBackground, 1);
    } else {
        // A missing picture is not fatal: the label and button are still built, and setLabel()
        // then leaves the label's scale alone.
        SmartLogger::log("MysteryBoxWinLayer - missing picture %s", image("Bg_wonMysteryBox").c_str());
    }
    m_pAmountLabel = LabelBMFont::create("11", Tools::fontNameForName("generic-numbers-font-regular"));
    // Without the numbers font the amount still shows, in the lobby's font.
    if (!m_pAmountLabel) m_pAmountLabel = LabelBMFont::create("11", Tools::fontNameForName("LobbyFontBig"));
    if (m_pAmountLabel) {
        // This scale holds only until setLabel() fits the text to the box, which replaces it.
        if (!Tools::isHighRes()) m_pAmountLabel->setScale(0.5f);
        m_pAmountLabel->setPosition(Vec2(250.f * g_rX, 110.f * g_rY));
        addChild(m_pAmountLabel, 2);
    }
    m_pOpenButton = PictureButton::create(image("fb_opneMysterybox_on"), image("fb_opneMysterybox_off"), this,
                                          menu_selector(MysteryBoxWinLayer::onClose), Size(120.f * g_rX, 44.f * g_rY),
                                          "MysteryBoxWinLayer");
    // Without its button the popup can still be closed, through ccTouchBegan().
    if (!m_pOpenButton) return;
    m_pOpenButton->setPosition(Vec2(245.f * g_rX, 77.f * g_rY));
    if (Menu* menu = Menu::create(m_pOpenButton, nullptr)) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 5);
    }
}

void MysteryBoxWinLayer::setLabel(float prize) {
    // Stored before the label check, so getLabel() returns the prize even when no label exists.
    m_fPrize = prize;
    if (!m_pAmountLabel) return;
    m_pAmountLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize));
    if (m_pBackground) {
        // A box 300 wide leaves 129 for the text.
        const float width = 0.43f * m_pBackground->getContentSize().width;
        if (width > 0.f) {
            m_pAmountLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(width, m_pAmountLabel, false));
        }
    }
}

bool MysteryBoxWinLayer::ccTouchBegan(Touch* touch, Event* event) {
    // A touch the base class refuses is not claimed and leaves the popup open.
    if (!ModalLayer::ccTouchBegan(touch, event)) return false;
    onClose(nullptr);
    return true;
}

void MysteryBoxWinLayer::onClose(Ref*) {
    if (m_bClosed) return;
    m_bClosed = true;
    // The stage that holds the popup is preferred; the shared instance serves when the parent is
    // not a stage.
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("MysteryBoxWinLayer::onClose - no stage is open");
        return;
    }
    // The stage removes (and may free) this popup.
    RefPtr<MysteryBoxWinLayer> keep(this);
    stage->removeMysteryWinLayer();
}

// Clears both pointers after the hand-over, so a later setLabel() still changes the text but no
// longer reads the background's size. The amount label is left as it is.
void MysteryBoxWinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBackground);
    resources->removeMenuItem(m_pOpenButton);
    m_pBackground = nullptr;
    m_pOpenButton = nullptr;
}
