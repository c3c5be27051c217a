#pragma once
// The test game server's feature packages (the chest, the win show and the like): a feature whose files the
// app package holds in a folder of its own, Images/Big/Feature/<Tag>/ (the tag with its first letter in upper
// case, where the game reads a feature of version "0"), downloads from this server as a device downloads it
// from the real one. "getfeatureupdates.php" answers each "features[tag]" asked for with a link to the
// package's archive, whatever version is asked; the archive holds every file of the folder at its top (a
// feature package ships only the high-resolution pictures, whatever the device). A feature without such a
// folder gets no link (the game gives its download up).

#include <string>
#include <vector>

namespace qxtest {
class LocalGameServer;
}  // namespace qxtest

namespace testserver {

// Registers "getfeatureupdates.php" and the archives of every feature folder of the app package at
// packageDir; the archives are built on their first request. Returns the endpoints it answers (under
// "/mobile/").
std::vector<std::string> serveFeaturePackages(qxtest::LocalGameServer& server, const std::string& packageDir);

// The archive of one feature's folder; "" when the package has none.
std::string featurePackageArchive(const std::string& packageDir, const std::string& tag);

}  // namespace testserver
