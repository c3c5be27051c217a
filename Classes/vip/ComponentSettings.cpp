/*
 * Builds the settings panel for one stage and turns its controls into stored settings, global
 * flags and sound volumes. Nearly everything is made once in initLoad, where pictures and captions
 * are resolved through the stage tag, and buttons are gathered into a single menu at the end.
 * Sliders and their end buttons meet in applyMusicVolume and applyEffectsVolume, which keep the
 * stored volume, the on/off flag and the player in step. Facebook log-in and log-out come back as
 * notifications that refresh the buttons, so the panel observes them from init until it closes or
 * is destroyed.
 */
#include "vip/ComponentSettings.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "extensions/Control.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemToggle.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/VipStatusService.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/CustomSlider.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

// These names must match the ones the events are posted under, and the same pair is used to add
// and to remove the observers.
constexpr const char* kLoginEvent = "FACEBOOK_DID_LOGIN";
constexpr const char* kLogoutEvent = "FACEBOOK_DID_LOGOUT";
constexpr const char* kLoungeStage = "vip_lounge";
constexpr float kConnectTimeout = 60.f;
constexpr float kDimDuration = 1.2f;
constexpr float kDimOpacity = 180.f;
const Color3B kTitleColour(254, 210, 11);
// The panel's pictures of its stage, and the privacy button's shared one.
constexpr const char* kBoxPicture = "settingsBox";
// In the paired button pictures, index 0 is the normal look and index 1 the pressed one.
constexpr const char* kClosePictures[] = {"settingsCloseButton-1", "settingsCloseButton-2"};
constexpr const char* kSliderPictures[] = {"sliderOff", "sliderOn", "sliderButton"};
constexpr const char* kVolumeOffPicture = "soundOff";
constexpr const char* kVolumeOnPicture = "soundOn";
constexpr const char* kConnectPictures[] = {"facebookConnect-0", "facebookConnect-1"};
constexpr const char* kLogoutPictures[] = {"facebookLogout-0", "facebookLogout-1"};
constexpr const char* kSwitchOnPicture = "on-button";
constexpr const char* kSwitchOffPicture = "off-button";
constexpr const char* kContactPictures[] = {"Support-1", "Support-2"};
constexpr const char* kPrivacyPicture = "Others/SettingScreen/privacy_policy_text_btn";
// The panel's captions are in its stage's font; the Facebook buttons' and the version in the shared one.
constexpr const char* kFont = "LobbyFontBig";

// Takes the tag as an argument so that pictures can resolve the font without a panel, while
// stageFont uses the same path for a live one.
std::string stageFontOf(const std::string& stageTag) {
    return Tools::fontNameByStageWithStageWithNoCache(kFont, stageTag);
}

std::string sharedFont() {
    return Tools::fontNameForName(kFont);
}

std::string stageImage(const std::string& name, const std::string& stageTag) {
    return Tools::imageNameByStageWithStage(name, stageTag);
}

// Applies to captions in the stage's font; those in the shared font use 0.6 at either resolution.
float stageLabelScale() {
    return Tools::isHighRes() ? 0.6f : 0.3f;
}

void playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

