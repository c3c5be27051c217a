/*
 * Adds the prize amount to the shared popup. initLoad() creates the label with placeholder digits
 * during create(), and setLabel() then replaces the text and fits it to the background the base
 * has already built.
 */
#include "stage/MysteryBoxWinLayer.h"

#include <new>

#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

MysteryBoxWinLayer* MysteryBoxWinLayer::create() {
    auto* layer = new (std::nothrow) MysteryBoxWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void MysteryBoxWinLayer::initLoad() {
    m_pAmountLabel = LabelBMFont::create("11", Tools::fontNameForName(kPrizeFont));
    // Without the numbers font the amount still shows, in the lobby's font.
    if (!m_pAmountLabel) m_pAmountLabel = LabelBMFont::create("11", Tools::fontNameForName("LobbyFontBig"));
    if (m_pAmountLabel) {
        // A provisional scale: setLabel() replaces it when the background has a width.
        if (!Tools::isHighRes()) m_pAmountLabel->setScale(0.5f);
        m_pAmountLabel->setPosition(Vec2(250.f * g_rX, 110.f * g_rY));
        addChild(m_pAmountLabel, 2);
    }
}

void MysteryBoxWinLayer::setLabel(double prize) {
    // Kept before the label is checked, so getLabel() returns the prize even when no font could be
    // loaded.
    m_dPrize = prize;
    if (!m_pAmountLabel) return;
    m_pAmountLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize));
    if (m_pBackground) {
        // Measured after the new text is set, since the fit depends on it. A box 300 wide leaves
        // 0.43 * 300 = 129 for the amount; a width of 0 keeps the present scale.
        const float width = 0.43f * m_pBackground->getContentSize().width;
        if (width > 0.f) {
            m_pAmountLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(width, m_pAmountLabel, false));
        }
    }
}

void MysteryBoxWinLayer::takeAway(BaseStage* stage) {
    stage->removeMysteryWinLayer();
}
