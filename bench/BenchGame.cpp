/*
 * Points the process-wide singletons and globals at a throwaway folder for the lifetime of one
 * object, and puts back the log sink, search paths and base URL it saved. The folder path doubles
 * as the success flag: it stays empty if setup stopped early, and the destructor then does
 * nothing. Two overlapping instances would share the same singletons, so one must end before the
 * next begins. The constructor does not register the desktop answers; a caller that needs them
 * does so separately.
 */
#include "BenchGame.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/InstallStageHooks.h"
#include "app/InstallStoreHooks.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";

}  // namespace

void BenchGame::registerDesktopAnswers() {
    // The returned lambda keeps only the pointer, so the text must outlive the registration;
    // string literals do.
    auto text = [](const char* value) {
        return [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); };
    };
    qx::JniHelper::registerStandIn(kTools, "getVersionName", "()Ljava/lang/String;", text("2.200"));
    qx::JniHelper::registerStandIn(kTools, "getPlatform", "()Ljava/lang/String;", text("GOOGLE"));
    qx::JniHelper::registerStandIn(kTools, "getOsVersion", "()Ljava/lang/String;", text("14"));
    qx::JniHelper::registerStandIn(kTools, "getDeviceModel", "()Ljava/lang/String;", text("Desktop"));
    qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                   "()Ljava/lang/String;", text("bench-device"));
    qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(false); });
}

BenchGame::BenchGame() {
    std::string pattern = (fs::temp_directory_path() / "qx-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) return;
    // The trailing slash lets file names be appended directly, as the store's path is below.
    _dir = pattern + "/";
    _previousSink = qx::setLogSink([](const std::string&) {});
    // The stage's bonus games, celebrations and event badges, as the application fills them at launch.
    installStageHooks();
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(packageRoot());
    files->setWritablePath(_dir);
    files->setPlaceholderMode(true);
    // The application's search order: without it a screen finds none of its pictures and fonts.
    _savedSearchPaths = files->getSearchPaths();
    files->setSearchPaths({"Images/Big", "Fonts/Big"});
    qx::KeyValueStore::getInstance()->open(_dir + "UserDefault.sqlite");
    _savedUrl = g_baseApiUrl;
    g_baseApiUrl = "http://127.0.0.1:1/mobile/";
    qx::Director* director = qx::Director::getInstance();
    director->reset();
    director->setFrameSize(1136.f, 640.f);
    director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    // The machines ask the promotions and open the stores through the hooks the application fills; no
    // application is made here, so they are filled as it fills them.
    installStoreHooks();
}

BenchGame::~BenchGame() {
    if (_dir.empty()) return;
    qx::Director::getInstance()->reset();
    qx::AutoreleasePool::getInstance()->clear();
    TaskManager::purgeTaskManager();
    // The store's file lies in the temporary folder, so it is closed before the folder is deleted.
    qx::KeyValueStore::getInstance()->close();
    g_baseApiUrl = _savedUrl;
    qx::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
    qx::setLogSink(_previousSink);
    std::error_code ec;
    // With an error code, a failed delete is reported there instead of thrown out of the
    // destructor.
    fs::remove_all(_dir, ec);
}

std::string BenchGame::packageRoot() {
    // A variable that is set but empty counts as unset and falls through to the default folder.
    if (const char* dir = std::getenv("QX_PACKAGE_DIR"); dir && *dir) return dir;
#ifdef QX_SOURCE_DIR
    return std::string(QX_SOURCE_DIR) + "/data";
#else
    // A relative path, so it depends on the directory the benchmark is started from.
    return "data";
#endif
}
