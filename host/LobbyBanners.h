#pragma once
// The lobby's banners as an earlier visit left them. A session whose script has a "#! banners" line starts with
// every machine's banner where the game's banner downloads put it (Tools::getAssetsPathByBanner), laid by the
// host before the launch: the lobby draws each banner, and the game counts them all in
// (GameApplication::haveAllBannersBeenDownloaded), so it asks the server for the offers of its placements. A
// machine whose banner the package holds gets that picture; every other one its stand-in, which
// scripts/make_art.py draws under Others/BannerStandIns/ (listed in data/manifest.json). Without the line the
// banners are the downloads' to bring: the test game server serves these same pictures when started with
// --banners (tools/test_server/MachinePackages.h), and none otherwise.

#include <string>

namespace host {

// The package's pictures of a machine's banner, packaged art first, as the game names them (high resolution).
std::string packagedBannerPicture(const std::string& packageDir, const std::string& tag);
std::string standInBannerPicture(const std::string& packageDir, const std::string& tag);

// Copies a banner for every machine of the lobby into the writable folder; the game's pictures must already be
// of the resolution the game runs at (LaunchFlags::highResolutionAssets). False, after naming the machine on
// stderr, when the package has no picture for one or a file cannot be written.
bool layLobbyBanners(const std::string& packageDir);

}  // namespace host
