#include "JavaHalfStandIns.h"

#include <sys/statvfs.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "DeviceStorageStandIn.h"
#include "UnzipStandIn.h"
#include "app/NativeCallbacks.h"
#include "base/Log.h"
#include "platform/jni/JniHelper.h"
#include "social/AdsNativeHelper.h"
#include "social/Appirater.h"
#include "social/ChartboostManager.h"
#include "social/FacebookAudienceManager.h"
#include "social/ImageCapturer.h"
#include "store/PurchaseResult.h"

// The Java ads helper's natives (Classes/app/NativeCallbacksAds.cpp), called back as the helper does.
extern "C" {
void Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(JNIEnv*, jclass);
void Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(JNIEnv*, jclass, jboolean);
}

namespace host {
namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kIdentifiers = "com/kestrova/quorvex/utils/UUIDManager";
constexpr const char* kAmazonActivity = "com/kestrova/quorvex/QuorvexAmazonActivity";
constexpr const char* kFacebookManager = "com/kestrova/quorvex/utils/FacebookManager";
constexpr const char* kStatistics = "com.util.StatisticsManager";
constexpr const char* kOneSignal = "com/kestrova/quorvex/utils/OneSignalManager";
constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kVoid = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

using Args = std::vector<qx::JniValue>;

void answerText(const char* cls, const char* method, std::string value) {
    qx::JniHelper::registerStandIn(cls, method, kString, [value](const Args&) { return qx::JniValue(value); });
}

// The desktop shows what the phone would show natively as a line of the log.
void echo(const char* what, const std::string& text) {
    qx::log("[java half] %s: %s", what, text.c_str());
}

void answerByEcho(const char* cls, const char* method, const char* signature) {
    qx::JniHelper::registerStandIn(cls, method, signature, [method](const Args& args) {
        std::string text;
        for (const qx::JniValue& arg : args) text += (text.empty() ? "" : " | ") + arg.describe();
        echo(method, text);
        return qx::JniValue();
    });
}

void answerNothing(const char* cls, const char* method, const char* signature) {
    qx::JniHelper::registerStandIn(cls, method, signature, [](const Args&) { return qx::JniValue(); });
}

// ---- dialogs answered by the script ----------------------------------------------------------------------

// A dialog the script can answer: the callback the Java half would make with the player's answer and the
// dialog's own arguments.
using Answerer = std::function<void(const std::string& answer, const Args& dialogArgs)>;

struct Dialog {
    const char* signature;
    Answerer answer;
};

const std::map<std::string, Dialog>& dialogs() {
    static const std::map<std::string, Dialog> table = {
        // The player types an address; the dialog's kind goes back with it. "cancel" is the player's cancel,
        // which the Java half reports as "cancel-pressed".
        {"showEmailDialog",
         {"(I)V",
          [](const std::string& answer, const Args& a) {
              NativeCallbacks::emailCallback(answer == "cancel" ? "cancel-pressed" : answer,
                                             a.empty() ? 0 : a[0].asInt());
          }}},
        // "confirm" confirms the restore; any other answer dismisses the dialog.
        {"showUserDataRestoreDialog",
         {"()V",
          [](const std::string& answer, const Args&) {
              if (answer == "confirm") NativeCallbacks::onDataRestoreDialogConfirmed();
          }}},
        {"showEditTextServerIPDialog",
         {kTwoTexts,
          [](const std::string& answer, const Args&) { NativeCallbacks::editTextServerIPCallback(answer); }}},
        // "dismiss" closes the search without a text.
        {"showEditTextSearchStageDialog",
         {kTwoTexts,
          [](const std::string& answer, const Args&) {
              if (answer == "dismiss") {
                  NativeCallbacks::editTextSearchStageOnDismissCallback();
              } else {
                  NativeCallbacks::editTextSearchStageCallback(answer);
              }
          }}},
        // The number typed for the dialog's field (its second argument).
        {"showEditTextDebugSetPlayerDataDialog",
         {kTwoTexts,
          [](const std::string& answer, const Args& a) {
              NativeCallbacks::editTextSetPlayerDataCallback(a.size() > 1 ? a[1].asString() : "",
                                                             std::strtoll(answer.c_str(), nullptr, 10));
          }}},
        // "yes" or "no".
        {"showExitTournamentDialog",
         {kVoid,
          [](const std::string& answer, const Args&) { NativeCallbacks::saveExitTournamentResult(answer == "yes"); }}},
    };
    return table;
}

std::mutex g_answersMutex;
std::map<std::string, std::string> g_answers;

// Logs the call of a method the script may answer, and takes the answer waiting for it, if any.
bool takeAnswer(const char* method, const Args& args, std::string& answer) {
    std::string text;
    for (const qx::JniValue& arg : args) text += (text.empty() ? "" : " | ") + arg.describe();
    echo(method, text);
    std::lock_guard<std::mutex> lock(g_answersMutex);
    auto it = g_answers.find(method);
    if (it == g_answers.end()) return false;
    answer = it->second;
    g_answers.erase(it);
    return true;
}

// The stand-in of a dialog: logs it, then gives the waiting answer once, from a thread of the "Java half".
void answerByScript(const char* method) {
    const Dialog& dialog = dialogs().at(method);
    qx::JniHelper::registerStandIn(kTools, method, dialog.signature, [method](const Args& args) {
        std::string answer;
        if (!takeAnswer(method, args, answer)) return qx::JniValue();
        echo(method, "answered \"" + answer + "\"");
        const Answerer& give = dialogs().at(method).answer;
        std::thread java([&give, &answer, &args] { give(answer, args); });
        java.join();
        return qx::JniValue();
    });
}

// ---- the billing -------------------------------------------------------------------------------------

// How the next purchase goes ("" or "verified" for the usual Google Play purchase, "cancel" or "cancelled" for
// the player backing out), set by `answer purchaseItem ...`.
constexpr const char* kPurchaseItem = "purchaseItem";
bool isPurchaseAnswer(const std::string& answer) {
    return answer == "verified" || answer == "cancel" || answer == "cancelled" || answer == "twice" ||
           answer == "amazon";
}

// The billing of purchaseItem(productId, saleType, source, coins, gems, blackDiamonds): it succeeds at once
// and the purchase entry is called from a thread of the "Java half" with a receipt made here, unique to the
// purchase (a store file kept between runs must not know it already).
void answerPurchases() {
    qx::JniHelper::registerStandIn(
        kTools, kPurchaseItem, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JIJ)V", [](const Args& args) {
            std::string answer;
            takeAnswer(kPurchaseItem, args, answer);
            if (answer == "verified") answer.clear();
            if (answer == "cancel" || answer == "cancelled") {
                echo(kPurchaseItem, "cancelled by the player");
                std::thread java([] { PurchaseResult::deliverCancel(); });
                java.join();
                return qx::JniValue();
            }
            static std::atomic<int> count{0};
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            const std::string order = "HOST." + std::to_string(now) + "." + std::to_string(++count);
            PurchaseResult::Call call;
            call.itemId = args.size() > 0 ? args[0].asString() : "";
            call.saleType = args.size() > 1 ? args[1].asString() : "";
            call.placement = args.size() > 2 ? args[2].asString() : "";
            call.coinAmount = args.size() > 3 ? args[3].asLong() : 0;
            call.gemAmount = args.size() > 4 ? args[4].asInt() : 0;
            call.blackDiamondsAmount = args.size() > 5 ? args[5].asLong() : 0;
            if (answer == "amazon") {
                call.store = PurchaseResult::Store::AMAZON;
                call.data = "host-amazon-user";
                call.signature = order;
            } else {
                call.data = "{\"orderId\":\"" + order + "\",\"productId\":\"" + call.itemId + "\"}";
                call.signature = "host-signature-" + order;
            }
            echo(kPurchaseItem, "bought, order " + order + (answer.empty() ? "" : " (" + answer + ")"));
            std::thread java([&call, &answer] {
                PurchaseResult::deliver(call);
                // The billing delivering the same purchase again, as after a lost acknowledgement.
                if (answer == "twice") PurchaseResult::deliver(call);
            });
            java.join();
            return qx::JniValue();
        });
}

