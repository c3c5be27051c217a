/*
 * Passes each statistics event straight to the one helper it owns, without queuing or changing it.
 * With a null helper, events are dropped quietly. The user id is the only event data kept here.
 */
#include "tools/CStatisticsManager.h"

#include "tools/IStatisticsNativeHelper.h"
#include "tools/PaymentEventData.h"

CStatisticsManager* CStatisticsManager::sharedManager() {
    return shared();
}

CStatisticsManager* CStatisticsManager::shared() {
    // A function-local static: made once even when the first use comes from two threads at a time.
    static CStatisticsManager manager(createStatisticsNativeHelper());
    return &manager;
}

// The helper receives this manager while the constructor is still running, so it should only store
// the pointer at that point.
CStatisticsManager::CStatisticsManager(IStatisticsNativeHelper* helper) : _helper(helper) {
    if (_helper) _helper->initWithProtocol(this);
}

// Ownership ends here, which is why copying is disabled: two managers holding one helper would
// delete it twice. The helper's full type must be included for this delete to run its destructor.
CStatisticsManager::~CStatisticsManager() {
    delete _helper;
}

std::string CStatisticsManager::getSupportId() {
    return std::string();
}

void CStatisticsManager::applicationDidFinishLaunching() {
    if (_helper) _helper->applicationDidFinishLaunching();
}

void CStatisticsManager::onUserAuthorized(const std::string& userId) {
    // Stored before the helper is checked, so getUserId() answers even when no helper exists.
    _userId = userId;
    if (_helper) _helper->onUserAuthorized(userId);
}

void CStatisticsManager::logPaymentEvent(const PaymentEventData& data) {
    if (_helper) _helper->logPaymentEvent(data);
}

void CStatisticsManager::logLevelUpEvent(int level, const std::map<std::string, int>& currencies) {
    if (_helper) _helper->logLevelUpEvent(level, currencies);
}

void CStatisticsManager::logTutorialStartEvent() {
    if (_helper) _helper->logTutorialStartEvent();
}

void CStatisticsManager::logTutorialEndedEvent() {
    if (_helper) _helper->logTutorialEndedEvent();
}

void CStatisticsManager::logTutorialPassedEvent(const std::string& name) {
    if (_helper) _helper->logTutorialPassedEvent(name);
}

void CStatisticsManager::logTutorialStepEvent(int step) {
    if (_helper) _helper->logTutorialStepEvent(step);
}

void CStatisticsManager::logSignUpInFacebookEvent() {
    if (_helper) _helper->logSignUpInFacebookEvent();
}

void CStatisticsManager::logSignUpInNativePlatformEvent() {
    if (_helper) _helper->logSignUpInNativePlatformEvent();
}

void CStatisticsManager::logInitialCheckoutEvent() {
    if (_helper) _helper->logInitialCheckoutEvent();
}

void CStatisticsManager::logFacebookInviteFriendsEvent() {
    if (_helper) _helper->logFacebookInviteFriendsEvent();
}

void CStatisticsManager::logInactiveUserBackEvent() {
    if (_helper) _helper->logInactiveUserBackEvent();
}

void CStatisticsManager::logAppOpenEvent() {
    if (_helper) _helper->logAppOpenEvent();
}
