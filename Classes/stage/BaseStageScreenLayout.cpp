// Places the generic machine screen: every position comes from the window size and the sizes of the bar and
// button pictures, one set of factors for VIP-lounge machines and one for the others, then the changes of
// gem and black-diamond machines.
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Lays out the machine screen by arithmetic: barPosition turns factors into a point relative to a
// bar, and place puts a node there if the node exists. layoutGenericUI has to come first, because
// the others build on it: twins and touch areas copy the positions it set, layoutForBetCurrency
// shifts the bet-plus button from where it stands, and layoutMovedJackpotHeader replaces a point
// it would otherwise overwrite. The nodes, the window size and the VIP-lounge flag are stage
// members shared by these methods. Missing nodes are skipped, so a machine may leave controls out.
constexpr int kGemIconTag = 81386565;
constexpr int kBlackDiamondIconTag = 85236234;

// A missing node counts as zero wide, so an offset measured by it shrinks to nothing instead of
// failing. The content size is taken before scaling: a picture 100 wide at scale 0.9 still gives
// 100.
float widthOf(Node* node) {
    return node ? node->getContentSize().width : 0.f;
}

float heightOf(Node* node) {
    return node ? node->getContentSize().height : 0.f;
}

void place(Node* node, const Vec2& at) {
    if (node) node->setPosition(at);
}

}  // namespace

// The x runs from the middle of the bar in multiples of unit, the y from its lower edge in parts
// of its height. For a bar of 1000 by 100, unit 80, k -5.3 and f 0.56, the point is 500 - 424 = 76
// and 56. A negative f lies below the bar, an f above 1 over it. The bar's own position is not
// added.
Vec2 BaseStage::barPosition(Node* bar, float unit, float k, float f) {
    return Vec2(0.5f * widthOf(bar) + k * unit, f * heightOf(bar));
}

