// What the host reads off the screen to play a session: the button a dismiss taps on a waiting popup (plain
// items count, a popup's window-wide blocker does not), the buttons tap-button counts, what a tap-node reaches,
// and the windows named when a session is stuck (expect-idle waits for them).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "ScreensSeen.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "social/FacebookConnectMessageLayer.h"
#include "support/GameTest.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// A popup of plain items only, as the bonus chooser shows its chests: no picture, a size and a handler.
class ChestPopup : public ModalLayer {
public:
    static ChestPopup* create() {
        auto* popup = new (std::nothrow) ChestPopup();
        if (popup && popup->init()) {
            popup->autorelease();
            return popup;
        }
        delete popup;
        return nullptr;
    }
    bool init() override {
        if (!ModalLayer::init()) return false;
        qx::Menu* menu = qx::Menu::create();
        menu->setPosition(qx::Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        for (int i = 0; i < 3; ++i) {
            qx::MenuItem* chest = qx::MenuItem::create([this, i](qx::Ref*) { opened.push_back(i); });
            chest->setContentSize(qx::Size(150.f, 130.f));
            chest->setPosition(qx::Vec2(300.f + 250.f * i, 350.f));
            menu->addChild(chest);
            chests.push_back(chest);
        }
        addChild(menu, 10);
        return true;
    }
    std::vector<qx::MenuItem*> chests;
    std::vector<int> opened;
};

class SceneQueryTest : public qxtest::GameTest {};

// Windows that are no popup: a panel dimmed behind (the inbox), a celebration that takes every touch ahead of
// the screens (the big win), and a container with a window-wide blocker (the social-network prompt).
class InboxWindow : public qx::Layer {
public:
    static InboxWindow* create() { return qx::createWith(new (std::nothrow) InboxWindow()); }
};
class CelebrationWindow : public qx::Layer {
public:
    static CelebrationWindow* create() { return qx::createWith(new (std::nothrow) CelebrationWindow()); }
    void registerWithTouchDispatcher() override {
        qx::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
    }
};
class PromptContainer : public qx::Node {
public:
    static PromptContainer* create() { return qx::createWith(new (std::nothrow) PromptContainer()); }
};

qx::MenuItem* windowWideItem() {
    qx::MenuItem* item = qx::MenuItem::create([](qx::Ref*) {});
    item->setContentSize(qx::Director::getInstance()->getWinSize());
    return item;
}

TEST_F(SceneQueryTest, DismissReachesPlainItemsAndSkipsWhatNoPlayerPresses) {
    qx::Scene* scene = runScene();
    ChestPopup* popup = ChestPopup::create();
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup, 20);
    EXPECT_EQ(host::SceneQuery::findShownNode(scene, 0, "ChestPopup"), popup);

    // The blocker under the content (window-wide, first in the tree) is passed over for the first chest.
    EXPECT_EQ(host::SceneQuery::findButton(popup), popup->chests[0]);
    EXPECT_EQ(host::SceneQuery::findButtons(popup), popup->chests) << "tap-button counts them in tree order";
    tap(host::SceneQuery::worldCentre(host::SceneQuery::findButton(popup)));
    EXPECT_EQ(popup->opened, std::vector<int>({0}));

    // A disabled, a hidden and a sizeless item are no buttons to press.
    popup->chests[0]->setEnabled(false);
    popup->chests[1]->setVisible(false);
    popup->chests[2]->setContentSize(qx::Size());
    EXPECT_EQ(host::SceneQuery::findButton(popup), nullptr);
    EXPECT_TRUE(host::SceneQuery::findButtons(popup).empty());
    popup->chests[2]->setContentSize(qx::Size(150.f, 130.f));
    EXPECT_EQ(host::SceneQuery::findButton(popup), popup->chests[2]);
    tap(host::SceneQuery::worldCentre(popup->chests[2]));
    EXPECT_EQ(popup->opened, std::vector<int>({0, 2}));
}

TEST_F(SceneQueryTest, ThePopupsOnScreenAreNamedByTheirClass) {
    qx::Scene* scene = runScene();
    EXPECT_TRUE(host::SceneQuery::shownPopups(scene).empty());
    ChestPopup* shown = ChestPopup::create();
    ModalLayer* hidden = ModalLayer::createWithoutPopupNotify();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    hidden->setVisible(false);
    scene->addChild(shown);
    scene->addChild(hidden);
    EXPECT_EQ(host::SceneQuery::shownPopups(scene), std::vector<std::string>({"ChestPopup"}));
    EXPECT_EQ(host::SceneQuery::className(nullptr), "-");
}

