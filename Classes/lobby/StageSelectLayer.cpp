#include "lobby/StageSelectLayer.h"

#include <new>

#include "app/GameApplication.h"
#include "app/ModalLayer.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kLobbyPageState = 1;
StageSelectLayer* s_instance = nullptr;

}  // namespace

Scene* StageSelectLayer::sceneWithDictionary(Dictionary* dictionary) {
    Scene* scene = Scene::create();
    StageSelectLayer* layer = create(dictionary);
    if (!scene || !layer) {
        SmartLogger::log("StageSelectLayer::sceneWithDictionary - the lobby cannot be built");
        return scene;
    }
    scene->addChild(layer);
    return scene;
}

StageSelectLayer* StageSelectLayer::create(Dictionary* dictionary) {
    auto* layer = new (std::nothrow) StageSelectLayer();
    if (layer && layer->initWithDictionary(dictionary)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StageSelectLayer::initWithDictionary(Dictionary* dictionary) {
    if (!Layer::init()) return false;
    _withFirstExperience = ParseUtils::parseBool(dictionary, kFirstExperienceKey);
    _grantFacebookGift = ParseUtils::parseBool(dictionary, kFacebookGiftKey);
    const long long prize = ParseUtils::parseLongLong(dictionary, kPrizeKey);
    _facebookLoginPrize = prize == ParseUtils::MISSING ? 0 : prize;
    SmartLogger::log("StageSelectLayer::sceneWithDictionary - first experience %d, facebook gift %d, prize %lld",
                     _withFirstExperience, _grantFacebookGift, static_cast<long long>(_facebookLoginPrize));

    s_instance = this;
    // Popups of the screens before the lobby are gone with them.
    g_nNumOfOpenPopups = 0;
    g_nPageState = kLobbyPageState;

    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, "GOT_VELLORA_GAME_LOCK_EVENT", [this](Ref*) { handleVelloraGameLock(); });
    center->addObserver(this, "kill_switch_response_ready", [this](Ref*) { displayAppForceClosePopup(); });

    if (GameApplication::actionNode && GameApplication::actionNode->killApp) {
        displayAppForceClosePopup();
        return true;
    }
    buildScreen();
    handleVelloraGameLock();
    return true;
}

StageSelectLayer::~StageSelectLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (s_instance == this) s_instance = nullptr;
}

StageSelectLayer* StageSelectLayer::Instance() {
    return s_instance;
}

void StageSelectLayer::buildScreen() {
    const Size win = Director::getInstance()->getWinSize();
    _background = Sprite::create(Tools::imageNameForName("lobby_bg"));
    if (_background) {
        _background->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
        addChild(_background, 0);
    }
    LabelBMFont* title = LabelBMFont::create("Lobby", Tools::fontNameForName("LobbyFontBig"));
    if (title) {
        title->setScale(0.6f);
        title->setPosition(Vec2(win.width * 0.5f, win.height * 0.8f));
        addChild(title, 1);
    }
    String* balance = String::createWithFormat("Coins %.0f   Level %d", g_rMyBalance, g_nLevel);
    _balanceLabel = LabelBMFont::create(balance->getString(), Tools::fontNameForName("LobbyFont"));
    if (_balanceLabel) {
        _balanceLabel->setScale(0.5f);
        _balanceLabel->setPosition(Vec2(win.width * 0.5f, win.height * 0.65f));
        addChild(_balanceLabel, 1);
    }
}

void StageSelectLayer::dispCoinStoreLayer() {
    SmartLogger::log("StageSelectLayer::dispCoinStoreLayer - the coin store is not available yet");
}

void StageSelectLayer::openGemStore() {
    SmartLogger::log("StageSelectLayer::openGemStore - the gem store is not available yet");
}

void StageSelectLayer::displayAppForceClosePopup() {
    const std::string answer = KeyValueStore::getInstance()->getStringForKey("app_kill_switch");
    SmartLogger::log("StageSelectLayer::displayAppForceClosePopup - kill switch answer %s", answer.c_str());
}

void StageSelectLayer::handleVelloraGameLock() {
    const bool locked = KeyValueStore::getInstance()->getBoolForKey("is_game_locked", false);
    SmartLogger::log("StageSelectLayer::handleVelloraGameLock - locked %d", locked);
}

void StageSelectLayer::handleKillSwitchAction() {
    SmartLogger::log("StageSelectLayer::handleKillSwitchAction");
}

void StageSelectLayer::onDebugLobbySearchStage(const std::string& text) {
    SmartLogger::log("StageSelectLayer::onDebugLobbySearchStage - %s", text.c_str());
}

void StageSelectLayer::onBonusTimer(float dt) {
    // The collect button it refreshes comes with the hourly collect.
    (void)dt;
}

void StageSelectLayer::onCollection(Ref* sender) {
    (void)sender;
    SmartLogger::log("StageSelectLayer::onCollection - the hourly collect is not available yet");
}

void StageSelectLayer::loadStageStates() {
    SmartLogger::log("StageSelectLayer::loadStageStates");
}

void StageSelectLayer::downloadProgressChanged(Dictionary* dictionary) {
    SmartLogger::log("StageSelectLayer::downloadProgressChanged - %s %d%%",
                     ParseUtils::parseString(dictionary, "themeTag").c_str(),
                     ParseUtils::parseInt(dictionary, "percent"));
}

void StageSelectLayer::setChangeAvatar(bool change) {
    _changeAvatar = change;
}

void StageSelectLayer::receiveSyncInformation() {
    SmartLogger::log("StageSelectLayer::receiveSyncInformation");
}
