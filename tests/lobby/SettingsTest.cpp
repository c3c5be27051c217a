// The lobby's settings popup: the volume sliders and their end buttons with the on/off threshold, what closing
// writes, the release click of the custom slider, the notifications toggle, the social-network buttons, and
// opening and closing from the lobby.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/GameConstants.h"
#include "data/ShellGlobals.h"
#include "extensions/Control.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "lobby/SettingLayer.h"
#include "menus/MenuItemToggle.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "platform/AudioEngine.h"
#include "platform/KeyValueStore.h"
#include "tools/CustomSlider.h"
#include "tools/SoundHelper.h"

namespace {

// Each test opens the popup through the lobby, acts on it by taps, touches, slider values or
// direct calls, and then reads the effects from outside: the key-value store, the global on/off
// flags, the audio engine's record and the recorded JNI calls. Those records keep growing, so
// tests take a count before an action and compare the difference afterwards.
class SettingsTest : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // These flags are globals that outlive a test, so they are set on again before any popup
        // is opened. Otherwise a test that ends with sound or notifications off would change the
        // starting state of the next one.
        g_fMusic = true;
        g_fSound = true;
        g_fLocalNotificationsEnabledState = true;
    }

    // Returns null when the lobby does not open or holds no SettingLayer after the tap, so callers
    // assert on the result before using it. The waits around the tap are included here, and
    // callers need none of their own.
    SettingLayer* openSettings() {
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        if (!lobby) return nullptr;
        advanceSeconds(0.5);
        tap(centreOf(lobby->getSettingsButton()));
        advanceSeconds(0.3);
        return dynamic_cast<SettingLayer*>(lobby->getSettingLayer());
    }

    static qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // The default of -1 lies outside the volume range, so a key that was never written can be told
    // from a stored volume of 0.
    static float stored(const char* key) { return store()->getFloatForKey(key, -1.f); }
    // A missing key reads as on. An expected false therefore proves a write, while an expected
    // true proves one only if false was stored before.
    static bool storedState(const char* key) { return store()->getBoolForKey(key, true); }
    static size_t clicks() {
        return qx::AudioEngine::getInstance()->countEvents(qx::AudioEventKind::PLAY_EFFECT, SettingLayer::kClickEffect);
    }
    size_t callsTo(const std::string& method) const {
        size_t n = 0;
        for (const qx::JniCall& call : jniCalls()) n += call.methodName == method ? 1 : 0;
        return n;
    }
    // The match is copied into a function-level static, so the pointer stays valid after the loop,
    // but the next call that finds a match overwrites what an earlier pointer shows. Without a
    // match the result is null.
    const qx::JniCall* lastCallTo(const std::string& method) const {
        static qx::JniCall found;
        bool any = false;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == method) {
                found = call;
                any = true;
            }
        }
        return any ? &found : nullptr;
    }
};

}  // namespace

TEST_F(SettingsTest, AFirstLaunchShowsTheDefaultVolumesAndTheLobbyOpensAndClosesThePopup) {
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(SettingLayer::Instance(), settings);
    ASSERT_TRUE(settings->getMusicSlider() && settings->getSoundSlider());
    EXPECT_FLOAT_EQ(settings->getMusicSlider()->getValue(), 0.9f);
    // The starting value is also the maximum, so both sliders begin at their right end, which is
    // 0.9 for music and 1.0 for sound.
    EXPECT_FLOAT_EQ(settings->getMusicSlider()->getMaximumValue(), 0.9f);
    EXPECT_FLOAT_EQ(settings->getSoundSlider()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(settings->getSoundSlider()->getMaximumValue(), 1.0f);
    EXPECT_EQ(settings->getMusicSlider()->getTouchPriority(), ModalLayer::kTouchPriority);
    EXPECT_EQ(stored("musicVolume"), -1.f) << "opening writes nothing";
    EXPECT_TRUE(settings->isCounted());
    ASSERT_NE(settings->getVersionLabel(), nullptr);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: 0 when the text starts with it, npos otherwise.
    EXPECT_EQ(settings->getVersionLabel()->getString().rfind("VERSION ", 0), 0u);

    StageSelectLayer* lobby = StageSelectLayer::Instance();
    const size_t before = clicks();
    tap(centreOf(settings->getCloseButton()));
    // After this step the test goes through the lobby and the store, and no longer touches the
    // settings pointer, since the popup is expected to be gone.
    advance();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(lobby->isSettingsOpen());
    EXPECT_EQ(lobby->getSettingLayer(), nullptr);
    EXPECT_EQ(SettingLayer::Instance(), nullptr);
    EXPECT_FLOAT_EQ(stored("musicVolume"), 0.9f) << "closing writes the volumes";
    EXPECT_FLOAT_EQ(stored("soundVolume"), 1.0f);
}

// The cases run in order on one popup, each starting from the state the previous one left. Music
// thus goes off, on, off and on again, which covers the switch in both directions.
TEST_F(SettingsTest, VolumesFollowTheSlidersAndTheThreshold) {
    struct Case {
        const char* name;
        bool music;
        float value;
        bool on;
        float engineVolume;  // what the audio engine is given
    };
    const Case cases[] = {
        {"music below the threshold keeps its raw volume", true, 0.05f, false, 0.05f},
        {"music at the threshold", true, 0.1f, true, 0.1f},
        {"music off again", true, 0.0f, false, 0.0f},
        {"music half way", true, 0.45f, true, 0.45f},
        {"sound below the threshold is silent", false, 0.05f, false, 0.0f},
        {"sound at the threshold", false, 0.1f, true, 0.1f},
        {"sound half way", false, 0.5f, true, 0.5f},
    };
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    qx::AudioEngine* audio = qx::AudioEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomSlider* slider = c.music ? settings->getMusicSlider() : settings->getSoundSlider();
        slider->setValue(c.value);  // as a drag does: the value-changed event
        // The store keeps the raw slider value even when the channel is off. Sound at 0.05 stores
        // 0.05 while the engine is given 0, whereas music at 0.05 passes 0.05 to both.
        EXPECT_FLOAT_EQ(stored(c.music ? "musicVolume" : "soundVolume"), c.value);
        EXPECT_EQ(c.music ? g_fMusic : g_fSound, c.on);
        EXPECT_EQ(storedState(c.music ? "musicState" : "soundState"), c.on);
        EXPECT_FLOAT_EQ(c.music ? audio->getBackgroundMusicVolume() : audio->getEffectsVolume(), c.engineVolume);
    }
}

