// The test game server: the tests' local game server on 127.0.0.1 with a free port, answering the
// endpoints the game calls with canned replies, for the main job's run against a server.
//
//   quorvex_test_server [--offers] [--unlock-vip] [--machine-packages] [--banners]
//                       [--no-feature-packages | --feature-packages TAG,TAG] [--device-id ID] [--package DIR]
//                       [--christmas-2018] [--christmas-2018-short] [--easter-2018] [--special-event]
//                       [--machine-features] [--flying-sack] [--frequent-features]
//   # first line on stdout: the port
//
// --offers answers as on a busier day: a special gift, free spins granted on retro, the leprechaun there,
// promotions by placement (the e-mail offer at the lobby's entry, a single pack after the hourly collect, a VIP
// tab on a machine's entry, one inbox message of each kind, with their pictures), the e-mail registration taken
// and a gem gift in the store (CannedReplies.h); without it the server is quiet (no offer for any placement).
// --unlock-vip answers every device's "getisvipunlocked.php" with the lounge unlocked (the lobby then opens it).
// --machine-packages serves the packages of the machines whose pictures the app package holds in folders
// of their own (MachinePackages.h).
// --banners serves every lobby banner the app package has a picture of, its own or its stand-in
// (MachinePackages.h), so that the game downloads its banners as on a device: once they are all in, it asks for
// the offers of its placements and starts its feature downloads. Without it the banner check is answered with no
// link and a session's banners are in only where its script lays them ("#! banners"): the feature packages
// would otherwise come into every server session (the quiet odds ring the lottery call on each spin once its
// package is in).
// The feature packages of the app package's Images/Big/Feature/ folders are served unless
// --no-feature-packages is given (then the feature check is answered with no update: a session whose lobby
// banners are in, which starts the game's feature downloads, plays without the features), or only the features
// --feature-packages lists (tags as the game asks them, joined by ",");
// --device-id answers the device of that "device_id" as on a VIP player's day (CannedReplies.h).
// --package names the app package (default: the repository's data/).
// --christmas-2018 answers the Christmas 2018 centre in season (CannedReplies.h); --christmas-2018-short serves
// the first archive of its package "christmas_2018" a picture short (the next ones whole).
// --easter-2018 turns the Easter egg hunt on with one unclaimed egg in the lobby; --special-event answers one
// double-experience event shown in the lobby and the machines, with its two pictures (CannedReplies.h).
// --machine-features turns the money train and the magical chest on for every spin, --flying-sack the flying
// sack (CannedReplies.h).
// --frequent-features answers the odds with tables where every machine's features come often: free spins, bonus
// games, mystery boxes, jackpots, re-spin runs and their stacks, the money train, the chest, the match-any
// machines' wilds, the haunted house's ghosts, and level-ups (CannedReplies.h); --machine-features and
// --flying-sack, given with it, take over the replies they make.
// It serves until SIGTERM or SIGINT, or until its standard input closes (so it never outlives the script
// that started it). Each endpoint nobody answers is logged on stderr when first asked; at the end a
// summary lists every endpoint asked with its count.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CannedReplies.h"
#include "MachinePackages.h"
#include "support/LocalGameServer.h"

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) {
    g_stop = true;
}

