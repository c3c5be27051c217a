// Lobby banners: the one link request that teaches the link pattern, the banner files fetched from built
// links (five per round at most), the unusable link replies, the retries of a failed banner, the room
// check, and the test game server's banners (its --banners) as the game downloads them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MachinePackages.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/NetFixture.h"
#include "platform/FileUtils.h"
#include "support/EngineTest.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// The eight bytes of the PNG signature, then plain text: enough to pass as a picture by its first
// bytes, though no decoder could draw it. The length is given explicitly, so the text is taken as
// exactly these 8 bytes.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "banner bytes";

// The shared manager keeps its link pattern for the life of the process; every case starts it afresh
// (each case's server has its own port).
struct BannerReset : BannerDownloadManager {
    // Touches the manager through pointers to members named via the derived struct. That gives
    // access to inherited members on an object which is not itself a BannerReset, so no cast is
    // needed.
    static void reset(BannerDownloadManager* banners, const std::vector<std::string>& tags) {
        banners->*(&BannerReset::isUrlKnown) = false;
        banners->*(&BannerReset::isRequestingUrl) = false;
        // With both parts empty no link can be built, so the next banner asked for has to go
        // through the link request again.
        banners->*(&BannerReset::urlPrefix) = "";
        banners->*(&BannerReset::urlSuffix) = "";
        banners->resetDownloadQueue();
        // Progress is kept per tag and outlives a case, so a tag used by a new case must be added
        // to the list in SetUp.
        for (const std::string& tag : tags) banners->setProgressBarToZero(tag);
    }
};

// Drives the process-wide banner manager against a local server. Each case sets the replies, asks
// for banners, then runs frames until the saved file or the manager's state shows the outcome.
class BannerDownloadTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        // Far above the limit of 50 that NoLinkRequestWithoutRoom finds, so the room check stays
        // out of the way of the other cases.
        setFreeSpace(1000);
        banners = ContentManager::sharedContentManager()->getBannerDownloadManager();
        BannerReset::reset(
            banners, {"bnr_a", "bnr_b", "bnr_c", "bnr_d", "bnr_e", "bnr_f", "bnr_g", "casino", "alien", "no_such"});
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs without its
        // server.
        ASSERT_TRUE(startServer());
    }

    // Answers the Java call for free space; "()J" is the JNI signature of a method without
    // arguments that returns a long. The value is captured by copy, and a later call in the same
    // case puts a new answer in place.
    static void setFreeSpace(int64_t space) {
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "getFreeSpace", "()J",
                                       [space](const std::vector<qx::JniValue>&) { return qx::JniValue(space); });
    }

    // The link reply names the banner of tag under "banners/<tag>.png"; every banner there is a picture.
    void serveLinkFor(const std::string& tag, const std::vector<std::string>& banners) {
        // For bnr_a the pieces join to {"updates":{"bnr_a":"<base>banners/bnr_a.png"}}. The tag
        // goes in unescaped, so it must not hold quotes or backslashes.
        server.on("getbannerupdates.php", LocalGameServer::Reply::json(R"({"updates":{")" + tag + R"(":")" +
                                                                       g_baseApiUrl + "banners/" + tag + R"(.png"}})"));
        for (const std::string& banner : banners)
            server.on("banners/" + banner + ".png", LocalGameServer::Reply::json(kPicture));
    }

    // Reads in binary mode so that the \r\n inside the PNG signature is not translated. A missing
    // file gives an empty string, the same as an empty file.
    static std::string contentsOf(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    bool bannerSaved(const std::string& tag) {
        return qx::FileUtils::getInstance()->isFileExist(Tools::getAssetsPathByBanner(tag));
    }

    // Belongs to the shared content manager; the fixture borrows it and must not delete it.
    BannerDownloadManager* banners = nullptr;
};