// Each minus comes before its plus, so the plus has to turn a channel on that is off. Sound plus
// must also do so before its click, or that click would not be counted.
TEST_F(SettingsTest, EndButtonsSetTheEndsAndClick) {
    struct Case {
        const char* name;
        bool music;
        bool plus;
        float value;
    };
    const Case cases[] = {
        {"music minus", true, false, 0.f},
        {"music plus stops at 0.9", true, true, 0.9f},
        {"sound minus", false, false, 0.f},
        {"sound plus goes to 1.0", false, true, 1.0f},
    };
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::MenuItem* button = c.music ? (c.plus ? settings->getMusicMaxButton() : settings->getMusicMinButton())
                                       : (c.plus ? settings->getSoundMaxButton() : settings->getSoundMinButton());
        ASSERT_NE(button, nullptr);
        const size_t before = clicks();
        tap(centreOf(button));
        CustomSlider* slider = c.music ? settings->getMusicSlider() : settings->getSoundSlider();
        EXPECT_FLOAT_EQ(slider->getValue(), c.value);
        EXPECT_FLOAT_EQ(stored(c.music ? "musicVolume" : "soundVolume"), c.value);
        // The plus field doubles as the expected flag, because the minus end of 0 lies below the
        // 0.1 threshold and both plus ends lie above it.
        EXPECT_EQ(c.music ? g_fMusic : g_fSound, c.plus);
        // Sound minus turns the effects off before its click, which is then silent.
        EXPECT_EQ(clicks(), before + (c.music || c.plus ? 1u : 0u));
    }
}

TEST_F(SettingsTest, ClosingWritesEachStateFromItsOwnSlider) {
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // The two values lie on either side of the threshold, 0.05 for off and 0.3 for on, so a state
    // written from the wrong slider would show.
    settings->getMusicSlider()->setValue(0.05f);
    settings->getSoundSlider()->setValue(0.3f);
    // Something else turned the flags around meanwhile; closing writes what the sliders stand for.
    store()->setBoolForKey("musicState", true);
    store()->setBoolForKey("soundState", false);
    // The lobby removes the popup directly, without a tap on the close button, so the writes must
    // come with the removal itself.
    StageSelectLayer::Instance()->removeSettingLayer();
    EXPECT_FALSE(storedState("musicState"));
    // This proves a write although true is also the default, because false was stored just before
    // closing.
    EXPECT_TRUE(storedState("soundState"));
    EXPECT_FLOAT_EQ(stored("musicVolume"), 0.05f);
    EXPECT_FLOAT_EQ(stored("soundVolume"), 0.3f);
}

