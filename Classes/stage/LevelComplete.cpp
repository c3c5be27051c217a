/*
 * Builds the level-up popup's nodes and carries its closing through to whoever has to act on it.
 * init settles once whether the level unlocks a machine, and initLoad then builds the card, its
 * panels, labels and buttons. The setters fill in the amounts afterwards, shrinking each label by
 * its text length. Both closing buttons end in onClose, which either reports to the responder or
 * the parent stage at once, or puts an announcement layer on top and leaves the report to that
 * layer. Node pointers may be null when a picture or font did not load, so the methods test them
 * before use.
 */
#include "stage/LevelComplete.h"

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelUpTooltipArt.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "tools/CShadowLayer.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"
#if __has_include("stage/ThemeUnlockedLayer.h")
#include "stage/ThemeUnlockedLayer.h"
// Gates both uses of ThemeUnlockedLayer. Where its header is absent, the preload in init drops out
// and dispThemeUnlockedLayer goes straight to its closing fallback.
#define QX_HAS_THEME_UNLOCKED_LAYER 1
#endif

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string("Others/LevelCompleteScreen/") + name);
}

std::string font(const char* name) {
    return Tools::fontNameForName(std::string("Others/LevelCompleteScreen/") + name);
}

// Returns nullptr when the label cannot be created, and callers must test for it. Linear filtering
// keeps the characters smooth when the scale tables shrink them, down to 0.3 for the level number.
LabelBMFont* smoothLabel(const std::string& text, const std::string& fontName) {
    LabelBMFont* label = LabelBMFont::create(text, fontName);
    if (label) {
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    }
    return label;
}

// Fractions of the parent's size from its bottom-left corner.
void placeIn(Node* node, Node* parent, float x, float y) {
    if (!node || !parent) return;
    const Size size = parent->getContentSize();
    // On a parent of 1000 by 500, the fractions 0.565 and 0.64 give the position (565, 320).
    node->setPosition(Vec2(x * size.width, y * size.height));
}

}  // namespace

void LevelComplete::preloadPictures() {
    // These names have to match the ones initLoad asks for. A picture missing here is not decoded
    // ahead and has to be loaded while the popup is being built.
    static const char* const kPictures[] = {
        "levelup_popup_bg",
        "levelup_popup_bonus",
        "levelup_popup_reward",
        "levelup_popup_maxbet",
        "levelup_popup_x_button_static",
        "levelup_popup_x_button_pressed",
        "levelup_popup_collect_button_static",
        "levelup_popup_collect_button_pressed",
        "levelup_popup_check_box_v",
    };
    std::vector<std::string> names;
    for (const char* name : kPictures) names.push_back(image(name));
    // The minimized form's tooltip, shown in the frame the level is passed, and its labels' font.
    for (const char* name : {"levelup_tooltip_big", "levelup_tooltip_small", "levelup_tooltip_expand_button"}) {
        names.push_back(LevelUpTooltipArt::tooltipImage(name));
    }
    // Both sets of pictures go in one call, because a preload first lets go of pictures nothing
    // holds and a second call could drop what the first had decoded.
    TextureCache::getInstance()->preloadImages(names);
    LabelBMFont::preloadFont(LevelUpTooltipArt::tooltipFont());
    LabelBMFont::preloadFont(font("levelup_popup_font_lovelo_super_big"));
    LabelBMFont::preloadFont(font("levelup_popup_font_lovelo_big"));
}

LevelComplete* LevelComplete::create() {
    auto* layer = new (std::nothrow) LevelComplete();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Covers a failed allocation as well as a failed init, since deleting a null pointer does
    // nothing.
    delete layer;
    return nullptr;
}

LevelComplete::~LevelComplete() = default;

bool LevelComplete::init() {
    if (!ModalLayer::init()) return false;
    m_sizeWindow = Director::getInstance()->getWinSize();
    // Asked once and kept: the preloads below and the branch in onClose both follow this answer,
    // even if g_nLevel or the gem unlocks change while the popup is open.
    m_bHasUnlockedTheme = didUnlockedThemes();
    m_bAllowToOpenTheme = false;
    m_bClosed = false;
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    // Needs m_sizeWindow, which centres the card, so the window size has to be read first.
    initLoad();
#ifdef QX_HAS_THEME_UNLOCKED_LAYER
    // After the popup holds its own pictures: a preload first lets go of the pictures nothing holds, and the
    // popup's, decoded ahead, must not be among them.
    if (m_bHasUnlockedTheme) ThemeUnlockedLayer::preloadPictures();
#endif
    // The celebration is reached only through the unlock branch of onClose, so its pictures are
    // not decoded when the level unlocks nothing.
    if (m_bHasUnlockedTheme && g_nLevel == kVipLevelUpLevel)
        m_vipLevelUpPictures.decode(StageHooks::get().vipLevelUpPictures());
    return true;
}

