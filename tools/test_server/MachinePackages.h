#pragma once
// The test game server's machine packages (the server started with --machine-packages), its feature packages and
// its lobby banners (below): a machine whose pictures the app package holds in a folder of its own,
// Images/Big/Stage/<Tag>/ (the tag with its first letter in upper case), downloads from this server as a player's
// device downloads it from the real one. "getupdates.php" answers each "themes[tag]" asked for with a link to the
// package's archive, whatever version is asked; the archive holds the folder's pictures, particle lists and fonts of
// the resolution the request names ("assettype" "android-hd": the "-hd" ones, else the others) and its data files at
// its top, as the game looks them up in the package's folder. A machine without such a folder gets no link (the game
// gives its download up).

#include <string>
#include <vector>

namespace qxtest {
class LocalGameServer;
}  // namespace qxtest

namespace testserver {

// Registers "getupdates.php" and the archives of every machine folder of the app package at packageDir;
// the archives are built on their first request. Returns the endpoints it answers (under "/mobile/").
std::vector<std::string> serveMachinePackages(qxtest::LocalGameServer& server, const std::string& packageDir);

// The archive of one machine's folder, pictures of one resolution; "" when the package has none.
std::string machinePackageArchive(const std::string& packageDir, const std::string& tag, bool highResolution);

// The feature packages ("money_train" and the like): a feature whose pictures the app package holds in
// Images/Big/Feature/<Tag>/ downloads from this server the same way, through "getfeatureupdates.php" and its
// "features[tag]" fields. Its archive holds every file of the folder (pictures, particle lists, fonts), whatever
// resolution is asked: the game reads a feature's pictures in their high-resolution form, and tests for a few
// by the device's.
// Registers the endpoint and the archives; returns the endpoints it answers. With a list of tags, only those
// features are handed out (a session that wants the inbox but not the downloads its lobby banners would start).
// With shortOnce, the first archive of that feature lacks the last picture of its folder in name order (a
// download cut short, which the game finds and asks for again); the next ones are whole.
std::vector<std::string> serveFeaturePackages(qxtest::LocalGameServer& server, const std::string& packageDir,
                                              const std::vector<std::string>& only = {},
                                              const std::string& shortOnce = {});

// The archive of one feature's folder; "" when the package has none. lackLastPicture leaves out the last
// picture in name order.
std::string featurePackageArchive(const std::string& packageDir, const std::string& tag, bool lackLastPicture = false);

// The lobby banners (the server started with --banners): every machine whose banner picture the app package
// holds downloads it from this server as a player's device downloads it from the real one.
// "getbannerupdates.php" answers the tag of its "banners[]" field with that banner's link, "banners/<tag>-hd.png"
// ("assettype" "hd") or "banners/<tag>.png" under the server's base address, a link the game patterns every
// other banner's link on; each link serves the package's own picture of the banner
// (Images/Big/Others/SelectThemeScreen/ThemeBack_<tag>, of the resolution the link names) where it has one, else
// the stand-in scripts/make_art.py drew for it (Images/Big/Others/BannerStandIns/ThemeBack_<tag>-hd.png, high
// resolution only). A tag without a picture of that resolution gets no link, and its banner's path, like any
// other path under "banners/", answers 404.
// Registers "getbannerupdates.php" and one path a banner picture of the app package at packageDir; the pictures
// are read at each request. Returns the endpoints it answers (under "/mobile/").
std::vector<std::string> serveLobbyBanners(qxtest::LocalGameServer& server, const std::string& packageDir);

// The file of a machine's banner in the package at that resolution, the package's own picture first; "" when it
// has none.
std::string bannerPictureFile(const std::string& packageDir, const std::string& tag, bool highResolution);

}  // namespace testserver
