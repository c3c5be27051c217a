#pragma once
// The game side of the Java ads helper: drains its event queue every 1/60 s on the engine scheduler, keeps
// the listener of the ad being shown and forwards the events to its delegate (the ad manager). Created at
// launch and kept for the life of the process. Game thread only.
//
// The Java half's close flag means "not successful": jniOnAdClosed(false) gives the listener success true.

#include "base/Ref.h"
#include "social/AdsNativeHelperDelegate.h"

class AdListener;
class IAdsManagerDelegate;

class AdsManager : public AdsNativeHelperDelegate, public qx::Ref {
public:
    static AdsManager* shared();

    void setDelegate(IAdsManagerDelegate* delegate) { this->delegate = delegate; }
    IAdsManagerDelegate* getDelegate() const { return delegate; }

    bool canPlayVideoAd();
    // Nothing for no listener; otherwise it becomes the current one (retained, replacing any other) and
    // the video starts.
    void playVideoAd(AdListener* listener);
    // False while a listener is current.
    bool canPlayAd();
    // Nothing for no listener or while a listener is current.
    void playAd(AdListener* listener);
    bool canShowOfferWall();
    void showOfferWall();

    // The drain on the running director's scheduler every 1/60 s (registered again when the director has
    // changed since; starting an ad makes sure of it).
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled; }
    AdListener* getCurrentListener() const { return currentListener; }

    void onOfferWallOpened() override;
    void onOfferWallClosed() override;
    void onOfferWallRewardReceived(int amount) override;
    void onAdOpened() override;
    void onAdOpenFailed() override;
    void onAdClosed(bool flag) override;

    ~AdsManager() override;
    virtual void update(float dt);

protected:
    AdsManager();

private:
    // Forgets the current listener and hands over its reference.
    AdListener* takeCurrentListener();

    IAdsManagerDelegate* delegate = nullptr;
    bool updateScheduled = false;
    AdListener* currentListener = nullptr;
};
