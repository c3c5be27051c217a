/*
 * Shows the launch splash and picks the path that leads to the lobby. init builds the splash, then
 * either schedules the lobby through manageNextScene or first asks the login service whether to
 * offer the login splash. The outcomes of that offer, whether guest, connected, failed or
 * cancelled, also end in manageNextScene, so delayBeforeLobby and the gift flag have to be set
 * before it is called. When the delay is over, goToSelectThemeScreenWithFirstExperienceFlag packs
 * the gift flag and the prize into a dictionary and replaces the scene. The static
 * didLaunchFirstExperience closes both of these last steps once the move has begun.
 */
#include "app/LoadingLayer.h"

#include <new>

#include "actions/Actions.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "store/FacebookLoginLayer.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

bool LoadingLayer::didLaunchFirstExperience = false;
bool LoadingLayer::f_shouldGrantFacebookLoginGift = false;

namespace {

// Two separate stored flags: init reads this one to decide whether to offer the login, while
// didLoginToFacebook reads and sets the next one to decide about the gift.
constexpr const char* kDidUserConnect = "didUserConnectToFacebook";
constexpr const char* kConnectedInThePast = "user_connected_in_the_past";
constexpr const char* kLoginPrize = "facebook_login_prize_from_server";
constexpr const char* kDidLogin = "FACEBOOK_DID_LOGIN";
constexpr const char* kDidNotLogin = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
constexpr const char* kLoginCancelled = "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF";
constexpr float kSplashDisplayDelay = 0.1f;
const Color3B kLobbyFadeColor(8, 5, 18);

// The launch builds this scene inside GameApplication::finishLaunch; a test may build it without one.
bool isFirstRunEver() {
    return AppServices::get().launch().firstRunEver;
}

// Without an application node, as when a test builds the scene alone, the answer comes from Tools
// instead.
bool isOnline() {
    return GameApplication::actionNode ? GameApplication::actionNode->isConnectedToInternet()
                                       : Tools::canDownloadThemes();
}

}  // namespace

Scene* LoadingLayer::scene() {
    Scene* scene = Scene::create();
    LoadingLayer* layer = create();
    if (scene && layer) scene->addChild(layer, 0, kLayerTag);
    return scene;
}

LoadingLayer* LoadingLayer::create() {
    auto* layer = new (std::nothrow) LoadingLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed was not yet given to the autorelease pool, so it is deleted
    // directly.
    delete layer;
    return nullptr;
}

LoadingLayer::~LoadingLayer() {
    // The observers' lambdas capture this and the login poll has this as its target, so both are
    // withdrawn before the layer is gone.
    NotificationCenter::getInstance()->removeAllObservers(this);
    FacebookManager::getInstance()->cancelCallback(this);
}

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    SmartLogger::log("LoadingLayer::init - address: %p", static_cast<void*>(this));
    const Size win = Director::getInstance()->getWinSize();
    // Centres a 960-unit-wide layout in the window: a width of 1136 gives (1136 - 960) * 0.5 = 88,
    // and a width of 960 gives 0.
    setPosition(Vec2((win.width - 960.f) * 0.5f, 0.f));

    buildSplash();

    const bool connectedBefore = KeyValueStore::getInstance()->getBoolForKey(kDidUserConnect, false);
    // All three conditions are needed for the login question. A first run fails the last one and
    // goes straight to manageNextScene, which gives it the longer delay when online.
    if (isOnline() && !connectedBefore && !isFirstRunEver()) {
        startFacebookLoginProcess();
    } else {
        manageNextScene();
    }
    return true;
}

// Has to match what buildSplash shows; a picture used there but left out here gets no early
// decode.
std::vector<std::string> LoadingLayer::splashPictures() {
    return {Tools::imageNameForName("Others/LoadingScreen/bg_init"),
            Tools::imageNameForName("Others/LoadingScreen/bg_init_logo"), VelloraShaderShine::kShineTextureFile};
}

std::string LoadingLayer::splashFont() {
    return Tools::fontNameForName("LobbyFontBig");
}

void LoadingLayer::decodeSplashAhead() {
    TextureCache::getInstance()->preloadImages(splashPictures());
    LabelBMFont::preloadFont(splashFont());
}

