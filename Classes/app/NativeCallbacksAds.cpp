// The callbacks of the Java ad-network delegates: the first network's (com/kestrova/quorvex/chartboost/
// QXChartboostDelegate) and the audience network's rewarded-video and interstitial listeners
// (com/kestrova/quorvex/utils/FacebookVideoAdListener, FacebookInterstitialAdListener). Each event goes to
// the network the ad manager keeps, on the game thread.
//
// And the six natives of the Java ads helper (com/util/ads/AdsNativeHelper, static): each posts one record
// to the helper's queue on the calling Java thread; AdsManager drains it on the game thread.

#include <jni.h>

#include <climits>

#include "app/NativeCallbacks.h"
#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "social/AdManager.h"
#include "social/AdsNativeHelperAdapter.h"
#include "social/ChartboostAdNetwork.h"
#include "social/FBAudienceAdNetwork.h"

using qx::JniHelper;
using AdEvent = NativeCallbacks::AdEvent;

namespace {

// Runs on the game thread, from the task that chartboostEvent queues. Of the two extra values,
// error is used by the two failure events and reward by the completed video; the other events need
// just the location.
void deliverToChartboost(AdEvent event, const std::string& location, const std::string& error, int reward) {
    // The network is looked up when the task runs, not when Java called, so one created in between
    // still receives the event. With no network the event is dropped here.
    ChartboostAdNetwork* network = AdManager::sharedManager()->getChartboost();
    if (!network) return;
    // There is no default label: each AdEvent value is listed, so a compiler that warns about
    // unhandled enum values points here when the enum grows. A new event needs a case in both
    // deliver functions.
    switch (event) {
        case AdEvent::CACHE_REWARDED_VIDEO:
            network->didCacheRewardedVideo(location);
            break;
        case AdEvent::DISPLAY_REWARDED_VIDEO:
            network->didDisplayRewardedVideo(location);
            break;
        case AdEvent::FAIL_TO_LOAD_REWARDED_VIDEO:
            network->didFailToLoadRewardedVideo(location, error);
            break;
        case AdEvent::CLOSE_REWARDED_VIDEO:
            network->didCloseRewardedVideo(location);
            break;
        case AdEvent::CLICK_REWARDED_VIDEO:
            network->didClickRewardedVideo(location);
            break;
        case AdEvent::COMPLETE_REWARDED_VIDEO:
            // The reward has been checked by the time it comes from the Java export, which turns a
            // negative one into 0 before queuing the event.
            network->didCompleteRewardedVideo(location, reward);
            break;
        case AdEvent::DISPLAY_INTERSTITIAL:
            network->didDisplayInterstitial(location);
            break;
        case AdEvent::CLICK_INTERSTITIAL:
            network->didClickInterstitial(location);
            break;
        case AdEvent::FAIL_TO_LOAD_INTERSTITIAL:
            network->didFailToLoadInterstitial(location, error);
            break;
        // The first network's delegate reports none of these.
        case AdEvent::DISMISS_INTERSTITIAL:
        case AdEvent::LOAD_INTERSTITIAL:
        case AdEvent::LOGGING_IMPRESSION_INTERSTITIAL:
            break;
    }
}

// The audience network's counterpart of deliverToChartboost, also on the game thread and with the
// same late lookup. It takes no reward, and it passes on the dismiss, load and impression events
// that the other network's switch ignores.
void deliverToAudience(AdEvent event, const std::string& placement, const std::string& error) {
    FBAudienceAdNetwork* network = AdManager::sharedManager()->getFacebookAudience();
    if (!network) return;
    switch (event) {
        case AdEvent::CACHE_REWARDED_VIDEO:
            network->didCacheRewardedVideo(placement);
            break;
        case AdEvent::DISPLAY_REWARDED_VIDEO:
            network->didDisplayRewardedVideo(placement);
            break;
        case AdEvent::FAIL_TO_LOAD_REWARDED_VIDEO:
            network->didFailToLoadRewardedVideo(placement, error);
            break;
        case AdEvent::CLOSE_REWARDED_VIDEO:
            network->didCloseRewardedVideo(placement);
            break;
        case AdEvent::CLICK_REWARDED_VIDEO:
            network->didClickRewardedVideo(placement);
            break;
        case AdEvent::COMPLETE_REWARDED_VIDEO:
            // Tells the network that the video was watched to its end, without an amount, since
            // the Java listener supplies only the placement.
            network->didCompleteRewardedVideo(placement);
            break;
        case AdEvent::DISMISS_INTERSTITIAL:
            network->didDismissInterstitial(placement);
            break;
        case AdEvent::FAIL_TO_LOAD_INTERSTITIAL:
            network->didFailToLoadInterstitial(placement, error);
            break;
        case AdEvent::LOAD_INTERSTITIAL:
            network->didLoadInterstitial(placement);
            break;
        case AdEvent::CLICK_INTERSTITIAL:
            network->didClickInterstitial(placement);
            break;
        case AdEvent::LOGGING_IMPRESSION_INTERSTITIAL:
            network->didLoggingImpressionInterstitial(placement);
            break;
        // The audience network's display of an interstitial is not passed on.
        case AdEvent::DISPLAY_INTERSTITIAL:
            break;
    }
}

}  // namespace