TEST_F(BannerDownloadTest, LearnsTheLinkPatternAndSavesBanners) {
    serveLinkFor("bnr_a", {"bnr_a", "bnr_b"});
    banners->downloadSingleBanner("bnr_a");
    // The flag is up as soon as the call returns, before a frame has run.
    EXPECT_TRUE(banners->isRequestingURL());
    ASSERT_TRUE(advanceUntil([&] { return bannerSaved("bnr_a"); }));

    const auto asked = server.requestsTo("getbannerupdates.php");
    // Fatal, because the next lines index the first request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("banners[]"), "bnr_a");
    EXPECT_EQ(asked[0].field("version"), Tools::getVersionApp());
    EXPECT_EQ(asked[0].fieldCount("assettype"), 1u);
    EXPECT_EQ(asked[0].field("assettype"), Tools::getDeviceSuffix()) << "the bare suffix, not android-hd";
    EXPECT_EQ(contentsOf(Tools::getAssetsPathByBanner("bnr_a")), kPicture);
    // bnr_x was never asked for: its link comes purely from putting another tag in the place where
    // bnr_a stood in the learnt link.
    EXPECT_EQ(banners->getURLLocationForTheme("bnr_x"), g_baseApiUrl + "banners/bnr_x.png");
    // The file can be on disk before the finish event is posted, so the event gets its own wait
    // before the progress is read.
    ASSERT_TRUE(advanceUntil([&] { return postCount("BANNER_DOWNLOAD_FINISHED_EVENT") == 1; }));
    EXPECT_EQ(banners->getPercentForPackage("bnr_a"), 0);
    EXPECT_FALSE(banners->shouldDownloadBanner("bnr_a")) << "in place now";

    // The pattern is known: the next banner comes straight from its built link.
    banners->downloadSingleBanner("bnr_b");
    // Read before any frame runs; 1 is the mark of a started download, 0 of one that is not
    // running.
    EXPECT_EQ(banners->getPercentForPackage("bnr_b"), 1) << "started at once";
    ASSERT_TRUE(advanceUntil([&] { return bannerSaved("bnr_b"); }));
    EXPECT_EQ(server.requestsTo("getbannerupdates.php").size(), 1u);
}

// Asks for seven banners while no pattern is known. The first call sends the link request and the
// rest wait in the queue until the answer releases them in rounds.
TEST_F(BannerDownloadTest, QueuedBannersStartFiveAtATime) {
    const std::vector<std::string> tags = {"bnr_a", "bnr_b", "bnr_c", "bnr_d", "bnr_e", "bnr_f", "bnr_g"};
    serveLinkFor("bnr_a", tags);
    for (const std::string& tag : tags) banners->downloadSingleBanner(tag);
    // A repeated tag must not take a second place: eight calls make one link request and six queue
    // entries.
    banners->downloadSingleBanner("bnr_b");
    // The link request may reach the server at once (a worker sends it), but its answer only comes in a frame.
    EXPECT_TRUE(banners->isRequestingURL());
    EXPECT_LE(server.requests().size(), 1u);
    ASSERT_EQ(banners->getBannerQueue().size(), 6u) << "asked while the link request is out; bnr_b once";

    ASSERT_TRUE(advanceUntil([&] { return banners->isURLKnown(); }));
    int started = 0;
    // Adds 1 for each tag whose progress is exactly 1. The count is taken right after the pattern
    // becomes known, before more frames could finish a download. Five started and two queued make
    // seven, so bnr_a, whose tag went into the link request, counts against the limit of five as
    // well.
    for (const std::string& tag : tags) started += banners->getPercentForPackage(tag) == 1;
    EXPECT_EQ(started, 5);
    EXPECT_EQ(banners->getBannerQueue().size(), 2u);

    ASSERT_TRUE(advanceUntil([&] {
        for (const std::string& tag : tags)
            if (!bannerSaved(tag)) return false;
        return true;
    }));
    EXPECT_EQ(server.requestsTo("getbannerupdates.php").size(), 1u);
    EXPECT_TRUE(banners->getBannerQueue().empty());
}