// Returns null if the label can't be made. With no parent the label comes back unscaled, unplaced
// and attached to nothing.
LabelBMFont* addLabel(Node* parent, const std::string& text, const std::string& font, float scale, const Vec2& anchor,
                      const Vec2& position) {
    LabelBMFont* label = LabelBMFont::create(text, font);
    if (!label || !parent) return label;
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// A point given as fractions of the node's size, in the node's own space: (0.96, 0.95) of an 800
// by 600 box is (768, 570). The node must not be null.
Vec2 share(const Node* node, float x, float y) {
    const Size size = node->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

// One of the flags a volume turns on and off: set and stored only when it changes. True when it turned on.
bool followThreshold(bool& flag, float volume, void (*store)(bool)) {
    // A volume exactly at the threshold counts as on. Dragging within one side of it stores no
    // flag, and the false returned then is the same as the one for turning off.
    const bool on = volume >= ComponentSettings::kOnThreshold;
    if (flag == on) return false;
    flag = on;
    store(on);
    return on;
}

}  // namespace

// The panel comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it.
ComponentSettings* ComponentSettings::createWithLobby(Node* lobby, SEL_CallFunc selector, const std::string& stageTag) {
    auto* panel = new (std::nothrow) ComponentSettings();
    if (panel && panel->initWithLobby(lobby, selector, stageTag)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

// Lists the pictures a panel of this stage draws on: sixteen from the stage, the shared privacy
// button, then the font pages. It is kept by hand beside initLoad, so a picture added there has to
// be added here too.
std::vector<std::string> ComponentSettings::pictures(const std::string& stageTag) {
    std::vector<std::string> names;
    for (const char* name :
         {kBoxPicture, kClosePictures[0], kClosePictures[1], kSliderPictures[0], kSliderPictures[1], kSliderPictures[2],
          kVolumeOffPicture, kVolumeOnPicture, kConnectPictures[0], kConnectPictures[1], kLogoutPictures[0],
          kLogoutPictures[1], kSwitchOnPicture, kSwitchOffPicture, kContactPictures[0], kContactPictures[1]}) {
        names.push_back(stageImage(name, stageTag));
    }
    names.push_back(Tools::imageNameForName(kPrivacyPicture));
    for (const std::string& font : {stageFontOf(stageTag), sharedFont()}) {
        for (std::string& page : BMFontConfiguration::pagePicturesOf(font)) {
            // Both fonts may resolve to the same page, which is then listed once.
            if (std::find(names.begin(), names.end(), page) == names.end()) names.push_back(std::move(page));
        }
    }
    return names;
}

bool ComponentSettings::initWithLobby(Node* lobby, SEL_CallFunc selector, const std::string& stageTag) {
    if (!ModalLayer::init()) return false;
    setTouchEnabled(false);
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(ComponentSettings::didLoginToFacebook), kLoginEvent);
    center->addObserver(this, notification_selector(ComponentSettings::didLogoutFromFacebook), kLogoutEvent);
    // The tag must be set before initLoad, because image and stageFont read it for the pictures
    // and fonts they resolve.
    m_stageTag = stageTag;
    m_lobby = lobby;
    m_closeSelector = selector;
    initLoad();
    return true;
}

ComponentSettings::~ComponentSettings() {
    // Covers a panel that goes away without onClose, so that no Facebook event is sent to a
    // deleted object.
    stopObserving();
}

std::string ComponentSettings::image(const std::string& name) const {
    return stageImage(name, m_stageTag);
}

std::string ComponentSettings::stageFont() const {
    return stageFontOf(m_stageTag);
}

void ComponentSettings::stopObserving() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kLoginEvent);
    center->removeObserver(this, kLogoutEvent);
}

// Looks a button up by tag. An unknown tag gives null, and so does a button whose picture was
// missing.
MenuItem* ComponentSettings::getButton(int tag) const {
    for (MenuItem* item : {m_closeButton, m_musicMin, m_musicMax, m_effectMin, m_effectMax, m_connectButton,
                           m_logoutButton, m_privacyButton, m_contactButton}) {
        if (item && item->getTag() == tag) return item;
    }
    if (tag == kNotificationsTag) return m_notificationsSwitch;
    return nullptr;
}

// ---- building the panel -----------------------------------------------------------------------------------

