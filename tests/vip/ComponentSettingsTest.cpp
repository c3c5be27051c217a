// The VIP lounge's settings panel: opening from the lounge stores nothing, the volume threshold and the one
// music-on notice, the end buttons' maxima, the release click, the notifications switch, the social-network
// connect, the feedback screen by stage and VIP status, and closing back to the lounge.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItemToggle.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/VipStatusService.h"
#include "platform/AudioEngine.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/CustomSlider.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "vip/ComponentSettings.h"
#include "vip/LoungeFixture.h"

namespace {

// Opens the settings panel, works its buttons and sliders, and reads the results where they land:
// the key-value store, the global switches, the audio engine, posted notifications and recorded
// JNI calls. Most tests go through openPanel, which taps the lounge's own button; the feedback and
// privacy tests build the panel directly to choose the stage or leave out the lobby. The counts of
// clicks, posts and JNI calls keep growing during a test, so each is compared with a figure taken
// before the step under test. Switches and VIP status are shared state, which SetUp puts back to a
// known start.
constexpr const char* kClick = "Sound/AllSound/button_press.mp3";

class ComponentSettingsTest : public viptest::LoungeFixture {
protected:
    void SetUp() override {
        viptest::LoungeFixture::SetUp();
        // Tests below turn these globals off, so each one starts with all three on; the music-on
        // notice in particular depends on the state before the change.
        g_fMusic = true;
        g_fSound = true;
        g_fLocalNotificationsEnabledState = true;
        // The service is shared, and the feedback test feeds it VIP replies that would otherwise
        // carry over.
        VipStatusService::sharedVipStatusService()->reset();
    }

    // Opens the lounge, taps its settings button and runs 0.3 s of frames, after which the panel
    // is expected at full scale. The lounge stays in the member for later checks. Null comes back
    // when the lounge or the panel is not there, so callers assert on the result.
    ComponentSettings* openPanel() {
        lounge = openLounge();
        if (!lounge) return nullptr;
        tapItem(lounge->getSettingsButton());
        advanceSeconds(0.3);
        return lounge->getSettingsPanel();
    }

    // The button's centre on the screen.
    void press(ComponentSettings* panel, int tag) {
        qx::MenuItem* button = panel->getButton(tag);
        // A failed ASSERT leaves only this helper; the calling test carries on, which is why the
        // tag is printed.
        ASSERT_NE(button, nullptr) << tag;
        tapItem(button);
    }

    static qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // The default of -1 lies outside the volume range, so reading -1 means that nothing was stored
    // under the key.
    static float stored(const char* key) { return store()->getFloatForKey(key, -1.f); }
    // Counts plays of the click sound alone, so other effects do not disturb the figure.
    static size_t clicks() {
        return qx::AudioEngine::getInstance()->countEvents(qx::AudioEventKind::PLAY_EFFECT, kClick);
    }
    // Counts the recorded JNI calls by method name only, whatever their arguments.
    size_t callsTo(const std::string& method) const {
        size_t n = 0;
        for (const qx::JniCall& call : jniCalls()) n += call.methodName == method ? 1 : 0;
        return n;
    }

    VipLounge* lounge = nullptr;
};

}  // namespace

