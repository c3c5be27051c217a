// The natives of com.kestrova.quorvex.CallbackProbe: a game thread for the Java half's callbacks to hand
// their work to. The probe's main thread plays the renderer (nativeStart makes the director's hub on it,
// nativeFrame runs one frame); the callbacks themselves are the game's own exports, called from other Java
// threads. What the game thread saw comes back as text, so the Java side does the checking.

#include <jni.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/NativeCallbacks.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/AdsNativeHelper.h"
#include "social/AdsNativeHelperDelegate.h"
#include "tools/Tools.h"

namespace {

struct Observer : qx::Ref {};

std::mutex g_mutex;
std::thread::id g_renderThread;
std::vector<std::string> g_lines;     // log lines, each with the mark of the thread that wrote it
std::vector<std::string> g_received;  // values of the probe's notification, marked the same way
Observer* g_observer = nullptr;
std::string g_folder;
std::vector<std::string> g_adEvents;  // what the ads helper's drain delivered, marked the same way

std::string marked(const std::string& text);

// Takes the place of the game's AdsManager as the drain's delegate.
struct AdEventRecorder : AdsNativeHelperDelegate {
    static void note(const std::string& event) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_adEvents.push_back(marked(event));
    }
    void onOfferWallOpened() override { note("wall opened"); }
    void onOfferWallClosed() override { note("wall closed"); }
    void onOfferWallRewardReceived(int amount) override { note("wall reward " + std::to_string(amount)); }
    void onAdOpened() override { note("opened"); }
    void onAdOpenFailed() override { note("open failed"); }
    void onAdClosed(bool flag) override { note(flag ? "closed true" : "closed false"); }
};
AdEventRecorder g_adEventRecorder;

std::string marked(const std::string& text) {
    return (std::this_thread::get_id() == g_renderThread ? "render|" : "other|") + text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : "\n") + item;
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeStart(JNIEnv* env, jclass, jstring name) {
    g_renderThread = std::this_thread::get_id();
    qx::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines.push_back(marked(line));
    });
    char pattern[] = "/tmp/qx-callback-probe-XXXXXX";
    const char* made = mkdtemp(pattern);
    g_folder = made ? std::string(made) + "/" : std::string("/tmp/");
    qx::FileUtils::getInstance()->setWritablePath(g_folder);
    qx::KeyValueStore::getInstance()->open(g_folder + "UserDefault.sqlite");
    TaskManager::getTaskManager();
    AdsNativeHelper::init(&g_adEventRecorder);
    g_observer = new Observer();
    const std::string notification = qx::JniHelper::jstringToString(env, name);
    for (const std::string& observed : {notification, std::string("PURCHASE_CANCELLED_EVENT")}) {
        qx::NotificationCenter::getInstance()->addObserver(g_observer, observed, [](qx::Ref* object) {
            auto* text = dynamic_cast<qx::String*>(object);
            std::lock_guard<std::mutex> lock(g_mutex);
            g_received.push_back(marked(text ? text->getString() : "<no string>"));
        });
    }
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeFrame(JNIEnv*, jclass) {
    qx::Director::getInstance()->mainLoop(1.f / 60.f);
}

JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeReceived(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return qx::JniHelper::newString(env, joined(g_received));
}

// The log lines that contain the text.
JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeLogged(JNIEnv* env, jclass, jstring text) {
    const std::string wanted = qx::JniHelper::jstringToString(env, text);
    std::vector<std::string> found;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const std::string& line : g_lines) {
            if (line.find(wanted) != std::string::npos) found.push_back(line);
        }
    }
    return qx::JniHelper::newString(env, joined(found));
}

JNIEXPORT jdouble JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeBalance(JNIEnv*, jclass) {
    return g_rMyBalance;
}

JNIEXPORT jlong JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeBlackDiamonds(JNIEnv*, jclass) {
    return static_cast<jlong>(g_rMyBlackDiamonds);
}

JNIEXPORT jdouble JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeStoredBalance(JNIEnv*, jclass) {
    return AppSettings::getBalance();
}

JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeHasDebugEntries(JNIEnv*, jclass) {
    return Tools::hasDebugDialogs() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeSetCoinStoreFetched(JNIEnv*, jclass,
                                                                                         jboolean fetched) {
    g_didFetchCoinStore = fetched != JNI_FALSE;
}

// The ads helper's queue drained on this (the rendering) thread; answers what it delivered, and forgets it.
JNIEXPORT jstring JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeAdsDrain(JNIEnv* env, jclass) {
    AdsNativeHelper::update();
    std::vector<std::string> delivered;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        delivered.swap(g_adEvents);
    }
    return qx::JniHelper::newString(env, joined(delivered));
}

// The game's calls on the Java helper object: a video when one can be played. Whether one was started.
JNIEXPORT jboolean JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeAdsPlayVideo(JNIEnv*, jclass) {
    if (AdsNativeHelper::canPlayAd() || AdsNativeHelper::canShowOfferWall()) return JNI_FALSE;
    if (!AdsNativeHelper::canPlayVideoAd()) return JNI_FALSE;
    AdsNativeHelper::playVideoAd();
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_CallbackProbe_nativeStop(JNIEnv*, jclass) {
    AdsNativeHelper::init(nullptr);
    qx::NotificationCenter::getInstance()->removeAllObservers(g_observer);
    g_observer->release();
    g_observer = nullptr;
    TaskManager::purgeTaskManager();
    qx::KeyValueStore::getInstance()->close();
    qx::setLogSink(nullptr);
    std::error_code ec;
    if (!g_folder.empty() && g_folder != "/tmp/") std::filesystem::remove_all(g_folder, ec);
}

}  // extern "C"