void LevelComplete::initLoad() {
    m_pInnerLayer = ModalLayer::createWithoutPopupNotify();
    if (m_pInnerLayer) addChild(m_pInnerLayer, 0, kInnerLayerTag);
    if (CShadowLayer* shade = Tools::initOpaqueBGEffect(this, 0.3f, 200.f, true)) {
        shade->setTag(kShadeTag);
        shade->setPositionX(-0.2f * shade->getContentSize().width);
        shade->setScale(1.5f);
    }
    m_pBackground = Sprite::create(image("levelup_popup_bg"));
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_pBackground->setPosition(Vec2(m_sizeWindow.width / 2.f - Tools::getLeftMargin(), m_sizeWindow.height / 2.f));
        // Without the inner layer the card hangs directly on the popup, with the same z order and
        // tag.
        if (m_pInnerLayer) {
            m_pInnerLayer->addChild(m_pBackground, 2, kBackgroundTag);
        } else {
            addChild(m_pBackground, 2, kBackgroundTag);
        }
    }
    // Parent of everything that follows. If the background picture is missing, the popup itself
    // takes its place, so the labels and buttons still appear, laid out as fractions of the
    // layer's size.
    Node* card = m_pBackground ? static_cast<Node*>(m_pBackground) : static_cast<Node*>(this);

    // The text is a placeholder until setLevelString replaces it.
    m_pLevelNumberLabel = smoothLabel("543", font("levelup_popup_font_lovelo_super_big"));
    if (m_pLevelNumberLabel) {
        m_pLevelNumberLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        placeIn(m_pLevelNumberLabel, card, 0.565f, 0.64f);
        card->addChild(m_pLevelNumberLabel, 3, kLevelNumberLabelTag);
    }
    // A panel stands on the card by its bottom centre; its amount label is centred on the panel (on the card
    // when the panel's picture is missing).
    auto panelOnCard = [&](const char* name, float x, float y, int z, int tag) {
        Sprite* panel = Sprite::create(image(name));
        if (!panel) return panel;
        panel->setAnchorPoint(Vec2(0.5f, 0.f));
        placeIn(panel, card, x, y);
        card->addChild(panel, z, tag);
        return panel;
    };
    auto amountOnPanel = [&](Node* panel, float x, float y, int z, int tag) {
        LabelBMFont* label = smoothLabel("", font("levelup_popup_font_lovelo_big"));
        if (!label) return label;
        Node* parent = panel ? panel : card;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        placeIn(label, parent, x, y);
        parent->addChild(label, z, tag);
        return label;
    };
    m_pBonusSprite = panelOnCard("levelup_popup_bonus", 0.82f, 0.243f, 4, kBonusSpriteTag);
    m_pRewardSprite = panelOnCard("levelup_popup_reward", 0.5f, 0.24f, 5, kRewardSpriteTag);
    m_pRewardLabel = amountOnPanel(m_pRewardSprite, 0.605f, 0.33f, 6, kRewardLabelTag);
    m_pMaxBetSprite = panelOnCard("levelup_popup_maxbet", 0.18f, 0.247f, 7, kMaxBetSpriteTag);
    m_pMaxBetLabel = amountOnPanel(m_pMaxBetSprite, 0.5f, 0.33f, 8, kMaxBetLabelTag);
    m_pCloseButton =
        PictureButton::create(image("levelup_popup_x_button_static"), image("levelup_popup_x_button_pressed"), this,
                              menu_selector(LevelComplete::onClose), PictureButton::fingerSize(), "LevelComplete");
    m_pCollectButton = PictureButton::create(
        image("levelup_popup_collect_button_static"), image("levelup_popup_collect_button_pressed"), this,
        menu_selector(LevelComplete::onClose), PictureButton::fingerSize(), "LevelComplete");
    // The same picture serves for both button states; whether the box is ticked is shown by
    // opacity alone, in refreshShowMinimizedLevelupCheckboxV.
    m_pMinimizedCheckbox = MenuItemImage::create(image("levelup_popup_check_box_v"), image("levelup_popup_check_box_v"),
                                                 this, menu_selector(LevelComplete::toggleShowMinimizedLevelup));
    if (m_pCloseButton) {
        m_pCloseButton->setTag(kCloseButtonTag);
        placeIn(m_pCloseButton, card, 0.987f, 0.817f);
    }
    if (m_pCollectButton) {
        m_pCollectButton->setTag(kCollectButtonTag);
        placeIn(m_pCollectButton, card, 0.49f, 0.055f);
    }
    if (m_pMinimizedCheckbox) {
        m_pMinimizedCheckbox->setTag(kMinimizedCheckboxTag);
        placeIn(m_pMinimizedCheckbox, card, 0.313f, 0.173f);
    }
    if (Menu* menu = Menu::create()) {
        for (MenuItem* item : {m_pCloseButton, m_pCollectButton, m_pMinimizedCheckbox}) {
            if (item) menu->addChild(item);
        }
        // The button positions were worked out as fractions of the card, so the menu's origin must
        // coincide with the card's corner.
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setHandlerPriority(ModalLayer::kTouchPriority);
        card->addChild(menu, 12, kMenuTag);
    }
    refreshShowMinimizedLevelupCheckboxV();
    // Posted while create is still running: the popup has no parent yet and its amounts are not
    // set, so an observer cannot rely on either.
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_LEVEL_UP_SCREEN_OPENING");
}

