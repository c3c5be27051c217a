/*
 * Builds the popup that shows a bonus win, fits the amount to its background and passes the OK
 * press on once. createWithBonusType runs initLoad, which picks one of two looks; both fill the
 * same three pointers (background, amount label, OK button), so setLabel and removeSceneCache work
 * alike for either. The owner calls setLabel and, if it wants the press itself, registerResponder
 * after creation, because initLoad clears the responder. onClose then goes to the responder, else
 * to the stage the popup stands on.
 */
#include "bonus/common/BonusWinLayer.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFolder = "Others/TotalBonusScreen/";
const char* const kRoyalFeature = "royal_jackpot_bonus";

Sprite* spriteOrEmpty(const std::string& file) {
    return BonusArt::spriteOrEmpty(file, "BonusWinLayer");
}

// The OK button; without its art a stand-in of the button's size, so the popup can close.
MenuItem* okButton(const std::string& normal, const std::string& pressed, Ref* target) {
    return PictureButton::create(normal, pressed, target, menu_selector(BonusWinLayer::onClose),
                                 Size(120.f * g_rX, 44.f * g_rY), "BonusWinLayer");
}

// Wraps the button in a menu of its own. The menu sits at the parent's origin, so the position
// given to the item counts in the parent's coordinates: the layer's in the default look, the
// background's in the royal one. A null item adds no menu.
void addMenu(Node* parent, MenuItem* item) {
    if (!parent || !item) return;
    item->setTag(BonusWinLayer::kOkTag);
    if (Menu* menu = Menu::create(item, nullptr)) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        parent->addChild(menu, 5);
    }
}

}  // namespace

// Names the same files as initWithDefaultBonusWinPopup and makes the same currency test. A name
// changed in one place has to change in the other, or the popup's picture is not the one decoded
// ahead.
void BonusWinLayer::preloadPictures() {
    // The plain popup's: the royal jackpot's own look comes with its feature package.
    const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
    const std::string folder = kFolder;
    TextureCache::getInstance()->preloadImages({
        Tools::imageNameForName(folder + (blackDiamonds ? "Bg_totalBonusWinBlackDiamonds" : "Bg_totalBonusWinCoins")),
        Tools::imageNameForName(folder + "fb_totalBonus_on"),
        Tools::imageNameForName(folder + "fb_totalBonus_off"),
    });
    LabelBMFont::preloadFont(Tools::fontNameForName("generic-numbers-font-regular"));
}