TEST_F(SceneQueryTest, EveryKindOfWindowAPlayerMustCloseIsNamed) {
    struct Case {
        const char* what;
        std::function<qx::Node*()> build;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"a panel with its dimming overlay",
         [] {
             InboxWindow* inbox = InboxWindow::create();
             Tools::initOpaqueBGEffect(inbox, 0.35f, 210.f, false);
             return inbox;
         },
         {"InboxWindow"}},
        {"a panel whose overlay still fades in from clear",
         [] {
             InboxWindow* inbox = InboxWindow::create();
             Tools::initOpaqueBGEffect(inbox, 0.35f, 210.f, false)->setOpacity(0);
             return inbox;
         },
         {"InboxWindow"}},
        {"a celebration taking touches at the popups' priority",
         [] {
             CelebrationWindow* celebration = CelebrationWindow::create();
             celebration->setTouchEnabled(true);
             return celebration;
         },
         {"CelebrationWindow"}},
        {"a container with a window-wide blocker",
         [] {
             PromptContainer* container = PromptContainer::create();
             container->addChild(qx::Menu::create(windowWideItem(), nullptr));
             return container;
         },
         {"PromptContainer"}},
        {"a popup with its own overlay and blocker, named once",
         [] {
             ChestPopup* popup = ChestPopup::create();
             Tools::initOpaqueBGEffect(popup, 0.35f, 210.f, false);
             popup->addChild(qx::Menu::create(windowWideItem(), nullptr));
             return popup;
         },
         {"ChestPopup"}},
        // What stays on a screen between uses is no window.
        {"a clear overlay kept for later (the prize wheel's)",
         [] {
             InboxWindow* wheel = InboxWindow::create();
             qx::LayerColor* dim = qx::LayerColor::create(qx::Color4B(0, 0, 0, 0));
             dim->setTag(Tools::kOverlayTag);
             wheel->addChild(dim);
             return wheel;
         },
         {}},
        {"a spotlight shadow put away",
         [] {
             InboxWindow* panel = InboxWindow::create();
             Tools::initOpaqueBGEffect(panel, 0.35f, 210.f, false)->hide();
             return panel;
         },
         {}},
        {"a hidden panel",
         [] {
             InboxWindow* inbox = InboxWindow::create();
             Tools::initOpaqueBGEffect(inbox, 0.35f, 210.f, false);
             inbox->setVisible(false);
             return inbox;
         },
         {}},
        {"a menu ahead of the popups (the VIP tab's)",
         [] {
             PromptContainer* tab = PromptContainer::create();
             qx::MenuItem* strip = qx::MenuItem::create([](qx::Ref*) {});
             strip->setContentSize(qx::Size(50.f, 400.f));
             qx::Menu* menu = qx::Menu::create(strip, nullptr);
             menu->setTouchPriority(ModalLayer::kTouchPriority - 1);
             tab->addChild(menu);
             return tab;
         },
         {}},
        {"a window-wide blocker switched off",
         [] {
             PromptContainer* container = PromptContainer::create();
             qx::MenuItem* blocker = windowWideItem();
             blocker->setEnabled(false);
             container->addChild(qx::Menu::create(blocker, nullptr));
             return container;
         },
         {}},
    };
    qx::Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::Node* window = c.build();
        ASSERT_NE(window, nullptr);
        scene->addChild(window);
        EXPECT_EQ(host::SceneQuery::shownPopups(scene), c.named);
        window->removeFromParent();
        EXPECT_TRUE(host::SceneQuery::shownPopups(scene).empty());
    }
}

TEST_F(SceneQueryTest, ATapReachesOnlyAShownNodeOnTheWindowThatIsNoSwitchedOffButton) {
    qx::Scene* scene = runScene();
    ChestPopup* popup = ChestPopup::create();
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    qx::MenuItem* close = popup->chests[0];
    EXPECT_TRUE(host::SceneQuery::takesATap(close));
    // The inbox holds its close back until the claimed coins have landed.
    close->setEnabled(false);
    EXPECT_FALSE(host::SceneQuery::takesATap(close));
    close->setEnabled(true);
    close->setPosition(qx::Vec2(-80.f, 350.f));
    EXPECT_FALSE(host::SceneQuery::takesATap(close)) << "off the window";
    close->setPosition(qx::Vec2(300.f, 350.f));
    popup->setVisible(false);
    EXPECT_FALSE(host::SceneQuery::takesATap(close)) << "its popup hidden";
    popup->setVisible(true);
    qx::Node* picture = qx::Node::create();
    picture->setContentSize(qx::Size(40.f, 40.f));
    picture->setPosition(qx::Vec2(600.f, 300.f));
    popup->addChild(picture);
    EXPECT_TRUE(host::SceneQuery::takesATap(picture)) << "a plain node takes the tap its middle gets";
    EXPECT_FALSE(host::SceneQuery::takesATap(nullptr));
}

