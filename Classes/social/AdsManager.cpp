#include "social/AdsManager.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/SmartLogger.h"
#include "social/AdListener.h"
#include "social/AdsNativeHelper.h"
#include "social/IAdsManagerDelegate.h"

namespace {

constexpr float kDrainInterval = 1.0f / 60.0f;
// A callable timer: the manager's engine object is its second base, which a selector timer cannot reach.
constexpr const char* kDrainKey = "AdsManager::update";

qx::Scheduler* scheduler() {
    qx::Director* director = qx::Director::getInstance();
    return director ? director->getScheduler() : nullptr;
}

}  // namespace

AdsManager* AdsManager::shared() {
    static AdsManager* instance = [] {
        SmartLogger::log("AdsManager::shared - created");
        return new AdsManager();
    }();
    return instance;
}

AdsManager::AdsManager() {
    scheduleUpdate();
    AdsNativeHelper::init(this);
}

AdsManager::~AdsManager() {
    unscheduleUpdate();
    QX_SAFE_RELEASE_NULL(currentListener);
}

void AdsManager::scheduleUpdate() {
    qx::Scheduler* s = scheduler();
    // Registered with the running director's scheduler; a director made since (tests, the host) gets it again.
    if (updateScheduled && s && s->isScheduled(kDrainKey, this)) return;
    if (!s) return;
    s->schedule([this](float dt) { update(dt); }, this, kDrainInterval, false, kDrainKey);
    updateScheduled = true;
}

void AdsManager::unscheduleUpdate() {
    if (!updateScheduled) return;
    if (qx::Scheduler* s = scheduler()) s->unschedule(kDrainKey, this);
    updateScheduled = false;
}

void AdsManager::update(float) {
    AdsNativeHelper::update();
}

bool AdsManager::canPlayVideoAd() {
    return AdsNativeHelper::canPlayVideoAd();
}

void AdsManager::playVideoAd(AdListener* listener) {
    if (!listener) return;
    // A listener still current (its ad never reported back) is replaced by the new one.
    listener->retain();
    QX_SAFE_RELEASE(currentListener);
    currentListener = listener;
    // The close of this video must find a drain.
    scheduleUpdate();
    AdsNativeHelper::playVideoAd();
}

bool AdsManager::canPlayAd() {
    if (currentListener) return false;
    return AdsNativeHelper::canPlayAd();
}

void AdsManager::playAd(AdListener* listener) {
    if (!listener || currentListener) return;
    listener->retain();
    currentListener = listener;
    scheduleUpdate();
    AdsNativeHelper::playAd();
}

bool AdsManager::canShowOfferWall() {
    return AdsNativeHelper::canShowOfferWall();
}

void AdsManager::showOfferWall() {
    AdsNativeHelper::showOfferWall();
}

AdListener* AdsManager::takeCurrentListener() {
    AdListener* listener = currentListener;
    currentListener = nullptr;
    return listener;
}

void AdsManager::onAdOpened() {
    if (delegate) delegate->onAdOpened();
    if (currentListener) currentListener->notifyOpened();
}

void AdsManager::onAdOpenFailed() {
    // Forgotten before its callback runs: the callback may start the next ad.
    AdListener* listener = takeCurrentListener();
    if (!listener) return;
    listener->notifyOpenFailed();
    listener->release();
}

void AdsManager::onAdClosed(bool flag) {
    if (delegate) delegate->onAdClosed();
    AdListener* listener = takeCurrentListener();
    if (!listener) return;
    listener->notifyClosed(!flag);
    listener->release();
}

void AdsManager::onOfferWallOpened() {
    if (delegate) delegate->onOfferWallOpened();
}

void AdsManager::onOfferWallClosed() {
    if (delegate) delegate->onOfferWallClosed();
}

void AdsManager::onOfferWallRewardReceived(int amount) {
    if (delegate) delegate->onOfferWallRewardReceived(amount);
}