TEST_F(BannerDownloadTest, UnusableLinkRepliesAreForgotten) {
    struct Case {
        const char* name;
        LocalGameServer::Reply reply;
    };
    // Each reply breaks one condition. The first has a usable link and fails by its status alone;
    // the last has a link in which the tag does not occur, so there is no place to put another
    // tag.
    const std::vector<Case> cases = {
        {"status 500", LocalGameServer::Reply::json(R"({"updates":{"bnr_c":"http://x/bnr_c.png"}})", 500)},
        {"not JSON", LocalGameServer::Reply::json("<html>busy</html>")},
        {"no updates", LocalGameServer::Reply::json(R"({"other":1})")},
        {"updates null", LocalGameServer::Reply::json(R"({"updates":null})")},
        {"link not a string", LocalGameServer::Reply::json(R"({"updates":{"bnr_c":7}})")},
        {"tag missing", LocalGameServer::Reply::json(R"({"updates":{"bnr_d":"http://x/bnr_d.png"}})")},
        {"link without the tag", LocalGameServer::Reply::json(R"({"updates":{"bnr_c":"http://x/banner.png"}})")},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        server.on("getbannerupdates.php", c.reply);
        // The same tag is asked for in each round, which also shows that an unusable reply does
        // not block the next link request.
        banners->downloadSingleBanner("bnr_c");
        ++sent;
        // Waits for the request to arrive, then for the manager to finish with its answer; the
        // checks below would mean nothing while the answer is still on its way.
        ASSERT_TRUE(advanceUntil([&] { return server.requestsTo("getbannerupdates.php").size() == sent; })) << c.name;
        ASSERT_TRUE(advanceUntil([&] { return !banners->isRequestingURL(); })) << c.name;
        EXPECT_FALSE(banners->isURLKnown()) << c.name;
        EXPECT_EQ(banners->getURLLocationForTheme("bnr_c"), "") << c.name;
    }
    // Gives a wrongly started banner fetch time to reach the server before the requests are
    // counted.
    runFrames(5);
    EXPECT_FALSE(bannerSaved("bnr_c"));
    EXPECT_EQ(server.requests().size(), cases.size()) << "no banner fetched from an unusable reply";
}

TEST_F(BannerDownloadTest, AFailedBannerIsAskedAgainAFewTimesThenGivenUp) {
    // An error page with status 200 is not a banner, and a 404 is not either: neither is saved.
    struct Case {
        const char* tag;
        LocalGameServer::Reply reply;
    };
    // Each case isolates one check: bnr_d has a good status and a bad body, bnr_e real picture
    // bytes and a bad status.
    const std::vector<Case> cases = {{"bnr_d", LocalGameServer::Reply::json("<html>Not here</html>")},
                                     {"bnr_e", LocalGameServer::Reply::json(kPicture, 404)}};
    // The pattern is learnt from bnr_a first, so the failing banners go straight to their built
    // links and their requests can be counted by path.
    serveLinkFor("bnr_a", {"bnr_a"});
    banners->downloadSingleBanner("bnr_a");
    ASSERT_TRUE(advanceUntil([&] { return bannerSaved("bnr_a"); }));
    for (const Case& c : cases) {
        server.on(std::string("banners/") + c.tag + ".png", c.reply);
        banners->downloadSingleBanner(c.tag);
        // The first try plus the allowed repeats.
        const size_t attempts = 1 + BannerDownloadManager::kMaxFailedAttempts;
        ASSERT_TRUE(advanceUntil([&] { return logged(std::string(c.tag) + " failed"); })) << c.tag;
        // Extra frames, so that one attempt too many would show in the count.
        runFrames(10);
        EXPECT_EQ(server.requestsTo(std::string("banners/") + c.tag + ".png").size(), attempts) << c.tag;
        EXPECT_FALSE(bannerSaved(c.tag)) << c.tag;
        EXPECT_EQ(banners->getPercentForPackage(c.tag), 0) << c.tag;
    }

    // Asked anew later, the banner gets its attempts again.
    server.on("banners/bnr_e.png", LocalGameServer::Reply::json(kPicture));
    banners->downloadSingleBanner("bnr_e");
    ASSERT_TRUE(advanceUntil([&] { return bannerSaved("bnr_e"); }));
}

// Pins the limit from both sides: 49 is refused with a message to the player, 50 is enough.
TEST_F(BannerDownloadTest, NoLinkRequestWithoutRoom) {
    setFreeSpace(49);
    banners->downloadSingleBanner("bnr_f");
    EXPECT_FALSE(banners->isRequestingURL());
    bool told = false;
    // Looks through the recorded Java calls for the message text in any argument, so the check
    // does not depend on the argument order.
    for (const qx::JniCall& call : jniCalls())
        if (call.methodName == "displayMessage")
            for (const qx::JniValue& arg : call.args)
                told |= arg.asString() == "Free some space on your device to download";
    EXPECT_TRUE(told);
    runFrames(5);
    EXPECT_TRUE(server.requests().empty());

    setFreeSpace(50);
    serveLinkFor("bnr_f", {"bnr_f"});
    // The refusal leaves nothing behind that would stop the same banner from being asked for
    // again.
    banners->downloadSingleBanner("bnr_f");
    ASSERT_TRUE(advanceUntil([&] { return bannerSaved("bnr_f"); }));
}

// Goes to the task manager directly, past the banner manager's own checks, once without a link and
// once without a path. The log line may come from either call; the empty request list covers both.
TEST_F(BannerDownloadTest, ABannerDownloadNeedsALinkAndAPath) {
    TaskManager::getTaskManager()->downloadBanner("", Tools::getAssetsPathByBanner("bnr_g"), "bnr_g");
    TaskManager::getTaskManager()->downloadBanner(g_baseApiUrl + "banners/bnr_g.png", "", "bnr_g");
    runFrames(5);
    EXPECT_TRUE(logged("Error: incorrect banner url for theme: 'bnr_g'"));
    EXPECT_TRUE(server.requests().empty());
}

// The test game server hands out the app package's banners: a machine's own picture, or the stand-in of one the
// package has none for, under a link the game patterns the others on. A machine without a picture gets no link,
// and its built link finds nothing.
TEST_F(BannerDownloadTest, TheTestServersBannersAreThePackagesPictures) {
    const std::string package = qxtest::sourceDir() + "/data";
    testserver::serveLobbyBanners(server, package);
    // Asked first, while no pattern is known, so it has to go through the link request, and the
    // reply without its link teaches nothing.
    banners->downloadSingleBanner("no_such");
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount("getbannerupdates.php") == 1; }));
    ASSERT_TRUE(advanceUntil([&] { return !banners->isRequestingURL(); }));
    EXPECT_FALSE(banners->isURLKnown());

    const struct {
        const char* tag;
        const char* picture;
    } cases[] = {{"casino", "Others/SelectThemeScreen/ThemeBack_casino"},
                 {"alien", "Others/BannerStandIns/ThemeBack_alien"}};
    // casino sends the second link request; alien waits for that answer and uses the pattern.
    for (const auto& c : cases) banners->downloadSingleBanner(c.tag);
    ASSERT_TRUE(advanceUntil([&] { return bannerSaved("casino") && bannerSaved("alien"); }));
    for (const auto& c : cases) {
        const std::string picture = contentsOf(package + "/Images/Big/" + Tools::imageNameForName(c.picture));
        // A missing package file would read as empty, and comparing two empty strings would prove
        // nothing.
        ASSERT_FALSE(picture.empty()) << c.picture;
        EXPECT_EQ(contentsOf(Tools::getAssetsPathByBanner(c.tag)), picture) << c.tag;
    }
    // One request for no_such and one for casino.
    EXPECT_EQ(server.requestCount("getbannerupdates.php"), 2u);

    // With the pattern known, the same tag now gets a built link, and the download itself fails.
    banners->downloadSingleBanner("no_such");
    ASSERT_TRUE(advanceUntil([&] { return logged("no_such failed"); }));
    EXPECT_FALSE(bannerSaved("no_such"));
}

}  // namespace
