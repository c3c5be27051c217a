#include "MachinePackages.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "support/LocalGameServer.h"
#include "support/ZipBuilder.h"

namespace testserver {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStageFolder = "Images/Big/Stage";
constexpr const char* kFeatureFolder = "Images/Big/Feature";

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A tag names one folder: nothing that could lead out of the stage folder.
bool isPlainTag(const std::string& tag) {
    return !tag.empty() && std::all_of(tag.begin(), tag.end(),
                                       [](unsigned char c) { return std::islower(c) || std::isdigit(c) || c == '_'; });
}

fs::path folderOf(const std::string& packageDir, const std::string& tag, const char* kind = kStageFolder) {
    std::string folder = tag;
    folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    return fs::path(packageDir) / kind / folder;
}

// The tags of the folders under one kind's folder (the folder name with its first letter in lower case).
std::vector<std::string> tagsUnder(const std::string& packageDir, const char* kind) {
    std::vector<std::string> tags;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(packageDir) / kind, error)) {
        std::string tag = entry.path().filename().string();
        if (!entry.is_directory() || tag.empty()) continue;
        tag[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[0])));
        if (isPlainTag(tag)) tags.push_back(tag);
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Whether a file of a machine's folder goes into the archive of that resolution: a picture by its "-hd"
// ending, a particle list or font by its "-hd" stem (a font's glyph page, "<font>-hd_0.png", with its font),
// and a file without a high-resolution twin (the machine's data files) into both.
bool isOfResolution(const fs::path& folder, const std::string& name, bool highResolution) {
    if (endsWith(name, ".png") && name.find("-hd_") == std::string::npos) {
        return endsWith(name, "-hd.png") == highResolution;
    }
    const size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    if (name.find("-hd_") != std::string::npos || endsWith(stem, "-hd")) return highResolution;
    std::error_code error;
    if (fs::exists(folder / (stem + "-hd" + extension), error)) return !highResolution;
    return true;
}

// The files of a machine's folder of one resolution, or (a feature's package) every file of it: its pictures
// with their particle lists and fonts; in name order (the same bytes on every run).
std::string archiveOfFolder(const fs::path& folder, bool highResolution, bool everyFile, bool lackLastPicture = false) {
    std::error_code error;
    std::vector<qxtest::ZipEntry> entries;
    // Sub-folders too (a machine's bonus game keeps its files in folders of its own), named by their path
    // inside the package.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        if (!everyFile && !isOfResolution(folder, name, highResolution)) continue;
        entries.push_back({name, readFile(entry.path())});
    }
    if (entries.empty()) return {};
    std::sort(entries.begin(), entries.end(),
              [](const qxtest::ZipEntry& a, const qxtest::ZipEntry& b) { return a.name < b.name; });
    if (lackLastPicture) {
        auto last = std::find_if(entries.rbegin(), entries.rend(),
                                 [](const qxtest::ZipEntry& entry) { return endsWith(entry.name, "-hd.png"); });
        if (last != entries.rend()) entries.erase(std::next(last).base());
    }
    return qxtest::buildZip(entries);
}

// Each archive is built once, on the server's threads, on its first request.
struct ArchiveCache {
    std::mutex mutex;
    std::map<std::string, std::string> archives;
};

qxtest::LocalGameServer::Reply archiveReply(ArchiveCache& cache, const std::string& key,
                                            const std::function<std::string()>& build) {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto found = cache.archives.find(key);
    if (found == cache.archives.end()) found = cache.archives.emplace(key, build()).first;
    qxtest::LocalGameServer::Reply reply;
    if (found->second.empty()) {
        reply.status = 404;
        return reply;
    }
    reply.body = found->second;
    reply.contentType = "application/zip";
    return reply;
}

std::string archiveEndpoint(const std::string& tag, bool highResolution) {
    return "packages/" + tag + (highResolution ? "_androidHD.zip" : "_androidSD.zip");
}