// Outside the level 15 case, the first tag whose unlock level equals g_nLevel settles the answer
// and later tags are not looked at. No matching tag, or no constants, means no unlock.
bool LevelComplete::didUnlockedThemes() {
    if (g_nLevel == 15 && g_sCurrentTheme != "video_poker") return true;
    GameConstants* constants = GameConstants::sharedGameConstants();
    if (!constants) return false;
    // The lobby's tags read in place, not copied twice each: the level-up builds this popup in its own frame.
    for (const std::string& tag : AppSettings::tagsVector) {
        if (constants->returnLevelNumForStageUnlockByTag(tag) != g_nLevel) continue;
        return !AppSettings::getIsStageGemUnlocked(tag);
    }
    return false;
}

// Up to 9 characters keep full size: "1,000,000" has 9 and stays at 1, while "10,000,000" has 10
// and gets 0.86. From 12 on the scale stays at 0.7.
float LevelComplete::rewardLabelScale(size_t n) {
    if (n <= 9) return 1.f;
    if (n == 10) return 0.86f;
    if (n == 11) return 0.76f;
    return 0.7f;
}

float LevelComplete::unlockBetLabelScale(size_t n) {
    static const float kScales[] = {0.9f, 0.8f, 0.7f, 0.66f, 0.61f, 0.58f};  // 8 to 13 characters
    if (n <= 7) return 1.f;
    if (n >= 14) return 0.5f;
    // The two returns above leave 8 to 13, so the index runs from 0 to 5: 8 characters give 0.9
    // and 13 give 0.58.
    return kScales[n - 8];
}

float LevelComplete::levelLabelScale(size_t n) {
    static const float kScales[] = {0.86f, 0.7f, 0.56f, 0.48f, 0.43f, 0.38f};  // 4 to 9 characters
    if (n <= 3) return 1.f;
    if (n >= 10) return 0.3f;
    // Here n is 4 to 9, so the index stays within the six entries. A text such as "1,000" has 5
    // characters and gets 0.7.
    return kScales[n - 4];
}

void LevelComplete::setLevelUpBonus(const std::string& text) {
    if (!m_pRewardLabel) return;
    m_pRewardLabel->setString(text);
    // Worked out anew from the text each time, so a shorter text set later grows back.
    m_pRewardLabel->setScale(rewardLabelScale(text.size()));
}

void LevelComplete::setUnlockBet(const std::string& text) {
    if (!m_pMaxBetLabel) return;
    m_pMaxBetLabel->setString(text);
    m_pMaxBetLabel->setScale(unlockBetLabelScale(text.size()));
}

void LevelComplete::setLevelString(int level) {
    if (!m_pLevelNumberLabel) return;
    const std::string text = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(level);
    m_pLevelNumberLabel->setString(text);
    // The length is that of the formatted text, so separators count as characters too.
    m_pLevelNumberLabel->setScale(levelLabelScale(text.size()));
}

// Without a new maximum bet the two remaining panels spread out over the card: at a width of 1000
// the reward moves from 500 to 330 and the bonus from 820 to 720. The bet's label is a child of
// its panel and disappears with it.
void LevelComplete::unlockSpriteVisible(bool visible) {
    const float width = m_pBackground ? m_pBackground->getContentSize().width : 0.f;
    if (m_pRewardSprite) m_pRewardSprite->setPositionX((visible ? 0.5f : 0.33f) * width);
    if (m_pBonusSprite) m_pBonusSprite->setPositionX((visible ? 0.82f : 0.72f) * width);
    if (m_pMaxBetSprite) m_pMaxBetSprite->setVisible(visible);
}