TEST_F(ComponentSettingsTest, TheLoungeOpensThePanelWhichStoresNothingAndClosesBackToIt) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(lounge->isBusy());
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);
    EXPECT_EQ(panel->getStageTag(), "vip_lounge");
    ASSERT_NE(panel->getBox(), nullptr);
    ASSERT_TRUE(panel->getMusicSlider() && panel->getEffectSlider());
    // With nothing stored, each slider starts at its own maximum: 0.9 for music and 1.0 for
    // effects.
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), 0.9f);
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getMaximumValue(), 0.9f);
    EXPECT_FLOAT_EQ(panel->getEffectSlider()->getValue(), 1.0f);
    EXPECT_EQ(panel->getMusicSlider()->getTouchPriority(), ModalLayer::kTouchPriority);
    EXPECT_EQ(stored("musicVolume"), -1.f) << "opening stores nothing";
    EXPECT_EQ(stored("soundVolume"), -1.f);
    for (int tag : {ComponentSettings::kCloseTag, ComponentSettings::kMusicMinTag, ComponentSettings::kMusicMaxTag,
                    ComponentSettings::kEffectMinTag, ComponentSettings::kEffectMaxTag, ComponentSettings::kConnectTag,
                    ComponentSettings::kLogoutTag, ComponentSettings::kNotificationsTag, ComponentSettings::kPrivacyTag,
                    ComponentSettings::kContactTag}) {
        EXPECT_NE(panel->getButton(tag), nullptr) << tag;
    }
    ASSERT_NE(panel->getVersionLabel(), nullptr);

    // Taken after opening, so that a click from the tap on the lounge's button is not counted
    // against closing.
    const size_t before = clicks();
    press(panel, ComponentSettings::kCloseTag);
    EXPECT_EQ(lounge->getSettingsPanel(), nullptr);
    EXPECT_FALSE(lounge->isBusy());
    EXPECT_EQ(clicks(), before) << "closing plays no click";
    // The panel no longer listens.
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    advance();
}

// The tap opens the panel the frame after its pictures are decoded on the workers: building it decodes none on
// the game thread, and it shows no picture it did not declare.
TEST_F(ComponentSettingsTest, TheTapOpensThePanelTheFrameAfterItsPicturesAreDecoded) {
    lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Taken after the lounge is open, so only decodes caused by opening the panel can raise the
    // count.
    const uint64_t decodes = cache->decodesInPlace();
    tapItem(lounge->getSettingsButton());
    // Read straight after the tap, without the 0.3 s wait of openPanel, as the panel must already
    // be there.
    ComponentSettings* panel = lounge->getSettingsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(lounge->isBusy());
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    size_t shown = 0;
    // Lists the pictures found under the panel that its declaration for this stage lacks, and
    // counts those it saw in shown. Comparing with an empty list makes a failure print the names.
    EXPECT_EQ(qxtest::undeclaredPictures(panel, ComponentSettings::pictures(VipLounge::kStage), &shown),
              std::vector<std::string>());
    // An empty list would also come from a panel without pictures, so a minimum number must have
    // been seen.
    EXPECT_GT(shown, 10u);
}

// The panel lies over the whole window; so does its darkening, on a window wider than the design area too.
TEST_F(ComponentSettingsTest, TheDarkeningCoversTheWholeWindow) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* overlay = panel->getChildByTag(Tools::kOverlayTag);
    ASSERT_NE(overlay, nullptr);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // Without a margin, an overlay the size of the design area would pass as well, and the test
    // would prove nothing.
    ASSERT_GT(Tools::getLeftMargin(), 0.f) << "a window wider than the design area";
    // Both corners are converted from the overlay's own space, so its position, anchor and scale,
    // and those of its parents, are counted in. The overlay may reach beyond the window, hence the
    // inequalities.
    const qx::Vec2 low = overlay->convertToWorldSpace(qx::Vec2::ZERO);
    const qx::Size size = overlay->getContentSize();
    const qx::Vec2 high = overlay->convertToWorldSpace(qx::Vec2(size.width, size.height));
    EXPECT_LE(low.x, 0.f);
    EXPECT_LE(low.y, 0.f);
    EXPECT_GE(high.x, window.width);
    EXPECT_GE(high.y, window.height);
}