BonusWinLayer* BonusWinLayer::createWithBonusType(int kind) {
    auto* layer = new (std::nothrow) BonusWinLayer();
    if (layer && layer->initWithBonusType(kind)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BonusWinLayer::~BonusWinLayer() {
    // The children go with the node itself.
    m_pWinLabel = nullptr;
    m_pOkItem = nullptr;
    m_pBackground = nullptr;
}

bool BonusWinLayer::initWithBonusType(int kind) {
    if (!ModalLayer::init()) return false;
    setTouchEnabled(true);
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    m_nBonusType = kind;
    m_dWin = 0.0;
    m_bClosed = false;
    initLoad();
    return true;
}

// The royal look needs both the kind and a package that no longer has to be downloaded. A null
// download manager, a package still to fetch or another kind all fall through to the default look.
// The responder is cleared here, so calling this again drops one registered earlier.
void BonusWinLayer::initLoad() {
    setTouchEnabled(true);
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    if (m_nBonusType == kRoyalJackpotBonusKind) {
        FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
        if (downloads && !downloads->shouldDownloadPackage(kRoyalFeature)) {
            initWithRoyalJackpotBonusWinPopup();
            return;
        }
    }
    initWithDefaultBonusWinPopup();
}

void BonusWinLayer::initWithDefaultBonusWinPopup() {
    m_bRoyalLook = false;
    const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
    m_pBackground = spriteOrEmpty(Tools::imageNameForName(
        std::string(kFolder) + (blackDiamonds ? "Bg_totalBonusWinBlackDiamonds" : "Bg_totalBonusWinCoins")));
    m_pBackground->setPosition(Vec2(240.f * g_rX, 160.f * g_rY));
    addChild(m_pBackground, 1);
    m_pWinLabel = LabelBMFont::create("11", Tools::fontNameForName("generic-numbers-font-regular"));
    // Without the numbers font the amount still shows, in the lobby's font.
    if (!m_pWinLabel) m_pWinLabel = LabelBMFont::create("11", Tools::fontNameForName("LobbyFontBig"));
    if (m_pWinLabel) {
        // This scale lasts until setLabel, which replaces it whenever the background has a size.
        if (!Tools::isHighRes()) m_pWinLabel->setScale(0.5f);
        m_pWinLabel->setColor(Color3B(255, 255, 0));
        m_pWinLabel->setPosition(Vec2(262.f * g_rX, 121.f * g_rY));
        addChild(m_pWinLabel, 2);
    }
    m_pOkItem = okButton(Tools::imageNameForName(std::string(kFolder) + "fb_totalBonus_on"),
                         Tools::imageNameForName(std::string(kFolder) + "fb_totalBonus_off"), this);
    if (m_pOkItem) m_pOkItem->setPosition(Vec2(245.f * g_rX, 77.f * g_rY));
    addMenu(this, m_pOkItem);
}

void BonusWinLayer::initWithRoyalJackpotBonusWinPopup() {
    m_bRoyalLook = true;
    const Size window = Director::getInstance()->getWinSize();
    m_pBackground = spriteOrEmpty(Tools::imageNameByFeatureTag("royal_jackpot_bonus_popup_bg", kRoyalFeature));
    m_pBackground->setPosition(Vec2(0.5f * window.width - Tools::getLeftMargin(), 0.5f * window.height));
    addChild(m_pBackground, 1);
    // The label and the button are children of the background here and take their places as
    // fractions of its size. On a 400 x 300 background the label stands at (232, 99.3) and the
    // button at (212, 27).
    const Size bg = m_pBackground->getContentSize();
    m_pWinLabel = LabelBMFont::create(
        "11", Tools::fontNameByFeatureWithFeatureWithNoCache("popup_font_miso_gold_large", kRoyalFeature));
    // A package without its font still shows the jackpot won.
    if (!m_pWinLabel) m_pWinLabel = LabelBMFont::create("11", Tools::fontNameForName("LobbyFontBig"));
    if (m_pWinLabel) {
        m_pWinLabel->setPosition(Vec2(0.58f * bg.width, 0.331f * bg.height));
        m_pBackground->addChild(m_pWinLabel, 2);
    }
    m_pOkItem = okButton(Tools::imageNameByFeatureTag("royal_jackpot_bonus_popup_btn_ok_static", kRoyalFeature),
                         Tools::imageNameByFeatureTag("royal_jackpot_bonus_popup_btn_ok_pressed", kRoyalFeature), this);
    if (m_pOkItem) m_pOkItem->setPosition(Vec2(0.53f * bg.width, 0.09f * bg.height));
    addMenu(m_pBackground, m_pOkItem);
}

// Keeps the amount even when there is no label, so getShownWin still reports it. The scale is
// worked out after setString because it depends on the text now in the label: at a background
// width of 400 the width limit is 188.
void BonusWinLayer::setLabel(double win) {
    m_dWin = win;
    if (!m_pWinLabel) return;
    m_pWinLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(win));
    if (m_pBackground) {
        const Size bg = m_pBackground->getContentSize();
        if (bg.width > 0.f && bg.height > 0.f) {
            m_pWinLabel->setScale(
                Tools::getLabelScaleByContainerMaxWidth(0.47f * bg.width, bg.height, m_pWinLabel, false));
        }
    }
}

// Takes no reference on the target, so the target must still be alive when OK is pressed. Unless
// both target and selector are set, onClose falls back to the stage.
void BonusWinLayer::registerResponder(Ref* target, SEL_CallFunc selector) {
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

void BonusWinLayer::onClose(Ref*) {
    if (m_bClosed) return;
    // Set before the report goes out, so a press that arrives during the callback is dropped as
    // well.
    m_bClosed = true;
    // The receiver removes (and may free) this popup.
    RefPtr<BonusWinLayer> keep(this);
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)();
        return;
    }
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    // A popup with no parent, or with one that is not a BaseStage, has nobody to report to and
    // removes itself.
    if (!stage) {
        SmartLogger::log("BonusWinLayer::onClose - not on a machine");
        removeFromParentAndCleanup(true);
        return;
    }
    stage->removeBonusWinLayer();
}

void BonusWinLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeLabel(m_pWinLabel);
    resources->removeMenuItem(m_pOkItem);
    resources->removeSprite(m_pBackground);
    // With the pointers cleared, a later setLabel stores the amount and does not reach for the old
    // label.
    m_pWinLabel = nullptr;
    m_pOkItem = nullptr;
    m_pBackground = nullptr;
}