// The game's names of a banner's pictures: the package's first search path, the picture's name and "-hd" at
// high resolution.
constexpr const char* kPackagedFolder = "Images/Big/Others/SelectThemeScreen";
constexpr const char* kStandInFolder = "Images/Big/Others/BannerStandIns";
constexpr const char* kPrefix = "ThemeBack_";
constexpr const char* kHighResolution = "-hd";

// A banner's tag names one picture of a folder (the game's tags may start in upper case): nothing that could
// lead out of it.
bool isBannerTag(const std::string& tag) {
    return !tag.empty() &&
           std::all_of(tag.begin(), tag.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string pictureName(const std::string& tag, bool highResolution) {
    return kPrefix + tag + (highResolution ? kHighResolution : "") + ".png";
}

// The link path of a banner under "/mobile/": the tag and the resolution, so that the game's pattern of the
// text around the tag keeps the resolution for every other banner.
std::string bannerEndpoint(const std::string& tag, bool highResolution) {
    return "banners/" + tag + (highResolution ? kHighResolution : "") + ".png";
}

// The machines a folder holds a banner picture of, with the resolution of each.
void addBannersUnder(const fs::path& folder, std::set<std::pair<std::string, bool>>& banners) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string prefix = kPrefix, extension = ".png", hd = kHighResolution;
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.compare(0, prefix.size(), prefix) != 0 || !endsWith(name, extension))
            continue;
        name = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        const bool highResolution = endsWith(name, hd);
        if (highResolution) name.resize(name.size() - hd.size());
        if (isBannerTag(name)) banners.emplace(name, highResolution);
    }
}

}  // namespace

std::string machinePackageArchive(const std::string& packageDir, const std::string& tag, bool highResolution) {
    if (!isPlainTag(tag)) return {};
    return archiveOfFolder(folderOf(packageDir, tag), highResolution, false);
}

std::string featurePackageArchive(const std::string& packageDir, const std::string& tag, bool lackLastPicture) {
    if (!isPlainTag(tag)) return {};
    return archiveOfFolder(folderOf(packageDir, tag, kFeatureFolder), true, true, lackLastPicture);
}

std::vector<std::string> serveFeaturePackages(qxtest::LocalGameServer& server, const std::string& packageDir,
                                              const std::vector<std::string>& only, const std::string& shortOnce) {
    std::vector<std::string> tags = tagsUnder(packageDir, kFeatureFolder);
    if (!only.empty()) {
        tags.erase(std::remove_if(tags.begin(), tags.end(),
                                  [&only](const std::string& tag) {
                                      return std::find(only.begin(), only.end(), tag) == only.end();
                                  }),
                   tags.end());
    }
    auto cache = std::make_shared<ArchiveCache>();
    std::vector<std::string> endpoints = {"getfeatureupdates.php"};
    for (const std::string& tag : tags) {
        const std::string endpoint = "packages/" + tag + "_feature.zip";
        endpoints.push_back(endpoint);
        auto shortLeft = std::make_shared<std::atomic<bool>>(tag == shortOnce);
        server.on(endpoint, [cache, packageDir, tag, endpoint, shortLeft](const qxtest::LocalGameServer::Request&) {
            if (shortLeft->exchange(false)) {
                qxtest::LocalGameServer::Reply reply;
                reply.body = featurePackageArchive(packageDir, tag, true);
                reply.contentType = "application/zip";
                return reply;
            }
            return archiveReply(*cache, endpoint, [&] { return featurePackageArchive(packageDir, tag); });
        });
    }
    qxtest::LocalGameServer* self = &server;
    server.on("getfeatureupdates.php", [tags, self](const qxtest::LocalGameServer::Request& request) {
        const std::string base = self->baseUrl();
        nlohmann::json links = nlohmann::json::object();
        for (const auto& field : request.fields) {
            const std::string& key = field.first;
            if (key.compare(0, 9, "features[") != 0 || key.back() != ']') continue;
            const std::string tag = key.substr(9, key.size() - 10);
            if (std::binary_search(tags.begin(), tags.end(), tag))
                links[tag] = base + "packages/" + tag + "_feature.zip";
        }
        return qxtest::LocalGameServer::Reply::json(nlohmann::json{{"updates", links}}.dump());
    });
    return endpoints;
}