// The social-network buttons' captions ("CONNECT" a third in from the right, "LOG OUT" from the left) stay on
// their buttons: one too wide for its art at its scale is made smaller.
TEST_F(ComponentSettingsTest, TheConnectAndLogOutCaptionsStayOnTheirButtons) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    for (int tag : {ComponentSettings::kConnectTag, ComponentSettings::kLogoutTag}) {
        SCOPED_TRACE(tag);
        qx::MenuItem* button = panel->getButton(tag);
        ASSERT_NE(button, nullptr);
        qx::LabelBMFont* caption = nullptr;
        // The caption has no tag to ask for, so it is found by its type among the button's
        // children.
        for (qx::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) caption = label;
        }
        ASSERT_NE(caption, nullptr);
        // 0.6 is the upper limit; a caption too wide for its button ends up below it.
        EXPECT_LE(caption->getScale(), 0.6f);
        const qx::Size size = caption->getContentSize();
        // Text and button edges are both taken in world space, so the caption's reduced scale
        // counts in the comparison.
        const float left = caption->convertToWorldSpace(qx::Vec2::ZERO).x;
        const float right = caption->convertToWorldSpace(qx::Vec2(size.width, 0.f)).x;
        EXPECT_GE(left, button->convertToWorldSpace(qx::Vec2::ZERO).x);
        EXPECT_LE(right, button->convertToWorldSpace(qx::Vec2(button->getContentSize().width, 0.f)).x);
    }
}

TEST_F(ComponentSettingsTest, AStoredMusicVolumeAboveTheRangeShowsAtTheEndAndStaysStored) {
    // Stored before the panel opens, because the slider takes its value while the panel is built.
    // 1.0 lies above the music slider's maximum of 0.9.
    AppSettings::setMusicVolume(1.0f);
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), 0.9f);
    // Limiting the shown value must not be written back: the store keeps 1.0 although the slider
    // stands at 0.9.
    EXPECT_FLOAT_EQ(stored("musicVolume"), 1.0f);
}

TEST_F(ComponentSettingsTest, VolumesTurnOffBelowTheThresholdAndMusicComingBackIsPostedOnce) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    qx::AudioEngine* audio = qx::AudioEngine::getInstance();
    const size_t posts = postCount(ComponentSettings::kMusicOnEvent);
    // The steps build on each other. Music starts on, so 0.05 turns it off without a post, 0.5
    // brings it back and posts, and 0.7 and 0.1 find it on already. Zero turns it off again and
    // 0.3 posts the second time. 0.1 itself still counts as on. Effects go off and on in the last
    // two steps without adding a post.
    const struct {
        bool music;
        float value;
        bool on;
        float engineVolume;
        size_t musicOnPosts;  // since opening
    } steps[] = {
        {true, 0.05f, false, 0.f, 0u},  {true, 0.5f, true, 0.5f, 1u},  {true, 0.7f, true, 0.7f, 1u},
        {true, 0.1f, true, 0.1f, 1u},   {true, 0.f, false, 0.f, 1u},   {true, 0.3f, true, 0.3f, 2u},
        {false, 0.05f, false, 0.f, 2u}, {false, 0.6f, true, 0.6f, 2u},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << (step.music ? "music " : "effects ") << step.value);
        CustomSlider* slider = step.music ? panel->getMusicSlider() : panel->getEffectSlider();
        slider->setValue(step.value);  // what a drag does
        // Below the threshold the store and the engine differ: 0.05 is stored as it is, while the
        // engine gets 0.
        EXPECT_FLOAT_EQ(stored(step.music ? "musicVolume" : "soundVolume"), step.value) << "the raw value";
        EXPECT_EQ(step.music ? g_fMusic : g_fSound, step.on);
        // The default is the opposite of the expected state, so a key that was never written fails
        // the check.
        EXPECT_EQ(store()->getBoolForKey(step.music ? "musicState" : "soundState", !step.on), step.on);
        EXPECT_FLOAT_EQ(step.music ? audio->getBackgroundMusicVolume() : audio->getEffectsVolume(), step.engineVolume);
        EXPECT_EQ(postCount(ComponentSettings::kMusicOnEvent) - posts, step.musicOnPosts);
    }
}