TEST_F(SceneQueryTest, TapNodeReachesTheFirstOfManyAlikeThatLiesOnTheWindow) {
    // Sacks and bills fly in and out of the screen, dwarves shrink away up the field: tap-node passes over the
    // hidden ones, those whose centre is off the window and those scaled down to nothing.
    qx::Scene* scene = runScene();
    ChestPopup* popup = ChestPopup::create();
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    for (qx::MenuItem* chest : popup->chests) chest->setTag(77);
    struct Case {
        qx::Vec2 first, second;
        bool firstHidden;
        qx::Vec2 firstScale;
        int expected;  // index of the chest found, -1 for none
    };
    const Case cases[] = {
        {{300.f, 350.f}, {550.f, 350.f}, false, {1.f, 1.f}, 0},
        {{-80.f, 350.f}, {550.f, 350.f}, false, {1.f, 1.f}, 1},
        {{300.f, win.height + 80.f}, {550.f, 350.f}, false, {1.f, 1.f}, 1},
        {{300.f, 350.f}, {550.f, 350.f}, true, {1.f, 1.f}, 1},
        {{-80.f, 350.f}, {win.width + 80.f, 350.f}, false, {1.f, 1.f}, 2},
        {{300.f, 350.f}, {550.f, 350.f}, false, {0.f, 0.f}, 1},
        {{300.f, 350.f}, {550.f, 350.f}, false, {0.f, 1.f}, 1},
        {{300.f, 350.f}, {550.f, 350.f}, false, {-0.2f, 0.2f}, 0},
    };
    for (const Case& c : cases) {
        popup->chests[0]->setPosition(c.first);
        popup->chests[0]->setVisible(!c.firstHidden);
        popup->chests[0]->setScaleX(c.firstScale.x);
        popup->chests[0]->setScaleY(c.firstScale.y);
        popup->chests[1]->setPosition(c.second);
        popup->chests[2]->setPosition(c.expected == 2 ? qx::Vec2(800.f, 300.f) : qx::Vec2(-500.f, -500.f));
        qx::Node* expected = c.expected < 0 ? nullptr : popup->chests[static_cast<size_t>(c.expected)];
        EXPECT_EQ(host::SceneQuery::findShownNodeInWindow(scene, 77, ""), expected) << c.expected;
    }
    popup->chests[0]->setScale(1.f);
    popup->chests[0]->setPosition(qx::Vec2(-80.f, 350.f));
    popup->chests[1]->setVisible(false);
    popup->chests[2]->setPosition(qx::Vec2(-500.f, -500.f));
    EXPECT_EQ(host::SceneQuery::findShownNodeInWindow(scene, 77, ""), nullptr) << "none on the window";
    EXPECT_EQ(host::SceneQuery::findShownNode(scene, 77, ""), popup->chests[0]) << "expect-node still sees it";
}

// The screens a run saw: the class of a node shown at a frame's end counts, once; a hidden node and everything
// under it does not, and a class seen once stays seen when its window is gone.
TEST_F(SceneQueryTest, TheScreensSeenAreTheShownClassesOfEveryFrame) {
    qx::Scene* scene = runScene();
    host::ScreensSeen seen;
    ChestPopup* popup = ChestPopup::create();
    InboxWindow* inbox = InboxWindow::create();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(inbox, nullptr);
    PromptContainer* underInbox = PromptContainer::create();
    inbox->addChild(underInbox);
    inbox->setVisible(false);
    scene->addChild(popup);
    scene->addChild(inbox);
    seen.look(scene);
    seen.look(scene);
    std::vector<std::string> names = seen.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ChestPopup"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "InboxWindow"), 0) << "hidden";
    EXPECT_EQ(std::count(names.begin(), names.end(), "PromptContainer"), 0) << "under a hidden window";
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    popup->removeFromParent();
    inbox->setVisible(true);
    seen.look(scene);
    names = seen.names();
    for (const char* name : {"ChestPopup", "InboxWindow", "PromptContainer"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    seen.look(nullptr);
    EXPECT_EQ(seen.names(), names);
}

// The social network's connect popup is never on the scene itself: the display tree it shows under its opener
// counts as it while it is shown.
TEST_F(SceneQueryTest, TheConnectPopupIsSeenThroughTheTreeItShows) {
    qx::Scene* scene = runScene();
    host::ScreensSeen seen;
    qx::Layer* opener = qx::Layer::create();
    scene->addChild(opener);
    FacebookConnectMessageLayer* popup = FacebookConnectMessageLayer::create();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    opener->setVisible(false);
    popup->popFacebookConnectMessage(opener, "Lottery_Dude", nullptr, nullptr, nullptr);
    seen.look(scene);
    auto seenPopup = [&seen] {
        const std::vector<std::string> names = seen.names();
        return std::count(names.begin(), names.end(), "FacebookConnectMessageLayer");
    };
    EXPECT_EQ(seenPopup(), 0) << "under a hidden opener";
    opener->setVisible(true);
    seen.look(scene);
    EXPECT_EQ(seenPopup(), 1);
    popup->cancel();
    popup->release();
}

}  // namespace
