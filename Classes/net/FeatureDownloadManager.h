#pragma once
// The downloader of feature packages (bonus games, events, collections).

#include "net/DownloadManager.h"

class FeatureDownloadManager : public DownloadManager {
public:
    static FeatureDownloadManager* sharedDownloadManager();
    bool init() override;
};