// The end buttons set the slider, which reports the value itself, and then apply it once more: the second
// time changes nothing.
TEST_F(ComponentSettingsTest, EndButtonsGoToEachSlidersOwnMaximumAndApplyOnce) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Run in order from music on. The minimum turns it off, the first maximum brings it back with
    // a single post even though the value is applied twice, and the second press of the maximum
    // finds it on and posts nothing. The effects buttons leave the count at 1.
    const struct {
        int tag;
        bool music;
        float value;
        size_t musicOnPosts;
    } cases[] = {
        {ComponentSettings::kMusicMinTag, true, 0.f, 0u},    {ComponentSettings::kMusicMaxTag, true, 0.9f, 1u},
        {ComponentSettings::kMusicMaxTag, true, 0.9f, 1u},   {ComponentSettings::kEffectMinTag, false, 0.f, 1u},
        {ComponentSettings::kEffectMaxTag, false, 1.0f, 1u},
    };
    const size_t posts = postCount(ComponentSettings::kMusicOnEvent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        press(panel, c.tag);
        CustomSlider* slider = c.music ? panel->getMusicSlider() : panel->getEffectSlider();
        EXPECT_FLOAT_EQ(slider->getValue(), c.value);
        EXPECT_FLOAT_EQ(stored(c.music ? "musicVolume" : "soundVolume"), c.value);
        EXPECT_EQ(postCount(ComponentSettings::kMusicOnEvent) - posts, c.musicOnPosts);
    }
}

TEST_F(ComponentSettingsTest, ReleasingASliderClicksAtTheThresholdOrAboveWhileEffectsAreOn) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The click needs both conditions: 0.05 is too low with effects on, 0.1 is just enough, and
    // 0.8 stays silent once effects are off.
    const struct {
        float value;
        bool effectsOn;
        size_t clicks;
    } cases[] = {{0.05f, true, 0u}, {0.1f, true, 1u}, {0.8f, true, 1u}, {0.8f, false, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << (c.effectsOn ? " effects on" : " effects off"));
        panel->getMusicSlider()->setValue(c.value);
        g_fSound = c.effectsOn;
        // Taken after the value is set, so that only a click from the release itself is counted.
        const size_t before = clicks();
        // The handler is called directly, since setValue moves the slider without any touch that
        // could end.
        panel->musicSliderTouchEnded(panel, panel->getMusicSlider());
        EXPECT_EQ(clicks(), before + c.clicks);
    }
}

TEST_F(ComponentSettingsTest, TheNotificationsSwitchFlipsTheStoredStateAndClearsThePendingReminder) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Index 0 is the on position, matching the state that SetUp put in place before the panel was
    // built.
    ASSERT_EQ(panel->getNotificationsSwitch()->getSelectedIndex(), 0u);
    // Clearing the reminder is itself a programNotification call, so switching off adds one to
    // this count and switching on adds none.
    const size_t programmed = callsTo("programNotification");
    press(panel, ComponentSettings::kNotificationsTag);
    EXPECT_FALSE(g_fLocalNotificationsEnabledState);
    // The default given here, and in the check after the second press, is the opposite of what is
    // expected, so a missing entry cannot pass.
    EXPECT_FALSE(store()->getBoolForKey("notificationsState", true));
    EXPECT_EQ(panel->getNotificationsSwitch()->getSelectedIndex(), 1u);
    EXPECT_EQ(callsTo("programNotification"), programmed + 1) << "cleared while still on";
    press(panel, ComponentSettings::kNotificationsTag);
    EXPECT_TRUE(g_fLocalNotificationsEnabledState);
    EXPECT_TRUE(store()->getBoolForKey("notificationsState", false));
    EXPECT_EQ(callsTo("programNotification"), programmed + 1) << "turning on programs nothing";
}

