#pragma once
// The downloader of machine-theme packages: the "theme" kind of the package downloader. Made once, kept
// for the life of the process (the content manager holds it), so the percentages of its packages outlive
// the lobby.

#include "net/DownloadManager.h"

class ThemeDownloadManager : public DownloadManager {
public:
    // The single instance; nullptr (and nothing kept) when it cannot initialise.
    static ThemeDownloadManager* sharedDownloadManager();
    bool init() override;

protected:
    ThemeDownloadManager() = default;
    ~ThemeDownloadManager() override;
};
