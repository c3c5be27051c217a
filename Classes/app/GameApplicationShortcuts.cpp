// Services of the application for screens that do not own them: the feedback (contact) screen of the
// Java half, opened after the player's log file is uploaded for support, and the lobby's stores opened
// from a popup that knows nothing of the lobby.

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "lobby/StageSelectLayer.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kFeedbackSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kStandard = "STANDARD";
constexpr const char* kVip = "VIP";
constexpr const char* kNoConnection = "Please Check your internet connection and try again later";
constexpr const char* kNoConnectionTitle = "Connection Failed";

// The log file goes to the server first; its answer (or at once, with no address, when there is no
// log file) opens the screen of the kind pressed last.
void uploadLogThenOpen(GameApplication* app) {
    SmartLogger* logger = SmartLogger::sharedLogger();
    if (!logger->smartLoggerInitialized()) {
        app->showFeedbackScreenCallBack("");
        return;
    }
    logger->uploadLogFileToServer();
}

void openFeedback(const char* method, const std::string& logAddress) {
    const std::string deviceId = Tools::getIMEI();
    const std::string socialId = FacebookManager::getInstance()->getFBId();
    if (!Tools::canDownloadThemes()) {
        Tools::displayMessage(kNoConnection, kNoConnectionTitle);
        return;
    }
    JniHelper::callStaticVoidMethod(kToolsClass, method, kFeedbackSignature, deviceId, socialId, logAddress);
}

// The lobby, when it is the running scene's first child.
StageSelectLayer* runningLobby() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<StageSelectLayer*>(scene->getChildren().front());
}

}  // namespace

void GameApplication::showFeedbackScreen(Ref*) {
    feedbackKind = kStandard;
    if (!Tools::canDownloadThemes()) {
        Tools::displayMessage(kNoConnection, kNoConnectionTitle);
        return;
    }
    uploadLogThenOpen(this);
}

void GameApplication::showVipFeedbackScreen(Ref*) {
    feedbackKind = kVip;
    uploadLogThenOpen(this);
}

void GameApplication::showFeedbackScreenCallBack(const std::string& address) {
    if (feedbackKind == kStandard) {
        onFeedback(address);
    } else if (feedbackKind == kVip) {
        onVIPFeedback(address);
    } else {
        SmartLogger::log("GameApplication::showFeedbackScreenCallBack - no feedback pending");
    }
}

void GameApplication::onFeedback(const std::string& logAddress) {
    openFeedback("showFeedbackScreen", logAddress);
}

void GameApplication::onVIPFeedback(const std::string& logAddress) {
    openFeedback("showVipFeedbackScreen", logAddress);
}

void GameApplication::openCoinStore() {
    openCoinsStore(true);
}

void GameApplication::openGemStore() {
    openCoinsStore(false);
}

void GameApplication::openCoinsStore(bool coins) {
    StageSelectLayer* lobby = runningLobby();
    if (!lobby) {
        SmartLogger::log("GameApplication::openCoinsStore - the lobby is not on screen");
        return;
    }
    if (coins) {
        lobby->dispCoinStoreLayer();
    } else {
        lobby->openGemStore();
    }
}