void LevelComplete::registerResponder(Ref* target, SEL_CallFunc selector) {
    // The target is not retained here, so it must stay alive until the popup has closed. Both
    // target and selector are needed; with either one null the parent stage is told instead.
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

BaseStage* LevelComplete::parentStage() const {
    // Looks at the direct parent only. A popup placed inside some other node of a machine gets
    // nullptr.
    return dynamic_cast<BaseStage*>(getParent());
}

void LevelComplete::onClose(Ref*) {
    // Close and collect may both be touched before the popup goes: the first one counts.
    if (m_bClosed) return;
    // Set before the notification, so an observer that calls onClose again returns at once.
    m_bClosed = true;
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_LEVEL_UP_SCREEN_CLOSING");
    if (!m_bHasUnlockedTheme) {
        // A responder replaces the stage's removeLevelComplete rather than adding to it. The call
        // may take the popup down, so no member is touched after it.
        if (m_pResponderTarget && m_pfnResponderSelector) {
            (m_pResponderTarget->*m_pfnResponderSelector)();
        } else if (BaseStage* stage = parentStage()) {
            stage->removeLevelComplete();
        } else {
            SmartLogger::log("LevelComplete::onClose - not on a machine");
        }
        return;
    }
    // The popup stays on as the parent of the announcement, so its own buttons, the checkbox
    // included, must stop reacting underneath.
    for (MenuItem* item : {m_pCloseButton, m_pCollectButton, m_pMinimizedCheckbox}) {
        if (item) item->setEnabled(false);
    }
    dispThemeUnlockedLayer();
}

// Shows one announcement layer and returns, leaving the final report to it. If the celebration
// cannot be made at the VIP level, the machine-unlocked popup is not tried instead; control falls
// to the closing code at the end.
void LevelComplete::dispThemeUnlockedLayer() {
    if (g_nLevel == kVipLevelUpLevel) {
        VipLevelUpScreen* celebration = StageHooks::get().createVipLevelUp(m_pResponderTarget, m_pfnResponderSelector);
        if (celebration) {
            // The celebration joins the node tree before it is started. It is not stored in
            // m_pThemeUnlockedLayer, so getThemeUnlockedLayer stays null in this case.
            addChild(celebration->asNode(), 22);
            celebration->startUnlockExperience();
            return;
        }
    } else {
#ifdef QX_HAS_THEME_UNLOCKED_LAYER
        ThemeUnlockedLayer* unlocked = ThemeUnlockedLayer::create();
        if (unlocked) {
            m_pThemeUnlockedLayer = unlocked;
            if (m_pResponderTarget && m_pfnResponderSelector) {
                unlocked->registerResponder(m_pResponderTarget, m_pfnResponderSelector);
            }
            // On "lady_claus" the option to open the machine is withheld, whatever
            // setShouldAllowToOpenTheme was given.
            unlocked->loadWithOpenMachineOption(m_bAllowToOpenTheme && g_sCurrentTheme != "lady_claus");
            addChild(unlocked);
            return;
        }
#endif
    }
    // No announcement layer could be made: the popup closes as if it had no machine to announce.
    SmartLogger::log("LevelComplete::dispThemeUnlockedLayer - no announcement layer: the popup closes");
    // The report is repeated here because onClose has already set m_bClosed, and calling it again
    // would return without doing anything.
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)();
    } else if (BaseStage* stage = parentStage()) {
        stage->removeLevelComplete();
    }
}

void LevelComplete::toggleShowMinimizedLevelup(Ref*) {
    // The setting lives in AppSettings alone; the popup keeps no copy and redraws the tick from
    // the stored value.
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(!AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    refreshShowMinimizedLevelupCheckboxV();
}

void LevelComplete::refreshShowMinimizedLevelupCheckboxV() {
    if (auto* item = dynamic_cast<MenuItemSprite*>(m_pMinimizedCheckbox)) {
        // Opacity 0 hides the tick but leaves the item visible and enabled for the menu, so an
        // empty box can still be touched.
        item->setOpacity(AppSettings::getIsLevelupPopupAlwaysShownMinimized() ? 255 : 0);
    }
}

void LevelComplete::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    // Children go before their parents: labels first, then buttons, then the panels, with the
    // background that carries them last.
    for (Node* label : {static_cast<Node*>(m_pLevelNumberLabel), static_cast<Node*>(m_pRewardLabel),
                        static_cast<Node*>(m_pMaxBetLabel)}) {
        resources->removeLabel(label);
    }
    for (MenuItem* item : {m_pCloseButton, m_pCollectButton, m_pMinimizedCheckbox}) resources->removeMenuItem(item);
    for (Node* sprite : {static_cast<Node*>(m_pBonusSprite), static_cast<Node*>(m_pRewardSprite),
                         static_cast<Node*>(m_pMaxBetSprite), static_cast<Node*>(m_pBackground)}) {
        resources->removeSprite(sprite);
    }
    // With the pointers cleared, a later call of a setter finds null and does nothing.
    m_pLevelNumberLabel = m_pRewardLabel = m_pMaxBetLabel = nullptr;
    m_pCloseButton = m_pCollectButton = m_pMinimizedCheckbox = nullptr;
    m_pBonusSprite = m_pRewardSprite = m_pMaxBetSprite = m_pBackground = nullptr;
}
