/*
 * Shows the popup in which the player picks one of the two Christmas bonus games, one of them
 * locked until the player is connected to Facebook. A pick is latched, its game's pictures start
 * to load, and after a short delay for the sound the popup waits for those pictures and hands the
 * choice to the machine. The machine then builds the game and takes the popup off. The lock is
 * worked out anew when the popup is built and on the login notification, and the result is kept in
 * m_bConnected, which a tap on the locked game checks.
 */
#include "events/christmas/ChristmasBonusBoxesSelectLayer.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ChristmasBonusBoxesSelectLayer";
constexpr const char* kLoginEvent = "FACEBOOK_DID_LOGIN";
// The pictures of the machine's stage the popup is made of.
constexpr const char* kBackground = "christmas_bonus_select_bg";
constexpr const char* kSanta = "christmas_santa_bonus_btn_select";
constexpr const char* kSantaPressed = "christmas_santa_bonus_btn_select_pressed";
constexpr const char* kFallingGifts = "falling_gifts_bonus_btn_select";
constexpr const char* kFallingGiftsPressed = "falling_gifts_bonus_btn_select_pressed";
constexpr const char* kLogin = "christmas_bonus_facebook-connect";
constexpr const char* kLoginPressed = "christmas_bonus_facebook-connect-pressed";
constexpr const char* kUnlockHint = "christmas_bonus_To-unlock-connect-to-Facebook";
constexpr const char* kLock = "christmas_bonus_lock";

Sprite* picture(const char* name, const Size& standIn) {
    return StandInPicture::create(Tools::imageBonusNameByStage(name), standIn, kOwner);
}

MenuItem* button(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector, const Size& standIn) {
    return PictureButton::create(Tools::imageBonusNameByStage(normal), Tools::imageBonusNameByStage(pressed), target,
                                 selector, standIn, kOwner);
}

bool online() {
    return AppServices::get().isConnectedToInternet();
}

}  // namespace

std::vector<std::string> ChristmasBonusBoxesSelectLayer::pictures() {
    std::vector<std::string> names;
    // The machine waits for exactly these before it builds the popup. A picture added to initLoad
    // belongs here too, or it would not be ready when the popup is built.
    for (const char* name : {kBackground, kSanta, kSantaPressed, kFallingGifts, kFallingGiftsPressed, kLogin,
                             kLoginPressed, kUnlockHint, kLock})
        names.push_back(Tools::imageBonusNameByStage(name));
    return names;
}

ChristmasBonusBoxesSelectLayer* ChristmasBonusBoxesSelectLayer::create() {
    return createWith(new (std::nothrow) ChristmasBonusBoxesSelectLayer());
}

ChristmasBonusBoxesSelectLayer::~ChristmasBonusBoxesSelectLayer() {
    // The pictures and buttons are children: they go with the popup.
    NotificationCenter::getInstance()->removeObserver(this, kLoginEvent);
}

bool ChristmasBonusBoxesSelectLayer::init() {
    if (!ModalLayer::init()) return false;
    // Cleared before the buttons exist, so the first tap finds no choice made.
    m_nChoice = 0;
    m_bChosen = false;
    m_bConnected = false;
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ChristmasBonusBoxesSelectLayer::didLoginToFacebook), kLoginEvent);
    initLoad();
    return true;
}

void ChristmasBonusBoxesSelectLayer::onExit() {
    // Once off the screen the popup no longer follows logins, even if something still holds a
    // reference to it.
    NotificationCenter::getInstance()->removeObserver(this, kLoginEvent);
    ModalLayer::onExit();
}

void ChristmasBonusBoxesSelectLayer::initLoad() {
    const Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;

    m_pBackground = picture(kBackground, Size(900.f, 560.f));
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(w / 2.f, h / 2.f));
        addChild(m_pBackground);
    }

    m_pSantaButton = button(kSanta, kSantaPressed, this, menu_selector(ChristmasBonusBoxesSelectLayer::onSantaSelect),
                            Size(300.f, 300.f));
    const float s = m_pSantaButton ? m_pSantaButton->getContentSize().width : 300.f;
    if (m_pSantaButton) {
        m_pSantaButton->setPosition(Vec2(w / 2.f - 0.68f * s, h / 2.2f));
        m_pSantaButton->setTag(kSantaButtonTag);
    }

    m_pFallingGiftsButton =
        button(kFallingGifts, kFallingGiftsPressed, this,
               menu_selector(ChristmasBonusBoxesSelectLayer::onFallingGiftsSelect), Size(300.f, 300.f));
    // Position and size live outside the check because the login button, the hint and the lock are
    // placed from them even when this button is missing.
    Vec2 gifts(w / 2.f + 0.5f * s, h / 1.85f);
    Size giftsSize(300.f, 300.f);
    if (m_pFallingGiftsButton) {
        m_pFallingGiftsButton->setPosition(gifts);
        m_pFallingGiftsButton->setTag(kFallingGiftsButtonTag);
        giftsSize = m_pFallingGiftsButton->getContentSize();
    }

    m_pLoginButton = button(kLogin, kLoginPressed, this,
                            menu_selector(ChristmasBonusBoxesSelectLayer::onFacebookConnect), Size(260.f, 70.f));
    Vec2 login(gifts.x, 0.f);
    float loginHeight = 70.f;
    if (m_pLoginButton) {
        const Size c = m_pLoginButton->getContentSize();
        loginHeight = c.height;
        // Shifted right by a sixth of its width and raised so that a sixth of its height stays
        // free below: a 260 x 70 button under a game button at x 650 is centred at about (693,
        // 47).
        login = Vec2(gifts.x + c.width / 6.f, c.height / 1.5f);
        m_pLoginButton->setPosition(login);
        m_pLoginButton->setTag(kLoginButtonTag);
    }

    m_pUnlockHint = picture(kUnlockHint, Size(320.f, 40.f));
    if (m_pUnlockHint) {
        const float t = m_pUnlockHint->getContentSize().height;
        // Stacks the hint on the login button with a gap of a sixth of the hint's height: for a
        // button 70 high centred at 46.7 and a hint 40 high, the centre is at about 108.
        m_pUnlockHint->setPosition(Vec2(login.x, login.y + loginHeight / 2.f + t / 1.5f));
        addChild(m_pUnlockHint, 1);
    }

    m_pLock = picture(kLock, Size(70.f, 90.f));
    if (m_pLock) {
        // The middle of the game button's lower right quarter. Order 2 puts the lock in front of
        // the menu, which is added at 1.
        m_pLock->setPosition(Vec2(gifts.x + giftsSize.width / 4.f, gifts.y - giftsSize.height / 4.f));
        addChild(m_pLock, 2);
    }

    if (Menu* menu = Menu::create()) {
        for (MenuItem* item : {m_pSantaButton, m_pFallingGiftsButton, m_pLoginButton}) {
            if (item) menu->addChild(item);
        }
        // With the menu at the origin, the button positions worked out above count in the popup's
        // own coordinates.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 1);
    }
    // Comes last because it shows or hides the login button, the hint and the lock, which must
    // exist by then.
    updateFacebookLockedState();
}

