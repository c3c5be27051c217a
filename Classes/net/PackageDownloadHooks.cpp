/*
 * Keeps one process-wide callback in a function-local static, which is built on first use and so
 * does not depend on static initialisation order.
 */
#include "net/PackageDownloadHooks.h"

#include <utility>

namespace {

std::function<void(const std::string&)>& stoppedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

void PackageDownloadHooks::setThemeDownloadStopped(std::function<void(const std::string& theme)> hook) {
    stoppedHook() = std::move(hook);
}

void PackageDownloadHooks::themeDownloadStopped(const std::string& theme) {
    if (stoppedHook()) stoppedHook()(theme);
}
