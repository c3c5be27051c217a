/*
 * Builds the settings popup and connects its controls to the stored settings, the sound helper and
 * the Facebook, notification and feedback services. Opening it lays out all controls in one box,
 * as shares of the box's size, and gathers the buttons into a single menu. Slider moves are stored
 * and heard at once, and the volumes are stored again on destruction. Facebook results come back
 * as notifications, which switch the connect and log out buttons or take down the loading screen.
 * Control pointers may be null when art is missing, so they are tested before use.
 */
#include "lobby/SettingLayer.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "menus/MenuItemToggle.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/OneSignalManager.h"
#include "net/TaskManager.h"
#include "renderer/Texture2D.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/CustomSlider.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The popup initialised last, not owned. It is null when that popup has been destroyed.
SettingLayer* s_instance = nullptr;
// Counts the whole typed text, so a port and brackets use up part of it.
constexpr size_t kMaxHostLength = 253;
constexpr float kConnectTimeout = 60.f;
constexpr float kDimDuration = 1.2f;
constexpr float kDimOpacity = 180.f;
const Color3B kWhite(255, 255, 255);
const Color3B kGreen(41, 248, 135);

std::string image(const char* name) {
    return Tools::imageNameForName(std::string(SettingLayer::kFolder) + name);
}

std::string font() {
    return Tools::fontNameForName("LobbyFontBig");
}

MenuItemImage* imageButton(const char* normal, const char* selected, SettingLayer* target, SEL_MenuHandler selector) {
    MenuItemImage* item = MenuItemImage::create(image(normal), image(selected), target, selector);
    // A missing picture is logged and gives null; callers have to test the result.
    if (!item) SmartLogger::log("SettingLayer::initLoad - no picture %s", normal);
    return item;
}

// A button caption at scale 0.6, centred on the given share of the item's width.
void addCaption(MenuItem* item, const char* text, float widthShare) {
    // Accepts null, so the result of imageButton can be passed on untested.
    if (!item) return;
    LabelBMFont* label = LabelBMFont::create(text, font());
    if (!label) return;
    label->setScale(0.6f);
    label->setColor(kWhite);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size size = item->getContentSize();
    // A share of 2/3 on an item 300 wide centres the caption at x = 200, a share of 1/3 at x =
    // 100.
    label->setPosition(Vec2(size.width * widthShare, size.height / 2.f));
    item->addChild(label);
}

// A row label of the left column, at scale 0.5, anchored at its left middle.
LabelBMFont* addRowLabel(Node* box, const std::string& text, float x, float y, const Color3B* colour) {
    LabelBMFont* label = LabelBMFont::create(text, font());
    if (!label) return nullptr;
    label->setScale(0.5f);
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setPosition(Vec2(x, y));
    // Without a colour the label keeps the one it was created with.
    if (colour) label->setColor(*colour);
    box->addChild(label);
    return label;
}

// Stores a switch only when it really changes. A slider drag calls this at every step, but the
// flag is written just when the volume crosses the threshold.
void setBool(bool& flag, bool on, void (*persist)(bool)) {
    if (flag == on) return;
    flag = on;
    persist(on);
}

}  // namespace

// Names the pictures the popup is built from. A picture added to initLoad has to be added here
// too, or users of this list will not know of it.
std::vector<std::string> SettingLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"settingsBox", "settingsCloseButton-1", "settingsCloseButton-2", "sliderOff", "sliderOn", "sliderButton",
          "soundOff", "soundOn", "facebookConnect-0", "facebookConnect-1", "facebookLogout-0", "facebookLogout-1",
          "on-button", "off-button", "privacy_policy_text_btn", "Support-1", "Support-2", "SettingsDivider"})
        names.push_back(image(name));
    return names;
}

SettingLayer* SettingLayer::create() {
    auto* layer = new (std::nothrow) SettingLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SettingLayer::init() {
    SmartLogger::log("SettingLayer init");
    if (!ModalLayer::init()) return false;
    // Set before the controls are built, so Instance() already answers while initLoad runs.
    s_instance = this;
    _feedbackGuard = false;
    // Paired with the unload in the destructor.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->preloadEffect(kClickEffect);
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(SettingLayer::didLoginToFacebook), "FACEBOOK_DID_LOGIN");
    center->addObserver(this, notification_selector(SettingLayer::didLogoutFromFacebook), "FACEBOOK_DID_LOGOUT");
    // A failed and a cancelled login share one handler, since both just need the loading screen
    // taken down.
    center->addObserver(this, notification_selector(SettingLayer::didNotLoginToFacebook),
                        "FACEBOOK_DID_NOT_LOGIN_NOTIF");
    center->addObserver(this, notification_selector(SettingLayer::didNotLoginToFacebook),
                        "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF");
    initLoad();
    SmartLogger::log("SettingLayer init - end");
    return true;
}