void BaseStage::layoutGenericUI() {
    const bool vip = m_bIsVipLoungeTheme;
    place(m_pUpBar, Vec2(0.5f * m_sizeWindow.width, m_sizeWindow.height - 0.5f * heightOf(m_pUpBar)));
    place(m_pDownBar, Vec2(0.5f * m_sizeWindow.width, 0.5f * heightOf(m_pDownBar)));
    if (m_pMessageStrip) {
        place(m_pMessageStrip,
              Vec2(0.5f * m_sizeWindow.width, heightOf(m_pDownBar) - 0.9f * heightOf(m_pMessageStrip)));
    }
    if (vip && m_pLinesMessageLabel) {
        place(m_pLinesMessageLabel,
              Vec2(0.5f * m_sizeWindow.width + 3.07f * widthOf(m_pBetPlusButton), 0.63f * heightOf(m_pDownBar)));
    }

    // Top bar.
    const float coin = widthOf(m_pBuyCoinsButton);
    // The coin button's width is the unit of the top bar's barPosition calls, except for the menu
    // button, which uses its own. Without the coin button the unit is 0 and those nodes gather at
    // the middle of the bar.
    place(m_pJackpotHeaderButton, barPosition(m_pUpBar, coin, vip ? -8.5f : -8.f, vip ? -0.455f : -0.36f));
    place(m_pBuyCoinsButton, barPosition(m_pUpBar, coin, vip ? -5.3f : -4.95f, vip ? 0.56f : 0.6f));
    place(m_pBuyGemsButton, barPosition(m_pUpBar, coin, vip ? -1.9f : -1.55f, vip ? 0.56f : 0.6f));
    place(m_pBuyBlackDiamondsButton, barPosition(m_pUpBar, coin, 2.6f, 0.6f));
    place(m_pBlackDiamondIcon, barPosition(m_pUpBar, coin, vip ? -0.18f : -0.23f, vip ? 0.57f : 0.6f));
    place(m_pMenuButton, barPosition(m_pUpBar, widthOf(m_pMenuButton), vip ? 4.56f : 3.95f, vip ? 0.56f : 0.6f));
    place(m_pBlackDiamondsLabel, barPosition(m_pUpBar, coin, vip ? 1.25f : 1.22f, 0.57f));
    place(m_pBalanceLabel, barPosition(m_pUpBar, coin, vip ? -7.2f : -6.98f, vip ? 0.56f : 0.57f));
    place(m_pGemsLabel, barPosition(m_pUpBar, coin, vip ? -3.15f : -2.88f, vip ? 0.56f : 0.57f));
    place(m_pLevelLabel, barPosition(m_pUpBar, coin, vip ? 4.91f : 4.77f, vip ? 0.55f : 0.57f));
    place(m_pScoreLabel, barPosition(m_pUpBar, coin, vip ? 6.64f : 6.35f, vip ? 0.52f : 0.57f));
    if (m_pJackpotHeader) {
        place(m_pJackpotHeader, vip ? Vec2(0.5f * widthOf(m_pUpBar), -0.29f * heightOf(m_pUpBar))
                                    : Vec2(0.55f * widthOf(m_pUpBar), -0.35f * heightOf(m_pUpBar)));
    }
    // This label is placed by the size of the jackpot header, not of the bar, so it needs both
    // nodes.
    if (m_pJackpotLabel && m_pJackpotHeader) {
        const float w = widthOf(m_pJackpotHeader);
        const float h = heightOf(m_pJackpotHeader);
        place(m_pJackpotLabel, vip ? Vec2(0.7f * w, 0.58f * h) : Vec2(0.7f * w, 0.68f * h));
    }

    // Bottom bar.
    Node* bar = m_pDownBar;
    // These buttons take their own width as unit, so a wider picture also moves its button further
    // from the middle: at k 2.27 a spin button 100 wide stands 227 away, one 120 wide 272.4.
    place(m_pInfoButton, barPosition(bar, widthOf(m_pInfoButton), vip ? -8.28f : -9.56f, vip ? 0.44f : 0.45f));
    place(m_pBetPlusButton, barPosition(bar, widthOf(m_pBetPlusButton), vip ? -4.15f : -3.3f, vip ? 0.27f : 0.3f));
    place(m_pBetMinusButton, barPosition(bar, widthOf(m_pBetMinusButton), vip ? -7.52f : -5.02f, vip ? 0.27f : 0.3f));
    place(m_pSpinButton, barPosition(bar, widthOf(m_pSpinButton), 2.27f, vip ? 0.44f : 0.45f));
    place(m_pQuickSpinButton, barPosition(bar, widthOf(m_pQuickSpinButton), 2.94f, vip ? 1.13f : 1.1f));
    place(m_pTurboSpinButton, barPosition(bar, widthOf(m_pTurboSpinButton), 3.79f, vip ? 1.13f : 1.1f));
    place(m_pQuickTurboBackground, barPosition(bar, widthOf(m_pQuickTurboBackground), 1.5f, 0.89f));
    place(m_pMaxBetButton, barPosition(bar, widthOf(m_pMaxBetButton), -2.7f, vip ? 0.44f : 0.45f));
    const float plus = widthOf(m_pBetPlusButton);
    place(m_pBetLabel, barPosition(bar, plus, vip ? -5.45f : -3.65f, 0.3f));
    place(m_pTotalBetLabel, barPosition(bar, plus, vip ? -5.8f : -1.2f, 0.3f));
    place(m_pSideBetIndicationLabel, barPosition(bar, plus, vip ? -5.8f : -3.91f, 0.11f));
    if (vip) {
        place(m_pWinLabel, barPosition(bar, plus, 0.2f, 0.3f));
    } else {
        place(m_pWinLabel, Vec2(0.52f * widthOf(bar) + 1.2f * plus, 0.3f * heightOf(bar)));
    }
    if (m_pGambleButton) {
        // With the anchor at the bottom centre, the y below is the button's lower edge: it grows
        // upwards from 92.5% of the bar's height, whatever the height of its picture.
        m_pGambleButton->setAnchorPoint(Vec2(0.5f, 0.f));
        place(m_pGambleButton, Vec2(0.51f * widthOf(bar), 0.925f * heightOf(bar)));
    }
    if (m_pBetPlusLock) {
        const float w = widthOf(m_pBetPlusButton);
        const float h = heightOf(m_pBetPlusButton);
        place(m_pBetPlusLock, vip ? Vec2(1.15f * w, -0.02f * h) : Vec2(0.86f * w, 0.13f * h));
    }
}

