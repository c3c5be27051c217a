// The Easter egg-hunt popups: each closes once; the gallery shows the hunt as found so far, offers the reset
// only when every egg is found and the way to the next egg's machine while one is left; the reset empties
// the hunt. Their call back into the Easter machine is covered with the machine (tests/machines).

#include <gtest/gtest.h>

#include "data/AppSettings.h"
#include "events/EasterEggCollectedScreen.h"
#include "events/EasterEggCollectionCompleted.h"
#include "events/EasterEggGallery.h"
#include "events/EasterEggScreens.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"

namespace {

// Counts the gallery's back calls.
class BackListener : public qx::Ref {
public:
    void onBack() { ++calls; }
    int calls = 0;
};

class EasterEggScreensTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        AppSettings::resetCollection("easterThemesWon");
        AppSettings::resetCollection("easterThemesEntered");
        AppSettings::setEasterEggHuntingCompleted(false);
        _parent = qx::Node::create();
        runScene()->addChild(_parent);
    }

    qx::Node* parent() const { return _parent; }

private:
    qx::Node* _parent = nullptr;
};

TEST_F(EasterEggScreensTest, ThePopupsCloseOnceUnderAnyParent) {
    EasterEggCollectedScreen* found = EasterEggCollectedScreen::create("jungle");
    ASSERT_NE(found, nullptr);
    parent()->addChild(found);
    ASSERT_NE(found->getEgg(), nullptr);
    found->retain();
    found->onContinue();
    EXPECT_TRUE(found->isClosed());
    EXPECT_EQ(found->getParent(), nullptr);
    found->onContinue();
    found->release();

    EasterEggCollectionCompleted* completed = EasterEggCollectionCompleted::create();
    ASSERT_NE(completed, nullptr);
    parent()->addChild(completed);
    completed->retain();
    completed->onCollect();
    completed->onCollect();
    EXPECT_EQ(completed->getParent(), nullptr);
    completed->release();
    EXPECT_EQ(parent()->getChildrenCount(), 0u);

    EXPECT_EQ(EasterEggScreens::createEgg(0, true), nullptr);
    EXPECT_EQ(EasterEggScreens::createEgg(11, false), nullptr);
    EXPECT_NE(EasterEggScreens::createEgg(10, false), nullptr);
}

TEST_F(EasterEggScreensTest, TheGalleryShowsTheHuntAndItsButtonsByProgress) {
    AppSettings::setWonEggOnTheme("casino");
    AppSettings::setWonEggOnTheme("jungle");
    EasterEggGallery* gallery = EasterEggGallery::create();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->getEggs().size(), 10u);
    EXPECT_TRUE(gallery->isEggShownFound(0));
    EXPECT_FALSE(gallery->isEggShownFound(1));
    EXPECT_TRUE(gallery->isEggShownFound(2));
    EXPECT_FALSE(gallery->isEggShownFound(9));
    EXPECT_FALSE(gallery->getResetButton()->isVisible()) << "the hunt is not over";
    EXPECT_TRUE(gallery->getToMachineButton()->isVisible());
    gallery->showToMachineButton(false);
    EXPECT_FALSE(gallery->getToMachineButton()->isVisible());

    BackListener listener;
    parent()->addChild(gallery);
    gallery->registerListenerOnBack(&listener, callfunc_selector(BackListener::onBack));
    gallery->retain();
    gallery->onBack();
    gallery->onBack();
    gallery->onReset();
    EXPECT_EQ(listener.calls, 1) << "the first press closes the gallery";
    EXPECT_EQ(gallery->getParent(), nullptr);
    EXPECT_EQ(AppSettings::getEasterEggThemesWon().size(), 2u) << "a closed gallery resets nothing";
    gallery->release();
}

TEST_F(EasterEggScreensTest, TheResetOfACompleteHuntStartsItAgain) {
    for (const std::string& tag : AppSettings::getEasterEggThemesAll()) {
        AppSettings::setWonEggOnTheme(tag);
        AppSettings::setEnteredEasterTheme(tag);
    }
    AppSettings::setEasterEggHuntingCompleted(true);
    EasterEggGallery* gallery = EasterEggGallery::create();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->getResetButton()->isVisible());
    EXPECT_FALSE(gallery->getToMachineButton()->isVisible()) << "no egg is left to find";
    parent()->addChild(gallery);
    gallery->onReset();
    EXPECT_TRUE(AppSettings::getEasterEggThemesWon().empty());
    EXPECT_TRUE(AppSettings::getEasterEggThemesEntered().empty());
    EXPECT_FALSE(AppSettings::getEasterEggHuntingCompleted());
    EXPECT_EQ(parent()->getChildrenCount(), 0u);
}

}  // namespace