void NativeCallbacks::chartboostEvent(AdEvent event, const std::string& location, const std::string& error,
                                      int reward) {
    // The lambda copies the location and the error text. The callers pass temporaries that are
    // destroyed as soon as this function returns, while the task runs in a later frame, so
    // capturing them by reference would leave it reading freed strings.
    TaskManager::handOverToGameThread("NativeCallbacks::chartboostEvent", [event, location, error, reward] {
        deliverToChartboost(event, location, error, reward);
    });
}

// Takes no reward, unlike chartboostEvent, but copies its strings into the task for the same
// reason.
void NativeCallbacks::audienceEvent(AdEvent event, const std::string& placement, const std::string& error) {
    // The audience network's interstitial display: the placement is converted and dropped.
    if (event == AdEvent::DISPLAY_INTERSTITIAL) return;
    // Only events that deliverToAudience passes on get this far; the interstitial display has
    // returned above and costs the game thread no task.
    TaskManager::handOverToGameThread("NativeCallbacks::audienceEvent",
                                      [event, placement, error] { deliverToAudience(event, placement, error); });
}

extern "C" {

// ---- QXChartboostDelegate ----------------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCacheRewardedVideo(
    JNIEnv* env, jobject, jstring location) {
    // The Java string is converted here and not inside the queued task: env belongs to the calling
    // thread, and the jstring is a local reference that ends with this native call. The exports
    // below that take strings keep to the same order.
    NativeCallbacks::chartboostEvent(AdEvent::CACHE_REWARDED_VIDEO, JniHelper::jstringToString(env, location));
}

// The JVM finds these functions by name, built from the Java package, class and method. Renaming
// QXdidDisplayRewardedVideo or moving its Java class without changing this name leaves the native
// method unbound, and calling it then throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidDisplayRewardedVideo(
    JNIEnv* env, jobject, jstring location) {
    NativeCallbacks::chartboostEvent(AdEvent::DISPLAY_REWARDED_VIDEO, JniHelper::jstringToString(env, location));
}

// Carries a second Java string, the failure text, converted on this thread like the location.
// Events without one leave the error parameter at its empty default.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidFailToLoadRewardedVideo(
    JNIEnv* env, jobject, jstring location, jstring error) {
    NativeCallbacks::chartboostEvent(AdEvent::FAIL_TO_LOAD_REWARDED_VIDEO, JniHelper::jstringToString(env, location),
                                     JniHelper::jstringToString(env, error));
}

