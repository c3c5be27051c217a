#include "social/FacebookManager.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "net/SmartLogger.h"

using namespace qx;

FacebookManager* FacebookManager::getInstance() {
    // Kept for the life of the process.
    static FacebookManager* instance = new (std::nothrow) FacebookManager();
    return instance;
}

std::string FacebookManager::getFBId() const {
    return "0";
}

bool FacebookManager::isConnectedToFacebook() const {
    return false;
}

void FacebookManager::loginFB(const std::string& source) {
    SmartLogger::log("FacebookManager::loginFB - source %s: the social network is not available", source.c_str());
    NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_NOT_LOGIN_NOTIF");
}

void FacebookManager::pollServiceServer(SEL_CallFuncO selector, Ref* target) {
    if (!selector || !target) {
        SmartLogger::log("FacebookManager::pollServiceServer - no callback");
        return;
    }
    _callbackTarget = target;
    _callbackSelector = selector;
    SmartLogger::log("FacebookManager::pollServiceServer - waiting for the login service");
}

void FacebookManager::cancelCallback() {
    _callbackTarget = nullptr;
    _callbackSelector = nullptr;
}

void FacebookManager::cancelCallback(Ref* target) {
    if (target && target == _callbackTarget) cancelCallback();
}

void FacebookManager::onServiceServerResponse(Dictionary* answer) {
    if (!_callbackTarget) {
        SmartLogger::log("FacebookManager::onServiceServerResponse - nobody is waiting");
        return;
    }
    Ref* target = _callbackTarget;
    SEL_CallFuncO selector = _callbackSelector;
    cancelCallback();
    // The callback may drop the last reference to its target.
    target->retain();
    if (answer) answer->retain();
    (target->*selector)(answer);
    if (answer) answer->release();
    target->release();
}

void FacebookManager::getFacebookDetails() {
    if (!isConnectedToFacebook()) {
        SmartLogger::log("FacebookManager::getFacebookDetails - nobody is logged in");
        return;
    }
    SmartLogger::log("FacebookManager::getFacebookDetails - no access token from the social network yet");
}

void FacebookManager::onConnectStatus(Ref* status) {
    auto* text = dynamic_cast<String*>(status);
    if (!text) {
        SmartLogger::log("FacebookManager::onConnectStatus - no status");
        return;
    }
    _connectStatus = text->getString();
    SmartLogger::log("FacebookManager::onConnectStatus - %s", _connectStatus.c_str());
}

void FacebookManager::onReportQXEvent(Ref* text) {
    auto* report = dynamic_cast<String*>(text);
    if (!report) {
        SmartLogger::log("FacebookManager::onReportQXEvent - no event");
        return;
    }
    SmartLogger::log("FacebookManager::onReportQXEvent - %s", report->getCString());
}

void FacebookManager::getFacebookGifts() {
    SmartLogger::log("FacebookManager::getFacebookGifts - no social gifts yet: nothing asked");
}