void LoadingLayer::buildSplash() {
    background = Sprite::create(Tools::imageNameForName("Others/LoadingScreen/bg_init"));
    // Returning here also leaves out the logo and the label, so loadingLabel stays null and the
    // methods that use it check for that.
    if (!background) {
        SmartLogger::log("LoadingLayer::init - no background picture: the splash is skipped");
        return;
    }
    background->setPosition(Tools::getPositionForBackgrounds());
    addChild(background);
    background->setOpacity(120);
    background->runAction(
        Spawn::create(EaseOut::create(FadeTo::create(2.f, 255), 2.f), ScaleTo::create(9.f, 1.05f), nullptr));

    VelloraShaderShine* logo = VelloraShaderShine::create(Tools::imageNameForName("Others/LoadingScreen/bg_init_logo"));
    if (logo) {
        logo->setRepeatDelay(2.f);
        const Size bg = background->getContentSize();
        // The logo is a child of the background, so its position is measured inside that picture
        // and the background's slow zoom applies to it too: at the end 1.05 * 1.06 makes it about
        // 1.11 times its size.
        background->addChild(logo, background->getZOrder() + 1, kLogoTag);
        logo->setPosition(Vec2(bg.width * 0.5f, bg.height * 0.58f));
        logo->setScale(0.f);
        logo->runAction(Sequence::create(EaseExponentialOut::create(ScaleTo::create(1.2f, 1.f)),
                                         ScaleTo::create(9.f, 1.06f), nullptr));
        // A separate action, so the sound starts 0.1 s into the logo's 1.2 s growth instead of
        // after it.
        logo->runAction(Sequence::create(DelayTime::create(0.1f), TZFuncHelper::create([] {
                                             getSharedSoundHelper()->playEffect(
                                                 "Sound/AllSound/loading_screen_opened.mp3");
                                         }),
                                         nullptr));
        logo->setOpacity(80);
        logo->runAction(EaseOut::create(FadeTo::create(0.6f, 255), 2.f));
    }

    loadingLabel = LabelBMFont::create("Loading...", splashFont());
    if (loadingLabel) {
        loadingLabel->setScale(0.4f);
        // With the anchor at the bottom centre, the y of 15 is the text's lower edge whatever the
        // font's height.
        loadingLabel->setAnchorPoint(Vec2(0.5f, 0.f));
        loadingLabel->setPosition(Vec2(Tools::getPositionForBackgrounds().x, 15.f));
        if (Texture2D* texture = loadingLabel->getTexture()) texture->setAntiAliasTexParameters();
        // Added to the layer and not to the background, so the label does not grow with the
        // picture.
        addChild(loadingLabel, background->getZOrder() + 1);
        startLoadingAnimation();
    }
}

void LoadingLayer::startLoadingAnimation() {
    if (!loadingLabel) return;
    loadingLabel->setOpacity(0);
    // Only the first rise starts from 0; after it the opacity swings between 70 and 220, two
    // seconds a cycle.
    loadingLabel->runAction(RepeatForever::create(
        Sequence::create(EaseOut::create(FadeTo::create(1.f, 220), 2.f), FadeTo::create(1.f, 70), nullptr)));
}

void LoadingLayer::startFacebookLoginProcess() {
    loginProcessEnded = false;
    connectPressed = false;
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, FacebookLoginLayer::kGuestClicked, [this](Ref*) { didNotLoginToFacebook(); });
    center->addObserver(this, FacebookLoginLayer::kConnectClicked, [this](Ref*) { onFacebookConnect(); });
    f_shouldGrantFacebookLoginGift = false;
    FacebookManager::getInstance()->pollServiceServer(callfuncO_selector(LoadingLayer::facebookLoginProcessEnd), this);
    // The time-out ends in the same method as the answer. An answer after 3 s stops this action;
    // with none after 10 s, this call cancels the poll and passes nullptr.
    runAction(Sequence::create(DelayTime::create(kLoginServiceTimeout),
                               TZFuncHelper::create([this] { facebookLoginProcessEnd(nullptr); }), nullptr));
}

void LoadingLayer::facebookLoginProcessEnd(Ref* answer) {
    FacebookManager::getInstance()->cancelCallback();
    stopAllActions();
    // The first arrival wins. A second one, or one that comes while a login is under way, must not
    // show the splash or schedule the lobby again.
    if (loginProcessEnded || connectPressed) return;
    loginProcessEnded = true;
    facebookLoginPrize = appsettings_store::readCheckedLong(kLoginPrize, 0, AppSettings::kMaxWalletAmount, 0);

    // The cast gives null for the time-out, for a failed request and for an answer of another
    // type, so all of these lead to the lobby without the login splash.
    auto* dictionary = dynamic_cast<Dictionary*>(answer);
    const bool display = dictionary && ParseUtils::parseBool(dictionary, "display_facebook_login");
    SmartLogger::log("LoadingLayer::facebookLoginProcessEnd - answer %s, display splash %d", answer ? "yes" : "none",
                     display);
    if (display) {
        // Decoding starts before the 0.1 s wait, which gives it a head start on the splash that
        // needs these pictures.
        loginSplashAhead.decode(FacebookLoginLayer::pictures());
        runAction(Sequence::create(DelayTime::create(kSplashDisplayDelay),
                                   TZFuncHelper::create([this] { displayFacebookLoginLayer(false); }), nullptr));
    } else {
        manageNextScene();
    }
}

void LoadingLayer::displayFacebookLoginLayer(bool pastConnection) {
    FacebookLoginLayer* splash = FacebookLoginLayer::createWithPastConnection(pastConnection);
    Node* scene = getParent();
    // When the splash cannot be shown there is no button to wait for, so the player is treated
    // like one who chose to go on as a guest.
    if (!splash || !scene) {
        SmartLogger::log("LoadingLayer::displayFacebookLoginLayer - the login splash cannot be shown");
        didNotLoginToFacebook();
        return;
    }
    if (loadingLabel) loadingLabel->setVisible(false);
    splash->setPosition(Vec2(0.f, 0.f));
    // The splash joins the scene, not this layer, so the layer's centring offset does not shift
    // it.
    scene->addChild(splash);
}