// Closing and completing are separate events. This one says only that the video is gone from the
// screen; a reward comes with the completion alone.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCloseRewardedVideo(
    JNIEnv* env, jobject, jstring location) {
    NativeCallbacks::chartboostEvent(AdEvent::CLOSE_REWARDED_VIDEO, JniHelper::jstringToString(env, location));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidClickRewardedVideo(
    JNIEnv* env, jobject, jstring location) {
    NativeCallbacks::chartboostEvent(AdEvent::CLICK_REWARDED_VIDEO, JniHelper::jstringToString(env, location));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCompleteRewardedVideo(
    JNIEnv* env, jobject, jstring location, jint reward) {
    // The completion itself is passed on; a reward below 0 is refused and counts 0.
    const bool sound = OutsideNumber::accepts(reward, 0, INT_MAX, "QXdidCompleteRewardedVideo", "reward");
    // The empty text fills the error parameter, which stands before reward in the list. A reward
    // of 5 is passed on as 5 and one of -3 as 0, with the event delivered in both cases. The upper
    // bound refuses nothing, because a jint cannot exceed INT_MAX.
    NativeCallbacks::chartboostEvent(AdEvent::COMPLETE_REWARDED_VIDEO, JniHelper::jstringToString(env, location), "",
                                     sound ? reward : 0);
}

// This network's interstitial display does reach the game thread, unlike the audience network's
// event of the same kind.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidDisplayInterstitial(
    JNIEnv* env, jobject, jstring location) {
    NativeCallbacks::chartboostEvent(AdEvent::DISPLAY_INTERSTITIAL, JniHelper::jstringToString(env, location));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidClickInterstitial(
    JNIEnv* env, jobject, jstring location) {
    NativeCallbacks::chartboostEvent(AdEvent::CLICK_INTERSTITIAL, JniHelper::jstringToString(env, location));
}

// Shares its form with the failed rewarded video but has its own AdEvent, so the network can tell
// which kind of ad failed to load.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidFailToLoadInterstitial(
    JNIEnv* env, jobject, jstring location, jstring error) {
    NativeCallbacks::chartboostEvent(AdEvent::FAIL_TO_LOAD_INTERSTITIAL, JniHelper::jstringToString(env, location),
                                     JniHelper::jstringToString(env, error));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_reportQXEvent(JNIEnv* env, jobject,
                                                                                               jstring name,
                                                                                               jstring parameters) {
    // Not an ad event: it bypasses chartboostEvent and goes to the shared report function, so it
    // does not depend on the Chartboost network having been created.
    NativeCallbacks::reportQXEvent(JniHelper::jstringToString(env, name), JniHelper::jstringToString(env, parameters));
}

// ---- FacebookVideoAdListener -------------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCacheRewardedVideo(
    JNIEnv* env, jobject, jstring placement) {
    // From here on the events go through audienceEvent. The placement has the part that the
    // location has for the other network: it is the one value each of these events carries.
    NativeCallbacks::audienceEvent(AdEvent::CACHE_REWARDED_VIDEO, JniHelper::jstringToString(env, placement));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidDisplayRewardedVideo(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::DISPLAY_REWARDED_VIDEO, JniHelper::jstringToString(env, placement));
}

// The failure text travels with the placement to didFailToLoadRewardedVideo, the one
// rewarded-video handler of this network that takes it.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidFailToLoadRewardedVideo(
    JNIEnv* env, jobject, jstring placement, jstring error) {
    NativeCallbacks::audienceEvent(AdEvent::FAIL_TO_LOAD_REWARDED_VIDEO, JniHelper::jstringToString(env, placement),
                                   JniHelper::jstringToString(env, error));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCloseRewardedVideo(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::CLOSE_REWARDED_VIDEO, JniHelper::jstringToString(env, placement));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidClickRewardedVideo(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::CLICK_REWARDED_VIDEO, JniHelper::jstringToString(env, placement));
}

