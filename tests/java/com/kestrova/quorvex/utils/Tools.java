package com.kestrova.quorvex.utils;

/** The Java half's tools class, reduced to what the game library probe needs; records the calls. */
public final class Tools {
    private Tools() {}

    public static volatile int versionNameCalls;
    public static volatile int connectivityCalls;

    public static String getVersionName() {
        versionNameCalls++;
        return "9.8.7-probe";
    }

    public static boolean isConnectedToInternet() {
        connectivityCalls++;
        return true;
    }

    /** The game's close entry, called when the activity finishes. */
    public static native void nativeClose();

    // ---- the game's callbacks (the callback probe calls them) -----------------------------------------
    public static native void callPostNotification(String name, String value);
    public static native void editTextSetPlayerDataCallback(String field, long value);
    public static native boolean didFetchCoinStore();
    public static native void callVerifyPurchase(String data, String signature, String itemId, Object unused,
            String saleType, String placement, long coinAmount, int gemAmount, long blackDiamondsAmount);
    public static native void verifyAmazonPurchase(String userId, String purchaseToken, String itemId, Object unused,
            String saleType, String placement, long coinAmount, int gemAmount, long blackDiamondsAmount);
    public static native void callCancelledPurchase();
}