void ComponentSettings::initLoad() {
    const Size win = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffect(this, kDimDuration, kDimOpacity, false);
    m_box = Sprite::create(image(kBoxPicture));
    // Everything below is a child of the box or placed by its size, so building ends here without
    // it. The controls then keep their null pointers, which is why the handlers and
    // updateFacebookButton test them.
    if (!m_box) {
        SmartLogger::log("ComponentSettings::initLoad - no box picture for %s", m_stageTag.c_str());
        return;
    }
    m_box->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    addChild(m_box, 1);
    const Size box = m_box->getContentSize();
    const float labelScale = stageLabelScale();
    // Buttons are collected here and handed to one menu at the end; until then they have a
    // position but no parent.
    std::vector<MenuItem*> items;
    // Makes a tagged button that calls back into this panel and queues it for the menu. A missing
    // picture is logged and gives null, so each caller tests before placing it.
    auto button = [&](const std::string& normal, const std::string& pressed, SEL_MenuHandler selector, int tag) {
        MenuItemImage* item = MenuItemImage::create(normal, pressed, this, selector);
        if (!item) {
            SmartLogger::log("ComponentSettings::initLoad - no picture %s", normal.c_str());
            return static_cast<MenuItem*>(nullptr);
        }
        item->setTag(tag);
        items.push_back(item);
        return static_cast<MenuItem*>(item);
    };

    m_closeButton = button(image(kClosePictures[0]), image(kClosePictures[1]),
                           menu_selector(ComponentSettings::onClose), kCloseTag);
    if (m_closeButton) m_closeButton->setPosition(share(m_box, 0.96f, 0.95f));

    // The value is set before the panel listens, so that building it stores nothing.
    auto slider = [&](float maximum, float value, SEL_Control changed, SEL_CallFuncND ended, const Vec2& at) {
        CustomSlider* made =
            CustomSlider::create(image(kSliderPictures[0]), image(kSliderPictures[1]), image(kSliderPictures[2]));
        if (!made) return made;
        made->setTouchPriority(kTouchPriority);
        // The range is set before the value, so the stored volume is applied against this slider's
        // own limits.
        made->setMinimumValue(0.f);
        made->setMaximumValue(maximum);
        made->setValue(value);
        made->addTargetWithActionForControlEvents(this, changed, Control::VALUE_CHANGED);
        made->registerTouchEndedCallBack(this, ended);
        // With the anchor at the lower left corner, the position is that corner; sliderRow relies
        // on this when it adds the width and half the height.
        made->setAnchorPoint(Vec2::ZERO);
        made->setPosition(at);
        m_box->addChild(made, 1);
        return made;
    };
    m_musicSlider =
        slider(kMusicMaximum, AppSettings::getMusicVolume(), control_selector(ComponentSettings::musicValueChanged),
               callfuncND_selector(ComponentSettings::musicSliderTouchEnded), share(m_box, 0.5f, 0.68f));
    // The effects slider lines up with the music slider, or starts at the middle of the box if
    // that one is missing.
    const float sliderX = m_musicSlider ? m_musicSlider->getPositionX() : box.width * 0.5f;
    m_effectSlider =
        slider(kEffectsMaximum, AppSettings::getSoundVolume(), control_selector(ComponentSettings::effectValueChanged),
               callfuncND_selector(ComponentSettings::effectSliderTouchEnded), Vec2(sliderX, box.height * 0.58f));

    // Shared left edge of the row captions; the version line uses the same tenth of the width.
    const float versionX = box.width * 0.1f;
    auto sliderRow = [&](CustomSlider* row, MenuItem*& minimum, MenuItem*& maximum, SEL_MenuHandler onMin,
                         SEL_MenuHandler onMax, int minTag, int maxTag, const char* title) {
        minimum = button(image(kVolumeOffPicture), image(kVolumeOffPicture), onMin, minTag);
        maximum = button(image(kVolumeOnPicture), image(kVolumeOnPicture), onMax, maxTag);
        if (!row) return;
        const Vec2 at = row->getPosition();
        const Size size = row->getContentSize();
        const float minimumWidth = minimum ? minimum->getContentSize().width : 0.f;
        if (minimum) minimum->setPosition(Vec2(at.x - minimumWidth, at.y + 0.5f * size.height));
        // Uses the width of the minimum icon on this side as well. With a slider at x 400, 200
        // wide, and an icon 40 wide, the minimum goes to 360 and the maximum to 400 + 200 + 40 + 7
        // = 647.
        if (maximum) maximum->setPosition(Vec2(at.x + size.width + minimumWidth + 7.f, at.y + 0.52f * size.height));
        if (LabelBMFont* label = addLabel(m_box, title, stageFont(), labelScale, Vec2(0.f, 0.5f),
                                          Vec2(versionX, at.y + 0.5f * size.height))) {
            label->setColor(kTitleColour);
        }
    };
    sliderRow(m_musicSlider, m_musicMin, m_musicMax, menu_selector(ComponentSettings::onMusicMin),
              menu_selector(ComponentSettings::onMusicMax), kMusicMinTag, kMusicMaxTag, "Music Volume");
    sliderRow(m_effectSlider, m_effectMin, m_effectMax, menu_selector(ComponentSettings::onEffectMin),
              menu_selector(ComponentSettings::onEffectMax), kEffectMinTag, kEffectMaxTag, "Sound Effects");

    m_connectButton = button(image(kConnectPictures[0]), image(kConnectPictures[1]),
                             menu_selector(ComponentSettings::onFaceBookConnect), kConnectTag);
    m_logoutButton = button(image(kLogoutPictures[0]), image(kLogoutPictures[1]),
                            menu_selector(ComponentSettings::onFaceBookLogout), kLogoutTag);
    const float connectWidth = m_connectButton ? m_connectButton->getContentSize().width : 0.f;
    // Column shared by the Facebook buttons, the notification switch and the privacy button. A box
    // 800 wide with a connect button 200 wide gives 400 + 120 = 520.
    const float connectX = box.width * 0.5f + 0.6f * connectWidth;
    // Each caption sits a third in from one end of its button, so it fits in two thirds of the button's width
    // (less a margin): a caption wider than that at its scale is made smaller, never larger.
    auto fitCaption = [](LabelBMFont* label, MenuItem* onButton) {
        if (!label) return;
        // On a button 200 wide the caption is centred 67 from the nearer end, so about 133 fits
        // and 120 is allowed. A fitting scale of 0.4 is taken as it is, while 0.9 is held down to
        // 0.6.
        const float room = 0.6f * onButton->getContentSize().width;
        label->setScale(std::min(0.6f, Tools::getLabelScaleByContainerMaxWidth(room, label, false)));
    };
    if (m_connectButton) {
        m_connectButton->setPosition(Vec2(connectX, box.height * 0.5f));
        fitCaption(addLabel(m_connectButton, "CONNECT", sharedFont(), 0.6f, Vec2(0.5f, 0.5f),
                            share(m_connectButton, 2.f / 3.f, 0.5f)),
                   m_connectButton);
    }
    if (m_logoutButton) {
        // Same spot as the connect button; updateFacebookButton shows one of the two at a time.
        m_logoutButton->setPosition(Vec2(connectX, box.height * 0.5f));
        if (LabelBMFont* label = addLabel(m_logoutButton, "LOG OUT", sharedFont(), 0.6f, Vec2(0.5f, 0.5f),
                                          share(m_logoutButton, 1.f / 3.f, 0.5f))) {
            label->setColor(Color3B(255, 255, 255));
            fitCaption(label, m_logoutButton);
        }
    }
    addLabel(m_box, "Connect to Facebook", stageFont(), labelScale, Vec2(0.f, 0.5f), Vec2(versionX, box.height * 0.5f));
    // Has to come after both buttons exist, as it sets which one is visible when the panel opens.
    updateFacebookButton();

    m_notificationsOn = MenuItemImage::create(image(kSwitchOnPicture), image(kSwitchOnPicture));
    m_notificationsOff = MenuItemImage::create(image(kSwitchOffPicture), image(kSwitchOffPicture));
    // The switch needs both faces; if either picture is missing there is no switch, though the row
    // caption is still added.
    if (m_notificationsOn && m_notificationsOff) {
        addLabel(m_notificationsOn, "ON", stageFont(), labelScale, Vec2(0.5f, 0.5f),
                 share(m_notificationsOn, 1.f / 3.f, 0.47f));
        addLabel(m_notificationsOff, "OFF", stageFont(), labelScale, Vec2(0.5f, 0.5f),
                 share(m_notificationsOff, 2.f / 3.f, 0.47f));
        m_notificationsSwitch = MenuItemToggle::createWithTarget(
            this, menu_selector(ComponentSettings::onNotifications), m_notificationsOn, m_notificationsOff, nullptr);
        m_notificationsSwitch->setTag(kNotificationsTag);
        // Index 0 is the ON face, following the order of the items above. A tap advances the
        // toggle and onNotifications flips the flag separately, so the two agree only if they
        // start out matched.
        m_notificationsSwitch->setSelectedIndex(g_fLocalNotificationsEnabledState ? 0 : 1);
        m_notificationsSwitch->setPosition(Vec2(connectX, box.height * 0.35f));
        items.push_back(m_notificationsSwitch);
    }
    addLabel(m_box, "Notifications", stageFont(), labelScale, Vec2(0.f, 0.5f), Vec2(versionX, box.height * 0.35f));

    const std::string privacy = Tools::imageNameForName(kPrivacyPicture);
    // The same picture serves as normal and pressed, so this button has no pressed look.
    m_privacyButton = button(privacy, privacy, menu_selector(ComponentSettings::onPrivacyPolicy), kPrivacyTag);
    if (m_privacyButton) {
        m_privacyButton->setScale(0.62f);
        m_privacyButton->setPosition(Vec2(connectX, box.height * 0.205f));
    }
    m_contactButton = button(image(kContactPictures[0]), image(kContactPictures[1]),
                             menu_selector(ComponentSettings::onFeedback), kContactTag);
    if (m_contactButton) {
        m_contactButton->setPosition(share(m_box, 0.5f, 0.065f));
        addLabel(m_contactButton, "CONTACT US", stageFont(), labelScale, Vec2(0.5f, 0.5f),
                 share(m_contactButton, 0.5f, 0.5f));
    }

    std::string version = "Version " + Tools::getVersionApp();
    // Turns the whole line into capitals, so "Version 1.4b" shows as "VERSION 1.4B". The character
    // is taken as unsigned because toupper is undefined for negative values.
    std::transform(version.begin(), version.end(), version.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    m_versionLabel = addLabel(m_box, version, sharedFont(), 0.6f, Vec2(0.f, 0.5f), share(m_box, 0.1f, 0.2f));

    if (Menu* menu = Menu::createWithItems(items)) {
        // A menu is otherwise placed at the middle of the window; at zero, the button positions
        // worked out above are plain box coordinates.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        m_box->addChild(menu, 2);
    }
}

// ---- volumes ----------------------------------------------------------------------------------------------

void ComponentSettings::applyMusicVolume(float volume) {
    // The exact volume is stored on each change, even below the threshold, separately from the
    // on/off flag.
    AppSettings::setMusicVolume(volume);
    const bool wasOn = g_fMusic;
    const bool turnedOn = followThreshold(g_fMusic, volume, AppSettings::setMusicState);
    // Posted once per change from off to on, not on each step of a drag that stays above the
    // threshold.
    if (turnedOn && !wasOn) NotificationCenter::getInstance()->postNotification(kMusicOnEvent);
    // followThreshold has already updated the flag, so a volume under the threshold plays as 0
    // although its real value was stored.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->setBackgroundMusicVolume(g_fMusic ? volume : 0.f);
}

// Works like applyMusicVolume on the sound flag and the effects volume, but posts no event when
// effects come on.
void ComponentSettings::applyEffectsVolume(float volume) {
    AppSettings::setSoundVolume(volume);
    followThreshold(g_fSound, volume, AppSettings::setSoundState);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->setEffectsVolume(g_fSound ? volume : 0.f);
}

// Reached from the slider's own event and directly from onMusicMin and onMusicMax. A sender that
// isn't a CustomSlider is ignored.
void ComponentSettings::musicValueChanged(Ref* slider, unsigned int) {
    auto* control = dynamic_cast<CustomSlider*>(slider);
    if (control) applyMusicVolume(control->getValue());
}

void ComponentSettings::effectValueChanged(Ref* slider, unsigned int) {
    auto* control = dynamic_cast<CustomSlider*>(slider);
    if (control) applyEffectsVolume(control->getValue());
}

// Clicks once when the finger lifts, and stays silent if the slider was left below the threshold.
// The data pointer must be the CustomSlider itself, since the cast isn't checked.
void ComponentSettings::musicSliderTouchEnded(Node*, void* data) {
    auto* slider = static_cast<CustomSlider*>(data);
    if (slider && slider->getValue() >= kOnThreshold) playClick();
}

void ComponentSettings::effectSliderTouchEnded(Node* node, void* data) {
    musicSliderTouchEnded(node, data);
}

void ComponentSettings::onMusicMin(Ref*) {
    if (!m_musicSlider) return;
    m_musicSlider->setValue(0.f);
    playClick();
    // Applies the new volume directly, so the result doesn't depend on setValue raising an event.
    // Applying the same volume twice flips no flag and posts no second event.
    musicValueChanged(m_musicSlider, Control::VALUE_CHANGED);
}

void ComponentSettings::onMusicMax(Ref*) {
    if (!m_musicSlider) return;
    m_musicSlider->setValue(kMusicMaximum);
    playClick();
    musicValueChanged(m_musicSlider, Control::VALUE_CHANGED);
}

void ComponentSettings::onEffectMin(Ref*) {
    if (!m_effectSlider) return;
    m_effectSlider->setValue(0.f);
    playClick();
    // Goes straight to applyEffectsVolume with the value read back from the slider, so what is
    // stored matches what the slider holds.
    applyEffectsVolume(m_effectSlider->getValue());
}

void ComponentSettings::onEffectMax(Ref*) {
    if (!m_effectSlider) return;
    m_effectSlider->setValue(kEffectsMaximum);
    playClick();
    applyEffectsVolume(m_effectSlider->getValue());
}

// ---- the social network -----------------------------------------------------------------------------------

void ComponentSettings::onFaceBookConnect(Ref*) {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (facebook->isConnectedToFacebook()) return;
    // Tested before the loading display goes up, so an offline player gets the message and no
    // log-in is started.
    if (!AppServices::get().isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", kConnectTimeout);
    // Set before the log-in starts, so code that runs during it can already see that the player
    // asked for it. The buttons don't change here but when the log-in event arrives.
    g_fHasUserClickedFacebookConnect = true;
    facebook->loginFB("settings_connect");
}

void ComponentSettings::onFaceBookLogout(Ref*) {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (facebook->isConnectedToFacebook()) facebook->logoutFB();
    // Refreshes at once from the current connection state; if the log-out completes later,
    // didLogoutFromFacebook refreshes again.
    updateFacebookButton();
}

// Reads the connection afresh instead of trusting the event that led here, so it can be called at
// any time and repeated calls give the same result.
void ComponentSettings::updateFacebookButton() {
    const bool connected = FacebookManager::getInstance()->isConnectedToFacebook();
    if (m_connectButton) m_connectButton->setVisible(!connected);
    if (m_logoutButton) {
        m_logoutButton->setVisible(connected);
        m_logoutButton->setEnabled(true);
    }
}

void ComponentSettings::didLoginToFacebook(Ref*) {
    updateFacebookButton();
}

void ComponentSettings::didLogoutFromFacebook(Ref*) {
    updateFacebookButton();
    // The lounge's own connect buttons follow the log-out too.
    if (auto* lounge = dynamic_cast<VipLounge*>(m_lobby)) lounge->updateFBLogin();
}

// ---- notifications, privacy, feedback, close --------------------------------------------------------------

void ComponentSettings::onNotifications(Ref*) {
    // The scheduler acts only while notifications are on: the pending one is cleared before turning off.
    if (g_fLocalNotificationsEnabledState) Tools::setLocalNotification(0);
    // Flips the flag without looking at the switch, then stores it, so the choice is kept beyond
    // this panel.
    g_fLocalNotificationsEnabledState = !g_fLocalNotificationsEnabledState;
    AppSettings::setNotificationsState(g_fLocalNotificationsEnabledState);
    playClick();
}

void ComponentSettings::onPrivacyPolicy(Ref*) {
    Tools::showPrivacyPolicyScreen();
}

// The VIP form needs both conditions: a VIP who opens the panel outside the lounge gets the
// ordinary form, and so does a non-VIP inside it.
void ComponentSettings::onFeedback(Ref*) {
    if (m_stageTag == kLoungeStage && VipStatusService::sharedVipStatusService()->isVip()) {
        AppServices::get().showVipFeedbackScreen(this);
    } else {
        AppServices::get().showFeedbackScreen(this);
    }
}

void ComponentSettings::onClose(Ref*) {
    // Comes first so that a Facebook event arriving during the closing can't reach a panel that is
    // on its way out.
    stopObserving();
    // With both a lobby and a selector, closing is handed to the lobby and the panel doesn't
    // remove itself; otherwise it leaves its parent here. Either path may destroy the panel, so
    // nothing after this may touch its members.
    if (m_lobby && m_closeSelector) {
        (m_lobby->*m_closeSelector)();
    } else {
        removeFromParentAndCleanup(true);
    }
}
