#include "social/FacebookManager.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "net/ImageParameters.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookUser.h"
#include "store/FacebookLoginService.h"
#include "tools/AnalyticX.h"

using namespace qx;

namespace {

// The connection statuses the Java half reports at a login and at a logout.
constexpr const char* kLoggedInStatus = "LOGIN";
constexpr const char* kLoggedOutStatus = "LOGOUT";

}  // namespace

FacebookManager* FacebookManager::getInstance() {
    // Kept for the life of the process.
    static FacebookManager* instance = new (std::nothrow) FacebookManager();
    return instance;
}

FacebookManager::FacebookManager() {
    m_LoginService = FacebookLoginService::create();
    if (m_LoginService) m_LoginService->retain();
}

std::string FacebookManager::getFBId() const {
    return m_User ? m_User->uid : "0";
}

void FacebookManager::saveUserData(const std::string& detailsText) {
    FacebookUser* user = new (std::nothrow) FacebookUser(detailsText);
    if (!user) return;
    saveUserData(user);
    user->release();
}

void FacebookManager::saveUserData(FacebookUser* user) {
    if (!user || user == m_User) return;
    user->retain();
    if (m_User) m_User->release();
    m_User = user;
    SmartLogger::log("FacebookManager::saveUserData - the connected player's details are held");
}

void FacebookManager::deleteUser() {
    if (m_User) m_User->release();
    m_User = nullptr;
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setBoolForKey("didUserConnectToFacebook", false);
    store->flush();
}

bool FacebookManager::isConnectedToFacebook() const {
    if (_connectStatus == kLoggedInStatus) return true;
    if (_connectStatus == kLoggedOutStatus) return false;
    return JniHelper::callStaticBooleanMethod(kJavaClass, "isUserConnected", "()Z");
}

std::string FacebookManager::getAccessToken() const {
    return JniHelper::callStaticStringMethod(kJavaClass, "getAccessToken", "()Ljava/lang/String;");
}

void FacebookManager::loginFB(const std::string& source) {
    _loginSource = source;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(source), "source");
    AnalyticX::reportQXEvent("FACEBOOK_CONNECT", parameters);
    JniHelper::callStaticVoidMethod(kJavaClass, "loginFB", "()V");
    if (JniHelper::lastCallFailed()) {
        SmartLogger::log("FacebookManager::loginFB - source %s: the social network is not available", source.c_str());
        NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_NOT_LOGIN_NOTIF");
        return;
    }
    SmartLogger::log("FacebookManager::loginFB - source %s: waiting for the social network", source.c_str());
}

void FacebookManager::logoutFB() {
    SmartLogger::log("FacebookManager::logoutFB");
    deleteUser();
    NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGOUT");
}

void FacebookManager::pollServiceServer(SEL_CallFuncO selector, Ref* target) {
    if (!selector || !target || !m_LoginService) {
        SmartLogger::log("FacebookManager::pollServiceServer - no callback");
        return;
    }
    m_LoginService->setOnResponseCallback(selector, target);
    SmartLogger::log("FacebookManager::pollServiceServer - waiting for the login service");
    m_LoginService->pollServer();
}

void FacebookManager::cancelCallback() {
    if (m_LoginService) m_LoginService->setOnResponseCallback(nullptr, nullptr);
}

void FacebookManager::cancelCallback(Ref* target) {
    if (target && hasPendingCallback() && m_LoginService->getResponseTarget() == target) cancelCallback();
}

bool FacebookManager::hasPendingCallback() const {
    return m_LoginService && m_LoginService->getResponseTarget() != nullptr;
}

void FacebookManager::getFacebookDetails() {
    if (!isConnectedToFacebook()) {
        SmartLogger::log("FacebookManager::getFacebookDetails - nobody is logged in");
        return;
    }
    SmartLogger::log("FacebookManager::getFacebookDetails - no access token from the social network yet");
}

void FacebookManager::forgetReportedStatus() {
    getInstance()->_connectStatus.clear();
}

void FacebookManager::onConnectStatus(Ref* status) {
    auto* text = dynamic_cast<String*>(status);
    if (!text) {
        SmartLogger::log("FacebookManager::onConnectStatus - no status");
        return;
    }
    _connectStatus = text->getString();
    SmartLogger::log("FacebookManager::onConnectStatus - %s", _connectStatus.c_str());
    if (_connectStatus == kLoggedInStatus) NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
}

Array* FacebookManager::getFacebookGiftsArray() const {
    Array* gifts = AppSettings::getFacebookGifts();
    return gifts ? gifts : Array::create();
}

void FacebookManager::onReportQXEvent(Ref* text) {
    auto* report = dynamic_cast<String*>(text);
    if (!report) {
        SmartLogger::log("FacebookManager::onReportQXEvent - no event");
        return;
    }
    SmartLogger::log("FacebookManager::onReportQXEvent - %s", report->getCString());
}

void FacebookManager::postImage(const std::string& path) {
    SmartLogger::log("FacebookManager::postImage - %s: the social network is not available, nothing posted",
                     path.c_str());
}

void FacebookManager::getFacebookGifts() {
    SmartLogger::log("FacebookManager::getFacebookGifts - no social gifts yet: nothing asked");
}

std::string FacebookManager::getPicBig() const { return m_User ? m_User->pic_big : std::string(); }

void FacebookManager::downloadFacebookUserImageResponse(Ref* imageParameters) {
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    if (!image || image->getData().empty()) {
        SmartLogger::log("FacebookManager::downloadFacebookUserImageResponse - no picture");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string& data = image->getData();
    std::string path = image->getFilePath();
    if (path.empty() || !files->writeDataToFile(data.data(), data.size(), path)) {
        path = files->getWritablePath() + "fb_pic.temp";
        if (!files->writeDataToFile(data.data(), data.size(), path)) {
            SmartLogger::log("FacebookManager::downloadFacebookUserImageResponse - cannot save the picture");
            return;
        }
    }
    NotificationCenter::getInstance()->postNotification("facebookAvatar", String::create(path));
}
