#pragma once
// The compiled-in asset version lists behind AppSettings' version lookups (theme tag or feature name,
// required version), kept apart from the logic that reads them.

#include <utility>
#include <vector>

class AssetVersionTable {
public:
    AssetVersionTable() = delete;

    static const std::vector<std::pair<const char*, const char*>>& themeVersions();
    static const std::vector<std::pair<const char*, const char*>>& featureVersions();
};
