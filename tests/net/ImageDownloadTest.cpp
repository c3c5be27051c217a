// Pictures fetched by link: where each lands, the format guessed from the link, that only whole pictures
// count, that no link can place a file outside its folder, and the friend pictures put into waiting sprites.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "data/String.h"
#include "net/LoadImageTask.h"
#include "net/LoadSpriteByUrl.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// These eight bytes open a PNG file. The tests append plain text to them, giving bodies that count
// as pictures by their leading bytes although they could not be decoded; a test that needs a
// decodable picture uses pngOf instead.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);
const std::string kJpegBytes = std::string("\xff\xd8\xff\xe0", 4) + "jpeg bytes";

// Results and imageFormatFromLink carry the format as a plain int, so the enum values are cast to
// match before they are compared.
int format(qx::Image::Format f) {
    return static_cast<int>(f);
}

// Target for the download callbacks. It copies the values out of each result, so a test can look
// at them long after the callback without holding a reference to the result object itself.
class ImageRecorder : public qx::Ref {
public:
    struct Result {
        bool present = false;
        std::string path;
        std::string key;
        std::string data;
        // Stays at -1 when the callback brought no ImageParameters, so a refused download cannot
        // be mistaken for one with a format.
        int format = -1;
    };
    // A null result, or one of another type, fails the cast and leaves the defaults in place. That
    // is how a failed download shows up: an entry with present false.
    void onResult(qx::Ref* result) {
        Result r;
        if (auto* image = dynamic_cast<ImageParameters*>(result)) {
            r = {true, image->getFilePath(), image->getKey(), image->getData(), image->getImageFormat()};
        }
        // Pushed for failures too, because the tests wait on the number of callbacks and not on
        // the number of pictures.
        results.push_back(r);
    }
    std::vector<Result> results;
};

class ImageDownloadTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        ASSERT_TRUE(startServer());
        // The new object starts with one reference, which the fixture keeps until TearDown
        // releases it.
        recorder = new ImageRecorder();
    }
    void TearDown() override {
        // The base is torn down first, so anything that still points at the recorder during that
        // step finds it alive.
        nettest::NetTest::TearDown();
        recorder->release();
    }

    qx::SEL_CallFuncO onResult() const { return callfuncO_selector(ImageRecorder::onResult); }
    // Counts all entries since the last clear, not new ones: a test either passes a running total
    // (1, 2, 3, 4) or clears the results first. Callers assert the outcome because they index into
    // the results straight afterwards.
    bool waitResults(size_t count) {
        return advanceUntil([&] { return recorder->results.size() >= count; });
    }

    // A real picture the engine can decode.
    std::string pngOf(int width, int height) {
        // Four bytes for each pixel, all set to 200; a 20 by 10 picture takes 800 bytes.
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
        qx::Image* image = qx::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
        // The picture goes through a file because the test needs its encoded bytes, not the raw
        // pixels. The file is removed again so that it cannot be taken for something a download
        // left behind.
        const std::string path = writablePath() + "made.png";
        EXPECT_TRUE(image->saveToFile(path));
        const std::string bytes = qx::FileUtils::getInstance()->getStringFromFile(path);
        qx::FileUtils::getInstance()->removeFile(path);
        return bytes;
    }

    TaskManager* hub() { return TaskManager::getTaskManager(); }
    ImageRecorder* recorder = nullptr;
};

