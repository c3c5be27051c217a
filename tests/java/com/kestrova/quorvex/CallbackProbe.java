package com.kestrova.quorvex;

import com.kestrova.quorvex.utils.FacebookManager;
import com.kestrova.quorvex.utils.Tools;
import com.util.ads.AdsNativeHelper;
import java.util.ArrayList;
import java.util.List;

/**
 * Calls the game's callbacks the way the Java half does, from Java threads of their own, while this
 * program's main thread plays the renderer: it starts the game thread's hub and runs the frames. Checks that
 * each callback converts its Java values and that its work runs on the rendering thread in a later frame,
 * not during the call on the Java thread.
 *
 * The library (the game with the probe's natives, tests/java/callback_probe_native.cpp) comes from the
 * system property "qx.callback.library". Exit code 0 when every check passes.
 */
public final class CallbackProbe {
    private CallbackProbe() {}

    static final String NOTIFICATION = "CALLBACK_PROBE_NOTIFICATION";

    static native void nativeStart(String notification);
    static native void nativeFrame();
    /** The probe notification's values, one a line, each marked "render|" or "other|" by the posting thread. */
    static native String nativeReceived();
    /** The log lines holding the text, marked the same way. */
    static native String nativeLogged(String text);
    static native double nativeBalance();
    static native double nativeStoredBalance();
    static native long nativeBlackDiamonds();
    static native boolean nativeHasDebugEntries();
    static native void nativeSetCoinStoreFetched(boolean fetched);
    /** Drains the ads helper's queue; what it delivered, one event a line, marked by the delivering thread. */
    static native String nativeAdsDrain();
    /** The game asks the Java ads helper object for a video and starts it; whether it did. */
    static native boolean nativeAdsPlayVideo();
    static native void nativeStop();

    interface Body {
        void run() throws Exception;
    }

