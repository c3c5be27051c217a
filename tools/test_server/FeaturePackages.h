#pragma once
// The test game server's feature packages: a downloadable feature whose files the app package holds in
// Images/Big/Feature/<Tag>/ (the tag with its first letter in upper case) downloads from this server as a
// player's device downloads it from the real one. "getfeatureupdates.php" answers each "features[tag]" of the
// table (FeaturePackages.cpp) with a link to the package's archive, whatever version is asked; the archive
// holds every file of the folder at its top (feature packages ship the high-resolution pictures only, with
// their particle lists and fonts), as the game looks them up in the package's folder. A feature not in the
// table, or without such a folder, gets no link (the game gives its download up).

#include <string>
#include <vector>

namespace qxtest {
class LocalGameServer;
}  // namespace qxtest

namespace testserver {

// The features this server has packages for.
const std::vector<std::string>& featurePackageTags();

// Registers "getfeatureupdates.php" and the archive of each feature of the table found in the app package at
// packageDir; an archive is built on its first request. Returns the endpoints it answers (under "/mobile/").
std::vector<std::string> serveFeaturePackages(qxtest::LocalGameServer& server, const std::string& packageDir);

// The archive of one feature's folder; "" when the package has none.
std::string featurePackageArchive(const std::string& packageDir, const std::string& tag);

}  // namespace testserver