// In "a.png/b.jpg" the ".png" stands further left, yet JPEG is expected, so the leftmost ending is
// not what decides. A query after the ending does not hide it, and a link that names no ending
// gives UNKNOWN.
TEST(ImageFormatFromLink, FirstEndingFoundAnywhereDecides) {
    struct Case {
        const char* link;
        qx::Image::Format format;
    };
    const Case cases[] = {
        {"http://h/p/pic.png?size=2", qx::Image::Format::PNG},
        {"http://h/a.png/b.jpg", qx::Image::Format::JPEG},
        {"http://h/photo.jpeg", qx::Image::Format::JPEG},
        {"http://h/scan.tiff", qx::Image::Format::TIFF},
        {"http://h/picture?type=large", qx::Image::Format::UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(TaskManager::imageFormatFromLink(c.link), format(c.format)) << c.link;
}

// The name is what follows the last slash or backslash, and an empty string means refused. A query
// stays part of the name, as in "sale.png?v=2", while "." and "..", a line break inside the name
// and a length of 256 are all refused.
TEST(SafeFileNames, OnlyTheLastPartOfALinkAndNothingThatLeavesTheFolder) {
    struct Case {
        std::string text;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"https://cdn.example.com/promos/sale.png", "sale.png"},
        {"https://cdn.example.com/promos/sale.png?v=2", "sale.png?v=2"},
        {"../../shared_prefs/settings.xml", "settings.xml"},
        {"..\\..\\evil.png", "evil.png"},
        {"/etc/passwd", "passwd"},
        {"plain.jpg", "plain.jpg"},
        {"https://cdn.example.com/promos/", ""},
        {"https://cdn.example.com/..", ""},
        {".", ""},
        {"", ""},
        {"bad\nname.png", ""},
        {std::string(256, 'a'), ""},
    };
    // Only the first 60 characters go into a failure message, which keeps the 256-character case
    // readable.
    for (const Case& c : cases) EXPECT_EQ(Tools::safeFileName(c.text), c.name) << c.text.substr(0, 60);
    // isSafeFileName judges the text as it stands and cuts nothing off, so a separator makes it
    // false. Two dots inside a longer name are harmless, since they do not name the parent folder.
    EXPECT_FALSE(Tools::isSafeFileName("a/b.png"));
    EXPECT_TRUE(Tools::isSafeFileName("a..b.png"));
}

TEST_F(ImageDownloadTest, SocialNetworkPictureNames) {
    const std::string folder = writablePath() + LinkedFileNames::kProfilePictures + "/";
    // Named by the whole link: its picture extension when it names one, ".jpg" otherwise.
    const struct {
        const char* link;
        // The ".sqlite" link gets ".jpg", because only a picture extension is carried over. Its
        // ".." parts reach the path only through the hash, so they cannot move the file.
        const char* ending;
    } cases[] = {{"https://cdn.fb/v/t1/12345_n.jpg?oh=ab", ".jpg"},
                 {"https://graph.example.com/picture?asid=998877&height=200&width=200", ".jpg"},
                 {"https://cdn.fb/v/t1/12345_n.png", ".png"},
                 {"https://cdn.fb/../../UserDefault.sqlite", ".jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The hash covers the whole link with its query, so the same picture asked for in two
        // sizes gets two files.
        EXPECT_EQ(TaskManager::getFacebookImageDestination(c.link), folder + Tools::sha256(c.link) + c.ending);
    }
    // A link that ends in a slash names no file and gives an empty path, even though its text
    // could be hashed.
    EXPECT_EQ(TaskManager::getFacebookImageDestination("https://cdn.fb/pictures/"), "");
}

TEST_F(ImageDownloadTest, PicturesLandWhereTheirLinkSays) {
    server.on("inbox/msg1.png", LocalGameServer::Reply::json(kPngSignature + "inbox"));
    server.on("promo/sale.jpg", LocalGameServer::Reply::json(kJpegBytes));
    server.on("events/pic_n.png", LocalGameServer::Reply::json(kPngSignature + "event"));
    server.on("profile/me_n.jpg", LocalGameServer::Reply::json(kJpegBytes));
    const std::string w = writablePath();

    // Each download is awaited before the next one starts, so that results 0 to 3 can be matched
    // to the four calls by position.
    hub()->downloadInboxMessageImage(g_baseApiUrl + "inbox/msg1.png", 3, recorder, onResult());
    ASSERT_TRUE(waitResults(1));
    // The name passed here, like "event_" and "me_" below, does not appear in the expected path;
    // the link alone decides it.
    Task* promo = hub()->loadPromoImageFromUrl(g_baseApiUrl + "promo/sale.jpg", "ignored", recorder, onResult());
    EXPECT_NE(promo, nullptr);
    ASSERT_TRUE(waitResults(2));
    hub()->loadImageFromUrl(g_baseApiUrl + "events/pic_n.png", "event_", recorder, onResult());
    ASSERT_TRUE(waitResults(3));
    hub()->loadFacebookImageFromUrl(g_baseApiUrl + "profile/me_n.jpg", "me_", recorder, onResult());
    ASSERT_TRUE(waitResults(4));

    const auto& r = recorder->results;
    EXPECT_EQ(r[0].path, w + "inboxPromos/" + Tools::sha256(g_baseApiUrl + "inbox/msg1.png") + ".png");
    EXPECT_EQ(r[0].format, format(qx::Image::Format::PNG));
    EXPECT_EQ(r[0].data, kPngSignature + "inbox");
    EXPECT_TRUE(qx::FileUtils::getInstance()->isDirectoryExist(w + "inboxPromos")) << "the caller can write there";
    EXPECT_EQ(r[1].path, w + "promoImages/" + Tools::sha256(g_baseApiUrl + "promo/sale.jpg") + ".jpg");
    EXPECT_EQ(r[1].format, format(qx::Image::Format::JPEG));
    EXPECT_EQ(r[2].path, w + "eventImages/" + Tools::sha256(g_baseApiUrl + "events/pic_n.png") + ".png");
    EXPECT_EQ(r[3].path, w + "profileImages/" + Tools::sha256(g_baseApiUrl + "profile/me_n.jpg") + ".jpg");
    EXPECT_EQ(r[3].format, format(qx::Image::Format::JPEG));
    // A profile picture also updates the path held by FacebookManager, which has to agree with the
    // path in the result.
    EXPECT_EQ(FacebookManager::getInstance()->getFacebookImagePath(), r[3].path);
    for (const char* folder : {"promoImages", "eventImages", "profileImages"})
        EXPECT_TRUE(qx::FileUtils::getInstance()->isDirectoryExist(w + folder)) << folder;
}

TEST_F(ImageDownloadTest, InboxPicturesKeepToTheirFolderAndNeverShareAFile) {
    const std::string folder = writablePath() + "inboxPromos/";
    // Each link with where the server sees it (the transfer resolves "..", not its escaped form).
    const std::vector<std::pair<std::string, std::string>> served = {{"a/m.png", "a/m.png"},
                                                                     {"b/m.png", "b/m.png"},
                                                                     {"inbox/../../../keystore.png", "/keystore.png"},
                                                                     {"inbox/%2e%2e/x.png", "inbox/../x.png"}};
    std::vector<std::string> links;
    for (const auto& [link, path] : served) {
        server.on(path, LocalGameServer::Reply::json(kPngSignature + link));
        links.push_back(link);
    }
    // All downloads are started before any is awaited, so results may arrive in any order and the
    // checks below do not match them to links by index.
    for (const std::string& link : links)
        hub()->downloadInboxMessageImage(g_baseApiUrl + link, 0, recorder, onResult());
    ASSERT_TRUE(waitResults(links.size()));
    std::vector<std::string> paths;
    for (const auto& result : recorder->results) {
        SCOPED_TRACE(result.path);
        ASSERT_TRUE(result.present);
        // rfind with start 0 can match only at the very beginning, which makes it a prefix test.
        // The next check searches for a slash from the end of that prefix onwards.
        EXPECT_EQ(result.path.rfind(folder, 0), 0u) << "inside the inbox's folder";
        EXPECT_EQ(result.path.find('/', folder.size()), std::string::npos) << "and in no folder below it";
        EXPECT_EQ(result.path.find(".."), std::string::npos);
        paths.push_back(result.path);
    }
    // std::unique drops only neighbouring duplicates, hence the sort. It returns the end when
    // nothing was dropped; "a/m.png" and "b/m.png" would collide here if files were named by the
    // last part of the link.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::unique(paths.begin(), paths.end()), paths.end()) << "links that end alike share no file";

    hub()->downloadInboxMessageImage("", 0, recorder, onResult());
    // One more than before, as the earlier results were not cleared: an empty link still calls
    // back, with no picture.
    ASSERT_TRUE(waitResults(links.size() + 1));
    EXPECT_FALSE(recorder->results.back().present) << "an empty link fetches nothing";
}

TEST_F(ImageDownloadTest, OnlyAWholePictureCounts) {
    struct Case {
        const char* name;
        LocalGameServer::Reply reply;
    };
    // Each case fails on a different point: the content is no picture, the status is an error
    // despite picture bytes, the body is empty, or the transfer breaks off.
    const std::vector<Case> cases = {
        {"error page with status 200", LocalGameServer::Reply::json("<html>Not Found</html>")},
        {"picture bytes with status 404", LocalGameServer::Reply::json(kPngSignature + "x", 404)},
        {"empty body", LocalGameServer::Reply::json("")},
        {"cut transfer", LocalGameServer::Reply::dropped()},
    };
    for (const Case& c : cases) {
        // Cleared so that the count of one and the entry at index 0 belong to this case and not to
        // the previous one.
        recorder->results.clear();
        server.on("pic.png", c.reply);
        hub()->loadPromoImageFromUrl(g_baseApiUrl + "pic.png", "", recorder, onResult());
        ASSERT_TRUE(waitResults(1)) << c.name;
        EXPECT_FALSE(recorder->results[0].present) << c.name;

        // The friend-picture task writes the file itself: nothing may be written.
        const std::string path = writablePath() + "friend.png";
        // Counted before the task starts: its request may arrive at once.
        const size_t before = server.requestsTo("pic.png").size();
        // This task is expected to stay silent on failure, so there is no callback to wait for.
        // The test waits for the request to reach the server instead.
        hub()->getExecutor()->runTaskOnAuxThread(
            new LoadSpriteByUrl(g_baseApiUrl + "pic.png", path, 0, "k", recorder, onResult()), 1);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo("pic.png").size() == before + 1; })) << c.name;
        // Gives a wrong delivery or a wrong file time to appear; checking right after the request
        // would pass too early. The single result still expected is the failed promo download from
        // above.
        runFrames(20);
        EXPECT_EQ(recorder->results.size(), 1u) << c.name << ": nothing delivered";
        EXPECT_FALSE(qx::FileUtils::getInstance()->isFileExist(path)) << c.name;
    }
}

