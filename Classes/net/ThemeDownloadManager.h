#pragma once
// The downloader of machine-theme packages.

#include "net/DownloadManager.h"

class ThemeDownloadManager : public DownloadManager {
public:
    static ThemeDownloadManager* sharedDownloadManager();
    bool init() override;
};