// Has no reward argument, so unlike the other network's completion there is no number to check
// before the event is queued.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCompleteRewardedVideo(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::COMPLETE_REWARDED_VIDEO, JniHelper::jstringToString(env, placement));
}

// ---- FacebookInterstitialAdListener ------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidDisplayInterstitial(
    JNIEnv* env, jobject, jstring placement) {
    // audienceEvent returns at once for this event, so the call ends on the Java thread. The
    // export is still needed: a Java class that declares the native method must find a function to
    // bind to when it calls it.
    NativeCallbacks::audienceEvent(AdEvent::DISPLAY_INTERSTITIAL, JniHelper::jstringToString(env, placement));
}

// The end of an interstitial is reported by this network only; the other delegate's exports have
// no such event.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidDismissInterstitial(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::DISMISS_INTERSTITIAL, JniHelper::jstringToString(env, placement));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidFailToLoadInterstitial(
    JNIEnv* env, jobject, jstring placement, jstring error) {
    NativeCallbacks::audienceEvent(AdEvent::FAIL_TO_LOAD_INTERSTITIAL, JniHelper::jstringToString(env, placement),
                                   JniHelper::jstringToString(env, error));
}

// Success and failure of loading an interstitial arrive as two events. The other delegate exports
// only the failure for its interstitials.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidLoadInterstitial(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::LOAD_INTERSTITIAL, JniHelper::jstringToString(env, placement));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidClickInterstitial(
    JNIEnv* env, jobject, jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::CLICK_INTERSTITIAL, JniHelper::jstringToString(env, placement));
}

// The impression is an event apart from the display above, and of the two it is the one that
// reaches the network object.
JNIEXPORT void JNICALL
Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidLoggingImpressionInterstitial(JNIEnv* env, jobject,
                                                                                                  jstring placement) {
    NativeCallbacks::audienceEvent(AdEvent::LOGGING_IMPRESSION_INTERSTITIAL,
                                   JniHelper::jstringToString(env, placement));
}

// ---- AdsNativeHelper ---------------------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(JNIEnv*, jclass) {
    // These natives are static in Java, hence the jclass in place of an object. They do not use
    // TaskManager: the record waits in the adapter's queue until AdsManager takes it on the game
    // thread. The second argument is the record's value, 0 where the event has none.
    AdsNativeHelperAdapter::getInstance()->post(AdsNativeHelperAdapter::AD_OPENED, 0);
}

JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdOpenFailed(JNIEnv*, jclass) {
    AdsNativeHelperAdapter::getInstance()->post(AdsNativeHelperAdapter::AD_OPEN_FAILED, 0);
}

// flag: the ad did NOT run to its successful end.
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(JNIEnv*, jclass, jboolean flag) {
    // The value keeps the flag's inverted sense: 1 is posted for an ad that was cut short and 0
    // for one that ran to its end. Code that reads the record must not take 1 for success.
    AdsNativeHelperAdapter::getInstance()->post(AdsNativeHelperAdapter::AD_CLOSED, flag ? 1 : 0);
}

JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnOfferWallOpened(JNIEnv*, jclass) {
    AdsNativeHelperAdapter::getInstance()->post(AdsNativeHelperAdapter::OFFER_WALL_OPENED, 0);
}

// Closing the wall says nothing about a reward; that comes as a record of its own from the next
// function.
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnOfferWallClosed(JNIEnv*, jclass) {
    AdsNativeHelperAdapter::getInstance()->post(AdsNativeHelperAdapter::OFFER_WALL_CLOSED, 0);
}

JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnOfferWallRewardReceived(JNIEnv*, jclass, jint amount) {
    // A reward below 0 is no reward: refused, nothing is posted.
    if (!OutsideNumber::accepts(amount, 0, INT_MAX, "jniOnOfferWallRewardReceived", "amount")) return;
    AdsNativeHelperAdapter::getInstance()->post(AdsNativeHelperAdapter::OFFER_WALL_REWARD_RECEIVED, amount);
}

}  // extern "C"