    static void expect(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    static void expectEquals(Object expected, Object actual, String what) {
        if (expected == null ? actual != null : !expected.equals(actual)) {
            throw new AssertionError(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    /** Runs the call on a new Java thread (as billing, ad or UI threads would) and waits for its end. */
    static void fromJavaThread(String name, Runnable call) throws InterruptedException {
        Thread thread = new Thread(call, name);
        thread.start();
        thread.join();
    }

    static void frames(int count) {
        for (int i = 0; i < count; i++) nativeFrame();
    }

    static final String ODD_TEXT = "caf\u00e9 \ud83c\udfb0 \u00fcber: \"quoted\" & more";

    public static void main(String[] args) throws Exception {
        System.load(System.getProperty("qx.callback.library"));
        nativeStart(NOTIFICATION);
        int failed = 0;

        List<Object[]> checks = new ArrayList<>();
        checks.add(new Object[] {"a posted notification carries the converted text, posted on the rendering thread in a later frame",
            (Body) () -> {
                fromJavaThread("billing", () -> Tools.callPostNotification(NOTIFICATION, ODD_TEXT));
                expectEquals("", nativeReceived(), "posted during the call");
                frames(1);
                expectEquals("render|" + ODD_TEXT, nativeReceived(), "after a frame");
            }});
        checks.add(new Object[] {"an event report reaches the social-network manager on the rendering thread",
            (Body) () -> {
                FacebookManager manager = new FacebookManager();
                fromJavaThread("facebook", () -> manager.reportQXEvent("spin", "{\"bet\":5,\"theme\":\"" + ODD_TEXT + "\"}"));
                String line = "FacebookManager::onReportQXEvent - spin : {\"bet\":5,\"theme\":\"" + ODD_TEXT + "\"}";
                expectEquals("", nativeLogged("FacebookManager::onReportQXEvent"), "reported during the call");
                frames(2);
                expectEquals("render|" + line, nativeLogged("FacebookManager::onReportQXEvent"), "after the frames");
            }});
        checks.add(new Object[] {"the player-data editor takes a Java long whole, on the rendering thread", (Body) () -> {
            double before = nativeBalance();
            long coins = 5_000_000_001L;
            fromJavaThread("dialog", () -> Tools.editTextSetPlayerDataCallback("coins", coins));
            expectEquals(before, nativeBalance(), "balance during the call");
            frames(2);
            if (nativeHasDebugEntries()) {
                expectEquals((double) coins, nativeBalance(), "balance");
                expectEquals((double) coins, nativeStoredBalance(), "stored balance");
            } else {
                expectEquals(before, nativeBalance(), "a release build refuses the editor");
                expect(!nativeLogged("not part of this build").isEmpty(), "the refusal is logged");
            }
        }});
        checks.add(new Object[] {"the coin-store flag is answered on the calling thread", (Body) () -> {
            boolean[] answers = new boolean[2];
            fromJavaThread("storefront", () -> answers[0] = Tools.didFetchCoinStore());
            nativeSetCoinStoreFetched(true);
            fromJavaThread("storefront", () -> answers[1] = Tools.didFetchCoinStore());
            expect(!answers[0], "false at start");
            expect(answers[1], "true once set");
        }});
        checks.add(new Object[] {"the Google purchase entry converts its texts and 64-bit amounts and is settled on the rendering thread",
            (Body) () -> {
                long before = nativeBlackDiamonds();
                long count = 5_000_000_001L;
                fromJavaThread("billing", () -> Tools.callVerifyPurchase(ODD_TEXT, "sig+/=&", "bd1", null,
                        "BLACK_DIAMONDS_STORE", null, 0L, 0, count));
                expectEquals(before, nativeBlackDiamonds(), "credited during the call");
                frames(2);
                expectEquals(before + count, nativeBlackDiamonds(), "credited once settled");
                expect(nativeLogged("[main] Verifying a BLACK_DIAMONDS_STORE purchase").startsWith("render|"),
                        "settled on the rendering thread");
            }});
        checks.add(new Object[] {"the Amazon entry credits a restored purchase once and tells the storefront each time",
            (Body) () -> {
                double before = nativeBalance();
                for (int delivery = 0; delivery < 2; delivery++) {
                    fromJavaThread("storefront", () -> Tools.verifyAmazonPurchase("user", "token-1", "pack", null,
                            "EXIT_GAME_AFTER_PURCHASE", "lobby", 1234L, 0, 0L));
                    frames(2);
                }
                expectEquals(before + 1234, nativeBalance(), "balance");
                expectEquals(before + 1234, nativeStoredBalance(), "stored balance");
                synchronized (QuorvexAmazonActivity.class) {
                    expectEquals(List.of("token-1", "token-1"), QuorvexAmazonActivity.fulfilled, "fulfilled");
                }
            }});
        checks.add(new Object[] {"a cancelled purchase is announced on the rendering thread in a later frame",
            (Body) () -> {
                fromJavaThread("billing", () -> Tools.callCancelledPurchase());
                expect(!nativeReceived().contains("PURCHASE_CANCELLED_EVENT"), "announced during the call");
                frames(1);
                expect(nativeReceived().endsWith("render|PURCHASE_CANCELLED_EVENT"), "after a frame");
            }});
        checks.add(new Object[] {"the ads helper's events from a Java thread wait in its queue and reach the drain in order",
            (Body) () -> {
                fromJavaThread("ads", () -> {
                    AdsNativeHelper.jniOnOfferWallOpened();
                    AdsNativeHelper.jniOnOfferWallRewardReceived(25);
                    AdsNativeHelper.jniOnOfferWallClosed();
                    AdsNativeHelper.jniOnAdClosed(true);
                });
                frames(1);
                expectEquals("render|wall opened\nrender|wall reward 25\nrender|wall closed\nrender|closed true",
                        nativeAdsDrain(), "the drain");
                expectEquals("", nativeAdsDrain(), "a second drain");
                expect(nativeLogged("[AdsNativeHelper] onAdClosed. Success: false").startsWith("render|"),
                        "the helper's log line");
            }});
        checks.add(new Object[] {"the game's calls reach the Java helper object and its report comes back through the drain",
            (Body) () -> {
                int before = AdsNativeHelper.videoRequests();
                expect(nativeAdsPlayVideo(), "a video can be played, and no plain ad or offer wall");
                expectEquals(before + 1, AdsNativeHelper.videoRequests(), "the video asked for");
                expectEquals("render|opened\nrender|closed false", nativeAdsDrain(), "the drain");
                expect(nativeLogged("[AdsNativeHelper] onAdClosed. Success: true").startsWith("render|"),
                        "the helper's log line");
            }});

        for (Object[] check : checks) {
            String name = (String) check[0];
            try {
                ((Body) check[1]).run();
                System.out.println("PASS " + name);
            } catch (Throwable t) {
                ++failed;
                System.out.println("FAIL " + name + ": " + t);
            }
        }
        nativeStop();
        System.out.println((checks.size() - failed) + " of " + checks.size() + " checks passed");
        if (failed != 0) System.exit(1);
    }
}
