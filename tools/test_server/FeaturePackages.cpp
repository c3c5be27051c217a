/*
 * Turns the feature folders of an app package into zip downloads on the test server. The folders
 * are listed once, at registration, into a sorted tag list that decides which archive handlers
 * exist and which links the update reply offers. An archive request then reads its folder, zips it
 * in memory and keeps the result in a cache the archive handlers share. A folder added after
 * registration is therefore not offered.
 */
#include "FeaturePackages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/LocalGameServer.h"
#include "support/ZipBuilder.h"

namespace testserver {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFeatureFolder = "Images/Big/Feature";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A tag names one folder: nothing that could lead out of the feature folder.
bool isPlainTag(const std::string& tag) {
    return !tag.empty() && std::all_of(tag.begin(), tag.end(),
                                       [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; });
}

// The tag must not be empty, since its first character is read; featurePackageArchive checks this
// first. For "chest" the result ends in Images/Big/Feature/Chest.
fs::path folderOf(const std::string& packageDir, const std::string& tag) {
    std::string folder = tag;
    folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    return fs::path(packageDir) / kFeatureFolder / folder;
}

// Used both to register a handler and to write its link, so the two can't drift apart.
std::string archiveEndpoint(const std::string& tag) {
    return "packages/features/" + tag + ".zip";
}

}  // namespace

std::string featurePackageArchive(const std::string& packageDir, const std::string& tag) {
    if (!isPlainTag(tag)) return {};
    std::error_code error;
    std::vector<qxtest::ZipEntry> entries;
    // With the error code, a folder that can't be opened yields no entries instead of throwing,
    // and the result is then empty. Sub-folders are not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(folderOf(packageDir, tag), error)) {
        if (!entry.is_regular_file()) continue;
        entries.push_back({entry.path().filename().string(), readFile(entry.path())});
    }
    if (entries.empty()) return {};
    // The same bytes on every run.
    std::sort(entries.begin(), entries.end(),
              [](const qxtest::ZipEntry& a, const qxtest::ZipEntry& b) { return a.name < b.name; });
    return qxtest::buildZip(entries);
}

std::vector<std::string> serveFeaturePackages(qxtest::LocalGameServer& server, const std::string& packageDir) {
    std::vector<std::string> tags;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(packageDir) / kFeatureFolder, error)) {
        std::string tag = entry.path().filename().string();
        if (!entry.is_directory() || tag.empty()) continue;
        tag[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[0])));
        // Only the first letter was lowered, so a folder such as "WinShow" becomes "winShow" and
        // is left out.
        if (isPlainTag(tag)) tags.push_back(tag);
    }
    // The update handler's binary search relies on this order.
    std::sort(tags.begin(), tags.end());

    struct Cache {
        std::mutex mutex;
        std::map<std::string, std::string> archives;
    };
    // Shared ownership keeps the cache alive in the handlers after this function returns.
    auto cache = std::make_shared<Cache>();
    std::vector<std::string> endpoints = {"getfeatureupdates.php"};
    for (const std::string& tag : tags) {
        endpoints.push_back(archiveEndpoint(tag));
        server.on(archiveEndpoint(tag), [cache, packageDir, tag](const qxtest::LocalGameServer::Request&) {
            // The lock is held while an archive is built, so simultaneous first requests build it
            // once, and requests for other archives wait meanwhile.
            std::lock_guard<std::mutex> lock(cache->mutex);
            auto found = cache->archives.find(tag);
            if (found == cache->archives.end())
                found = cache->archives.emplace(tag, featurePackageArchive(packageDir, tag)).first;
            qxtest::LocalGameServer::Reply reply;
            // An empty result is cached too, so that tag keeps answering 404.
            if (found->second.empty()) {
                reply.status = 404;
                return reply;
            }
            reply.body = found->second;
            reply.contentType = "application/zip";
            return reply;
        });
    }
    qxtest::LocalGameServer* self = &server;
    server.on("getfeatureupdates.php", [tags, self](const qxtest::LocalGameServer::Request& request) {
        nlohmann::json links = nlohmann::json::object();
        for (const auto& field : request.fields) {
            const std::string& key = field.first;
            if (key.compare(0, 9, "features[") != 0 || key.back() != ']') continue;
            // Drops the nine characters of "features[" and the closing bracket: "features[chest]"
            // has 15 characters, so 5 are kept, "chest".
            const std::string tag = key.substr(9, key.size() - 10);
            if (std::binary_search(tags.begin(), tags.end(), tag)) links[tag] = self->baseUrl() + archiveEndpoint(tag);
        }
        return qxtest::LocalGameServer::Reply::json(nlohmann::json{{"updates", links}}.dump());
    });
    return endpoints;
}

}  // namespace testserver
