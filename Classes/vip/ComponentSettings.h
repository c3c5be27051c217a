#pragma once
// The VIP lounge's settings panel, opened by the lounge's settings button (VipLounge::kSettingsTag). The player
// drags the music and sound-effects sliders (or taps their minimum and maximum buttons, kMusicMinTag,
// kMusicMaxTag, kEffectMinTag, kEffectMaxTag), taps the social-network connect or log-out button
// (kConnectTag, kLogoutTag), the notifications switch (kNotificationsTag), the privacy policy (kPrivacyTag),
// "CONTACT US" (kContactTag, the feedback screen of the Java half: the VIP one for a VIP player in the lounge),
// and the close button (kCloseTag), which hands the panel back to the lounge.
//
// Every change applies and is stored at once. A volume below kOnThreshold counts as off: the stored volume is
// the slider's raw value, the flag (g_fMusic / g_fSound and "musicState" / "soundState") turns off and the engine
// volume becomes 0. Music coming back on posts "SETTINGS_MUSIC_VOLUME_CHANGED" once, so the lounge restarts its
// music; the same value applied again (the slider reports a value set by code, and the end buttons apply it
// themselves) changes nothing. Opening the panel stores nothing. Rendering thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class MenuItemToggle;
class Sprite;
}  // namespace qx

class CustomSlider;

class ComponentSettings : public ModalLayer {
public:
    static constexpr int kCloseTag = 231350;
    static constexpr int kMusicMinTag = 231351;
    static constexpr int kMusicMaxTag = 231352;
    static constexpr int kEffectMinTag = 231353;
    static constexpr int kEffectMaxTag = 231354;
    static constexpr int kConnectTag = 231355;
    static constexpr int kLogoutTag = 231356;
    static constexpr int kNotificationsTag = 231357;
    static constexpr int kPrivacyTag = 231358;
    static constexpr int kContactTag = 231359;
    static constexpr float kOnThreshold = 0.1f;
    static constexpr float kMusicMaximum = 0.9f;
    static constexpr float kEffectsMaximum = 1.0f;
    static constexpr const char* kMusicOnEvent = "SETTINGS_MUSIC_VOLUME_CHANGED";

    // Autoreleased; nullptr when the popup cannot be built. The selector is called on the lobby by the close
    // button, and removes the panel; without a lobby the panel removes itself.
    static ComponentSettings* createWithLobby(qx::Node* lobby, qx::SEL_CallFunc selector, const std::string& stageTag);
    bool initWithLobby(qx::Node* lobby, qx::SEL_CallFunc selector, const std::string& stageTag);
    // The pictures the panel of the stage makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures(const std::string& stageTag);
    ~ComponentSettings() override;

    void initLoad();

    void musicValueChanged(qx::Ref* slider, unsigned int controlEvent);
    void effectValueChanged(qx::Ref* slider, unsigned int controlEvent);
    void musicSliderTouchEnded(qx::Node* node, void* data);
    void effectSliderTouchEnded(qx::Node* node, void* data);
    void onMusicMin(qx::Ref* sender = nullptr);
    void onMusicMax(qx::Ref* sender = nullptr);
    void onEffectMin(qx::Ref* sender = nullptr);
    void onEffectMax(qx::Ref* sender = nullptr);
    void onFaceBookConnect(qx::Ref* sender = nullptr);
    void onFaceBookLogout(qx::Ref* sender = nullptr);
    void onNotifications(qx::Ref* sender = nullptr);
    void onPrivacyPolicy(qx::Ref* sender = nullptr);
    void onFeedback(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);

    void didLoginToFacebook(qx::Ref* object = nullptr);
    void didLogoutFromFacebook(qx::Ref* object = nullptr);
    void updateFacebookButton();

    qx::Sprite* getBox() const { return m_box; }
    CustomSlider* getMusicSlider() const { return m_musicSlider; }
    CustomSlider* getEffectSlider() const { return m_effectSlider; }
    qx::MenuItem* getButton(int tag) const;
    qx::MenuItemToggle* getNotificationsSwitch() const { return m_notificationsSwitch; }
    qx::LabelBMFont* getVersionLabel() const { return m_versionLabel; }
    const std::string& getStageTag() const { return m_stageTag; }

protected:
    ComponentSettings() = default;

private:
    void applyMusicVolume(float volume);
    void applyEffectsVolume(float volume);
    void stopObserving();
    std::string image(const std::string& name) const;
    std::string stageFont() const;

    qx::Sprite* m_box = nullptr;
    CustomSlider* m_musicSlider = nullptr;
    qx::MenuItem* m_musicMax = nullptr;
    qx::MenuItem* m_musicMin = nullptr;
    CustomSlider* m_effectSlider = nullptr;
    qx::MenuItem* m_effectMax = nullptr;
    qx::MenuItem* m_effectMin = nullptr;
    qx::MenuItem* m_notificationsOn = nullptr;
    qx::MenuItem* m_notificationsOff = nullptr;
    qx::MenuItemToggle* m_notificationsSwitch = nullptr;
    qx::MenuItem* m_connectButton = nullptr;
    qx::MenuItem* m_logoutButton = nullptr;
    qx::MenuItem* m_closeButton = nullptr;
    qx::MenuItem* m_contactButton = nullptr;
    qx::MenuItem* m_privacyButton = nullptr;
    qx::LabelBMFont* m_versionLabel = nullptr;
    std::string m_stageTag;
    qx::Node* m_lobby = nullptr;
    qx::SEL_CallFunc m_closeSelector = nullptr;
};
