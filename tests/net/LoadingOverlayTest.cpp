// The loading overlay: shown a frame or more after the request, one at a time, gone by stop or time-out.

#include <gtest/gtest.h>

#include <thread>

#include "base/Director.h"
#include "labels/LabelTTF.h"
#include "net/LoadingManager.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "platform/PackageManifest.h"
#include "sprites/Sprite.h"
#include "tools/LoadingBar.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

class LoadingOverlayTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        TaskManager::getTaskManager();
        scene = runScene();
        loading = LoadingManager::sharedLoadingManager();
        loading->stopLoading();
    }

    LoadingBar* shown() const { return dynamic_cast<LoadingBar*>(scene->getChildByTag(LoadingManager::kOverlayTag)); }
    int overlays() const {
        int count = 0;
        for (qx::Node* child : scene->getChildren())
            if (dynamic_cast<LoadingBar*>(child)) ++count;
        return count;
    }
    static std::string textOf(LoadingBar* bar) {
        for (qx::Node* child : bar->getChildren())
            if (auto* label = dynamic_cast<qx::LabelTTF*>(child)) return label->getString();
        return "<no label>";
    }

    qx::Scene* scene = nullptr;
    LoadingManager* loading = nullptr;
};

TEST_F(LoadingOverlayTest, ARequestFromAnyThreadShowsOneOverlayLater) {
    const int popupsBefore = g_nNumOfOpenPopups;
    std::thread java([this] { loading->displayLoadingWithText("Connecting...", 60); });
    java.join();
    EXPECT_EQ(shown(), nullptr) << "never on the asking thread";
    loading->displayLoadingWithText("Loading...", 10);
    runFrames(3);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(overlays(), 1) << "the second request replaces the first";
    EXPECT_EQ(textOf(shown()), "Loading...");
    EXPECT_EQ(shown()->getZOrder(), LoadingManager::kOverlayZOrder);
    EXPECT_TRUE(loading->isLoading());
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore + 1);

    // The second request's time-out: gone after 10 s, not before.
    advanceSeconds(9.5);
    EXPECT_NE(shown(), nullptr);
    advanceSeconds(1.0);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(loading->isLoading());
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore);
}

TEST_F(LoadingOverlayTest, TheCircleStepsRoundAboveTheMiddle) {
    // The pictures come with the app package, under the launch's hi-res names: listed, drawn as placeholders.
    qx::PackageManifest::getInstance()->addImage(
        "Images/Big/" + Tools::imageNameForName("Others/LoadingBar/loadingbar_frame"), 300, 200);
    qx::PackageManifest::getInstance()->addImage(
        "Images/Big/" + Tools::imageNameForName("Others/LoadingBar/loadingbar_circle"), 100, 100);
    loading->displayLoadingWithText("Loading", 10);
    runFrames(2);
    ASSERT_NE(shown(), nullptr);
    ASSERT_NE(shown()->getFrameSprite(), nullptr);
    qx::Sprite* circle = shown()->getCircleSprite();
    ASSERT_NE(circle, nullptr);
    const qx::Size window = shown()->getContentSize();
    EXPECT_FLOAT_EQ(circle->getPositionY(), window.height * 0.5f + 100 * 0.12f);
    const float start = circle->getRotation();
    advanceSeconds(0.8);
    const float turned = circle->getRotation() - start;
    EXPECT_NEAR(turned, 360.f, 45.f) << "about one turn in 0.8 s";
    EXPECT_EQ(static_cast<int>(turned) % 45, 0) << "in steps of 45 degrees";
}

TEST_F(LoadingOverlayTest, StopRemovesWhatIsShownAndOnlyThat) {
    loading->stopLoading();  // nothing shown: harmless
    loading->cleanLoadingBar();
    EXPECT_FALSE(loading->isLoading());

    // A stop before the request is delivered cancels it (a wait that ended at once, as a login the social
    // network refuses on the spot, leaves no overlay up for its whole time-out).
    loading->displayLoadingWithText("", 30);
    loading->stopLoading();
    runFrames(3);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(loading->isLoading());
    // One delivered stays until its stop.
    loading->displayLoadingWithText("", 30);
    runFrames(3);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(textOf(shown()), "");
    advanceSeconds(5);
    EXPECT_NE(shown(), nullptr);
    loading->stopLoading();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(overlays(), 0);
    // The cancelled time-out never fires into a later overlay.
    loading->displayLoadingWithText("Processing...", 60);
    runFrames(3);
    advanceSeconds(30);
    EXPECT_NE(shown(), nullptr);
}

}  // namespace
