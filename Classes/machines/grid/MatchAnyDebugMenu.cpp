/*
 * Builds a debug overlay that changes a machine's drop odds by hand, compiled in only with
 * QX_DEBUG_TOOLS. Presses on the switches flip flags and the step buttons move the non-win rate;
 * nothing is pushed to the machine. The getters work out weights and rates from the flags and the
 * defaults when they are asked. The defaults given at creation stay untouched, so a switch turned
 * off brings its old value back.
 */
#include "machines/grid/MatchAnyDebugMenu.h"

#ifdef QX_DEBUG_TOOLS

#include <algorithm>
#include <new>
#include <string>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFont = "Arial";
constexpr float kCaptionSize = 20.f;
constexpr float kTestingServerCaptionSize = 18.f;
constexpr float kStepButtonScale = 0.75f;
// The same value as GridMachineScreen::kMenuTouchPriority, so these buttons take touches on a
// level with the machine's own.
constexpr int kMenuTouchPriority = -259;

// The normal picture serves as the disabled one too. The result can be null, which both callers
// check before they add a caption.
MenuItemImage* blankButton(Ref* target, SEL_MenuHandler handler) {
    const std::string normal = Tools::imageNameForName("Others/Debug/btn_blank");
    return MenuItemImage::create(normal, Tools::imageNameForName("Others/Debug/btn_blank_active"), normal, target,
                                 handler);
}

// The caption is a child of the item, centred in its content size, so it moves, scales and hides
// with it. Without a label the button simply stays blank.
void addCaption(MenuItem* item, const char* caption, float size) {
    LabelTTF* label = LabelTTF::create(caption, kFont, size);
    if (!label) return;
    const Size box = item->getContentSize();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(box.width / 2.f, box.height / 2.f));
    item->addChild(label);
}

// A switch: a toggle around its one blank button, so that a press calls the handler with the toggle.
MenuItem* switchButton(Ref* target, SEL_MenuHandler handler, const char* caption, int tag, float size = kCaptionSize) {
    // The image gets no handler of its own, because the toggle around it takes the press. With a
    // single image the toggle has no second face, so on and off live in the menu's flags and
    // flip() draws them.
    MenuItemImage* image = blankButton(nullptr, nullptr);
    if (!image) {
        SmartLogger::log("MatchAnyDebugMenu - no picture for the button \"%s\"", caption);
        return nullptr;
    }
    addCaption(image, caption, size);
    MenuItemToggle* toggle = MenuItemToggle::createWithTarget(target, handler, image, nullptr);
    if (!toggle) return nullptr;
    // Anchored at the middle of the left edge, so that a position's x is where the button begins;
    // rightOf() counts on this when it chains buttons into a row.
    toggle->setAnchorPoint(Vec2(0.f, 0.5f));
    toggle->setTag(tag);
    return toggle;
}

MenuItem* stepButton(Ref* target, SEL_MenuHandler handler, const char* caption, int tag) {
    MenuItemImage* button = blankButton(target, handler);
    if (!button) {
        SmartLogger::log("MatchAnyDebugMenu - no picture for the button \"%s\"", caption);
        return nullptr;
    }
    addCaption(button, caption, kCaptionSize);
    button->setAnchorPoint(Vec2(0.f, 0.5f));
    // Scaling leaves the content size as it was, so whatever is placed beside a step button has to
    // apply kStepButtonScale itself.
    button->setScale(kStepButtonScale);
    button->setTag(tag);
    return button;
}

float widthOf(const Node* node) {
    return node ? node->getContentSize().width : 0.f;
}

float heightOf(const Node* node) {
    return node ? node->getContentSize().height : 0.f;
}

// The place right of a node: (its x + its width, its y); the origin for none.
Vec2 rightOf(const Node* node) {
    // The width is the unscaled one, so this fits nodes at scale 1 anchored on their left edge: at
    // x 100, 120 wide, the next one starts at x 220 on the same y.
    return node ? Vec2(node->getPositionX() + widthOf(node), node->getPositionY()) : Vec2(0.f, 0.f);
}

void place(Node* node, const Vec2& at) {
    if (node) node->setPosition(at);
}

}  // namespace

