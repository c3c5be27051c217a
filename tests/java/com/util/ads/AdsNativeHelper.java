package com.util.ads;

/**
 * The app's ads helper as the game sees it, for the JVM probe: one object, reached through getInstance,
 * whose methods the game calls on it, and the six natives through which the helper reports back. Playing a
 * video reports its opening and its successful end from a thread of its own, as the ad provider does; the
 * close flag is true when the ad did not run to its end.
 */
public final class AdsNativeHelper {
    private static final AdsNativeHelper INSTANCE = new AdsNativeHelper();
    private static int videoRequests;

    private AdsNativeHelper() {}

    public static AdsNativeHelper getInstance() {
        return INSTANCE;
    }

    public static synchronized int videoRequests() {
        return videoRequests;
    }

    public boolean nativeCanPlayVideoAd() {
        return true;
    }

    public void nativePlayVideoAd() throws InterruptedException {
        synchronized (AdsNativeHelper.class) {
            ++videoRequests;
        }
        Thread provider = new Thread(() -> {
            jniOnAdOpened();
            jniOnAdClosed(false);
        }, "ad provider");
        provider.start();
        provider.join();
    }

    public boolean nativeCanPlayAd() {
        return false;
    }

    public void nativePlayAd() {}

    public boolean nativeCanShowOfferWall() {
        return false;
    }

    public void nativeShowOfferWall() {}

    public static native void jniOnAdOpened();
    public static native void jniOnAdOpenFailed();
    public static native void jniOnAdClosed(boolean flag);
    public static native void jniOnOfferWallOpened();
    public static native void jniOnOfferWallClosed();
    public static native void jniOnOfferWallRewardReceived(int amount);
}