std::vector<std::string> serveMachinePackages(qxtest::LocalGameServer& server, const std::string& packageDir) {
    const std::vector<std::string> tags = tagsUnder(packageDir, kStageFolder);
    auto cache = std::make_shared<ArchiveCache>();
    std::vector<std::string> endpoints = {"getupdates.php"};
    for (const std::string& tag : tags) {
        for (bool highResolution : {true, false}) {
            const std::string endpoint = archiveEndpoint(tag, highResolution);
            endpoints.push_back(endpoint);
            server.on(endpoint,
                      [cache, packageDir, tag, highResolution, endpoint](const qxtest::LocalGameServer::Request&) {
                          return archiveReply(*cache, endpoint,
                                              [&] { return machinePackageArchive(packageDir, tag, highResolution); });
                      });
        }
    }
    // The port is known once the server has started: the links are written with it at each request.
    qxtest::LocalGameServer* self = &server;
    server.on("getupdates.php", [tags, self](const qxtest::LocalGameServer::Request& request) {
        const std::string base = self->baseUrl();
        const bool highResolution = request.field("assettype") == "android-hd";
        nlohmann::json links = nlohmann::json::object();
        for (const auto& field : request.fields) {
            const std::string& key = field.first;
            if (key.compare(0, 7, "themes[") != 0 || key.back() != ']') continue;
            const std::string tag = key.substr(7, key.size() - 8);
            if (std::binary_search(tags.begin(), tags.end(), tag))
                links[tag] = base + archiveEndpoint(tag, highResolution);
        }
        return qxtest::LocalGameServer::Reply::json(nlohmann::json{{"updates", links}}.dump());
    });
    return endpoints;
}

std::string bannerPictureFile(const std::string& packageDir, const std::string& tag, bool highResolution) {
    if (!isBannerTag(tag)) return {};
    for (const char* folder : {kPackagedFolder, kStandInFolder}) {
        const fs::path picture = fs::path(packageDir) / folder / pictureName(tag, highResolution);
        std::error_code error;
        if (fs::is_regular_file(picture, error)) return picture.string();
    }
    return {};
}

std::vector<std::string> serveLobbyBanners(qxtest::LocalGameServer& server, const std::string& packageDir) {
    std::set<std::pair<std::string, bool>> banners;
    addBannersUnder(fs::path(packageDir) / kPackagedFolder, banners);
    addBannersUnder(fs::path(packageDir) / kStandInFolder, banners);
    std::vector<std::string> endpoints = {"getbannerupdates.php"};
    for (const auto& banner : banners) {
        const std::string endpoint = bannerEndpoint(banner.first, banner.second);
        endpoints.push_back(endpoint);
        const std::string file = bannerPictureFile(packageDir, banner.first, banner.second);
        server.on(endpoint, [file](const qxtest::LocalGameServer::Request&) {
            qxtest::LocalGameServer::Reply reply;
            reply.body = readFile(file);
            reply.contentType = "image/png";
            if (reply.body.empty()) reply = qxtest::LocalGameServer::Reply::json("not found", 404);
            return reply;
        });
    }
    // The port is known once the server has started: the links are written with it at each request.
    qxtest::LocalGameServer* self = &server;
    server.on("getbannerupdates.php", [banners, self](const qxtest::LocalGameServer::Request& request) {
        const bool highResolution = request.field("assettype") == "hd";
        nlohmann::json links = nlohmann::json::object();
        for (const auto& field : request.fields) {
            if (field.first == "banners[]" && banners.count({field.second, highResolution}))
                links[field.second] = self->baseUrl() + bannerEndpoint(field.second, highResolution);
        }
        return qxtest::LocalGameServer::Reply::json(nlohmann::json{{"updates", links}}.dump());
    });
    return endpoints;
}

}  // namespace testserver