TEST_F(ImageDownloadTest, ALinkWithoutASafeNameFetchesNothing) {
    // Tools::safeFileName accepts a bare name such as "plain.jpg", but as a link, text without a
    // slash is refused.
    hub()->downloadInboxMessageImage("no-slash.png", 0, recorder, onResult());
    hub()->downloadInboxMessageImage(g_baseApiUrl + "inbox/", 0, recorder, onResult());
    // The null return does not replace the callback: this call is one of the five results awaited
    // below.
    EXPECT_EQ(hub()->loadPromoImageFromUrl(g_baseApiUrl + "promo/..", "", recorder, onResult()), nullptr);
    hub()->loadImageFromUrl(g_baseApiUrl + "events/", "event_", recorder, onResult());
    hub()->loadFacebookImageFromUrl(g_baseApiUrl + "profile/..", "me_", recorder, onResult());
    ASSERT_TRUE(waitResults(5));
    for (const auto& result : recorder->results) EXPECT_FALSE(result.present);
    // Checked after all five callbacks have come, so it shows that the links were refused before
    // any request was sent.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(logged("no safe file name"));
}

// A link that ends in the name of a file the game keeps, whatever the kind of picture and whatever name the
// caller passes, lands in its kind's folder and leaves the kept file as it was.
TEST_F(ImageDownloadTest, ALinkNamedLikeAKeptFileLandsInItsKindsFolder) {
    const std::string w = writablePath();
    // The store and its log are the open store's own; the other two are written here.
    const std::vector<std::string> kept = {"UserDefault.sqlite", "UserDefault.sqlite-wal", "defaultsBackup.json",
                                           "gemUnlockedThemes.json"};
    for (const std::string& name : kept) {
        if (name.rfind("UserDefault", 0) != 0) writeFile(name, "kept " + name);
        server.on("kept/" + name, LocalGameServer::Reply::json(kPngSignature + name));
    }
    const struct {
        const char* kind;
        const char* folder;
        // A plain function pointer, which the lambdas convert to only because they capture
        // nothing; the hub, link, recorder and selector therefore come in as arguments.
        void (*fetch)(TaskManager*, const std::string&, ImageRecorder*, qx::SEL_CallFuncO);
    } kinds[] = {
        {"inbox", "inboxPromos",
         [](TaskManager* h, const std::string& l, ImageRecorder* r, qx::SEL_CallFuncO s) {
             h->downloadInboxMessageImage(l, 0, r, s);
         }},
        {"offer", "promoImages",
         [](TaskManager* h, const std::string& l, ImageRecorder* r, qx::SEL_CallFuncO s) {
             h->loadPromoImageFromUrl(l, "", r, s);
         }},
        {"timed event", "eventImages",
         [](TaskManager* h, const std::string& l, ImageRecorder* r, qx::SEL_CallFuncO s) {
             h->loadImageFromUrl(l, "", r, s);
         }},
        {"profile", "profileImages",
         [](TaskManager* h, const std::string& l, ImageRecorder* r, qx::SEL_CallFuncO s) {
             h->loadFacebookImageFromUrl(l, "", r, s);
         }},
    };
    // Four kinds times four names makes sixteen downloads. Each one is written out, so a path that
    // led to a kept file would damage it and be noticed.
    for (const auto& kind : kinds) {
        for (const std::string& name : kept) {
            SCOPED_TRACE(std::string(kind.kind) + " " + name);
            recorder->results.clear();
            kind.fetch(hub(), g_baseApiUrl + "kept/" + name, recorder, onResult());
            ASSERT_TRUE(waitResults(1));
            const ImageRecorder::Result& result = recorder->results[0];
            ASSERT_TRUE(result.present);
            EXPECT_EQ(result.path.rfind(w + kind.folder + "/", 0), 0u);
            // The screens write the bytes where the result says: there is no kept file there.
            ASSERT_TRUE(qx::FileUtils::getInstance()->writeStringToFile(result.data, result.path));
            // The test does not know the contents of the store's files, so it checks only that
            // they do not begin with the PNG signature, as they would if the picture had
            // overwritten them.
            EXPECT_NE(qx::FileUtils::getInstance()->getStringFromFile(w + name).rfind(kPngSignature, 0), 0u);
        }
    }
    // These two were written by the test and can be compared in full, once all the downloads are
    // done.
    for (const char* name : {"defaultsBackup.json", "gemUnlockedThemes.json"})
        EXPECT_EQ(qx::FileUtils::getInstance()->getStringFromFile(w + name), std::string("kept ") + name);
}