void ChristmasBonusBoxesSelectLayer::updateFacebookLockedState() {
    FacebookManager* facebook = FacebookManager::getInstance();
    // A missing manager counts as not connected. The Falling Gifts button itself stays visible
    // while locked, so a tap on it can explain why.
    m_bConnected = facebook && facebook->isConnectedToFacebook();
    const bool locked = !m_bConnected;
    if (m_pLoginButton) m_pLoginButton->setVisible(locked);
    if (m_pUnlockHint) m_pUnlockHint->setVisible(locked);
    if (m_pLock) m_pLock->setVisible(locked);
}

void ChristmasBonusBoxesSelectLayer::didLoginToFacebook(Ref*) {
    // The notification is just a prompt to look again: the state is read from the manager, not
    // taken from the event.
    updateFacebookLockedState();
}

void ChristmasBonusBoxesSelectLayer::choose(int choice, const char* event) {
    Tools::logEvent(event);
    // Latched at once because the popup stays on screen during the delay and the loading, and a
    // second tap must not change the choice or schedule another hand-over.
    m_bChosen = true;
    m_nChoice = choice;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/selectBoxesSound.mp3");
    // The game's pictures are decoded while the choice is on show.
    TextureCache::getInstance()->preloadImages(ChristmasBaseStage::bonusPictures(choice));
    letSoundFinish();
}

void ChristmasBonusBoxesSelectLayer::onSantaSelect(Ref*) {
    if (m_bChosen) return;
    choose(ChristmasBaseStage::kFlyingSantaChoice, "Flying Santa bonus chosen");
}

void ChristmasBonusBoxesSelectLayer::onFallingGiftsSelect(Ref*) {
    if (m_bChosen) return;
    // A refused tap returns before the choice is latched, so the player can still take the other
    // game or log in.
    if (!m_bConnected) {
        Tools::displayMessage("Connect to Facebook to unlock", "Bonus Locked");
        return;
    }
    choose(ChristmasBaseStage::kFallingGiftsChoice, "Falling Gifts bonus chosen");
}

void ChristmasBonusBoxesSelectLayer::onFacebookConnect(Ref*) {
    Tools::logEvent("christmas bonus selection facebook connect pressed");
    FacebookManager* facebook = FacebookManager::getInstance();
    // If the connection came about without the popup noticing, refreshing the lock is enough and
    // no second login is started.
    if (facebook && facebook->isConnectedToFacebook()) {
        updateFacebookLockedState();
        return;
    }
    // Set before the connection check, so the press is noted even when the device is offline.
    g_fHasUserClickedFacebookConnect = true;
    if (online()) {
        LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", 60.f);
        // Nothing is unlocked here; the lock goes when the login notification reaches
        // didLoginToFacebook.
        if (facebook) facebook->loginFB(kLoginSource);
    } else {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
    }
}

void ChristmasBonusBoxesSelectLayer::letSoundFinish() {
    // Leaves the chosen sound time to play, time that the preload started in choose also uses.
    scheduleOnce(schedule_selector(ChristmasBonusBoxesSelectLayer::displayBonus), kHandOverDelay);
}

void ChristmasBonusBoxesSelectLayer::displayBonus(float) {
    // The game is built in the frame after its pictures are in; until then this popup stays and holds the touches.
    openScreenWhenDecoded(this, ChristmasBaseStage::bonusPictures(m_nChoice), [this] { handOver(); });
}

void ChristmasBonusBoxesSelectLayer::handOver() {
    // The machine removes (and may free) this popup while it takes the choice.
    RefPtr<ChristmasBonusBoxesSelectLayer> keep(this);
    // Looked up at this moment instead of being stored, since the machine may have gone during the
    // delay and the loading.
    if (ChristmasBaseStage* machine = ChristmasBaseStage::instance()) {
        machine->removeBonusBoxedLayer(m_nChoice);
    } else {
        SmartLogger::log("ChristmasBonusBoxesSelectLayer::displayBonus - no Christmas machine: choice %d dropped",
                         m_nChoice);
    }
    // The machine normally has taken the popup off by now, which leaves no parent. This covers the
    // case without a machine, where the popup would otherwise stay and go on blocking touches.
    if (getParent()) removeFromParentAndCleanup(true);
}