// ---- the ad bridges -----------------------------------------------------------------------------------

// How the next rewarded video of the ads helper ends, set by `answer nativePlayVideoAd completed|failed`.
constexpr const char* kPlayVideoAd = "nativePlayVideoAd";
bool isVideoAnswer(const std::string& answer) {
    return answer == "completed" || answer == "failed";
}

// The ads helper (one Java object, methods called on it): a video is always available, plain ads and the
// offer wall are not. A video asked for with an answer waiting opens and closes at once, reported through
// the helper's natives from a thread of its own (the flag of the close is "not successful"); without an
// answer it stays on screen, as a video the player is still watching, unless every video is watched to its end
// (--videos-complete).
void answerAdsHelper(bool videosComplete) {
    using qx::JniHelper;
    using qx::JniValue;
    JniHelper::registerStandIn(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                               AdsNativeHelper::kInstanceSignature, [](const Args&) { return JniValue(true); });
    JniHelper::registerStandIn(AdsNativeHelper::kClassName, "nativeCanPlayVideoAd", "()Z",
                               [](const Args&) { return JniValue(true); });
    for (const char* question : {"nativeCanPlayAd", "nativeCanShowOfferWall"}) {
        JniHelper::registerStandIn(AdsNativeHelper::kClassName, question, "()Z",
                                   [](const Args&) { return JniValue(false); });
    }
    answerByEcho(AdsNativeHelper::kClassName, "nativePlayAd", kVoid);
    answerByEcho(AdsNativeHelper::kClassName, "nativeShowOfferWall", kVoid);
    JniHelper::registerStandIn(AdsNativeHelper::kClassName, kPlayVideoAd, kVoid, [videosComplete](const Args& args) {
        std::string answer;
        if (!takeAnswer(kPlayVideoAd, args, answer)) {
            if (!videosComplete) return JniValue();
            answer = "completed";
        }
        echo(kPlayVideoAd, "the video " + answer);
        const bool failed = answer == "failed";
        std::thread java([failed] {
            Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(nullptr, nullptr);
            Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, failed ? JNI_TRUE : JNI_FALSE);
        });
        java.join();
        return JniValue();
    });
}

