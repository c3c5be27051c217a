#pragma once
// The lobby opened for a test, on the game fixture's launch state, wallet and level (the kill-switch flag
// and the remembered tab live on its application object): the lobby scene built from a start dictionary
// and made the running scene. The request hub is shut down after every case.
//
//   class MyLobbyTest : public lobbytest::LobbyFixture {};
//   TEST_F(MyLobbyTest, Something) {
//       StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
//       advanceSeconds(1.0);
//       closeLobby();                           // the lobby is destroyed at the next frame
//   }

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/Values.h"
#include "lobby/StageSelectLayer.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"
#include "platform/jni/JniHelper.h"
#include "social/AdManager.h"
#include "stage/BaseStage.h"
#include "store/inbox/InboxLayer.h"
#include "store/inbox/InboxManager.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "support/VideoAdStandIn.h"
#include "support/WorkerWait.h"
#include "tools/ModalLayer.h"

namespace lobbytest {

class LobbyFixture : public qxtest::GameTest {
protected:
    static constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";

    void SetUp() override {
        qxtest::GameTest::SetUp();
        app()->launch().killApp = false;
        app()->lobbyPlace().tab = 0;
        qx::JniHelper::registerStandIn(kToolsClass, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        // Room on the device for any package.
        qx::JniHelper::registerStandIn(kToolsClass, "getFreeSpace", "()J", [](const std::vector<qx::JniValue>&) {
            return qx::JniValue(int64_t{1000000000});
        });
        setFrame(1136.f, 640.f);
        addLobbyPictures();
        PromotionsManager::getPromotionsManager()->resetReceivedPromotionsQueue();
        PromotionsManager::getPromotionsManager()->enableDisplay();
        if (InboxLayer* inbox = InboxManager::sharedManager()->getInboxLayer()) inbox->close();
        qxtest::setVideoAdPlayable(false);
        g_fShouldDisplayVideoAds = false;
    }

    void TearDown() override {
        qx::Director::getInstance()->replaceScene(qx::Scene::create());
        advance();
        drainRequests();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }

    // A picture of the package (a name below "Images/Big/", without "-hd.png") drawn as a placeholder.
    static void addPicture(const std::string& name, int width, int height) {
        qx::PackageManifest::getInstance()->addImage("Images/Big/" + name + "-hd.png", width, height);
    }

    // The lobby frame's pictures (header, bottom bar, buttons, the kill-switch popup).
    static void addLobbyPictures() {
        const std::string screen = "Others/SelectThemeScreen/";
        const std::string generic = "Others/GenericUI/";
        addPicture(screen + "ThemeMainBg", 1664, 640);
        addPicture(generic + "generic_ui_lobby_header_bg", 960, 96);
        addPicture(screen + "ThemeBottomBg", 960, 90);
        addPicture(generic + "generic_ui_btn_more_01", 40, 40);
        addPicture(generic + "generic_ui_btn_more_02", 40, 40);
        addPicture(screen + "balanceBackground", 220, 50);
        addPicture(screen + "ThemeSetting_on", 50, 50);
        addPicture(screen + "ThemeSetting_off", 50, 50);
        addPicture(screen + "inbox-btn-lobby", 60, 60);
        addPicture(screen + "inbox-btn-lobby-pressed", 60, 60);
        addPicture(screen + "ThemeFb_on", 150, 60);
        addPicture(screen + "ThemeFb_off", 150, 60);
        addPicture(screen + "fb_connected", 150, 60);
        addPicture(screen + "ThemebtBottomBuy_on", 150, 60);
        addPicture(screen + "ThemebtBottomBuy_off", 150, 60);
        addPicture("Others/Collections/CollectionZone/collection_zone_btn_collections", 100, 60);
        addPicture("Others/Collections/CollectionZone/collection_zone_btn_collections-1", 100, 60);
        addPicture(screen + "ThemeLevelPro", 200, 20);
        addPicture("Others/KillSwitch/killswitch_popup_bg", 600, 400);
        addPicture("Others/KillSwitch/killswitch_popup_btn_ok_static", 200, 70);
        addPicture("Others/KillSwitch/killswitch_popup_btn_ok_pressed", 200, 70);
        addPicture(generic + "generic_ui_btn_contact_us", 200, 70);
    }

    // The loading scene's dictionary: the three start values.
    static qx::Dictionary* startDictionary(bool firstExperience, bool facebookGift, int64_t prize) {
        qx::Dictionary* start = qx::Dictionary::create();
        start->setObject(qx::Bool::create(firstExperience), StageSelectLayer::kFirstExperienceKey);
        start->setObject(qx::Bool::create(facebookGift), StageSelectLayer::kFacebookGiftKey);
        start->setObject(qx::Number::createWithLong(static_cast<long long>(prize)), StageSelectLayer::kPrizeKey);
        return start;
    }

    // Builds the lobby scene (scene() without a dictionary, else sceneWithDictionary) and makes it the
    // running scene: at once for the first scene of the case, else at the switch of one frame. The lobby,
    // or nullptr when the scene holds none.
    StageSelectLayer* openLobby(qx::Dictionary* start = nullptr) {
        qx::Scene* scene = start ? StageSelectLayer::sceneWithDictionary(start) : StageSelectLayer::scene();
        if (!scene) return nullptr;
        qx::Director* director = qx::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
            advance();
        } else {
            director->runWithScene(scene);
        }
        return lobbyOf(scene);
    }

    static StageSelectLayer* lobbyOf(qx::Scene* scene) {
        if (!scene) return nullptr;
        for (qx::Node* child : scene->getChildren()) {
            if (auto* lobby = dynamic_cast<StageSelectLayer*>(child)) return lobby;
        }
        return nullptr;
    }

    // The lobby of the running scene, else nullptr.
    StageSelectLayer* runningLobby() const {
        qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
        if (dynamic_cast<qx::TransitionScene*>(scene)) return nullptr;
        return lobbyOf(scene);
    }

    // Replaces the lobby with an empty scene; the lobby is gone once the frame has run.
    void closeLobby() {
        qx::Director::getInstance()->replaceScene(qx::Scene::create());
        advance();
    }

    // Frames until the condition holds, at most `frames` of them; whether it held.
    template <typename Condition>
    bool runUntil(Condition condition, int frames = 60 * 30) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            advance();
        }
        return condition();
    }

    // The requests the lobby sends fail at once; their replies are let in before the hub is shut down.
    // They come from worker threads: the frames wait for their hand-overs (support/WorkerWait.h).
    void drainRequests() {
        EXPECT_TRUE(qxtest::drainTasks([this] { advance(); })) << "a request of the lobby never ended";
    }

    // The inbox window made (the frame after its pictures are decoded) and shown as its opening shows it (the
    // lobby's controls follow when it is current).
    void openInboxWindow() {
        InboxManager* inbox = InboxManager::sharedManager();
        inbox->registerManager();
        advance();
        if (InboxLayer* window = inbox->getInboxLayer()) window->onVisibleStateChange(true);
    }

    // Answer of the Java half's connectivity question.
    bool online = true;
};

}  // namespace lobbytest