SettingLayer::~SettingLayer() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->unloadEffect(kClickEffect);
    // Must run before removeSceneCache, which clears the slider pointers the values are read from.
    saveValues();
    removeSceneCache();
    // The notification centre was given this object as a target, so it has to forget it before the
    // object is gone.
    NotificationCenter::getInstance()->removeAllObservers(this);
    // A newer popup may already have taken the slot; destroying the older one must not clear it.
    if (s_instance == this) s_instance = nullptr;
}

SettingLayer* SettingLayer::Instance() {
    return s_instance;
}

// ---- building the popup -------------------------------------------------------------------------------

void SettingLayer::initLoad() {
    const Size win = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffectModalLayer(this, kDimDuration, kDimOpacity);
    // Without its art the box and its close button are stand-ins: the popup swallows every touch, so it must
    // keep a way out.
    _box = StandInPicture::create(image("settingsBox"), Size(640.f, 520.f), "SettingLayer");
    // Without a box nothing else is built and the control pointers stay null, yet init still
    // succeeds. The destructor then has no volumes to save.
    if (!_box) {
        SmartLogger::log("SettingLayer::initLoad - no box picture");
        return;
    }
    _box->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(_box, 1);
    const Size box = _box->getContentSize();
    const float left = box.width * 0.08f;
    const float control = box.width * 0.66f;
    // Rows from the top, as shares of the box's height.
    const float musicY = box.height * 0.82f, soundY = box.height * 0.71f, socialY = box.height * 0.57f;
    const float notificationsY = box.height * 0.445f, versionY = box.height * 0.32f, supportY = box.height * 0.15f;
    // Each divider falls between two neighbouring rows: 0.635 lies between sound (0.71) and social
    // (0.57). Music and sound have none between them. Moving a row means checking the dividers
    // around it.
    const float dividersY[] = {box.height * 0.635f, box.height * 0.51f, box.height * 0.38f, box.height * 0.25f};

    std::vector<MenuItem*> items;
    // Collects the items for the menu made further down and leaves out nulls, but still returns
    // what it was given, so a member can be set in the same statement.
    auto keep = [&items](MenuItem* item) {
        if (item) items.push_back(item);
        return item;
    };

    Sprite* closeNormal = Sprite::create(image("settingsCloseButton-1"));
    Sprite* closeSelected = Sprite::create(image("settingsCloseButton-2"));
    if (closeNormal && closeSelected) {
        // The filter belongs to the texture, not the sprite, so it applies to whatever else is
        // drawn from the same texture.
        closeNormal->getTexture()->setAntiAliasTexParameters();
        closeSelected->getTexture()->setAntiAliasTexParameters();
        _closeButton = MenuItemSprite::create(closeNormal, closeSelected, this, menu_selector(SettingLayer::onClose));
        _closeButton->setPosition(Vec2(box.width, box.height));
        // A larger touch area than the picture.
        const Size own = closeNormal->getContentSize();
        _closeButton->setContentSize(Size(own.width * 1.5f, own.height * 1.5f));
        keep(_closeButton);
    } else {
        _closeButton = PictureButton::create(image("settingsCloseButton-1"), image("settingsCloseButton-2"), this,
                                             menu_selector(SettingLayer::onClose), Size(105.f, 105.f), "SettingLayer");
        _closeButton->setPosition(Vec2(box.width, box.height));
        keep(_closeButton);
    }

    // Returns null when the slider cannot be made, for instance without its art; the code after it
    // has to cope with that.
    auto makeSlider = [&](float maximum, float value, SEL_Control changed, SEL_CallFuncND ended, float y) {
        CustomSlider* slider = CustomSlider::create(image("sliderOff"), image("sliderOn"), image("sliderButton"));
        if (!slider) return slider;
        slider->setTouchPriority(ModalLayer::kTouchPriority);
        slider->setMinimumValue(0.f);
        // The range is set before the value, so the stored volume is placed against the right
        // maximum.
        slider->setMaximumValue(maximum);
        slider->setValue(value);
        // Two separate routes: each change of value applies and stores the volume, while the end
        // of a touch just plays the click.
        slider->addTargetWithActionForControlEvents(this, changed, Control::VALUE_CHANGED);
        slider->registerTouchEndedCallBack(this, ended);
        slider->setPosition(Vec2(control, y));
        _box->addChild(slider, 1);
        return slider;
    };
    // The value is set before the handlers are registered, so opening the popup persists nothing.
    _musicSlider =
        makeSlider(kMusicMaximum, AppSettings::getMusicVolume(), control_selector(SettingLayer::musicValueChanged),
                   callfuncND_selector(SettingLayer::musicSliderTouchEnded), musicY);
    _soundSlider =
        makeSlider(kSoundMaximum, AppSettings::getSoundVolume(), control_selector(SettingLayer::soundValueChanged),
                   callfuncND_selector(SettingLayer::soundSliderTouchEnded), soundY);

    // Without a slider the end buttons still need a distance from the centre: a fifth of the box's
    // width, 128 points on a box of 640.
    const float sliderHalf = _musicSlider ? _musicSlider->getContentSize().width / 2.f : box.width * 0.2f;
    // Sets the two members through references and puts the buttons beyond the slider's ends. With
    // a half width of 128 and buttons 40 wide, they are centred 160 points to either side of the
    // control column.
    auto endButtons = [&](MenuItem*& minus, MenuItem*& plus, SEL_MenuHandler onMin, SEL_MenuHandler onMax, float y) {
        minus = keep(imageButton("soundOff", "soundOff", this, onMin));
        plus = keep(imageButton("soundOn", "soundOn", this, onMax));
        if (minus) minus->setPosition(Vec2(control - sliderHalf - minus->getContentSize().width * 0.8f, y));
        if (plus) plus->setPosition(Vec2(control + sliderHalf + plus->getContentSize().width * 0.8f, y));
    };
    endButtons(_musicMin, _musicMax, menu_selector(SettingLayer::onMusicMin), menu_selector(SettingLayer::onMusicMax),
               musicY);
    endButtons(_soundMin, _soundMax, menu_selector(SettingLayer::onSoundMin), menu_selector(SettingLayer::onSoundMax),
               soundY);

    _connectButton = keep(
        imageButton("facebookConnect-0", "facebookConnect-1", this, menu_selector(SettingLayer::onFaceBookConnect)));
    addCaption(_connectButton, "CONNECT", 2.f / 3.f);
    _logoutButton =
        keep(imageButton("facebookLogout-0", "facebookLogout-1", this, menu_selector(SettingLayer::onFaceBookLogout)));
    addCaption(_logoutButton, "LOG OUT", 1.f / 3.f);
    // Both buttons take the same place; updateFacebookButton decides which one shows.
    for (MenuItem* item : {_connectButton, _logoutButton}) {
        if (item) item->setPosition(Vec2(control, socialY));
    }
    updateFacebookButton();

    // These two are just the faces of the toggle: they have no target and are not kept for the
    // menu, because the toggle holds them and carries the handler.
    _onImage = imageButton("on-button", "on-button", nullptr, nullptr);
    _offImage = imageButton("off-button", "off-button", nullptr, nullptr);
    addCaption(_onImage, "ON", 1.f / 3.f);
    addCaption(_offImage, "OFF", 2.f / 3.f);
    if (_onImage && _offImage) {
        _notificationsToggle = MenuItemToggle::createWithTarget(this, menu_selector(SettingLayer::onNotifications),
                                                                _onImage, _offImage, nullptr);
        // Index 0 is the ON face and 1 the OFF face, in the order they were passed above.
        // onNotifications relies on the same order.
        _notificationsToggle->setSelectedIndex(g_fLocalNotificationsEnabledState ? 0 : 1);
        _notificationsToggle->setPosition(Vec2(control, notificationsY));
        keep(_notificationsToggle);
    }

    _privacyButton = keep(imageButton("privacy_policy_text_btn", "privacy_policy_text_btn", this,
                                      menu_selector(SettingLayer::onPrivacyPolicy)));
    if (_privacyButton) {
        _privacyButton->setScale(0.62f);
        _privacyButton->setPosition(Vec2(box.width * 0.75f, versionY));
    }
    _supportButton = keep(imageButton("Support-1", "Support-2", this, menu_selector(SettingLayer::onFeedback)));
    addCaption(_supportButton, "CONTACT US", 0.5f);
    if (_supportButton) _supportButton->setPosition(Vec2(box.width / 2.f, supportY));

    // Made after the last button, because it takes the list as it stands now; an item kept later
    // would not be in it.
    Menu* menu = Menu::createWithItems(items);
    if (menu) {
        // With the menu at the box's origin, the item positions computed above are box
        // coordinates.
        menu->setPosition(Vec2::ZERO);
        // The same priority as the modal layer and the sliders, so the buttons are not left behind
        // the layer that swallows touches.
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        _box->addChild(menu, 2);
    }

    addRowLabel(_box, "Music Volume", left, musicY, &kGreen);
    addRowLabel(_box, "Sound Volume", left, soundY, &kGreen);
    addRowLabel(_box, "Connect to Facebook", left, socialY, nullptr);
    addRowLabel(_box, "Notifications", left, notificationsY, nullptr);
    std::string version = "Version " + Tools::getVersionApp();
    // Goes through unsigned char because toupper is undefined for negative values. "Version 1.2"
    // becomes "VERSION 1.2".
    std::transform(version.begin(), version.end(), version.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    _versionLabel = addRowLabel(_box, version, left, versionY, nullptr);

    for (const float y : dividersY) {
        // A missing divider picture just leaves the line out.
        if (Sprite* divider = Sprite::create(image("SettingsDivider"))) {
            divider->setPosition(Vec2(box.width / 2.f, y));
            _box->addChild(divider);
        }
    }
}

void SettingLayer::onClose(Ref* sender) {
    (void)sender;
    // The click comes first, as the removal below may destroy this object; nothing of it may be
    // used after that.
    playClick();
    // When there is a lobby the removal goes through it; otherwise the popup takes itself off its
    // parent.
    if (StageSelectLayer* lobby = StageSelectLayer::Instance()) {
        lobby->removeSettingLayer();
    } else {
        removeFromParentAndCleanup(true);
    }
}

void SettingLayer::playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

// ---- volumes ------------------------------------------------------------------------------------------

void SettingLayer::musicValueChanged(Ref* sender, unsigned int controlEvent) {
    (void)controlEvent;
    auto* slider = dynamic_cast<CustomSlider*>(sender);
    // The handler is also called directly by the end buttons. A sender that is not a slider falls
    // back to the music slider.
    if (!slider) slider = _musicSlider;
    if (!slider) return;
    const float volume = slider->getValue();
    AppSettings::setMusicVolume(volume);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->setBackgroundMusicVolume(volume);
    SmartLogger::log("user changed music volume");
    // The volume above is stored at every step of a drag, the on/off state just when it crosses
    // kOnThreshold.
    setBool(g_fMusic, volume >= kOnThreshold, AppSettings::setMusicState);
}

void SettingLayer::musicSliderTouchEnded(Node* node, void* slider) {
    (void)node;
    // A cast from void* is not checked: whoever calls this must pass a CustomSlider pointer. A
    // slider released below the threshold makes no click.
    auto* released = static_cast<CustomSlider*>(slider);
    if (released && released->getValue() >= kOnThreshold) playClick();
}

void SettingLayer::onMusicMin(Ref* sender) {
    (void)sender;
    if (!_musicSlider) return;
    _musicSlider->setValue(0.f);
    playClick();
    // Sends the new value down the same path as a drag, so the stored volume, the playing music
    // and the flag all follow. A repeat with the same value changes nothing.
    musicValueChanged(_musicSlider, Control::VALUE_CHANGED);
}

void SettingLayer::onMusicMax(Ref* sender) {
    (void)sender;
    if (!_musicSlider) return;
    _musicSlider->setValue(kMusicMaximum);
    playClick();
    musicValueChanged(_musicSlider, Control::VALUE_CHANGED);
}

// The one place where a sound volume takes effect, shared by the drag and the two end buttons.
void SettingLayer::applySoundVolume(float volume) {
    AppSettings::setSoundVolume(volume);
    const bool on = volume >= kOnThreshold;
    setBool(g_fSound, on, AppSettings::setSoundState);
    // Below the threshold effects are fully silent although the small volume is stored as it is.
    // Music differs: its helper gets the raw volume.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->setEffectsVolume(on ? volume : 0.f);
}

void SettingLayer::soundValueChanged(Ref* sender, unsigned int controlEvent) {
    (void)controlEvent;
    auto* slider = dynamic_cast<CustomSlider*>(sender);
    // As for music, a sender that is not a slider falls back to the member.
    if (!slider) slider = _soundSlider;
    if (slider) applySoundVolume(slider->getValue());
}

void SettingLayer::soundSliderTouchEnded(Node* node, void* slider) {
    (void)node;
    auto* released = static_cast<CustomSlider*>(slider);
    if (released && released->getValue() >= kOnThreshold) playClick();
}

void SettingLayer::onSoundMin(Ref* sender) {
    (void)sender;
    if (!_soundSlider) return;
    _soundSlider->setValue(0.f);
    playClick();
    // Reads the value back from the slider, so what is stored is what the slider shows.
    applySoundVolume(_soundSlider->getValue());
}

void SettingLayer::onSoundMax(Ref* sender) {
    (void)sender;
    if (!_soundSlider) return;
    _soundSlider->setValue(kSoundMaximum);
    playClick();
    applySoundVolume(_soundSlider->getValue());
}

// Flips and stores the flag alone; the slider and the playing volume are left as they are.
void SettingLayer::onMusic(Ref* sender) {
    (void)sender;
    g_fMusic = !g_fMusic;
    AppSettings::setMusicState(g_fMusic);
}

void SettingLayer::onSound(Ref* sender) {
    (void)sender;
    g_fSound = !g_fSound;
    AppSettings::setSoundState(g_fSound);
}

// ---- the social network -------------------------------------------------------------------------------

void SettingLayer::onFaceBookConnect(Ref* sender) {
    (void)sender;
    SmartLogger::log("user clicked on FB connect");
    // A tap while already connected does nothing, not even set the flag below.
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    // Set before the connection check, so the click is remembered even when the player is offline.
    g_fHasUserClickedFacebookConnect = true;
    if (!AppServices::get().isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    // Comes down when a login, failure or cancel notification arrives. It is not shown when the
    // check above has already failed.
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", kConnectTimeout);
    TaskManager* manager = TaskManager::getTaskManager();
    // The task manager, not this popup, is the target of the answer, so closing the popup
    // meanwhile leaves no call pointing at it.
    manager->checkHostReachability(g_baseApiUrl, manager, callfuncO_selector(TaskManager::facebookConnect));
}

void SettingLayer::onFaceBookLogout(Ref* sender) {
    (void)sender;
    SmartLogger::log("user clicked on FB disconnect");
    // The buttons are not switched here; that happens when the logout notification arrives.
    FacebookManager::getInstance()->logoutFB();
}

// Brings the pair in line with the real connection state, when the popup is built and after each
// login or logout.
void SettingLayer::updateFacebookButton() {
    const bool connected = FacebookManager::getInstance()->isConnectedToFacebook();
    if (_connectButton) {
        _connectButton->setVisible(!connected);
        // Disabled as well as hidden: the two buttons overlap, and the hidden one must not take
        // the other's tap.
        _connectButton->setEnabled(!connected);
    }
    if (_logoutButton) {
        _logoutButton->setVisible(connected);
        _logoutButton->setEnabled(connected);
    }
}

void SettingLayer::didLoginToFacebook(Ref* object) {
    (void)object;
    updateFacebookButton();
    LoadingManager::sharedLoadingManager()->stopLoading();
}

void SettingLayer::didLogoutFromFacebook(Ref* object) {
    (void)object;
    updateFacebookButton();
}

void SettingLayer::didNotLoginToFacebook(Ref* object) {
    (void)object;
    // The connection has not changed, so the buttons are left alone.
    LoadingManager::sharedLoadingManager()->stopLoading();
}

// ---- notifications, privacy, support --------------------------------------------------------------------

void SettingLayer::onNotifications(Ref* sender) {
    (void)sender;
    // The old state is kept in a local because the flag changes halfway, and both scheduler calls
    // depend on what it was.
    const bool wasOn = g_fLocalNotificationsEnabledState;
    // The scheduler acts only while the switch is on: it is told before turning off, after turning on.
    if (wasOn) Tools::setLocalNotification(0);
    g_fLocalNotificationsEnabledState = !wasOn;
    AppSettings::setNotificationsState(g_fLocalNotificationsEnabledState);
    OneSignalManager::setSubscription(g_fLocalNotificationsEnabledState);
    if (!wasOn) Tools::setLocalNotification(g_nBonusTimeSec);
    // The face is set from the flag and not left to the toggle's own flip, so the two agree even
    // if this is called without a tap.
    if (_notificationsToggle) _notificationsToggle->setSelectedIndex(g_fLocalNotificationsEnabledState ? 0 : 1);
    SmartLogger::log("user turned notification %s", g_fLocalNotificationsEnabledState ? "ON" : "OFF");
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(g_fLocalNotificationsEnabledState ? 1 : 0), "enabled");
    AnalyticX::reportQXEvent("SETTINGS_NOTIFICATIONS_CHANGED", "parameters", parameters);
    playClick();
}

void SettingLayer::onPrivacyPolicy(Ref* sender) {
    (void)sender;
    Tools::showPrivacyPolicyScreen();
}

void SettingLayer::onFeedback(Ref* sender) {
    // Blocks a second call made while the first is still opening the screen. The guard is shared
    // with onVIPFeedback, so neither can open inside the other.
    if (_feedbackGuard) return;
    _feedbackGuard = true;
    AppServices::get().showFeedbackScreen(sender);
    // Reset as soon as the call returns, so a later tap opens the screen again. This writes to a
    // member, so the popup must survive the call.
    _feedbackGuard = false;
}

void SettingLayer::onVIPFeedback(Ref* sender) {
    if (_feedbackGuard) return;
    _feedbackGuard = true;
    AppServices::get().showVipFeedbackScreen(sender);
    _feedbackGuard = false;
}

// ---- the debug base address -----------------------------------------------------------------------------

bool SettingLayer::isAcceptableServerHost(const std::string& text) {
    // The empty text is refused here, which the calls to front() at the end depend on.
    if (text.empty() || text.size() > kMaxHostLength) return false;
    for (const char c : text) {
        // isalnum is undefined for negative values, which a plain char may have for bytes above
        // 127.
        const auto u = static_cast<unsigned char>(c);
        // Letters, digits and the signs of a host, a port or a bracketed address pass.
        // "myhost:8080" is accepted; "myhost/path" is refused for its slash.
        if (!(std::isalnum(u) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    }
    // "-myhost" and ":8080" consist of allowed signs but are refused for how they start.
    return text.front() != '.' && text.front() != '-' && text.front() != ':';
}

void SettingLayer::editBoxServerIPCallbackFunc(const std::string& text) {
    SmartLogger::log("SettingLayer::editBoxServerIPCallbackFunc - typed [%s]", text.c_str());
    // A refused text leaves the current address as it was, and the log tells which one stays.
    if (!isAcceptableServerHost(text)) {
        SmartLogger::log("SettingLayer::editBoxServerIPCallbackFunc - not a host name: the base server url stays %s",
                         g_baseApiUrl.c_str());
        return;
    }
    // The typed text supplies just the host and port; scheme and path are fixed.
    const std::string address = "http://" + text + "/qx-server-git/mobile/";
    const std::string message = "Setting base server url to address [" + address + "]";
    SmartLogger::log("%s", message.c_str());
    Tools::showToast(message);
    // Changes the address in memory, for later users of this global such as the check before a
    // Facebook login. Nothing is stored here.
    g_baseApiUrl = address;
}

// ---- destruction --------------------------------------------------------------------------------------

void SettingLayer::saveValues() {
    // Without a slider there is no value to trust, so the stored volume and state are left
    // untouched.
    if (_musicSlider) {
        const float music = _musicSlider->getValue();
        AppSettings::setMusicVolume(music);
        // The state is worked out from the slider's position, by the same threshold as during a
        // drag, and not taken from the global flag.
        AppSettings::setMusicState(music >= kOnThreshold);
    }
    if (_soundSlider) {
        const float sound = _soundSlider->getValue();
        AppSettings::setSoundVolume(sound);
        AppSettings::setSoundState(sound >= kOnThreshold);
    }
}

void SettingLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    // The buttons live in the box: they go first, while the box still holds them.
    for (MenuItem* item : {_musicMin, _musicMax, _soundMin, _soundMax, _onImage, _offImage, _connectButton,
                           _logoutButton, _supportButton}) {
        // Null items, whose art was missing, are skipped.
        if (item) resources->removeMenuItem(item);
    }
    if (_box) resources->removeSprite(_box);
    // The pointers here and below refer to nodes in the box's tree and are not owned. Clearing
    // them makes a second call harmless and lets no later code reach a removed node.
    _box = nullptr;
    _musicMin = _musicMax = _soundMin = _soundMax = _onImage = _offImage = nullptr;
    _connectButton = _logoutButton = _supportButton = _closeButton = _privacyButton = nullptr;
    _notificationsToggle = nullptr;
    _musicSlider = _soundSlider = nullptr;
    _versionLabel = nullptr;
}