// True when standard input has closed (end of file or an error); waits at most timeoutMs.
bool inputClosed(int timeoutMs) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&in, 1, timeoutMs);
    if (ready <= 0) return false;
    if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        if (!(in.revents & POLLIN)) return true;
    }
    char buffer[256];
    ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    return got <= 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool offers = false;
    bool machinePackages = false;
    bool banners = false;
    bool featurePackages = true;
    bool unlockVip = false;
    bool christmas2018 = false;
    bool easter2018 = false;
    bool specialEvent = false;
    bool machineFeatures = false;
    bool flyingSack = false;
    bool frequentFeatures = false;
    std::string shortFeature;
    std::vector<std::string> onlyFeatures;
    std::string vipDevice;
    std::string packageDir = QX_DEFAULT_PACKAGE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--offers") {
            offers = true;
        } else if (arg == "--unlock-vip") {
            unlockVip = true;
        } else if (arg == "--machine-packages") {
            machinePackages = true;
        } else if (arg == "--banners") {
            banners = true;
        } else if (arg == "--no-feature-packages") {
            featurePackages = false;
        } else if (arg == "--feature-packages" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string tag; std::getline(list, tag, ',');)
                if (!tag.empty()) onlyFeatures.push_back(tag);
        } else if (arg == "--device-id" && i + 1 < argc) {
            vipDevice = argv[++i];
        } else if (arg == "--christmas-2018") {
            christmas2018 = true;
        } else if (arg == "--easter-2018") {
            easter2018 = true;
        } else if (arg == "--special-event") {
            specialEvent = true;
        } else if (arg == "--machine-features") {
            machineFeatures = true;
        } else if (arg == "--flying-sack") {
            flyingSack = true;
        } else if (arg == "--frequent-features") {
            frequentFeatures = true;
        } else if (arg == "--christmas-2018-short") {
            shortFeature = "christmas_2018";
        } else if (arg == "--package" && i + 1 < argc) {
            packageDir = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: quorvex_test_server [--offers] [--unlock-vip] [--machine-packages] [--banners] "
                         "[--no-feature-packages | --feature-packages TAG,TAG] [--device-id ID] [--package DIR] "
                         "[--christmas-2018] [--christmas-2018-short] [--easter-2018] [--special-event] "
                         "[--machine-features] [--flying-sack] [--frequent-features]\n");
            return 2;
        }
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    qxtest::LocalGameServer server;
    std::set<std::string> answered;
    std::map<std::string, std::string> bodies;
    for (const testserver::CannedReply& reply : testserver::cannedReplies()) bodies[reply.endpoint] = reply.body;
    // The server unlocks the VIP lounge of whoever asks (the lobby then opens it).
    if (unlockVip) bodies["getisvipunlocked.php"] = R"({"isvipunlocked":true})";
    if (christmas2018) {
        for (const testserver::CannedReply& reply : testserver::christmas2018Replies())
            bodies[reply.endpoint] = reply.body;
    }
    if (easter2018) {
        for (const testserver::CannedReply& reply : testserver::easter2018Replies())
            bodies[reply.endpoint] = reply.body;
    }
    if (frequentFeatures) {
        for (const testserver::CannedReply& reply : testserver::frequentFeatureReplies())
            bodies[reply.endpoint] = reply.body;
        // The odds by the machine that asks (the retro-style machines keep their own), unless the flying sack's
        // server answers them.
        if (!flyingSack) {
            bodies.erase("getgameconstants.php");
            server.on("getgameconstants.php", [](const qxtest::LocalGameServer::Request& request) {
                return qxtest::LocalGameServer::Reply::json(testserver::frequentOddsReply(request.field("theme")));
            });
            answered.insert("/mobile/getgameconstants.php");
        }
    }
    if (machineFeatures) {
        for (const testserver::CannedReply& reply : testserver::machineFeatureReplies())
            bodies[reply.endpoint] = reply.body;
    }
    if (flyingSack) {
        for (const testserver::CannedReply& reply : testserver::flyingSackReplies())
            bodies[reply.endpoint] = reply.body;
    }
    if (specialEvent) {
        bodies.erase("getspecialtimedevents.php");
        server.on("getspecialtimedevents.php", [&server](const qxtest::LocalGameServer::Request&) {
            return qxtest::LocalGameServer::Reply::json(testserver::specialEventReply(server.baseUrl()));
        });
        answered.insert("/mobile/getspecialtimedevents.php");
        for (const testserver::ServedPicture& served : testserver::specialEventPictures()) {
            qxtest::LocalGameServer::Reply picture;
            picture.body = served.bytes;
            picture.contentType = "image/png";
            server.on(served.path, picture);
            answered.insert(std::string("/mobile/") + served.path);
        }
    }
    if (offers) {
        for (const testserver::CannedReply& reply : testserver::offerReplies()) bodies[reply.endpoint] = reply.body;
        bodies.erase("getpromobyplacement.php");
        server.on("getpromobyplacement.php", [&server](const qxtest::LocalGameServer::Request& request) {
            return qxtest::LocalGameServer::Reply::json(
                testserver::promotionsForPlacement(request.field("placement"), server.baseUrl()));
        });
        answered.insert("/mobile/getpromobyplacement.php");
        for (const testserver::ServedPicture& served : testserver::offerPictures()) {
            qxtest::LocalGameServer::Reply picture;
            picture.body = served.bytes;
            picture.contentType = "image/png";
            server.on(served.path, picture);
            answered.insert(std::string("/mobile/") + served.path);
        }
    }
    // The lobby's banners: getbannerupdates.php and one picture a banner.
    std::vector<std::string> bannerEndpoints = {"getbannerupdates.php"};
    if (banners) {
        bodies.erase(bannerEndpoints[0]);
        bannerEndpoints = testserver::serveLobbyBanners(server, packageDir);
        for (const std::string& endpoint : bannerEndpoints) answered.insert("/mobile/" + endpoint);
    }
    // The feature packages: getfeatureupdates.php and one archive a feature.
    std::vector<std::string> featureEndpoints = {"getfeatureupdates.php"};
    if (featurePackages) {
        featureEndpoints = testserver::serveFeaturePackages(server, packageDir, onlyFeatures, shortFeature);
    } else {
        server.on(featureEndpoints[0], qxtest::LocalGameServer::Reply::json(R"({"updates":{}})"));
    }
    for (const std::string& endpoint : featureEndpoints) answered.insert("/mobile/" + endpoint);
    // getupdates.php and two archives a machine.
    size_t machines = 0;
    if (machinePackages) {
        const std::vector<std::string> endpoints = testserver::serveMachinePackages(server, packageDir);
        machines = (endpoints.size() - 1) / 2;
        for (const std::string& endpoint : endpoints) answered.insert("/mobile/" + endpoint);
    }
    // The VIP device's own replies; every other device hears the day's (or an empty object where the day has none).
    std::map<std::string, std::string> vipBodies;
    if (!vipDevice.empty()) {
        for (const testserver::CannedReply& reply : testserver::vipDeviceReplies())
            vipBodies[reply.endpoint] = reply.body;
    }
    for (const auto& reply : vipBodies) {
        const std::string others = bodies.count(reply.first) ? bodies[reply.first] : std::string("{}");
        server.on(
            reply.first, [vipDevice, mine = reply.second, others](const qxtest::LocalGameServer::Request& request) {
                return qxtest::LocalGameServer::Reply::json(request.field("device_id") == vipDevice ? mine : others);
            });
        answered.insert("/mobile/" + reply.first);
        bodies.erase(reply.first);
    }
    for (const auto& reply : bodies) {
        server.on(reply.first, qxtest::LocalGameServer::Reply::json(reply.second));
        answered.insert("/mobile/" + reply.first);
    }
    if (!server.start()) {
        std::fprintf(stderr, "quorvex_test_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    std::fprintf(stderr, "quorvex_test_server: serving %s with %zu endpoints%s", server.baseUrl().c_str(),
                 answered.size(), offers ? ", with offers" : "");
    if (banners) std::fprintf(stderr, ", %zu banners", bannerEndpoints.size() - 1);
    std::fprintf(stderr, ", %zu feature packages", featureEndpoints.size() - 1);
    if (machinePackages) std::fprintf(stderr, ", %zu machine packages from %s", machines, packageDir.c_str());
    std::fprintf(stderr, "\n");

    std::map<std::string, size_t> asked;
    size_t seen = 0;
    auto collect = [&] {
        std::vector<qxtest::LocalGameServer::Request> requests = server.requests();
        for (; seen < requests.size(); ++seen) {
            const std::string& path = requests[seen].path;
            if (asked[path]++ == 0 && !answered.count(path)) {
                std::fprintf(stderr, "quorvex_test_server: not answered (404): %s %s\n", requests[seen].method.c_str(),
                             path.c_str());
            }
        }
    };
    while (!g_stop && !inputClosed(200)) collect();
    server.stop();
    collect();

    size_t total = 0, missing = 0;
    for (const auto& entry : asked) {
        bool known = answered.count(entry.first) > 0;
        total += entry.second;
        if (!known) ++missing;
        std::fprintf(stderr, "quorvex_test_server: %-52s %4zu %s\n", entry.first.c_str(), entry.second,
                     known ? "answered" : "404");
    }
    std::fprintf(stderr, "quorvex_test_server: %zu requests to %zu endpoints, %zu not answered\n", total, asked.size(),
                 missing);
    return 0;
}