// The result is autoreleased, so the caller must add or retain it to keep it. A failed
// initialisation deletes the half-built menu and gives nullptr.
MatchAnyDebugMenu* MatchAnyDebugMenu::create(const std::vector<int>& defaultOdds, double nonWinDropRate,
                                             int wildDropRate) {
    auto* menu = new (std::nothrow) MatchAnyDebugMenu();
    if (menu && menu->initWithDefaultOdds(defaultOdds, nonWinDropRate, wildDropRate)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

MatchAnyDebugMenu* MatchAnyDebugMenu::createWithMachineDefaults(const MatchAnyMachine& machine) {
    const auto& weights = MatchAnyMachine::dropWeights();
    // The wild drop rate loses any fraction here, while the non-win rate stays a double.
    return create(std::vector<int>(weights.begin(), weights.end()), machine.getNonWinDropRate(),
                  static_cast<int>(machine.getWildDropRate()));
}

bool MatchAnyDebugMenu::init() {
    // Without defaults the weights are all zero and both rates are -1. The label then reads "-1%",
    // and the first press of either step button brings the non-win rate to 0.
    return initWithDefaultOdds({}, -1.0, -1);
}

bool MatchAnyDebugMenu::initWithDefaultOdds(const std::vector<int>& defaultOdds, double nonWinDropRate,
                                            int wildDropRate) {
    if (!Node::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    const float H = window.height;

    // An empty list is a valid way to ask for zeros and is not logged; only a list of the wrong
    // length is.
    if (!defaultOdds.empty() && defaultOdds.size() != static_cast<size_t>(kKindCount)) {
        SmartLogger::log("MatchAnyDebugMenu - %zu default weights for %d kinds: nine zeros are used",
                         defaultOdds.size(), kKindCount);
    }
    m_vDefaultOdds =
        defaultOdds.size() == static_cast<size_t>(kKindCount) ? defaultOdds : std::vector<int>(kKindCount, 0);
    m_vCurrentOdds = m_vDefaultOdds;
    m_dNonWinDropRate = m_dDefaultNonWinDropRate = nonWinDropRate;
    m_nWildDropRate = m_nDefaultWildDropRate = wildDropRate;

    using Self = MatchAnyDebugMenu;
    // The six tags run on from kMoreItem1ButtonTag, so item n is found by getButton() under that
    // tag plus n - 1.
    MenuItem* items[6] = {switchButton(this, menu_selector(Self::onMoreItem1), "More Item 1", kMoreItem1ButtonTag),
                          switchButton(this, menu_selector(Self::onMoreItem2), "More Item 2", kMoreItem1ButtonTag + 1),
                          switchButton(this, menu_selector(Self::onMoreItem3), "More Item 3", kMoreItem1ButtonTag + 2),
                          switchButton(this, menu_selector(Self::onMoreItem4), "More Item 4", kMoreItem1ButtonTag + 3),
                          switchButton(this, menu_selector(Self::onMoreItem5), "More Item 5", kMoreItem1ButtonTag + 4),
                          switchButton(this, menu_selector(Self::onMoreItem6), "More Item 6", kMoreItem1ButtonTag + 5)};
    MenuItem* genie = switchButton(this, menu_selector(Self::onGenie), "Genie", kGenieButtonTag);
    MenuItem* sack = switchButton(this, menu_selector(Self::flyingSack), "Sack", kSackButtonTag);
    MenuItem* diamond = switchButton(this, menu_selector(Self::flyingDiamond), "Diamond", kDiamondButtonTag);
    MenuItem* scatter = switchButton(this, menu_selector(Self::onScatter), "Scatter", kScatterButtonTag);
    MenuItem* bonus = switchButton(this, menu_selector(Self::onBonus), "Bonus", kBonusButtonTag);
    MenuItem* jackpot = switchButton(this, menu_selector(Self::onJackpot), "Jackpot", kJackpotButtonTag);
    MenuItem* wilds = switchButton(this, menu_selector(Self::onMoreWilds), "More Wilds", kMoreWildsButtonTag);
    MenuItem* testingServer = switchButton(this, menu_selector(Self::onUseTestingServerBtn), "Testing server",
                                           kTestingServerButtonTag, kTestingServerCaptionSize);
    MenuItem* more = stepButton(this, menu_selector(Self::onMoreNonWinDrops), "More", kMoreButtonTag);
    MenuItem* less = stepButton(this, menu_selector(Self::onLessNonWinDrops), "Less", kLessButtonTag);
    MenuItem* hide = switchButton(this, menu_selector(Self::onHideButtons), "Hide Menu", kHideMenuButtonTag);

    // Three rows of item switches, the specials, then the wilds and the testing server.
    place(items[0], Vec2(0.f, 0.8f * H));
    // Each place in a row is read from the button before it, so a row has to be laid out from left
    // to right. A missing button sends the next one to the origin.
    place(items[1], rightOf(items[0]));
    place(items[2], rightOf(items[1]));
    place(items[3], Vec2(0.f, 0.7f * H));
    place(items[4], rightOf(items[3]));
    place(items[5], rightOf(items[4]));
    place(genie, Vec2(0.f, 0.6f * H));
    place(sack, rightOf(genie));
    place(diamond, rightOf(sack));
    place(scatter, Vec2(0.f, 0.5f * H));
    place(bonus, rightOf(scatter));
    place(jackpot, rightOf(bonus));
    place(wilds, Vec2(0.f, 0.4f * H));
    // Lines up under Bonus and level with More Wilds; either coordinate has its own fallback when
    // that button is missing.
    place(testingServer, Vec2(bonus ? bonus->getPositionX() : 0.f, wilds ? wilds->getPositionY() : 0.4f * H));

    // The non-win drop rate: its caption, the step buttons right of it and the value after them.
    m_pCaptionLabel = LabelTTF::create("Non win drop rate ", kFont, kCaptionSize);
    if (m_pCaptionLabel) {
        m_pCaptionLabel->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pCaptionLabel->setPosition(Vec2(0.f, 0.3f * H));
        addChild(m_pCaptionLabel);
    }
    place(more, m_pCaptionLabel ? rightOf(m_pCaptionLabel) : Vec2(0.f, 0.3f * H));
    // The scaled width is used here: with a picture 100 wide, Less starts 75 to the right of More.
    if (more) place(less, Vec2(more->getPositionX() + kStepButtonScale * widthOf(more), more->getPositionY()));
    m_pValueLabel = LabelTTF::create("", kFont, kCaptionSize);
    if (m_pValueLabel) {
        if (less) m_pValueLabel->setPosition(Vec2(less->getPositionX() + 0.85f * widthOf(less), less->getPositionY()));
        addChild(m_pValueLabel);
    }
    showRate();
    // Two button heights below More Wilds: with a window 640 high and buttons 60 high, that is 256
    // - 120 = 136.
    if (wilds) place(hide, Vec2(wilds->getPositionX(), wilds->getPositionY() - 2.f * heightOf(wilds)));

    m_pMainMenu = Menu::create();
    if (!m_pMainMenu) return false;
    // Buttons that could not be made are skipped, so one missing picture does not stop the rest.
    // Hide Menu is deliberately not in this list.
    for (MenuItem* item : {items[0], items[1], items[2], items[3], items[4], items[5], wilds, more, less, genie, sack,
                           diamond, scatter, bonus, jackpot, testingServer}) {
        if (item) m_pMainMenu->addChild(item);
    }
    m_pMainMenu->setPosition(Vec2(0.f, 0.f));
    m_pMainMenu->setTouchPriority(kMenuTouchPriority);
    addChild(m_pMainMenu);
    // "Hide Menu" has a menu of its own, so that it stays when the main menu hides.
    m_pHideMenu = Menu::create();
    if (!m_pHideMenu) return false;
    if (hide) m_pHideMenu->addChild(hide);
    m_pHideMenu->setPosition(Vec2(0.f, 0.f));
    m_pHideMenu->setTouchPriority(kMenuTouchPriority);
    addChild(m_pHideMenu);

    // A black-diamond machine has no flying objects and no jackpot items.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
        // Hiding alone would not last as a rule for input, so the items are disabled as well.
        // onHideButtons() changes the visibility of the whole menu and not of its items, so these
        // stay hidden when the menu returns.
        for (MenuItem* item : {sack, diamond, jackpot}) {
            if (!item) continue;
            item->setEnabled(false);
            item->setVisible(false);
        }
    }
    return true;
}

// Turns the caller's flag over in place, draws the button to match and returns the new value. The
// flag changes even when the sender is no menu item.
bool MatchAnyDebugMenu::flip(bool& which, Ref* sender) {
    which = !which;
    if (auto* button = dynamic_cast<MenuItem*>(sender)) {
        if (which) {
            button->selected();
        } else {
            button->unselected();
        }
    }
    return which;
}

// The six item handlers each flip one flag, numbered one below the button: More Item 1 is flag 0,
// which raises kind 0 in getDebugDropOdds().
void MatchAnyDebugMenu::onMoreItem1(Ref* sender) {
    flip(m_bMoreItem[0], sender);
}
void MatchAnyDebugMenu::onMoreItem2(Ref* sender) {
    flip(m_bMoreItem[1], sender);
}
void MatchAnyDebugMenu::onMoreItem3(Ref* sender) {
    flip(m_bMoreItem[2], sender);
}
void MatchAnyDebugMenu::onMoreItem4(Ref* sender) {
    flip(m_bMoreItem[3], sender);
}
void MatchAnyDebugMenu::onMoreItem5(Ref* sender) {
    flip(m_bMoreItem[4], sender);
}
void MatchAnyDebugMenu::onMoreItem6(Ref* sender) {
    flip(m_bMoreItem[5], sender);
}
void MatchAnyDebugMenu::onMoreWilds(Ref* sender) {
    flip(m_bMoreWilds, sender);
}
// Genie, Sack and Diamond flip flags of their own that play no part in the drop weights.
void MatchAnyDebugMenu::onGenie(Ref* sender) {
    flip(m_bGenie, sender);
}
void MatchAnyDebugMenu::flyingSack(Ref* sender) {
    flip(m_bFlyingSack, sender);
}
void MatchAnyDebugMenu::flyingDiamond(Ref* sender) {
    flip(m_bFlyingDiamond, sender);
}
void MatchAnyDebugMenu::onScatter(Ref* sender) {
    flip(m_bScatter, sender);
}
void MatchAnyDebugMenu::onBonus(Ref* sender) {
    flip(m_bBonus, sender);
}
void MatchAnyDebugMenu::onJackpot(Ref* sender) {
    flip(m_bJackpot, sender);
}

void MatchAnyDebugMenu::onUseTestingServerBtn(Ref*) {}

void MatchAnyDebugMenu::onMoreNonWinDrops(Ref*) {
    // Held to at most 100, as the other step is held to at least 0: from 99.5 a press gives 100,
    // not 100.5.
    m_dNonWinDropRate = std::min(m_dNonWinDropRate + 1.0, 100.0);
    showRate();
}

void MatchAnyDebugMenu::onLessNonWinDrops(Ref*) {
    m_dNonWinDropRate = std::max(m_dNonWinDropRate - 1.0, 0.0);
    showRate();
}

void MatchAnyDebugMenu::onHideButtons(Ref* sender) {
    const bool hidden = flip(m_bMenuHidden, sender);
    // The two labels are children of this node and not of the main menu, so they have to be hidden
    // one by one along with it.
    for (Node* node :
         {static_cast<Node*>(m_pMainMenu), static_cast<Node*>(m_pCaptionLabel), static_cast<Node*>(m_pValueLabel)}) {
        if (node) node->setVisible(!hidden);
    }
}

void MatchAnyDebugMenu::showRate() {
    // The percent sign is passed as an argument, so it is not read as part of the format: 42.0
    // shows as "42%".
    if (m_pValueLabel) m_pValueLabel->setString(stringWithFormat("%.0f%s", m_dNonWinDropRate, "%"));
}

// Works out every weight afresh on each call. Kinds 0 to 5 are the items, 6 the bonus, 7 the
// scatter and the rest the jackpot. With defaults of 10 and only Bonus on, kind 6 gets
// kMoreSpecialWeight and the others stay at 10.
std::vector<int> MatchAnyDebugMenu::getDebugDropOdds() {
    for (int kind = 0; kind < kKindCount; ++kind) {
        const size_t k = static_cast<size_t>(kind);
        bool raised = false;
        int weight = kMoreSpecialWeight;
        if (kind < 6) {
            raised = m_bMoreItem[k];
            weight = kMoreItemWeight;
        } else if (kind == 6) {
            raised = m_bBonus;
        } else if (kind == 7) {
            raised = m_bScatter;
        } else {
            raised = m_bJackpot;
        }
        // Starts from the default and not from the last result, so switching off undoes the raise.
        m_vCurrentOdds[k] = raised ? weight : m_vDefaultOdds[k];
    }
    return m_vCurrentOdds;
}

int MatchAnyDebugMenu::getDebugNonWinDropRate() const {
    // The fraction is cut off, not rounded: 12.7 gives 12.
    return static_cast<int>(m_dNonWinDropRate);
}

int MatchAnyDebugMenu::getDebugWildDropRate() {
    // More Wilds gives 1 whatever the default was; switched off, the default returns.
    m_nWildDropRate = m_bMoreWilds ? 1 : m_nDefaultWildDropRate;
    return m_nWildDropRate;
}

MenuItem* MatchAnyDebugMenu::getButton(int tag) const {
    // Hide Menu hangs in its own menu, so its tag is looked up there. A button that was never made
    // gives nullptr.
    if (tag == kHideMenuButtonTag)
        return m_pHideMenu ? dynamic_cast<MenuItem*>(m_pHideMenu->getChildByTag(tag)) : nullptr;
    return m_pMainMenu ? dynamic_cast<MenuItem*>(m_pMainMenu->getChildByTag(tag)) : nullptr;
}

#endif  // QX_DEBUG_TOOLS