TEST_F(SettingsTest, ReleasingASliderClicksOnlyAtTheThresholdOrAbove) {
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    CustomSlider* slider = settings->getSoundSlider();
    EXPECT_EQ(slider->getTouchEndedTarget(), settings);
    const qx::Size size = slider->getContentSize();
    // Turns a share of the slider's width into a world position at half its height: 0 is the left
    // edge, 0.5 the middle and 1 the right edge.
    auto at = [&](float share) { return slider->convertToWorldSpace(qx::Vec2(size.width * share, size.height / 2)); };
    struct Case {
        const char* name;
        float share;
        size_t clicks;
    };
    const Case cases[] = {{"released at 0", 0.f, 0u}, {"released at the top", 1.f, 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = clicks();
        // The touch starts in the middle, so each end is reached by a drag. The second case begins
        // with the slider left at 0 by the first and must bring the sound back on to be heard.
        touchBegan(at(0.5f));
        touchMoved(at(c.share));
        touchEnded(at(c.share));
        EXPECT_EQ(clicks(), before) << "the callback waits for the next action step";
        advance();
        EXPECT_EQ(clicks(), before + c.clicks);
    }
}

TEST_F(SettingsTest, NotificationsToggleSchedulesOrClearsTheCollectNotification) {
    struct Case {
        const char* name;
        bool startOn;
        int scheduledSeconds;
    };
    const Case cases[] = {{"turning off passes 0", true, 0}, {"turning on schedules the bonus", false, 1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set before the popup opens because the toggle's first index has to mirror
        // it. Index 0 stands for on and 1 for off, so a start with notifications on shows 0 and
        // the tap moves it to 1.
        g_fLocalNotificationsEnabledState = c.startOn;
        g_nBonusTimeSec = 1234;
        SettingLayer* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(settings->getNotificationsToggle(), nullptr);
        EXPECT_EQ(settings->getNotificationsToggle()->getSelectedIndex(), c.startOn ? 0u : 1u);
        const size_t scheduled = callsTo("programNotification");
        tap(centreOf(settings->getNotificationsToggle()));
        EXPECT_EQ(g_fLocalNotificationsEnabledState, !c.startOn);
        EXPECT_EQ(storedState("notificationsState"), !c.startOn);
        EXPECT_EQ(settings->getNotificationsToggle()->getSelectedIndex(), c.startOn ? 1u : 0u);
        // The count must have grown by one before the arguments are read. That rules out a null
        // result below, and also a call left over from the previous case.
        ASSERT_EQ(callsTo("programNotification"), scheduled + 1);
        EXPECT_EQ(lastCallTo("programNotification")->args.at(0).asInt(), c.scheduledSeconds);
        ASSERT_NE(lastCallTo("setSubscription"), nullptr);
        // The setSubscription calls are not counted, but the cases expect opposite values: a false
        // left over from the first would fail the second, which expects true.
        EXPECT_EQ(lastCallTo("setSubscription")->args.at(0).asBool(), !c.startOn);
        EXPECT_TRUE(logged(std::string("user turned notification ") + (c.startOn ? "OFF" : "ON")));
        EXPECT_TRUE(logged(std::string("\"enabled\":") + (c.startOn ? "0" : "1")));
        // The next case needs a newly opened popup, since its starting flag is set outside the
        // toggle.
        closeLobby();
    }
}

// One popup goes through the steps in order: offline press, online press, failed login, logout.
// Each step clears or sets what the next one checks, so they cannot be reordered freely.
TEST_F(SettingsTest, TheSocialNetworkButtons) {
    SettingLayer* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // Nobody is logged in: connect shows, log out does not.
    ASSERT_TRUE(settings->getConnectButton() && settings->getLogoutButton());
    EXPECT_TRUE(settings->getConnectButton()->isVisible());
    EXPECT_FALSE(settings->getLogoutButton()->isVisible());

    online = false;
    const size_t messages = callsTo("displayMessage");
    tap(centreOf(settings->getConnectButton()));
    EXPECT_EQ(callsTo("displayMessage"), messages + 1);
    EXPECT_EQ(lastCallTo("displayMessage")->args.at(0).asString(), "Connection Failed");
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading()) << "offline: no overlay";

    // Online: the player asked to connect, and the overlay waits for the answer of the host check.
    online = true;
    // Cleared after the offline press, so that a true below can come only from the online one.
    g_fHasUserClickedFacebookConnect = false;
    tap(centreOf(settings->getConnectButton()));
    EXPECT_TRUE(g_fHasUserClickedFacebookConnect);
    EXPECT_EQ(LoadingManager::sharedLoadingManager()->getText(), "Connecting...");
    EXPECT_FLOAT_EQ(LoadingManager::sharedLoadingManager()->getTimeout(), 60.f);
    EXPECT_EQ(callsTo("displayMessage"), messages + 1) << "no message online";
    // The outstanding requests are finished and the overlay is taken down here, so the next step
    // starts with an overlay of its own and a late answer cannot remove it.
    drainRequests();
    LoadingManager::sharedLoadingManager()->stopLoading();

    // A failed login removes the overlay at once.
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", 60.f);
    advance();
    // The notification is posted by hand and no frame passes before the check, so the overlay has
    // to go within the post itself.
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN_CANCELLED_NOTIF");
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());

    const size_t logouts = postCount("FACEBOOK_DID_LOGOUT");
    // The handler is called directly because the logout button is hidden while nobody is logged
    // in, as checked above.
    settings->onFaceBookLogout();
    EXPECT_EQ(postCount("FACEBOOK_DID_LOGOUT"), logouts + 1);
    EXPECT_TRUE(settings->getConnectButton()->isVisible());
}
