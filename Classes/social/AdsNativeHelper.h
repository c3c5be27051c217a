#pragma once
// The game's calls into the Java ads helper com/util/ads/AdsNativeHelper (video ads, plain ads, the offer
// wall). The Java helper is one object: its methods are called on it, found once through its static
// "getInstance" and held as a global reference. A method (or the helper) that cannot be found answers false
// or does nothing. Stateless on the native side; game thread.

class AdsNativeHelperDelegate;

class AdsNativeHelper {
public:
    static constexpr const char* kClassName = "com/util/ads/AdsNativeHelper";
    static constexpr const char* kInstanceGetter = "getInstance";
    static constexpr const char* kInstanceSignature = "()Lcom/util/ads/AdsNativeHelper;";

    AdsNativeHelper() = delete;

    static bool canShowOfferWall();
    static void showOfferWall();
    static bool canPlayVideoAd();
    static void playVideoAd();
    static bool canPlayAd();
    static void playAd();

    // The delegate of the event queue.
    static void init(AdsNativeHelperDelegate* delegate);
    // Drains the event queue into the delegate.
    static void update();
};
