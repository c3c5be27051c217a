#pragma once
// Base of the ad networks the ad manager keeps by name ("Chartboost", "FacebookAudience"). A network turns
// the manager's requests (show an interstitial, cache, play or test a rewarded video for a location) into
// calls of its Java bridge, and reports the Java half's callbacks as analytics events, notifications and
// calls of the manager's responders. Game thread only.
//
// Responders are selectors of the target, each taking the location as an engine string (the play responder
// a dictionary with "location" and "source"). A responder is called only when both the target and the
// selector are set. The failure responder takes over one reference of its string: the network retains the
// string once for it and does not release it afterwards.

#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Dictionary;
class String;
}  // namespace qx

class AdNetwork : public qx::Ref {
public:
    // Keeps the target (not owned: the ad manager lives for the process), the name and the responders.
    virtual bool initWithTarget(qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder,
                                qx::SEL_CallFuncO failureResponder, qx::SEL_CallFuncO cachedResponder,
                                qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
                                qx::SEL_CallFuncO closeResponder);
    virtual void showInterstitial(const std::string& location);
    virtual void cacheVideo(const std::string& location);
    virtual void playVideo(const std::string& location);
    virtual bool isVideoCachedInPlacement(const std::string& location);

    // The network's name, reported as "source".
    const std::string& getNetworkName() const { return networkName; }
    qx::Ref* getTarget() const { return target; }

    // Set when the Chartboost network's interstitial is displayed; the application's ads verdict reads,
    // sets and clears it around its "AppBecameActive" interstitial.
    bool getInterstitialMark() const { return interstitialShown; }
    void setInterstitialMark(bool mark) { interstitialShown = mark; }

protected:
    AdNetwork() = default;

    // The networks' createWithTarget, given their new network (nullptr when it could not be made): the network
    // kept by the autorelease pool, nullptr when there is none or its initWithTarget refuses.
    template <class Network>
    static Network* initNetwork(Network* network, qx::Ref* target, const std::string& name,
                                qx::SEL_CallFuncO successResponder, qx::SEL_CallFuncO failureResponder,
                                qx::SEL_CallFuncO cachedResponder, qx::SEL_CallFuncO playResponder,
                                qx::SEL_CallFuncO completedResponder, qx::SEL_CallFuncO closeResponder) {
        if (!network) return nullptr;
        if (!network->initWithTarget(target, name, successResponder, failureResponder, cachedResponder, playResponder,
                                     completedResponder, closeResponder)) {
            network->release();
            return nullptr;
        }
        network->autorelease();
        return network;
    }

    // A new engine string for the responder's call (autoreleased).
    static qx::String* locationObject(const std::string& location);
    // {"location": location, "source": networkName}, autoreleased.
    qx::Dictionary* locationAndSource(const std::string& location) const;
    void callResponder(qx::SEL_CallFuncO responder, qx::Ref* argument);
    void callSuccess(const std::string& location);
    // The failure responder takes over one reference: retained once here, never released here.
    void callFailure(const std::string& location);
    void callCached(const std::string& location);
    void callPlay(qx::Dictionary* parameters);
    void callCompleted(const std::string& location);
    void callClose(const std::string& location);
    // A load failure that is not "no ad to offer": the ad manager hides the lobby's video button when no
    // video can be played any more.
    void hideVideoBySource(const std::string& location);
    // Analytics `eventName` with "location" (and "source" when asked).
    void reportLocation(const char* eventName, const std::string& location, bool withSource) const;

    qx::Ref* target = nullptr;
    std::string networkName;
    qx::SEL_CallFuncO successResponder = nullptr;
    qx::SEL_CallFuncO failureResponder = nullptr;
    qx::SEL_CallFuncO cachedResponder = nullptr;
    qx::SEL_CallFuncO playResponder = nullptr;
    qx::SEL_CallFuncO completedResponder = nullptr;
    qx::SEL_CallFuncO closeResponder = nullptr;
    bool interstitialShown = false;
};
