// The test game server: the tests' local game server on 127.0.0.1 with a free port, answering the
// endpoints the game calls with canned replies, for the main job's run against a server.
//
//   quorvex_test_server [--offers] [--unlock-vip] [--machine-packages] [--banners]
//                       [--no-feature-packages | --feature-packages TAG,TAG] [--device-id ID] [--package DIR]
//                       [--christmas-2018] [--christmas-2018-short] [--easter-2018] [--special-event]
//                       [--machine-features] [--flying-sack] [--flying-diamond] [--frequent-features]
//                       [--more-promos] [--sale] [--dynamic-no-money] [--rotating-events] [--kill-switch]
//                       [--facebook-login-splash] [--bundle-boost] [--rare-lottery] [--vellora-locked]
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
// sack (CannedReplies.h), --flying-diamond the flying diamond (the odds' reply of either alone: not both).
// --frequent-features answers the odds with tables where every machine's features come often: free spins, bonus
// games, mystery boxes, jackpots, re-spin runs and their stacks, the money train, the chest, the match-any
// machines' wilds, the haunted house's ghosts, and level-ups (CannedReplies.h); --machine-features and
// --flying-sack, given with it, take over the replies they make.
// --more-promos answers the promotions of the game's other kinds, one kind a reply in turn (a conversion, a
// social-connect offer, a gift, an informational message with a double pack, retro opened, a link opened, a rewarded
// video, an interactive video: CannedReplies.h), at the lobby's entry (after the day's e-mail offer with --offers)
// and at every placement the day leaves without an offer but the launch's, the machine's exit and the inbox's (they
// come with a lobby entry) and the stores' (they come with a store open), so that a session of eight lobby entries
// meets each kind.
// --sale makes the daily sale of the coin store and the VIP coin store ask for its lobby popup, with its picture;
// --dynamic-no-money answers the out-of-coins offer with its picture and two deals; --rotating-events names a hot
// machine and a VIP lounge machine of the mini jackpot among those the game offers (with --offers the leprechaun
// stays on retro); --bundle-boost puts a scratch-card bundle boost on the pack offers of --offers (the single pack
// and the VIP tab).
// --rare-lottery rings the lottery call on one spin in 25 instead of every spin (a player plays between two calls,
// and a run of free spins is not one call after the other).
// --kill-switch tells the game to stop (the lobby shows only the update popup): a session of its own.
// --facebook-login-splash asks the loading scene to show the social login to a player never connected.
// --vellora-locked answers the launch's game-lock check locked, with a message of its own: the lobby shows only
// the lock screen, whose close ends the app (a session of its own; the next launch against a server that answers
// unlocked takes it away).
// It serves until SIGTERM or SIGINT, or until its standard input closes (so it never outlives the script
// that started it). Each endpoint nobody answers is logged on stderr when first asked; at the end a
// summary lists every endpoint asked with its count.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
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
    bool flyingDiamond = false;
    bool frequentFeatures = false;
    bool morePromos = false;
    bool sale = false;
    bool dynamicNoMoney = false;
    bool rotatingEvents = false;
    bool killSwitch = false;
    bool facebookLoginSplash = false;
    bool bundleBoost = false;
    bool rareLottery = false;
    bool velloraLocked = false;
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
        } else if (arg == "--flying-diamond") {
            flyingDiamond = true;
        } else if (arg == "--frequent-features") {
            frequentFeatures = true;
        } else if (arg == "--more-promos") {
            morePromos = true;
        } else if (arg == "--sale") {
            sale = true;
        } else if (arg == "--dynamic-no-money") {
            dynamicNoMoney = true;
        } else if (arg == "--rotating-events") {
            rotatingEvents = true;
        } else if (arg == "--kill-switch") {
            killSwitch = true;
        } else if (arg == "--facebook-login-splash") {
            facebookLoginSplash = true;
        } else if (arg == "--bundle-boost") {
            bundleBoost = true;
        } else if (arg == "--rare-lottery") {
            rareLottery = true;
        } else if (arg == "--vellora-locked") {
            velloraLocked = true;
        } else if (arg == "--christmas-2018-short") {
            shortFeature = "christmas_2018";
        } else if (arg == "--package" && i + 1 < argc) {
            packageDir = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: quorvex_test_server [--offers] [--unlock-vip] [--machine-packages] [--banners] "
                         "[--no-feature-packages | --feature-packages TAG,TAG] [--device-id ID] [--package DIR] "
                         "[--christmas-2018] [--christmas-2018-short] [--easter-2018] [--special-event] "
                         "[--machine-features] [--flying-sack] [--flying-diamond] [--frequent-features] "
                         "[--more-promos] [--sale] "
                         "[--dynamic-no-money] [--rotating-events] [--kill-switch] [--facebook-login-splash] "
                         "[--bundle-boost] [--rare-lottery] [--vellora-locked]\n");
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
    auto servePictures = [&server, &answered](const std::vector<testserver::ServedPicture>& pictures) {
        for (const testserver::ServedPicture& served : pictures) {
            qxtest::LocalGameServer::Reply picture;
            picture.body = served.bytes;
            picture.contentType = "image/png";
            server.on(served.path, picture);
            answered.insert(std::string("/mobile/") + served.path);
        }
    };
    // A reply made at each request (it names this server's pictures, or reads the request).
    auto serveMade = [&server, &answered, &bodies](
                         const std::string& endpoint,
                         std::function<std::string(const qxtest::LocalGameServer::Request&)> make) {
        bodies.erase(endpoint);
        server.on(endpoint, [make](const qxtest::LocalGameServer::Request& request) {
            return qxtest::LocalGameServer::Reply::json(make(request));
        });
        answered.insert("/mobile/" + endpoint);
    };
    // The replies of a day's option replace the quiet ones of their endpoints.
    auto take = [&bodies](const std::vector<testserver::CannedReply>& replies) {
        for (const testserver::CannedReply& reply : replies) bodies[reply.endpoint] = reply.body;
    };
    take(testserver::cannedReplies());
    // The server unlocks the VIP lounge of whoever asks (the lobby then opens it).
    if (unlockVip) bodies["getisvipunlocked.php"] = R"({"isvipunlocked":true})";
    // The server locks the game of whoever asks, with its message for the lock screen.
    if (velloraLocked) {
        bodies["getvelloragamelocked.php"] =
            R"({"is_game_locked":true,"message_to_display":"Your game is locked, please contact support"})";
    }
    if (christmas2018) take(testserver::christmas2018Replies());
    if (easter2018) take(testserver::easter2018Replies());
    if (frequentFeatures) {
        take(testserver::frequentFeatureReplies());
        // The odds by the machine that asks (the retro-style machines keep their own), unless the flying sack's
        // server answers them.
        if (!flyingSack && !flyingDiamond) {
            serveMade("getgameconstants.php", [](const qxtest::LocalGameServer::Request& request) {
                return testserver::frequentOddsReply(request.field("theme"));
            });
        }
    }
    if (rareLottery) take(testserver::rareLotteryReplies());
    if (machineFeatures) take(testserver::machineFeatureReplies());
    if (flyingSack) take(testserver::flyingSackReplies());
    if (flyingDiamond) take(testserver::flyingDiamondReplies());
    if (specialEvent) {
        serveMade("getspecialtimedevents.php", [&server](const qxtest::LocalGameServer::Request&) {
            return testserver::specialEventReply(server.baseUrl());
        });
        servePictures(testserver::specialEventPictures());
    }
    if (offers) {
        take(testserver::offerReplies());
        servePictures(testserver::offerPictures());
    }
    std::atomic<size_t> lobbyEntries{0};
    std::atomic<size_t> promoTurn{0};
    if (offers || morePromos) {
        // The other kinds take turns at the lobby's entry (the day's e-mail offer first) and at every placement
        // the day leaves without an offer that does not come with another popup.
        serveMade("getpromobyplacement.php", [&server, &lobbyEntries, &promoTurn, offers, morePromos,
                                              bundleBoost](const qxtest::LocalGameServer::Request& request) {
            const std::string placement = request.field("placement");
            const std::string day = offers
                                        ? testserver::promotionsForPlacement(placement, server.baseUrl(), bundleBoost)
                                        : std::string("{}");
            if (!morePromos) return day;
            const bool lobbyEntry = placement == "theme_selection_screen";
            if (lobbyEntry && lobbyEntries++ == 0 && offers) return day;
            // The launch's, the machine's exit and the inbox come with a lobby entry, and the stores' with a
            // store open: a second popup would lie over the first.
            const bool withOtherPopup = placement == "did_finish_launching" || placement == "will_enter_foreground" ||
                                        placement == "exited_machine" || placement == "inbox" ||
                                        placement.rfind("store_", 0) == 0 || placement == "purchase_success";
            if (!lobbyEntry && (day != "{}" || withOtherPopup)) return day;
            return testserver::morePromotions(promoTurn++, server.baseUrl());
        });
    }
    if (sale) {
        serveMade("getcoinstore.php", [&server](const qxtest::LocalGameServer::Request&) {
            return testserver::salePromoCoinStoreReply(server.baseUrl());
        });
        serveMade("getvipcoinstore.php", [&server](const qxtest::LocalGameServer::Request&) {
            return testserver::salePromoVipCoinStoreReply(server.baseUrl());
        });
    }
    if (dynamicNoMoney) {
        serveMade("getdynamicnomorecoins.php", [&server](const qxtest::LocalGameServer::Request&) {
            return testserver::dynamicNoMoreCoinsReply(server.baseUrl());
        });
    }
    if (morePromos || sale || dynamicNoMoney) servePictures(testserver::morePromoPictures());
    if (rotatingEvents) {
        serveMade("getrotatingeventsbythemetags.php", [offers](const qxtest::LocalGameServer::Request& request) {
            const std::string reply = testserver::rotatingEventsReply(request.field("hotmachinestages"),
                                                                      request.field("rotatingjackpotstages"), offers);
            std::fprintf(stderr, "quorvex_test_server: the rotating events %s\n", reply.c_str());
            return reply;
        });
    }
    if (killSwitch) take(testserver::killSwitchReplies());
    if (facebookLoginSplash) take(testserver::facebookLoginSplashReplies());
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
