#pragma once
// The downloader of feature packages (bonus games, events, collections): the "feature" kind of the package
// downloader. It only configures the base; made once and kept for the life of the process (the content
// manager holds it beside the theme and banner downloaders).

#include "net/DownloadManager.h"

class FeatureDownloadManager : public DownloadManager {
public:
    // The single instance; nullptr (and nothing kept) when it cannot initialise.
    static FeatureDownloadManager* sharedDownloadManager();
    bool init() override;

protected:
    FeatureDownloadManager() = default;
    ~FeatureDownloadManager() override;
};