void LoadingLayer::onFacebookConnect() {
    NotificationCenter* center = NotificationCenter::getInstance();
    // The result observers are added before loginFB is called, so a result posted during that call
    // is heard as well.
    center->addObserver(this, kDidLogin, [this](Ref*) { didLoginToFacebook(); });
    center->addObserver(this, kDidNotLogin, [this](Ref*) { didNotLoginToFacebook(); });
    center->addObserver(this, kLoginCancelled, [this](Ref*) { didNotLoginToFacebook(); });
    connectPressed = true;
    SmartLogger::log("facebook login splash facebook connect pressed");
    // A player who is already connected needs no login result: the lobby follows without delay and
    // without a gift.
    if (FacebookManager::getInstance()->isConnectedToFacebook()) {
        connectPressed = false;
        f_shouldGrantFacebookLoginGift = false;
        delayBeforeLobby = 0.f;
        manageNextScene();
        return;
    }
    FacebookManager::getInstance()->loginFB("facebook_login_splash");
}

void LoadingLayer::didNotLoginToFacebook() {
    connectPressed = false;
    f_shouldGrantFacebookLoginGift = false;
    delayBeforeLobby = 0.f;
    manageNextScene();
}

void LoadingLayer::didLoginToFacebook() {
    KeyValueStore* store = KeyValueStore::getInstance();
    // The gift goes with the first recorded connection only. That login finds false, grants and
    // stores true; a later one finds true and grants nothing. The flush writes the flag out before
    // the lobby is scheduled.
    if (store->getBoolForKey(kConnectedInThePast, false)) {
        f_shouldGrantFacebookLoginGift = false;
    } else {
        f_shouldGrantFacebookLoginGift = true;
        store->setBoolForKey(kConnectedInThePast, true);
        store->flush();
    }
    delayBeforeLobby = 0.f;
    manageNextScene();
}

// Once the lobby is scheduled, a late login notification must not change the gift flag or start
// the delay afresh.
void LoadingLayer::stopObservingLogin() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {FacebookLoginLayer::kGuestClicked, FacebookLoginLayer::kConnectClicked, kDidLogin,
                             kDidNotLogin, kLoginCancelled}) {
        center->removeObserver(this, name);
    }
}

void LoadingLayer::manageNextScene() {
    if (didLaunchFirstExperience) return;
    // Cancels a login time-out or an earlier lobby delay, so a repeated call before the move
    // leaves one pending transition, the newest.
    stopAllActions();
    stopObservingLogin();
    if (GameApplication::actionNode) GameApplication::actionNode->checkVersionChanged();
    // Replaces the delay set so far: a first run gets 5 s when online and keeps the default 1 s
    // when offline.
    if (isFirstRunEver() && Tools::isConnectedToInternet()) delayBeforeLobby = kFirstRunOnlineDelayBeforeLobby;
    SmartLogger::log("LoadingLayer::manageNextScene - the lobby in %.2f s", delayBeforeLobby);
    // Decoded on the worker during the delay instead of in the lobby's first frame.
    TextureCache::getInstance()->preloadImages(StageSelectLayer::picturesToDecodeAhead());
    runAction(Sequence::create(DelayTime::create(delayBeforeLobby),
                               TZFuncHelper::create([this] { goToSelectThemeScreenWithFirstExperienceFlag(); }),
                               nullptr));
}

void LoadingLayer::goToSelectThemeScreenWithFirstExperienceFlag() {
    if (didLaunchFirstExperience) return;
    // Set before the lobby is built, so a call that comes in meanwhile returns at the check above.
    didLaunchFirstExperience = true;
    if (isFirstRunEver()) {
        AppServices::get().launch().fireFirstExperienceInMachine = true;
        Dictionary* parameters = Dictionary::create();
        parameters->setObject(String::create("full"), "experienceType");
        AnalyticX::reportQXEvent("FIRST_RUN_EXPERIENCE", parameters);
    }
    // Read again, because launches that skipped the login service have not read it yet, and a
    // prize stored since the service's answer should count.
    facebookLoginPrize = appsettings_store::readCheckedLong(kLoginPrize, 0, AppSettings::kMaxWalletAmount, 0);

    Dictionary* handOver = Dictionary::create();
    // This entry is true on every launch that gets here; the very first run is marked separately,
    // by fireFirstExperienceInMachine above.
    handOver->setObject(Bool::create(true), StageSelectLayer::kFirstExperienceKey);
    handOver->setObject(Bool::create(f_shouldGrantFacebookLoginGift), StageSelectLayer::kFacebookGiftKey);
    handOver->setObject(Number::createWithLong(facebookLoginPrize), StageSelectLayer::kPrizeKey);
    SmartLogger::log("LoadingLayer::goToSelectThemeScreenWithFirstExperienceFlag - to the lobby");
    Scene* lobby = StageSelectLayer::sceneWithDictionary(handOver);
    if (!lobby) return;
    Director::getInstance()->replaceScene(TransitionFade::create(kLobbyFadeDuration, lobby, kLobbyFadeColor));
}
