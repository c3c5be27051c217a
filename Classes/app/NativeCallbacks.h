#pragma once
// The callbacks of the Java half into the game: the exported JNI functions of the Java classes Tools,
// FacebookManager, QXChartboostDelegate, FacebookVideoAdListener, FacebookInterstitialAdListener and
// BackupManager (NativeCallbacks*.cpp). Each export converts its Java arguments on the calling thread and
// calls the function of the same name here, which hands whatever touches game objects, the wallet, the
// key-value store, the ad networks or the scene graph to the game thread (TaskManager's hand-over): the
// work runs in a later frame, and the call returns at once. Only the entries that set one engine value or
// answer one flag run on the calling thread.
//
// The Java half calls from its own threads (main, billing, ad-network threads); every function here may be
// called from any thread. A callback that arrives before the game has started is logged and dropped.
//
// The class is split over files:
//   NativeCallbacksTools.cpp   the Java tools class: dialogs, package progress, loading bar, notifications, sounds
//   NativeCallbacksSocial.cpp  the social-network manager and the event report three Java classes share
//   NativeCallbacksAds.cpp     the ad networks' delegates and listeners, and the ads helper's natives
//   NativeCallbacksBackup.cpp  the backup manager's scrambler of the player-data backup file
//   NativeCallbacksDebug.cpp   NativeDebugCallbacks (below): the testers' entries, in their debug and release forms

#include <atomic>
#include <cstdint>
#include <string>

// True once the Amazon storefront has been told to deliver the purchases waiting since launch; the Java
// half reads it on its own thread (Tools.didFetchCoinStore).
extern std::atomic<bool> g_didFetchCoinStore;

class NativeCallbacks {
public:
    NativeCallbacks() = delete;

    // The e-mail dialog's kinds.
    static constexpr int kEmailKindPromo = 1;
    static constexpr int kEmailKindVipLounge = 2;

    // ---- the tools class --------------------------------------------------------------------------
    // kind 1: the lobby's e-mail offer; kind 2: the VIP lounge; any other kind: nothing.
    static void emailCallback(const std::string& email, int kind);
    // The settings screen's server-address field (builds with the debug tools only, see NativeDebugCallbacks).
    static void editTextServerIPCallback(const std::string& text);
    static void editTextSearchStageCallback(const std::string& text);
    static void editTextSearchStageOnDismissCallback();
    // The player-data editor (builds with the debug tools only, see NativeDebugCallbacks).
    static void editTextSetPlayerDataCallback(const std::string& field, int64_t value);
    // A package's download progress: the feature downloader's for a feature package, else the themes'.
    static void callUpgradeDownloadProgress(const std::string& name, int percent);
    // Calling thread: textures with alpha default to 16-bit RGBA 4-4-4-4.
    static void setDefaultAlphaPixelFormat();
    // Calling thread: logs the answer of the exit-tournament dialog.
    static void saveExitTournamentResult(bool result);
    // Queued by the loading manager itself.
    static void startLoadingProgress(const std::string& text, int seconds);
    static void callStopLoadingProgress();
    // Queued: the notification name is posted with an engine string of the value.
    static void callPostNotification(const std::string& name, const std::string& value);
    // Queued by the sound service itself.
    static void callPlayEffect(const std::string& path);
    // Queued: the social-network manager receives "name : parameters" (the same for the three classes
    // that export reportQXEvent and for Tools.callReportQXEvent).
    static void reportQXEvent(const std::string& name, const std::string& parameters);
    static void onDataRestoreDialogConfirmed();
    // Calling thread: g_didFetchCoinStore.
    static bool didFetchCoinStore();

    // ---- the social network -----------------------------------------------------------------------
    static void facebookIdChange(const std::string& identifier);
    // Queued: FacebookManager::onConnectStatus with an engine string of the status.
    static void connectionStatusUpdate(const std::string& status);

    // ---- the ad networks --------------------------------------------------------------------------
    enum class AdEvent {
        CACHE_REWARDED_VIDEO,
        DISPLAY_REWARDED_VIDEO,
        FAIL_TO_LOAD_REWARDED_VIDEO,
        CLOSE_REWARDED_VIDEO,
        CLICK_REWARDED_VIDEO,
        COMPLETE_REWARDED_VIDEO,
        DISPLAY_INTERSTITIAL,
        CLICK_INTERSTITIAL,
        FAIL_TO_LOAD_INTERSTITIAL,
        DISMISS_INTERSTITIAL,
        LOAD_INTERSTITIAL,
        LOGGING_IMPRESSION_INTERSTITIAL,
    };
    // The event goes, on the game thread, to the network the ad manager keeps under "Chartboost" or
    // "FacebookAudience"; a network that was never created hears nothing. error is the failure text of
    // the failure events, reward the reward of a completed video (Chartboost).
    static void chartboostEvent(AdEvent event, const std::string& location, const std::string& error = "",
                                int reward = 0);
    static void audienceEvent(AdEvent event, const std::string& placement, const std::string& error = "");

    // ---- the backup scrambler ---------------------------------------------------------------------
    // Scrambles or unscrambles the file in place; the result is not passed back.
    static void encryptDecryptAndCleanup(const std::string& path);
};

// The testers' entries of the settings screen: the player-data editor, which sets a wallet value or the
// level, and the server-address field, which points the running game at a plain-HTTP test server. Their
// dialogs exist only in a build with the debug tools (Tools::hasDebugDialogs()); NativeCallbacks uses the form of the
// build, and the release form logs the refusal on the calling thread and changes nothing. Both forms can
// be reached, so a test of either build runs both.
template <bool Available>
class NativeDebugCallbacks {
public:
    NativeDebugCallbacks() = delete;

    // Exactly "gems", "black_diamonds", "coins" or "level" (byte for byte); any other field does nothing.
    static void editTextSetPlayerDataCallback(const std::string& field, int64_t value);
    static void editTextServerIPCallback(const std::string& text);
};
