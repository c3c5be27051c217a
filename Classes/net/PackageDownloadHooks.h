#pragma once
// What a machine's package download that cannot go on tells the screens: the theme downloader's progress
// and the page on screen (the lobby, the VIP lounge, the adventure map) are answered above the server code
// (Tools::reportThemeDownloadStopped), so it is a hook the application fills when it is made
// (installLowerLayerHooks, app/InstallLowerLayerHooks.cpp). Unfilled, nothing is told.

#include <functional>
#include <string>

class PackageDownloadHooks {
public:
    PackageDownloadHooks() = delete;

    static void setThemeDownloadStopped(std::function<void(const std::string& theme)> hook);
    static void themeDownloadStopped(const std::string& theme);
};
