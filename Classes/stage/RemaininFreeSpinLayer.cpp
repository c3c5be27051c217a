/*
 * Shows a free-spin counter as a background picture with a number label on it, at the bottom of
 * the window and left of its middle. The path runs from create() through init() to initLoad(),
 * which builds both parts; later changes of the number go through setRemainSpinNum(). Preloading
 * and display ask the same helper for the picture name, so a preload helps only while the theme's
 * multiplier stays on the same side of 1. showAdminFreeSpins() changes the look of the existing
 * background instead of building a new one.
 */
#include "stage/RemaininFreeSpinLayer.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tools/Tools.h"

using namespace qx;

RemaininFreeSpinLayer* RemaininFreeSpinLayer::create() {
    auto* layer = new (std::nothrow) RemaininFreeSpinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RemaininFreeSpinLayer::init() {
    SmartLogger::log("%s:%d RemaininFreeSpinLayer::init", __FILE__, __LINE__);
    if (!Layer::init()) return false;
    // Must be set before initLoad(), which ends by writing this number over the label's
    // placeholder "11".
    m_nRemainSpins = 0;
    m_pCountLabel = nullptr;
    initLoad();
    return true;
}

namespace {

std::string backgroundPicture(bool multiplied) {
    return Tools::imageNameForUniAssetSizeName(multiplied ? "bg_remainingFreeSpin" : "bg_remainingFreeSpinx1");
}

}  // namespace

std::vector<std::string> RemaininFreeSpinLayer::pictures() {
    return {backgroundPicture(Tools::getFreeSpinMultiply(g_sCurrentTheme) > 1)};
}

void RemaininFreeSpinLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

void RemaininFreeSpinLayer::initLoad() {
    const bool multiplied = Tools::getFreeSpinMultiply(g_sCurrentTheme) > 1;
    m_pBackground = Sprite::create(backgroundPicture(multiplied));
    LabelBMFont* label = LabelBMFont::create("11", Tools::fontNameForName("LobbyFontBig"));
    if (label) {
        label->setScale(0.5f);
        label->setColor(Color3B(255, 255, 255));
    }
    if (m_pBackground) {
        const Size size = m_pBackground->getContentSize();
        const Size window = Director::getInstance()->getWinSize();
        m_pBackground->setAnchorPoint(Vec2(0.f, 0.f));
        addChild(m_pBackground);
        // With the anchor at the lower left corner, a window 1000 wide and a picture 200 wide give
        // x = 500 - 252 = 248. The right edge is then at 448, 0.26 picture widths short of the
        // middle.
        m_pBackground->setPosition(Vec2(window.width * 0.5f - 1.26f * size.width, 0.f));
        if (label) {
            label->setPosition(multiplied ? Vec2(0.62f * size.width, 0.438f * size.height)
                                          : Vec2(0.81f * size.width, 0.453f * size.height));
            m_pBackground->addChild(label, 1);
        }
    } else if (label) {
        addChild(label, 1);
    }
    m_pCountLabel = label;
    setRemainSpinNum(m_nRemainSpins);
}

void RemaininFreeSpinLayer::setRemainSpinNum(int n) {
    // Stored before the label check, so getRemainSpinNum() is right even when the font gave no
    // label.
    m_nRemainSpins = n;
    if (!m_pCountLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    m_pCountLabel->setString(text);
}

void RemaininFreeSpinLayer::setOpacity(unsigned char opacity) {
    if (m_pCountLabel) m_pCountLabel->setOpacity(opacity);
    if (m_pBackground) m_pBackground->setOpacity(opacity);
}

void RemaininFreeSpinLayer::showAdminFreeSpins() {
    if (!m_pBackground) return;
    // This sprite only lends its frame. The background sprite itself stays, and with it the count
    // label that is its child; without the art the old picture remains.
    if (Sprite* banner =
            Sprite::create(Tools::imageNameForUniAssetSizeName("Others/FreeSpins/freespins_admin_banner"))) {
        if (banner->getSpriteFrame()) m_pBackground->setDisplayFrame(banner->getSpriteFrame());
    }
    // Read after the swap, so that everything below is laid out on the picture now shown.
    const Size size = m_pBackground->getContentSize();
    const Size window = Director::getInstance()->getWinSize();
    m_pBackground->setPosition(Vec2(window.width * 0.5f - 1.26f * size.width, 0.f));
    if (m_pCountLabel) m_pCountLabel->setPosition(Vec2(0.825f * size.width, 0.453f * size.height));
    // A repeated call keeps the bet label already made.
    if (!m_pTotalBetLabel) {
        m_pTotalBetLabel = LabelBMFont::create("11", Tools::fontNameForName("LobbyFont"));
        if (m_pTotalBetLabel) {
            m_pTotalBetLabel->setColor(Color3B(255, 255, 255));
            m_pTotalBetLabel->setPosition(Vec2(0.49f * size.width, 0.185f * size.height));
            m_pBackground->addChild(m_pTotalBetLabel);
            m_pTotalBetLabel->setScale(
                Tools::getLabelScaleByContainerMaxWidth(0.33f * size.width, m_pTotalBetLabel, false));
        }
    }
}

void RemaininFreeSpinLayer::removeSceneCache() {
    if (m_pBackground) ResourceManager::sharedResourceManager()->removeSprite(m_pBackground);
    m_pBackground = nullptr;
}