// The two ad networks' bridges: every ad is cached and available; requests are logged. Their callbacks are
// not played back: the lobby's videos go through the ads helper.
void answerAdNetworks() {
    using qx::JniHelper;
    using qx::JniValue;
    for (const char* cls : {ChartboostManager::kClassName, FacebookAudienceManager::kClassName}) {
        for (const char* request :
             {"cacheInterstitial", "showInterstitial", "cacheRewardedVideo", "showRewardedVideo"}) {
            answerByEcho(cls, request, kText);
        }
        for (const char* question : {"hasRewardedVideo", "hasInterstitial"}) {
            JniHelper::registerStandIn(cls, question, "(Ljava/lang/String;)Z",
                                       [](const Args&) { return JniValue(true); });
        }
    }
}

// ---- the social network's login, the image saver and the rating library -------------------------------

// The login the script answers (`answer loginFB LOGIN|CANCELED`): the Java half reports it through the native
// connectionStatusUpdate from a thread of its own, as the phone does once its login screen closes. Without an
// answer the login screen stays open, as when the player does nothing.
constexpr const char* kLoginFB = "loginFB";
bool isLoginAnswer(const std::string& answer) {
    return answer == "LOGIN" || answer == "CANCELED";
}
std::atomic<bool> g_loggedIn{false};
std::atomic<int> g_ratingMoments{0};

void answerSocialNetwork() {
    g_loggedIn = false;
    g_ratingMoments = 0;
    qx::JniHelper::registerStandIn(kFacebookManager, "isUserConnected", "()Z",
                                   [](const Args&) { return qx::JniValue(g_loggedIn.load()); });
    qx::JniHelper::registerStandIn(kFacebookManager, kLoginFB, kVoid, [](const Args& args) {
        std::string answer;
        if (!takeAnswer(kLoginFB, args, answer)) return qx::JniValue();
        echo(kLoginFB, "answered \"" + answer + "\"");
        if (answer == "LOGIN") g_loggedIn = true;
        std::thread java([answer] { NativeCallbacks::connectionStatusUpdate(answer); });
        java.join();
        return qx::JniValue();
    });
    // The post would go to the player's timeline; the desktop shows the game's own file it would carry.
    qx::JniHelper::registerStandIn(kFacebookManager, "isUserPublishConnected", "()Z",
                                   [](const Args&) { return qx::JniValue(g_loggedIn.load()); });
    qx::JniHelper::registerStandIn(kFacebookManager, "logoutFB", kVoid, [](const Args&) {
        g_loggedIn = false;
        echo("logoutFB", "logged out");
        return qx::JniValue();
    });
    answerByEcho(kFacebookManager, "postImage", kText);
    // The saver would put the picture in the device's gallery; the desktop keeps only the game's own file.
    qx::JniHelper::registerStandIn(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod,
                                   ImageCapturer::kImageSaverSignature, [](const Args&) {
                                       echo("saveImage", "saved");
                                       return qx::JniValue();
                                   });
    // The rating library counts the moments; the desktop never prompts.
    qx::JniHelper::registerStandIn(
        Appirater::kJavaClass, Appirater::kJavaMethod, Appirater::kJavaSignature, [](const Args&) {
            echo("significantEvent", std::to_string(++g_ratingMoments) + " moments, no prompt");
            return qx::JniValue();
        });
}

