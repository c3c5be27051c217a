#include <gtest/gtest.h>

#include <string>

#include "base/Ref.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"
#include "tools/QxEditor.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

class TapCounter : public Ref {
public:
    void onTap(Ref* sender) {
        ++taps;
        lastSender = sender;
    }
    int taps = 0;
    Ref* lastSender = nullptr;
};

class LayoutLoaderTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        qxtest::EngineTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({"Images/Big"});
        FileUtils::getInstance()->setPlaceholderMode(true);
        for (const char* name :
             {"sample_button_a", "sample_button_a_pressed", "sample_button_b", "sample_button_b_pressed",
              "sample_panel", "sample_icon", "sample_decor", "sample_flag"}) {
            PackageManifest::getInstance()->addImage(std::string("Images/Big/") + name + ".png", 40, 20);
        }
    }

    static std::string fixture() { return qxtest::sourceDir() + "/tests/tools/layouts/sample_layer"; }
};

TEST_F(LayoutLoaderTest, BuildsTheTreeOfTheFixtureLayout) {
    QxEditor* editor = QxEditor::createWithPlist(fixture());
    ASSERT_NE(editor, nullptr);
    Node* root = editor->getRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(editor->getElementByKey("root"), root);
    EXPECT_EQ(dynamic_cast<Sprite*>(root), nullptr) << "an empty element is a plain node";

    // Clickable children: image menu items, moved by the parent's anchor offset, gathered into one menu.
    auto* buttonA = dynamic_cast<MenuItemImage*>(editor->getElementByKey("buttonA"));
    auto* buttonB = dynamic_cast<MenuItemImage*>(editor->getElementByKey("buttonB"));
    ASSERT_NE(buttonA, nullptr) << "\"true\" is clickable: only \"0\" is not";
    ASSERT_NE(buttonB, nullptr);
    EXPECT_EQ(buttonA->getPosition(), Vec2(60.f, 25.f));
    EXPECT_EQ(buttonB->getPosition(), Vec2(50.f, 20.f));
    auto* menu = dynamic_cast<Menu*>(buttonA->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(buttonB->getParent(), menu);
    EXPECT_EQ(menu->getParent(), root);
    EXPECT_EQ(menu->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(menu->getZOrder(), 0);
    EXPECT_EQ(menu->getTouchPriority(), -259);

    // Sprites keep their 1-based index as z order, clickable siblings counted.
    Node* panel = editor->getElementByKey("panel");
    ASSERT_NE(dynamic_cast<Sprite*>(panel), nullptr);
    EXPECT_EQ(panel->getParent(), root);
    EXPECT_EQ(panel->getZOrder(), 3);
    EXPECT_EQ(panel->getPosition(), Vec2(60.f, 20.f));
    EXPECT_EQ(panel->getContentSize(), Size(40.f, 20.f));

    Node* icon = editor->getElementByKey("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), panel) << "a repeated tag text keeps its first element";
    EXPECT_EQ(icon->getPosition(), Vec2(6.f, 2.f));
    EXPECT_EQ(icon->getZOrder(), 1);
    EXPECT_TRUE(logged("Duplicate tag text for element 'icon'"));

    // Empty wins over clickable; the children are still built.
    Node* group = editor->getElementByKey("group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(dynamic_cast<MenuItem*>(group), nullptr);
    EXPECT_EQ(dynamic_cast<Sprite*>(group), nullptr);
    EXPECT_EQ(group->getZOrder(), 4);
    EXPECT_EQ(group->getChildrenCount(), 1u);

    EXPECT_TRUE(logged("Empty tag text for image 'sample_decor'"));
    Node* decor = nullptr;
    for (Node* child : root->getChildren()) {
        if (child->getZOrder() == 5) decor = child;
    }
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getPosition(), Vec2(47.f, 27.5f));

    // Art that cannot be made leaves a plain node in its place, still reachable by its key.
    Node* missing = editor->getElementByKey("missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(dynamic_cast<Sprite*>(missing), nullptr);
    EXPECT_EQ(missing->getZOrder(), 6);

    Node* flag = editor->getElementByKey("flag");
    EXPECT_NE(dynamic_cast<Sprite*>(flag), nullptr);
    EXPECT_EQ(dynamic_cast<MenuItem*>(flag), nullptr);
    EXPECT_EQ(flag->getChildrenCount(), 0u) << "children that are not a list are ignored";

    EXPECT_EQ(root->getChildrenCount(), 6u);  // five non-clickable children and the menu
    EXPECT_EQ(editor->getElementByKey("unknown"), nullptr);
}

TEST_F(LayoutLoaderTest, SelectorsGoOnlyToMenuItems) {
    QxEditor* editor = QxEditor::createWithPlist(fixture());
    ASSERT_NE(editor, nullptr);
    TapCounter* counter = new TapCounter();

    EXPECT_FALSE(editor->setSelectorByKey("panel", counter, menu_selector(TapCounter::onTap)));
    EXPECT_FALSE(editor->setSelectorByKey("unknown", counter, menu_selector(TapCounter::onTap)));
    ASSERT_TRUE(editor->setSelectorByKey("buttonA", counter, menu_selector(TapCounter::onTap)));

    auto* buttonA = dynamic_cast<MenuItem*>(editor->getElementByKey("buttonA"));
    auto* buttonB = dynamic_cast<MenuItem*>(editor->getElementByKey("buttonB"));
    buttonB->activate();  // still on the loader with no selector: nothing happens
    EXPECT_EQ(counter->taps, 0);
    buttonA->activate();
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(counter->lastSender, buttonA);
    counter->release();
}

TEST_F(LayoutLoaderTest, ReplacesAnElementInPlace) {
    QxEditor* editor = QxEditor::createWithPlist(fixture());
    ASSERT_NE(editor, nullptr);
    Scene* scene = runScene();
    scene->addChild(editor->getRootNode());
    Node* root = editor->getRootNode();
    Node* panel = editor->getElementByKey("panel");
    Node* icon = editor->getElementByKey("icon");
    panel->retain();

    Node* live = Node::create();
    editor->replaceNodeByKey("panel", live, Vec2(3.f, 4.f));
    EXPECT_EQ(editor->getElementByKey("panel"), live);
    EXPECT_EQ(live->getParent(), root);
    EXPECT_EQ(live->getZOrder(), 3);
    EXPECT_EQ(live->getPosition(), Vec2(3.f, 4.f));
    EXPECT_EQ(root->getChildrenCount(), 6u);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_FALSE(panel->isRunning());
    EXPECT_EQ(editor->getElementByKey("icon"), icon) << "the old element's children stay registered";
    panel->release();

    // A node that already has a parent, an unknown key and an element without a parent change nothing.
    Node* owned = Node::create();
    scene->addChild(owned);
    editor->replaceNodeByKey("flag", owned, Vec2(1.f, 1.f));
    EXPECT_NE(editor->getElementByKey("flag"), owned);
    EXPECT_EQ(owned->getParent(), scene);
    editor->replaceNodeByKey("unknown", Node::create(), Vec2());
    EXPECT_EQ(editor->getElementByKey("unknown"), nullptr);
    scene->removeChild(root, true);
    Node* orphan = Node::create();
    editor->replaceNodeByKey("root", orphan, Vec2());
    EXPECT_EQ(editor->getElementByKey("root"), root);
    runFrames(2);
}

TEST_F(LayoutLoaderTest, PathsFollowTheAssetType) {
    struct Case {
        QxEditor::AssetsTypes type;
        std::string tag;
        std::string plist;
        std::string image;
    };
    const Case cases[] = {
        {QxEditor::ASSETS_SHARED, "", "book_layer.plist", Tools::imageNameForUniAssetSizeName("book_bg")},
        {QxEditor::ASSETS_FEATURE, "super_cards", Tools::pathForPlistByFeatureTag("book_layer", "super_cards"),
         Tools::imageNameByFeatureTag("book_bg", "super_cards")},
        {QxEditor::ASSETS_STAGE, "birds", Tools::pathForPlistByStageWithStage("book_layer", "birds"),
         Tools::imageNameByStageWithStage("book_bg", "birds")},
        {static_cast<QxEditor::AssetsTypes>(7), "birds", "", ""},
    };
    for (const Case& c : cases) {
        QxEditor* editor = QxEditor::createWithPlist("book_layer", c.type, c.tag);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getPlistPath("book_layer"), c.plist) << c.type;
        EXPECT_EQ(editor->getResourcePath("book_bg"), c.image) << c.type;
    }
}

TEST_F(LayoutLoaderTest, AnUnreadableLayoutGivesAnEmptyRoot) {
    QxEditor* editor = QxEditor::createWithPlist(writablePath() + "no_such_layout");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->getRootNode(), nullptr);
    EXPECT_EQ(editor->getRootNode()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("is empty or cannot be read"));

    // The root outlives the frame's autorelease pool and can be swapped.
    editor->retain();
    runFrames(1);
    Node* other = Node::create();
    editor->setRootNode(other);
    runFrames(1);
    EXPECT_EQ(editor->getRootNode(), other);
    EXPECT_EQ(other->getParent(), nullptr);
    editor->release();
}

}  // namespace
