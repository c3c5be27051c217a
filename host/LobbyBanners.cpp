#include "LobbyBanners.h"

#include <cstdio>
#include <filesystem>

#include "data/GameConstants.h"
#include "tools/Tools.h"

namespace host {
namespace {

std::string pictureOf(const std::string& packageDir, const std::string& name) {
    // The package's pictures are found under its first search path.
    return (std::filesystem::path(packageDir) / "Images/Big" / Tools::imageNameForName(name)).string();
}

}  // namespace

std::string packagedBannerPicture(const std::string& packageDir, const std::string& tag) {
    return pictureOf(packageDir, "Others/SelectThemeScreen/ThemeBack_" + tag);
}

std::string standInBannerPicture(const std::string& packageDir, const std::string& tag) {
    return pictureOf(packageDir, "Others/BannerStandIns/ThemeBack_" + tag);
}

bool layLobbyBanners(const std::string& packageDir) {
    namespace fs = std::filesystem;
    for (const std::string& tag : GameConstants::getStageTags()) {
        fs::path picture = packagedBannerPicture(packageDir, tag);
        if (!fs::is_regular_file(picture)) picture = standInBannerPicture(packageDir, tag);
        const fs::path banner = Tools::getAssetsPathByBanner(tag);
        std::error_code error;
        // The result is ignored because an existing folder also gives false; if the folder could
        // not be made, copy_file fails and overwrites `error` with its own reason.
        fs::create_directories(banner.parent_path(), error);
        if (!fs::is_regular_file(picture) ||
            !fs::copy_file(picture, banner, fs::copy_options::overwrite_existing, error)) {
            std::fprintf(stderr, "quorvex_host: cannot lay the lobby banner of %s (%s)\n", tag.c_str(),
                         fs::is_regular_file(picture) ? error.message().c_str() : "no picture in the package");
            return false;
        }
    }
    return true;
}

}  // namespace host
