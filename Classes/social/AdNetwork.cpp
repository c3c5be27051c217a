/*
 * Stores one target with its responder selectors and routes ad outcomes back through them; the
 * show, cache and play requests do nothing here unless a subclass overrides them. initWithTarget
 * has to run first: without a target the callbacks are silently dropped, and networkName feeds
 * both the analytics source and the manager's hide request. Success, cached, play, completed and
 * close go through callResponder, while failure makes its own call because of its extra reference.
 */
#include "social/AdNetwork.h"

#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "social/AdManager.h"
#include "tools/AnalyticX.h"

bool AdNetwork::initWithTarget(qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder,
                               qx::SEL_CallFuncO failureResponder, qx::SEL_CallFuncO cachedResponder,
                               qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
                               qx::SEL_CallFuncO closeResponder) {
    this->target = target;
    networkName = name;
    this->successResponder = successResponder;
    this->failureResponder = failureResponder;
    this->cachedResponder = cachedResponder;
    this->playResponder = playResponder;
    this->completedResponder = completedResponder;
    this->closeResponder = closeResponder;
    // The base accepts any arguments, null ones included; an override that returns false makes
    // initNetwork release the object and return nullptr.
    return true;
}

void AdNetwork::showInterstitial(const std::string&) {}

void AdNetwork::cacheVideo(const std::string&) {}

void AdNetwork::playVideo(const std::string&) {}

// Without an override, a network reports no video ready for any location.
bool AdNetwork::isVideoCachedInPlacement(const std::string&) {
    return false;
}

qx::String* AdNetwork::locationObject(const std::string& location) {
    return qx::String::create(location);
}

qx::Dictionary* AdNetwork::locationAndSource(const std::string& location) const {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(location), "location");
    parameters->setObject(qx::String::create(networkName), "source");
    return parameters;
}

void AdNetwork::callResponder(qx::SEL_CallFuncO responder, qx::Ref* argument) {
    if (!target || !responder) return;
    (target->*responder)(argument);
}

void AdNetwork::callSuccess(const std::string& location) {
    callResponder(successResponder, locationObject(location));
}

void AdNetwork::callFailure(const std::string& location) {
    // Tested here rather than through callResponder, so that the string is retained only when a
    // responder will run to release it; otherwise the extra reference would leak.
    if (!target || !failureResponder) return;
    qx::String* object = locationObject(location);
    // The responder releases this reference once it has copied the location.
    object->retain();
    (target->*failureResponder)(object);
}

void AdNetwork::callCached(const std::string& location) {
    callResponder(cachedResponder, locationObject(location));
}

void AdNetwork::callPlay(qx::Dictionary* parameters) {
    callResponder(playResponder, parameters);
}

void AdNetwork::callCompleted(const std::string& location) {
    callResponder(completedResponder, locationObject(location));
}

void AdNetwork::callClose(const std::string& location) {
    callResponder(closeResponder, locationObject(location));
}

void AdNetwork::reportLocation(const char* eventName, const std::string& location, bool withSource) const {
    // With withSource true and networkName "Chartboost", the event also carries "source":
    // "Chartboost".
    qx::Dictionary* parameters = withSource ? locationAndSource(location) : AnalyticX::locationParameters(location);
    AnalyticX::reportQXEvent(eventName, parameters);
}

void AdNetwork::hideVideoBySource(const std::string& location) {
    SmartLogger::log("AdNetwork::hideVideoBySource - %s from %s", location.c_str(), networkName.c_str());
    // With no manager the request ends at the log line above.
    if (AdManager* manager = AdManager::sharedManager()) manager->hideVideoBySource(location, networkName);
}