// Free bytes of the file system that holds the writable folder.
int64_t freeSpaceOf(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

// MemAvailable of /proc/meminfo in kB; 0 when it cannot be read.
int64_t availableMemoryKb() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    int64_t value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        if (key == "MemAvailable:") return value;
    }
    return 0;
}

}  // namespace

void registerJavaHalfStandIns(const HostOptions& o) {
    using qx::JniHelper;
    using qx::JniValue;

    // ---- device facts ---------------------------------------------------------------------------------
    const bool connected = o.connected;
    JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                               [connected](const Args&) { return JniValue(connected); });
    answerText(kTools, "getVersionName", o.versionName);
    answerText(kTools, "getPlatform", o.platform);
    answerText(kTools, "getOsVersion", o.osVersion);
    answerText(kTools, "getDeviceModel", o.deviceModel);
    answerText(kIdentifiers, "getDeviceIdentifier", o.deviceId);
    answerText(kIdentifiers, "getInstallIdentifier", o.deviceId + "-install");
    // The version code follows the version name's digits ("2.200" -> 2200).
    std::string digits;
    for (char c : o.versionName) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const int versionCode = digits.empty() ? 1 : static_cast<int>(std::stol(digits.substr(0, 9)));
    JniHelper::registerStandIn(kTools, "getVersionCode", "()I",
                               [versionCode](const Args&) { return JniValue(versionCode); });
    const std::string dataDir = o.dataDir;
    JniHelper::registerStandIn(kTools, "getFreeSpace", "()J",
                               [dataDir](const Args&) { return JniValue(freeSpaceOf(dataDir)); });
    // The Java half deletes a folder of the game's own (a package found incomplete); nothing outside the data
    // folder is touched.
    JniHelper::registerStandIn(kTools, "deleteRecursive", "(Ljava/lang/String;)V", [dataDir](const Args& args) {
        const std::string path = args.empty() ? std::string() : args[0].asString();
        if (!dataDir.empty() && path.compare(0, dataDir.size(), dataDir) == 0 && path.find("..") == std::string::npos) {
            std::error_code error;
            std::filesystem::remove_all(path, error);
            echo("deleteRecursive", path);
        }
        return JniValue();
    });
    JniHelper::registerStandIn(kTools, "showAvailableMemory", kVoid, [](const Args&) {
        echo("showAvailableMemory", std::to_string(availableMemoryKb()) + " kB available");
        return JniValue();
    });
    // Under 64 MB available counts as low, as a phone would warn.
    JniHelper::registerStandIn(kTools, "isLowMemory", "()Z", [](const Args&) {
        const int64_t available = availableMemoryKb();
        return JniValue(available > 0 && available < 64 * 1024);
    });

    // ---- dialogs, toasts and screens ------------------------------------------------------------------
    answerByEcho(kTools, "displayMessage", kTwoTexts);
    answerByEcho(kTools, "showToast", kText);
    answerByEcho(kTools, "showBackDialog", kVoid);
    answerByScript("showExitTournamentDialog");
    answerByEcho(kTools, "dismissExitTournamentDialog", kVoid);
    answerByEcho(kTools, "showPrivacyPolicyScreen", kVoid);
    answerByEcho(kTools, "showUpdateAvailableDialog", kTwoTexts);
    // The desktop has no text entry: the dialogs take the session script's answers, and stay unanswered
    // without one, as when the player dismisses them.
    answerByScript("showEmailDialog");
    answerByScript("showUserDataRestoreDialog");
    answerByScript("showEditTextServerIPDialog");
    answerByScript("showEditTextSearchStageDialog");
    answerByScript("showEditTextDebugSetPlayerDataDialog");
    // The restart and the end the Java half would do (the host keeps running the same process) and the feedback
    // screens.
    answerByEcho(kTools, "restartApplication", kVoid);
    answerByEcho(kTools, "endApplication", kVoid);
    answerByEcho(kTools, "showFeedbackScreen", kThreeTexts);
    answerByEcho(kTools, "showVipFeedbackScreen", kThreeTexts);
    answerByEcho(kTools, "programNotification", "(I)V");
    answerByEcho(kAmazonActivity, "purchaseFulfilled", kText);
    answerNothing(kAmazonActivity, "onPurchaseUpdatesResponseAfterFinishLaunching", kVoid);
    answerNothing(kTools, "sendAppsFlyerPurchaseEvent", kText);
    answerPurchases();
    // The store and the browser the phone would open.
    answerByEcho(kTools, "openPlayStore", kVoid);
    answerByEcho(kTools, "openURLDefaultBrowser", kText);
    // The push service's tags and subscription: no desktop service.
    answerNothing(kOneSignal, "sendTag", kTwoTexts);
    answerNothing(kOneSignal, "setSubscription", "(Z)V");

    // ---- the icon badge: kept in memory ---------------------------------------------------------------
    auto badge = std::make_shared<std::atomic<int>>(0);
    JniHelper::registerStandIn(kTools, "setBadgeNumber", "(I)V", [badge](const Args& args) {
        badge->store(args.empty() ? 0 : args[0].asInt());
        return JniValue();
    });
    JniHelper::registerStandIn(kTools, "incrementBadgeNumber", kVoid, [badge](const Args&) {
        ++*badge;
        return JniValue();
    });
    JniHelper::registerStandIn(kTools, "decrementBadgeNumber", kVoid, [badge](const Args&) {
        --*badge;
        return JniValue();
    });
    JniHelper::registerStandIn(kTools, "getBadgeCount", "()I",
                               [badge](const Args&) { return JniValue(badge->load()); });

    // ---- analytics of the social network and the statistics manager: no desktop service -------------
    answerNothing(kFacebookManager, "reportEventFB", kTwoTexts);
    answerNothing(kFacebookManager, "reportEventFB", kText);
    answerNothing(kFacebookManager, "reportPurchaseFB", kTwoTexts);
    // A desktop has no social-network token; the login is the script's answer.
    answerText(kFacebookManager, "getAccessToken", "");
    answerSocialNetwork();
    for (const char* method :
         {"nativeApplicationDidFinishLaunching", "nativeLogTutorialStartEvent", "nativeLogTutorialEndedEvent",
          "nativeLogSignUpInFacebookEvent", "nativeLogSignUpInNativePlatformEvent", "nativeLogInitialCheckoutEvent",
          "nativeLogFacebookInviteFriendsEvent", "nativeLogInactiveUserBackEvent", "nativeLogAppOpenEvent"}) {
        answerNothing(kStatistics, method, kVoid);
    }
    for (const char* method :
         {"nativeOnUserAuthorized", "nativeLogPaymentEvent", "nativeLogLevelUp", "nativeLogTutorialPassedEvent"}) {
        answerNothing(kStatistics, method, kText);
    }
    answerNothing(kStatistics, "nativeLogTutorialStepEvent", "(I)V");
    answerAdsHelper(o.videosComplete);
    answerAdNetworks();
    registerUnzipStandIn();
    registerDeviceStorageStandIns(o.dataDir);
}

bool setDialogAnswer(const std::string& method, const std::string& answer) {
    if (method == kPlayVideoAd) {
        if (!isVideoAnswer(answer)) return false;
    } else if (method == kLoginFB) {
        if (!isLoginAnswer(answer)) return false;
    } else if (method == kPurchaseItem ? !isPurchaseAnswer(answer) : dialogs().count(method) == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(g_answersMutex);
    g_answers[method] = answer;
    return true;
}

std::string answerableDialogs() {
    std::string names;
    for (const auto& entry : dialogs()) names += (names.empty() ? "" : ", ") + entry.first;
    return names +
           ", purchaseItem verified|cancelled|cancel|twice|amazon, nativePlayVideoAd completed|failed, loginFB "
           "LOGIN|CANCELED";
}

}  // namespace host
