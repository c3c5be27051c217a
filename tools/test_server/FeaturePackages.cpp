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

std::string archiveEndpoint(const std::string& tag) {
    return "packages/features/" + tag + ".zip";
}

}  // namespace

const std::vector<std::string>& featurePackageTags() {
    static const std::vector<std::string> tags = {
        "jackpot_win_experience",
    };
    return tags;
}

std::string featurePackageArchive(const std::string& packageDir, const std::string& tag) {
    const std::vector<std::string>& tags = featurePackageTags();
    // Only a tag of the table names a folder: nothing asked for can lead out of the feature folder.
    if (tag.empty() || std::find(tags.begin(), tags.end(), tag) == tags.end()) return {};
    std::string folder = tag;
    folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    std::error_code error;
    std::vector<qxtest::ZipEntry> entries;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(packageDir) / kFeatureFolder / folder, error)) {
        if (entry.is_regular_file()) entries.push_back({entry.path().filename().string(), readFile(entry.path())});
    }
    if (entries.empty()) return {};
    // The same bytes on every run.
    std::sort(entries.begin(), entries.end(),
              [](const qxtest::ZipEntry& a, const qxtest::ZipEntry& b) { return a.name < b.name; });
    return qxtest::buildZip(entries);
}

std::vector<std::string> serveFeaturePackages(qxtest::LocalGameServer& server, const std::string& packageDir) {
    std::vector<std::string> tags;
    for (const std::string& tag : featurePackageTags()) {
        if (!featurePackageArchive(packageDir, tag).empty()) tags.push_back(tag);
    }
    std::sort(tags.begin(), tags.end());

    // Each archive is built once, on the server's threads.
    struct Cache {
        std::mutex mutex;
        std::map<std::string, std::string> archives;
    };
    auto cache = std::make_shared<Cache>();
    std::vector<std::string> endpoints = {"getfeatureupdates.php"};
    for (const std::string& tag : tags) {
        endpoints.push_back(archiveEndpoint(tag));
        server.on(archiveEndpoint(tag), [cache, packageDir, tag](const qxtest::LocalGameServer::Request&) {
            std::lock_guard<std::mutex> lock(cache->mutex);
            auto found = cache->archives.find(tag);
            if (found == cache->archives.end())
                found = cache->archives.emplace(tag, featurePackageArchive(packageDir, tag)).first;
            qxtest::LocalGameServer::Reply reply;
            if (found->second.empty()) {
                reply.status = 404;
                return reply;
            }
            reply.body = found->second;
            reply.contentType = "application/zip";
            return reply;
        });
    }
    // The port is known once the server has started: the links are written with it at each request.
    qxtest::LocalGameServer* self = &server;
    server.on("getfeatureupdates.php", [tags, self](const qxtest::LocalGameServer::Request& request) {
        const std::string base = self->baseUrl();
        nlohmann::json links = nlohmann::json::object();
        for (const auto& field : request.fields) {
            const std::string& key = field.first;
            if (key.compare(0, 9, "features[") != 0 || key.back() != ']') continue;
            const std::string tag = key.substr(9, key.size() - 10);
            if (std::binary_search(tags.begin(), tags.end(), tag)) links[tag] = base + archiveEndpoint(tag);
        }
        return qxtest::LocalGameServer::Reply::json(nlohmann::json{{"updates", links}}.dump());
    });
    return endpoints;
}

}  // namespace testserver