// Copies positions once; nothing ties the nodes together afterwards. Code that moves one of these
// buttons later has to move its twin as well, as layoutForBetCurrency does for the locked bet-plus
// button.
void BaseStage::layoutTwinsAndTouchAreas() {
    auto follow = [](Node* twin, Node* button) {
        if (twin && button) twin->setPosition(button->getPosition());
    };
    follow(m_pBuyCoinsButtonInactive, m_pBuyCoinsButton);
    follow(m_pBuyGemsButtonInactive, m_pBuyGemsButton);
    follow(m_pBuyBlackDiamondsButtonInactive, m_pBuyBlackDiamondsButton);
    follow(m_pMenuButtonInactive, m_pMenuButton);
    follow(m_pInfoButtonInactive, m_pInfoButton);
    follow(m_pBetPlusButtonLocked, m_pBetPlusButton);
    follow(m_pBetMinusButtonInactive, m_pBetMinusButton);
    follow(m_pMaxBetButtonInactive, m_pMaxBetButton);
    follow(m_pSpinButtonInactive, m_pSpinButton);
    follow(m_pStopAutoSpinButton, m_pSpinButton);

    // The touch areas over the currency labels: the label's place, a size from the store button.
    auto area = [](MenuItem* item, Node* label, Node* store, float widthFactor) {
        // Without its store button an area has no size to take and stays as it was. Without the
        // label it lies over the store button instead.
        if (!item || !store) return;
        item->setContentSize(Size(widthFactor * widthOf(store), heightOf(store)));
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(label ? label->getPosition() : store->getPosition());
    };
    // A store button of 80 by 40 gives the balance an area of 240 by 40, centred on its label.
    area(m_pBalanceTouchArea, m_pBalanceLabel, m_pBuyCoinsButton, 3.f);
    area(m_pGemsTouchArea, m_pGemsLabel, m_pBuyGemsButton, 1.5f);
    area(m_pBlackDiamondsTouchArea, m_pBlackDiamondsLabel, m_pBuyBlackDiamondsButton, 1.2f);
}

// Keeps the height given by layoutGenericUI and changes the distance from the middle: with a coin
// button 80 wide, 536 to the left instead of 680 on VIP-lounge machines or 640 on others.
void BaseStage::layoutMovedJackpotHeader() {
    if (!AppSettings::shouldMoveJackpotHeader(m_sThemeTag)) return;
    const float coin = widthOf(m_pBuyCoinsButton);
    place(m_pJackpotHeaderButton,
          Vec2(0.5f * widthOf(m_pUpBar) - 6.7f * coin, (m_bIsVipLoungeTheme ? -0.455f : -0.36f) * heightOf(m_pUpBar)));
}

