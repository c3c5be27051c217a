/*
 * Carries a connect press to the Facebook login and brings the answer back to the handlers its
 * owner has set. The press and the answer are separate calls, joined by the notifications
 * registered at creation and by m_isAwaitingAnswer, which records that an overlay was requested.
 * Handlers have to be set before an answer arrives, since one that comes earlier finds no target
 * and is dropped.
 */
#include "vip/ComponentFBLogin.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "social/FacebookManager.h"
#include "tools/Tools.h"

using namespace qx;

ComponentFBLogin* ComponentFBLogin::initWithLobby(COMPONENT_FB_SUPPORTED_LOBBIES lobby) {
    auto* component = new (std::nothrow) ComponentFBLogin();
    if (!component || !component->init()) {
        delete component;
        return nullptr;
    }
    component->m_lobby = lobby;
    component->autorelease();
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(component, notification_selector(ComponentFBLogin::onFacebookLogin), kLoginEvent);
    center->addObserver(component, notification_selector(ComponentFBLogin::onFacebookLogout), kLogoutEvent);
    center->addObserver(component, notification_selector(ComponentFBLogin::onFacebookLoginCanceled), kNotLoggedInEvent);
    return component;
}

ComponentFBLogin::~ComponentFBLogin() {
    stopObserving();
}

// Has to name the same events as initWithLobby registers. It runs from destroy and again from the
// destructor, which covers a component that is deleted without destroy and would leave the center
// pointing at freed memory.
void ComponentFBLogin::stopObserving() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kLoginEvent, kLogoutEvent, kNotLoggedInEvent}) center->removeObserver(this, name);
}

void ComponentFBLogin::setOnFacebookLogin(Ref* target, SEL_CallFunc selector) {
    m_loginTarget = target;
    m_loginCallback = selector;
}

void ComponentFBLogin::setOnFacebookLogOut(Ref* target, SEL_CallFunc selector) {
    m_logoutTarget = target;
    m_logoutCallback = selector;
}

void ComponentFBLogin::connectToFacebook() {
    Tools::logEvent("Facebook connect pressed");
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    // Set ahead of the connection test, so an offline press is recorded as well.
    g_fHasUserClickedFacebookConnect = true;
    if (!Tools::isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    if (m_lobby != COMPONENT_FB_VIP_LOBBY) return;
    if (LoadingManager* loading = LoadingManager::sharedLoadingManager()) {
        loading->displayLoadingWithText(kLoadingText, kLoadingTimeout);
        // Raised before loginFB, so an answer that arrives during that call already finds it set.
        // Without a loading manager it stays false and the login still starts, with no overlay.
        m_isAwaitingAnswer = true;
    }
    FacebookManager::getInstance()->loginFB(kLoginSource);
}

void ComponentFBLogin::removeLoadingOverlay(Ref*) {
    LoadingManager* loading = LoadingManager::sharedLoadingManager();
    if (!loading) return;
    loading->stopLoading();
    // The overlay is handed to the game thread before it is built: an answer that comes first takes it
    // down through the same hand-over, after it is built, so it does not stay up for its whole time-out.
    const bool askedAndNotBuilt = m_isAwaitingAnswer && !loading->isLoading();
    // Cleared before the hand-over, so the queued second run stops the overlay and returns instead
    // of queueing itself again.
    m_isAwaitingAnswer = false;
    if (!askedAndNotBuilt) return;
    if (TaskManager* hub = TaskManager::getExistingTaskManager()) {
        hub->exceCallBackTask(this, callfuncO_selector(ComponentFBLogin::removeLoadingOverlay), nullptr);
    }
}

void ComponentFBLogin::onFacebookLogin(Ref*) {
    removeLoadingOverlay();
    if (m_loginTarget && m_loginCallback) (m_loginTarget->*m_loginCallback)();
}

void ComponentFBLogin::onFacebookLogout(Ref*) {
    if (m_logoutTarget && m_logoutCallback) (m_logoutTarget->*m_logoutCallback)();
}

void ComponentFBLogin::onFacebookLoginCanceled(Ref*) {
    removeLoadingOverlay();
}

// Leaving the parent comes last because it may drop the final reference, after which no member may
// be touched.
void ComponentFBLogin::destroy() {
    stopObserving();
    m_loginTarget = nullptr;
    m_logoutTarget = nullptr;
    removeFromParentAndCleanup(true);
}
