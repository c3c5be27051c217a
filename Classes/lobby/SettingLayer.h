#pragma once
// The lobby's settings popup: music and sound volumes, the social-network login, local notifications, the
// privacy policy and support screens, and the version. The lobby opens it with its settings button and
// removes it when the close button asks (StageSelectLayer::removeSettingLayer).
//
// Volumes: a volume below kOnThreshold counts as off. The music slider runs from 0 to kMusicMaximum, the
// sound slider from 0 to kSoundMaximum. Dragging persists the volume and flips g_fMusic / g_fSound (and
// "musicState" / "soundState") as the volume crosses the threshold; playing music is left as it is, the
// flag governs later music. Sound effects below the threshold get volume 0, music keeps the raw value.
// Closing writes both volumes and both states once more, each state from its own slider.
//
// Notifications: the toggle flips g_fLocalNotificationsEnabledState and "notificationsState" and the push
// subscription; turning off clears the collect-bonus notification while the switch is still on, turning on
// schedules it for the remaining bonus seconds once the switch is on.
//
// Its server-address handler (a tool of the test builds, reached only from the debug dialog's native entry)
// points the running process at a test server: the typed host becomes "http://<host>/qx-server-git/mobile/"
// in g_baseApiUrl, without changing the stored choice between the production and the test server. Only a
// host name or address, with an optional port, is taken; anything else (a path, a query, credentials,
// spaces) leaves the address as it was, so that the field cannot point requests at another path.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class MenuItemToggle;
class Sprite;
}  // namespace qx

class CustomSlider;

class SettingLayer : public ModalLayer {
public:
    static constexpr float kOnThreshold = 0.1f;
    static constexpr float kMusicMaximum = 0.9f;
    static constexpr float kSoundMaximum = 1.0f;
    static constexpr const char* kFolder = "Others/SettingScreen/";
    static constexpr const char* kClickEffect = "Sound/AllSound/button_press.mp3";

    static SettingLayer* create();
    // The pictures the popup makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~SettingLayer() override;

    // The settings popup while it is alive, else nullptr.
    static SettingLayer* Instance();

    void initLoad();
    void onClose(qx::Ref* sender = nullptr);

    void musicValueChanged(qx::Ref* sender, unsigned int controlEvent);
    void musicSliderTouchEnded(qx::Node* node, void* slider);
    void onMusicMin(qx::Ref* sender = nullptr);
    void onMusicMax(qx::Ref* sender = nullptr);
    void soundValueChanged(qx::Ref* sender, unsigned int controlEvent);
    void soundSliderTouchEnded(qx::Node* node, void* slider);
    void onSoundMin(qx::Ref* sender = nullptr);
    void onSoundMax(qx::Ref* sender = nullptr);
    // Flip the flag and persist it; no control of the popup calls them.
    void onMusic(qx::Ref* sender = nullptr);
    void onSound(qx::Ref* sender = nullptr);

    void onFaceBookConnect(qx::Ref* sender = nullptr);
    void onFaceBookLogout(qx::Ref* sender = nullptr);
    void didLoginToFacebook(qx::Ref* object = nullptr);
    void didLogoutFromFacebook(qx::Ref* object = nullptr);
    void didNotLoginToFacebook(qx::Ref* object = nullptr);
    // The connect button while logged out, the log-out button while logged in.
    void updateFacebookButton();

    void onNotifications(qx::Ref* sender = nullptr);
    void onPrivacyPolicy(qx::Ref* sender = nullptr);
    // A press while the previous one is still being handled is ignored.
    void onFeedback(qx::Ref* sender = nullptr);
    void onVIPFeedback(qx::Ref* sender = nullptr);

    void editBoxServerIPCallbackFunc(const std::string& text);
    // A host name, IPv4 address or bracketed IPv6 address, with an optional ":port".
    static bool isAcceptableServerHost(const std::string& text);

    // Persists the sliders' volumes and the states they stand for (the destructor's step).
    void saveValues();
    void removeSceneCache();

    qx::Sprite* getBox() const { return _box; }
    CustomSlider* getMusicSlider() const { return _musicSlider; }
    CustomSlider* getSoundSlider() const { return _soundSlider; }
    qx::MenuItem* getCloseButton() const { return _closeButton; }
    qx::MenuItem* getMusicMinButton() const { return _musicMin; }
    qx::MenuItem* getMusicMaxButton() const { return _musicMax; }
    qx::MenuItem* getSoundMinButton() const { return _soundMin; }
    qx::MenuItem* getSoundMaxButton() const { return _soundMax; }
    qx::MenuItemToggle* getNotificationsToggle() const { return _notificationsToggle; }
    qx::MenuItem* getConnectButton() const { return _connectButton; }
    qx::MenuItem* getLogoutButton() const { return _logoutButton; }
    qx::MenuItem* getPrivacyButton() const { return _privacyButton; }
    qx::MenuItem* getSupportButton() const { return _supportButton; }
    qx::LabelBMFont* getVersionLabel() const { return _versionLabel; }

protected:
    SettingLayer() = default;

private:
    // The sound slider's steps for a volume: persist, flip the flag at the threshold, set the effects volume.
    void applySoundVolume(float volume);
    void playClick();

    qx::Sprite* _box = nullptr;
    CustomSlider* _musicSlider = nullptr;
    CustomSlider* _soundSlider = nullptr;
    qx::MenuItem* _closeButton = nullptr;
    qx::MenuItem* _musicMin = nullptr;
    qx::MenuItem* _musicMax = nullptr;
    qx::MenuItem* _soundMin = nullptr;
    qx::MenuItem* _soundMax = nullptr;
    qx::MenuItem* _onImage = nullptr;
    qx::MenuItem* _offImage = nullptr;
    qx::MenuItemToggle* _notificationsToggle = nullptr;
    qx::MenuItem* _connectButton = nullptr;
    qx::MenuItem* _logoutButton = nullptr;
    qx::MenuItem* _privacyButton = nullptr;
    qx::MenuItem* _supportButton = nullptr;
    qx::LabelBMFont* _versionLabel = nullptr;
    bool _feedbackGuard = false;
};