TEST_F(ComponentSettingsTest, ConnectNeedsAConnectionAndStartsTheLoginWithItsSource) {
    ComponentSettings* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getButton(ComponentSettings::kConnectTag)->isVisible());
    EXPECT_FALSE(panel->getButton(ComponentSettings::kLogoutTag)->isVisible());

    online = false;
    const size_t messages = callsTo("displayMessage");
    // Cleared first, so that the check after the press shows that the refused attempt did not
    // raise it.
    g_fHasUserClickedFacebookConnect = false;
    press(panel, ComponentSettings::kConnectTag);
    EXPECT_EQ(callsTo("displayMessage"), messages + 1);
    // Offline, the press ends with the message: no loading screen, no click flag and no login
    // source.
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
    EXPECT_FALSE(g_fHasUserClickedFacebookConnect);
    EXPECT_NE(FacebookManager::getInstance()->getLoginSource(), "settings_connect");

    online = true;
    press(panel, ComponentSettings::kConnectTag);
    EXPECT_EQ(LoadingManager::sharedLoadingManager()->getText(), "Connecting...");
    EXPECT_FLOAT_EQ(LoadingManager::sharedLoadingManager()->getTimeout(), 60.f);
    EXPECT_TRUE(g_fHasUserClickedFacebookConnect);
    EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), "settings_connect");
    // The loading manager is shared and would otherwise stay in its loading state after this test.
    LoadingManager::sharedLoadingManager()->stopLoading();

    // Logging out while nobody is logged in only refreshes the buttons.
    const size_t logouts = postCount("FACEBOOK_DID_LOGOUT");
    press(panel, ComponentSettings::kLogoutTag);
    EXPECT_EQ(postCount("FACEBOOK_DID_LOGOUT"), logouts);
    EXPECT_TRUE(panel->getButton(ComponentSettings::kConnectTag)->isVisible());
}

TEST_F(ComponentSettingsTest, FeedbackIsTheVipScreenOnlyForAVipPlayerInTheLounge) {
    // Stage and status must both fit: a VIP player in the lobby still gets the standard screen, as
    // does a player without the status in the lounge.
    const struct {
        const char* stage;
        bool vip;
        const char* kind;
    } cases[] = {
        {"vip_lounge", true, "VIP"},
        {"vip_lounge", false, "STANDARD"},
        {"lobby", true, "STANDARD"},
    };
    GameApplication* app = GameApplication::actionNode;
    ASSERT_NE(app, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stage << (c.vip ? " vip" : ""));
        // The reply is handed to the service directly, without a request, and carries the tag of a
        // status reply. It comes before the panel is built and the feedback opened.
        VipStatusService::sharedVipStatusService()->responseFetchVipStatus(HttpResponse::create(
            200, c.vip ? R"({"isvip":true})" : R"({"isvip":false})", VipStatusService::kStatusReplyTag));
        ComponentSettings* panel = ComponentSettings::createWithLobby(nullptr, nullptr, c.stage);
        ASSERT_NE(panel, nullptr);
        // Two successive cases expect STANDARD, so without clearing, the second could pass on the
        // value left by the first.
        app->feedbackKind.clear();
        panel->onFeedback();
        EXPECT_EQ(app->feedbackKind, c.kind);
    }
}

TEST_F(ComponentSettingsTest, ThePrivacyButtonOpensThePolicyAndAPanelWithoutLobbyRemovesItself) {
    qx::Scene* scene = runScene();
    ComponentSettings* panel = ComponentSettings::createWithLobby(nullptr, nullptr, VipLounge::kStage);
    ASSERT_NE(panel, nullptr);
    // Closing takes the panel off the scene, which may hold the last other reference. This one
    // keeps the object alive so that its parent can still be read afterwards.
    qx::RefPtr<ComponentSettings> keep = panel;
    scene->addChild(panel);
    advance();
    const size_t before = callsTo("showPrivacyPolicyScreen");
    press(panel, ComponentSettings::kPrivacyTag);
    EXPECT_EQ(callsTo("showPrivacyPolicyScreen"), before + 1);
    press(panel, ComponentSettings::kCloseTag);
    // With no lobby to close it, the panel has to leave its parent by itself.
    EXPECT_EQ(panel->getParent(), nullptr);
}