TEST_F(ImageDownloadTest, FriendPicturesFillTheirWaitingSprites) {
    // A decodable picture is needed, because the sprite's new scale is worked out from the
    // picture's real size.
    server.on("friends/a_n.jpg", LocalGameServer::Reply::json(pngOf(20, 10)));
    qx::Dictionary* links = qx::Dictionary::create();
    links->setObject(qx::String::create(g_baseApiUrl + "friends/a_n.jpg"), "friendImage0");
    links->setObject(qx::String::create(""), "friendImage1");
    qx::Dictionary* sprites = qx::Dictionary::create();
    qx::Sprite* waiting = qx::Sprite::create();
    // The size to be filled. Width and height are scaled separately: 40 / 20 gives 2 and 40 / 10
    // gives 4, so the picture's proportions are not kept.
    waiting->setContentSize(qx::Size(40, 40));
    waiting->retain();  // on screen in the game; here the test holds it past the dictionary's replacement
    qx::Sprite* untouched = qx::Sprite::create();
    sprites->setObject(waiting, "friendImage0");
    sprites->setObject(untouched, "friendImage1");

    // Returns 2 because the entry with the empty link is counted as well, although only one
    // request goes out.
    EXPECT_EQ(hub()->loadSpriteFromUrl("fr_", links, sprites), 2);
    // A fresh sprite has scale 1, so any other value shows that the picture has been put in.
    ASSERT_TRUE(advanceUntil([&] { return waiting->getScaleX() != 1.f; }));
    EXPECT_FLOAT_EQ(waiting->getScaleX(), 40.f / 20.f);
    EXPECT_FLOAT_EQ(waiting->getScaleY(), 40.f / 10.f);
    EXPECT_EQ(server.requests().size(), 1u) << "the empty link is skipped";
    // Friend pictures are stored under the same link-based name as profile pictures; the "fr_"
    // prefix plays no part in it.
    const std::string saved = TaskManager::getFacebookImageDestination(g_baseApiUrl + "friends/a_n.jpg");
    EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(saved));

    // A completion for a key the newest dictionary lacks changes nothing; an empty set starts nothing.
    EXPECT_EQ(hub()->loadSpriteFromUrl("fr_", qx::Dictionary::create(), qx::Dictionary::create()), 0);
    // Built by hand to play a download that finishes after its set was replaced. The path leads to
    // a real picture and the key was valid in the first set, so only the newest dictionary can
    // make it miss.
    ImageParameters* late = new ImageParameters(saved, 0, "friendImage0", "");
    hub()->loadSpriteFromUrlOnCompletion(late);
    late->release();
    EXPECT_FLOAT_EQ(waiting->getScaleX(), 2.f);
    EXPECT_EQ(server.requests().size(), 1u);
    // Balances the retain above; until here the test's own reference keeps the sprite readable
    // after its dictionary was replaced.
    waiting->release();
}

}  // namespace