void BaseStage::layoutForBetCurrency() {
    const float unit = widthOf(m_pBetPlusButton);
    auto shiftBetPlus = [this, unit] {
        if (!m_pBetPlusButton) return;
        // The shift is added to the present x, so the button needs its generic position first, and
        // another call would move it again. The locked twin is moved along to stay exactly on top.
        m_pBetPlusButton->setPositionX(m_pBetPlusButton->getPositionX() + 0.49f * unit);
        if (m_pBetPlusButtonLocked) m_pBetPlusButtonLocked->setPosition(m_pBetPlusButton->getPosition());
    };
    auto icon = [this](const char* name, int tag) -> Sprite* {
        Sprite* sprite = Sprite::create(Tools::imageNameForUniAssetSizeName(std::string("Others/GenericUI/") + name));
        if (!sprite || !m_pDownBar) return nullptr;
        sprite->setScale(0.9f);
        m_pDownBar->addChild(sprite, 10, tag);
        return sprite;
    };
    auto hide = [](Node* node) {
        if (node) node->setVisible(false);
    };
    auto placeLabel = [this, unit](Node* label, float scale, float k, float f) {
        if (!label) return;
        label->setScale(scale);
        label->setPosition(barPosition(m_pDownBar, unit, k, f));
    };
    // The icons fall back on this height when there is no total bet label, which makes it 0.29 of
    // the bar's height in that case.
    const float labelY = m_pTotalBetLabel ? m_pTotalBetLabel->getPositionY() : 0.29f * heightOf(m_pDownBar);
    switch (m_eBetCurrencyType) {
        case CURRENCY_GEMS: {
            // A gem spin costs m_dBet, as in isValidSpin and takeSpinBet, so the bet label is the
            // one that stays. The hidden total bet label is still placed below, because its y sets
            // the height of the gem.
            hide(m_pTotalBetLabel);
            if (m_bIsVipLoungeTheme) {
                // Passing the label's present scale leaves its size unchanged; the other machines
                // set 1.25.
                placeLabel(m_pBetLabel, m_pBetLabel ? m_pBetLabel->getScale() : 1.f, -6.75f, 0.3f);
                placeLabel(m_pTotalBetLabel, m_pTotalBetLabel ? m_pTotalBetLabel->getScale() : 1.f, -3.9f, 0.29f);
            } else {
                shiftBetPlus();
                placeLabel(m_pBetLabel, 1.25f, -3.85f, 0.29f);
                placeLabel(m_pTotalBetLabel, 1.25f, -3.87f, 0.29f);
                place(m_pWinLabel, Vec2(0.48f * widthOf(m_pDownBar) + 0.5f * unit, 0.3f * heightOf(m_pDownBar)));
            }
            if (Sprite* gem = icon("generic_ui_gem", kGemIconTag)) {
                // With the label at 29 and a gem 40 high, the gem stands at 69 on VIP-lounge
                // machines and at 73 on others. Its x is read after the shift, so it follows the
                // moved bet-plus button.
                const float y = (m_pTotalBetLabel ? m_pTotalBetLabel->getPositionY() : labelY) +
                                (m_bIsVipLoungeTheme ? 1.f : 1.1f) * heightOf(gem);
                gem->setPosition(m_pBetPlusButton ? m_pBetPlusButton->getPositionX() : 0.f, y);
            }
            break;
        }
        case CURRENCY_BLACK_DIAMONDS:
            // The same on VIP-lounge machines.
            shiftBetPlus();
            hide(m_pBetLabel);
            placeLabel(m_pTotalBetLabel, 1.25f, -3.95f, 0.29f);
            placeLabel(m_pWinLabel, m_pWinLabel ? m_pWinLabel->getScale() : 1.f, 0.21f, 0.3f);
            if (Sprite* diamond = icon("generic_ui_black_diamond", kBlackDiamondIconTag)) {
                diamond->setPosition(
                    m_pBetPlusButton ? m_pBetPlusButton->getPositionX() : 0.f,
                    (m_pTotalBetLabel ? m_pTotalBetLabel->getPositionY() : labelY) + heightOf(diamond));
            }
            break;
        default:
            hide(m_pBetLabel);
            // VIP-lounge machines keep the places from layoutGenericUI here.
            if (!m_bIsVipLoungeTheme) {
                shiftBetPlus();
                placeLabel(m_pTotalBetLabel, 1.25f, -3.87f, 0.29f);
                placeLabel(m_pWinLabel, m_pWinLabel ? m_pWinLabel->getScale() : 1.f, 0.21f, 0.3f);
            }
            break;
    }
}

void BaseStage::layoutLevelProgressBar() {
    if (!m_pLevelProgressBar || !m_pUpBar) return;
    m_pLevelProgressBar->setPosition(Vec2(0.5f * widthOf(m_pUpBar) + 5.4f * widthOf(m_pBuyCoinsButton),
                                          (m_bIsVipLoungeTheme ? 0.765f : 0.82f) * heightOf(m_pUpBar)));
}
