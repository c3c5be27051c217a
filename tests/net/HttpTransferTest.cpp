// The transfer tasks against the local game server: form posts delivered on the game thread, failures,
// redirects (how many, to which scheme), the reply cap, TLS verification, downloads, uploads and the host
// check.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <set>

#include "data/ImageParameters.h"
#include "data/ReplyReader.h"
#include "net/CheckHostTask.h"
#include "net/DownloadFileTask.h"
#include "net/HttpFileRequestTask.h"
#include "net/HttpFileResponse.h"
#include "net/HttpRequestTask.h"
#include "net/LoadImageTask.h"
#include "net/LoadSpriteByUrl.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "tools/Tools.h"

using nettest::ReplyRecorder;
using qxtest::LocalGameServer;

namespace {

// Runs the transfer tasks against a LocalGameServer and checks what reaches the callback target.
// Form posts go through TaskManager to a ReplyRecorder, with postAndWait covering the cases of a
// single reply; downloads, image fetches, uploads and the host check report to the ResultRecorder
// here, which sorts results by their class. The sending call does not deliver anything itself: a
// test advances frames until its recorder has been called. When a transfer fails, the status holds
// a libcurl result code in place of an HTTP status and the body is kTransferError.
class ResultRecorder : public qx::Ref {
public:
    // The first class that matches takes the result. A null result fails every dynamic_cast and
    // ends up in emptyCalls, as does an object of some other class. calls rises in each case, so a
    // test that waits on it also wakes up for a failure.
    void onResult(qx::Ref* result) {
        ++calls;
        if (auto* image = dynamic_cast<ImageParameters*>(result)) {
            images.push_back({image->getFilePath(), image->getKey(), image->getData()});
        } else if (auto* upload = dynamic_cast<HttpFileResponse*>(result)) {
            uploadStatus = upload->getStatus();
            uploadTag = upload->getTag();
        } else if (auto* response = dynamic_cast<HttpResponse*>(result)) {
            status = response->getStatus();
            body = response->getBody();
            tag = response->getTag();
            filePath = response->getFilePath();
        } else {
            ++emptyCalls;
        }
    }
    // Holds its own strings, so a test can check them after the ImageParameters object is gone.
    struct Image {
        std::string path, key, data;
    };
    int calls = 0;
    int emptyCalls = 0;
    int64_t status = 0;
    std::string body, tag, filePath;
    // Kept apart from status and tag, so that a test also proves which response class was
    // delivered: an upload answered with an HttpResponse would leave this at 0.
    int64_t uploadStatus = 0;
    std::string uploadTag;
    std::vector<Image> images;
};

// Records the progress reports a package download makes on its worker.
class ObservedDownload : public DownloadFileTask {
public:
    using DownloadFileTask::DownloadFileTask;
    // Guards reports(), which the worker appends to while the test thread clears or reads it. As
    // function-local statics both are built on first use, and the language makes that first use
    // safe across threads.
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    // One list for all instances, so a test clears it before starting its download. Being static,
    // it can be read without touching the task after the executor has been given it.
    static std::vector<int>& reports() {
        static std::vector<int> r;
        return r;
    }

protected:
    // Called during the transfer on the worker. The base version is not called, so the percentages
    // go into the list and nowhere else.
    void onProgress(int percent) override {
        std::lock_guard<std::mutex> lock(mutex());
        reports().push_back(percent);
    }
};

}  // namespace

class HttpTransferTest : public nettest::NetTest {
protected:
    // Posts through the hub and waits for the one delivery.
    ReplyRecorder::Delivery postAndWait(const std::string& url, const std::string& body = "a=1") {
        auto* recorder = new ReplyRecorder();
        TaskManager::getTaskManager()->postURL(url, body, "TAG", recorder, callfuncO_selector(ReplyRecorder::onReply),
                                               0);
        bool delivered = advanceUntil([&] { return !recorder->deliveries.empty(); });
        // Copied out before release(), which may free the recorder and its list. On a timeout the
        // list is empty, so an empty Delivery is returned instead of reading element 0.
        ReplyRecorder::Delivery delivery = delivered ? recorder->deliveries[0] : ReplyRecorder::Delivery{};
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one. The caller's own checks then run on the empty Delivery.
        EXPECT_TRUE(delivered) << url;
        recorder->release();
        return delivery;
    }
};

TEST_F(HttpTransferTest, FormPostArrivesWithItsFieldsAndTheReplyComesBackOnTheGameThreadLater) {
    ASSERT_TRUE(startServer());
    server.on("echo.php", LocalGameServer::Reply::json(R"({"ok":true})"));
    auto* recorder = new ReplyRecorder();
    // The second value holds the form's own separators. Sent unescaped, "name=a b&c=d" would be
    // read as name "a b" plus a field c, giving three fields; the count of 2 below rules that out.
    std::string body = Tools::mapToPOST({{"level", "12"}, {"name", "a b&c=d"}});
    uint64_t sentAt = qx::Director::getInstance()->getTotalFrames();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "echo.php", body, "ECHO", recorder,
                                           callfuncO_selector(ReplyRecorder::onReply), 0);
    // No frame has been advanced since the post, so a delivery here would mean the selector was
    // called from inside postURL.
    EXPECT_TRUE(recorder->deliveries.empty());
    ASSERT_TRUE(advanceUntil([&] { return !recorder->deliveries.empty(); }));
    // Extra frames give a second delivery the chance to show up before the count is checked.
    runFrames(5);

    ASSERT_EQ(recorder->deliveries.size(), 1u) << "delivered exactly once";
    const auto& delivery = recorder->deliveries[0];
    EXPECT_EQ(delivery.status, 200);
    EXPECT_EQ(delivery.body, R"({"ok":true})");
    EXPECT_EQ(delivery.tag, "ECHO");
    EXPECT_EQ(delivery.thread, gameThread());
    EXPECT_GE(delivery.frame, sentAt) << "in a frame after the call";

    auto requests = server.requestsTo("echo.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].fields.size(), 2u) << "a value cannot add a field";
    EXPECT_EQ(requests[0].field("level"), "12");
    EXPECT_EQ(requests[0].field("name"), "a b&c=d");
    recorder->release();
}

TEST_F(HttpTransferTest, StatusAndBodyOfEveryOutcome) {
    ASSERT_TRUE(startServer());
    server.on("missing.php", LocalGameServer::Reply::json("<html>no such page</html>", 404));
    server.on("broken.php", LocalGameServer::Reply::json("{\"error\":1}", 500));
    server.on("dropped.php", LocalGameServer::Reply::dropped());

    // A port nobody listens on: bind a server, note its port, stop it.
    LocalGameServer closed;
    ASSERT_TRUE(closed.start());
    std::string closedUrl = closed.baseUrl() + "x.php";
    closed.stop();

    struct Case {
        const char* name;
        std::string url;
        int64_t status;
        std::string body;
    };
    // The two kinds of outcome differ in the body. A server that answered, even with 404 or 500,
    // has its status and page passed on. A transfer that broke gives the libcurl code, here 7
    // (could not connect), 18 (fewer bytes than announced) or 1 (scheme not supported), and the
    // fixed error text.
    const Case cases[] = {
        {"404 page", g_baseApiUrl + "missing.php", 404, "<html>no such page</html>"},
        {"server error", g_baseApiUrl + "broken.php", 500, "{\"error\":1}"},
        {"connection refused", closedUrl, 7, HttpRequestTask::kTransferError},
        {"dropped after headers", g_baseApiUrl + "dropped.php", 18, HttpRequestTask::kTransferError},
        {"unsupported scheme", "file:///etc/passwd", 1, HttpRequestTask::kTransferError},
    };
    for (const auto& c : cases) {
        auto delivery = postAndWait(c.url);
        EXPECT_EQ(delivery.status, c.status) << c.name;
        EXPECT_EQ(delivery.body, c.body) << c.name;
        EXPECT_EQ(delivery.tag, "TAG") << c.name;
    }
}

TEST_F(HttpTransferTest, RedirectsAreFollowed) {
    ASSERT_TRUE(startServer());
    server.on("target.php", LocalGameServer::Reply::json("arrived"));
    server.on("moved.php", LocalGameServer::Reply::redirect(g_baseApiUrl + "target.php"));
    auto delivery = postAndWait(g_baseApiUrl + "moved.php");
    EXPECT_EQ(delivery.status, 200);
    EXPECT_EQ(delivery.body, "arrived");
    // The count shows that the body came from the second address, asked once, and not from the
    // redirect reply.
    EXPECT_EQ(server.requestCount("target.php"), 1u);
}

TEST_F(HttpTransferTest, RedirectToAnotherSchemeIsRefused) {
    ASSERT_TRUE(startServer());
    server.on("moved.php", LocalGameServer::Reply::redirect("file:///etc/passwd"));
    auto delivery = postAndWait(g_baseApiUrl + "moved.php");
    EXPECT_NE(delivery.status, 200);
    // The fixed error text proves that neither the redirect's own body nor the content of the
    // local file is handed to the caller.
    EXPECT_EQ(delivery.body, HttpRequestTask::kTransferError);
}

TEST_F(HttpTransferTest, RedirectChainsEndAfterFiveHops) {
    ASSERT_TRUE(startServer());
    server.on("end.php", LocalGameServer::Reply::json("arrived"));
    // hopN.php is N redirects away from end.php.
    for (int hop = 1; hop <= 6; ++hop) {
        // The chain runs downwards: hop5 goes to hop4, hop3, hop2, hop1 and then end.php, which is
        // five redirects. Starting at hop6 needs one more, so the pair tests both sides of the
        // limit.
        const std::string next = hop == 1 ? "end.php" : "hop" + std::to_string(hop - 1) + ".php";
        server.on("hop" + std::to_string(hop) + ".php", LocalGameServer::Reply::redirect(g_baseApiUrl + next));
    }
    auto five = postAndWait(g_baseApiUrl + "hop5.php");
    EXPECT_EQ(five.status, 200);
    EXPECT_EQ(five.body, "arrived");
    // The first chain has already reached end.php; without clearing, the count of 0 below would
    // fail because of that earlier request.
    server.clearRequests();
    auto six = postAndWait(g_baseApiUrl + "hop6.php");
    EXPECT_EQ(six.status, CURLE_TOO_MANY_REDIRECTS);
    EXPECT_EQ(six.body, HttpRequestTask::kTransferError);
    EXPECT_EQ(server.requestCount("end.php"), 0u);
}

TEST_F(HttpTransferTest, AnHttpsRequestIsNeverRedirectedToHttp) {
    const std::string cert = writablePath() + "server.pem";
    const std::string key = writablePath() + "server.key";
    ASSERT_TRUE(LocalGameServer::makeSelfSignedCertificate(cert, key, "127.0.0.1", {"IP:127.0.0.1"}));
    LocalGameServer https;
    ASSERT_TRUE(https.startHttps(cert, key));
    ASSERT_TRUE(startServer());
    // A self-signed certificate is its own authority, so it serves as the CA bundle too. Without
    // this the handshake would fail and the test would never get as far as the redirects.
    TaskManager::setCaBundlePath(cert);
    server.on("collect.php", LocalGameServer::Reply::json("plain"));
    https.on("secure.php", LocalGameServer::Reply::json("secure"));
    // 307 keeps the method and the body: followed, the form would go out again to the new address.
    https.on("to-http.php", LocalGameServer::Reply::redirect(g_baseApiUrl + "collect.php", 307));
    https.on("to-https.php", LocalGameServer::Reply::redirect(https.baseUrl() + "secure.php", 307));
    const std::string form = Tools::mapToPOST({{"deviceid", "device-9"}, {"balance", "125000"}});

    auto downgraded = postAndWait(https.baseUrl() + "to-http.php", form);
    // The https server did answer; this code comes from the scheme of the redirect target, so the
    // failure is the refused step down and not the certificate.
    EXPECT_EQ(downgraded.status, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(downgraded.body, HttpRequestTask::kTransferError);
    EXPECT_EQ(server.requestCount("collect.php"), 0u) << "nothing reached the http address";

    auto secure = postAndWait(https.baseUrl() + "to-https.php", form);
    EXPECT_EQ(secure.status, 200);
    EXPECT_EQ(secure.body, "secure");
    // ASSERT, because the next line reads element 0 of the recorded requests.
    ASSERT_EQ(https.requestCount("secure.php"), 1u);
    // The balance field arriving at the second address shows that a redirect which is allowed
    // carries the form along, so the refused one above would have sent it in the clear.
    EXPECT_EQ(https.requestsTo("secure.php")[0].field("balance"), "125000");

    // From an http address both schemes stay open.
    server.on("to-https-from-http.php", LocalGameServer::Reply::redirect(https.baseUrl() + "secure.php", 307));
    auto upgraded = postAndWait(g_baseApiUrl + "to-https-from-http.php", form);
    EXPECT_EQ(upgraded.status, 200);
    EXPECT_EQ(upgraded.body, "secure");
    https.stop();
}

TEST_F(HttpTransferTest, AReplyPastTheCapIsAFailedTransfer) {
    ASSERT_TRUE(startServer());
    // The cap is inclusive: a body of exactly kDefaultMaxBytes is delivered whole, and a single
    // byte more fails the transfer.
    server.on("full.php", LocalGameServer::Reply::json(std::string(ReplyReader::kDefaultMaxBytes, ' ')));
    server.on("over.php", LocalGameServer::Reply::json(std::string(ReplyReader::kDefaultMaxBytes + 1, ' ')));
    auto full = postAndWait(g_baseApiUrl + "full.php");
    EXPECT_EQ(full.status, 200);
    EXPECT_EQ(full.body.size(), ReplyReader::kDefaultMaxBytes);
    auto over = postAndWait(g_baseApiUrl + "over.php");
    // libcurl reports this code when the write callback does not accept all the bytes offered to
    // it. The caller gets the error text and not the part received so far.
    EXPECT_EQ(over.status, CURLE_WRITE_ERROR);
    EXPECT_EQ(over.body, HttpRequestTask::kTransferError);
}

TEST_F(HttpTransferTest, RepliesArriveOnePerFrameAndEachOnce) {
    ASSERT_TRUE(startServer());
    server.on("poll.php", LocalGameServer::Reply::json("{}"));
    auto* recorder = new ReplyRecorder();
    constexpr size_t kRequests = 12;
    for (size_t i = 0; i < kRequests; ++i) {
        // Each request has its own tag, POLL0 to POLL11, so that a repeated reply can be told from
        // a missing one.
        TaskManager::getTaskManager()->postURL(g_baseApiUrl + "poll.php", "n=" + std::to_string(i),
                                               "POLL" + std::to_string(i), recorder,
                                               callfuncO_selector(ReplyRecorder::onReply), 0);
    }
    ASSERT_TRUE(advanceUntil([&] { return recorder->deliveries.size() == kRequests; }));
    runFrames(3);
    ASSERT_EQ(recorder->deliveries.size(), kRequests);
    // Sets drop repeats, which turns both rules into a size check: if one reply came twice and
    // another not at all, there would be 12 deliveries but 11 tags, and two replies in one frame
    // would leave 11 frames.
    std::set<std::string> tags;
    std::set<uint64_t> frames;
    for (const auto& delivery : recorder->deliveries) {
        tags.insert(delivery.tag);
        frames.insert(delivery.frame);
        EXPECT_EQ(delivery.thread, gameThread());
    }
    EXPECT_EQ(tags.size(), kRequests) << "every reply exactly once";
    EXPECT_EQ(frames.size(), kRequests) << "never two in one frame";
    recorder->release();
}

TEST_F(HttpTransferTest, TargetReleasedBeforeTheReplyIsStillAliveWhenItArrives) {
    ASSERT_TRUE(startServer());
    // The delay keeps the reply away until after the release below, which is the order this test
    // is about.
    server.on("slow.php", LocalGameServer::Reply::delayed(R"({"late":true})", 150));
    // The counters are static and shared with other recorders, so the test compares against their
    // values at the start instead of against 0 and 1.
    int before = ReplyRecorder::alive();
    int deliveredBefore = ReplyRecorder::deliveredTotal();
    auto* screen = new ReplyRecorder();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "slow.php", "", "SLOW", screen,
                                           callfuncO_selector(ReplyRecorder::onReply), 0);
    // The screen is closed: the only references left are the tasks'.
    screen->release();
    ASSERT_EQ(ReplyRecorder::alive(), before + 1);
    // The reply reaches the object while it lives; once every task is freed, so is the object.
    ASSERT_TRUE(advanceUntil([&] { return ReplyRecorder::alive() == before; }));
    EXPECT_EQ(ReplyRecorder::deliveredTotal() - deliveredBefore, 1) << "the reply was handled before the free";
    EXPECT_EQ(server.requestCount("slow.php"), 1u);
}

TEST_F(HttpTransferTest, HttpsVerifiesTheServerCertificateAndItsHostName) {
    const std::string cert = writablePath() + "server.pem";
    const std::string key = writablePath() + "server.key";
    const std::string otherCert = writablePath() + "other.pem";
    const std::string otherKey = writablePath() + "other.key";
    const std::string wrongHostCert = writablePath() + "wronghost.pem";
    const std::string wrongHostKey = writablePath() + "wronghost.key";
    // The certificate carries both names, since the first two rows reach the same server once by
    // address and once as localhost.
    ASSERT_TRUE(LocalGameServer::makeSelfSignedCertificate(cert, key, "127.0.0.1", {"IP:127.0.0.1", "DNS:localhost"}));
    ASSERT_TRUE(LocalGameServer::makeSelfSignedCertificate(otherCert, otherKey, "127.0.0.1", {"IP:127.0.0.1"}));
    ASSERT_TRUE(
        LocalGameServer::makeSelfSignedCertificate(wrongHostCert, wrongHostKey, "game.invalid", {"DNS:game.invalid"}));

    struct Case {
        const char* name;
        std::string serverCert, serverKey;
        std::string caBundle;
        std::string host;
        bool accepted;
    };
    // Refused rows fail for separate reasons. In the two untrusted ones the certificate fits the
    // host but the bundle does not vouch for it; in the last the bundle matches and only the name
    // is wrong, so a check of the chain alone would let it pass.
    const Case cases[] = {
        {"trusted certificate", cert, key, cert, "127.0.0.1", true},
        {"trusted, by host name", cert, key, cert, "localhost", true},
        {"untrusted: the system's authorities", cert, key, "", "127.0.0.1", false},
        {"untrusted: another certificate", cert, key, otherCert, "127.0.0.1", false},
        {"trusted but issued for another host", wrongHostCert, wrongHostKey, wrongHostCert, "127.0.0.1", false},
    };
    for (const auto& c : cases) {
        // A new server for each row, because the certificate is fixed when the server starts.
        LocalGameServer https;
        ASSERT_TRUE(https.startHttps(c.serverCert, c.serverKey)) << c.name;
        https.on("secure.php", LocalGameServer::Reply::json(R"({"secure":true})"));
        TaskManager::setCaBundlePath(c.caBundle);
        auto delivery = postAndWait(https.baseUrlWithHost(c.host) + "secure.php");
        if (c.accepted) {
            EXPECT_EQ(delivery.status, 200) << c.name;
            EXPECT_EQ(delivery.body, R"({"secure":true})") << c.name;
            EXPECT_EQ(https.requestCount("secure.php"), 1u) << c.name;
        } else {
            // libcurl uses one code for an unknown issuer and for a wrong host name, so all
            // refused rows expect the same value.
            EXPECT_EQ(delivery.status, CURLE_PEER_FAILED_VERIFICATION) << c.name;
            EXPECT_EQ(delivery.body, HttpRequestTask::kTransferError) << c.name;
            EXPECT_EQ(https.requestCount("secure.php"), 0u) << c.name << ": nothing was sent";
        }
        https.stop();
    }
}

TEST_F(HttpTransferTest, DownloadRulesByNameAndPath) {
    struct Case {
        const char* name;
        const char* path;
        bool progress;
        long timeout;
    };
    // Rows are paired to show what decides. The two casino rows differ in the path alone, and the
    // banner path turns off progress and shortens the timeout. The last two rows differ from the
    // casino package in name, and their timeout is twice as long, 720 against 360.
    const Case cases[] = {
        {"CoinSaleBackgroundImage", "/w/coin.png", false, 15},
        {"VipGemSaleBackgroundImage", "/w/x.png", false, 15},
        {"casino", "/w/bannerAssetshd/casino.zip", false, 15},
        {"casino", "/w/casino_3_androidHD.zip", true, 360},
        {"vip_lounge", "/w/v.zip", true, 720},
        {"adventure_world", "/w/a.zip", true, 720},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadFileTask::reportsProgress(c.name, c.path), c.progress) << c.name << " " << c.path;
        EXPECT_EQ(DownloadFileTask::timeoutFor(c.name, c.path), c.timeout) << c.name << " " << c.path;
    }
    // -1 stands for "no percentage" when the total is 0, which also avoids a division by zero.
    EXPECT_EQ(DownloadFileTask::percentOf(0, 10), -1);
    EXPECT_EQ(DownloadFileTask::percentOf(200, 100), 50);  // 49.5 rounds away from zero
    // A complete transfer gives 99, as 100 * 99 / 100, so the download itself never reports 100.
    EXPECT_EQ(DownloadFileTask::percentOf(100, 100), 99);
    // Both conditions must hold: with 31 as the second value, 1 counts as stalled and 2 does not,
    // and with 29 even 1 is not enough.
    EXPECT_TRUE(DownloadFileTask::isStalled(1, 31));
    EXPECT_FALSE(DownloadFileTask::isStalled(2, 31));
    EXPECT_FALSE(DownloadFileTask::isStalled(1, 29));
}

TEST_F(HttpTransferTest, PackageDownloadDeliversTheBytesWithNameAndPathAndReportsProgress) {
    ASSERT_TRUE(startServer());
    std::string archive(300000, '\0');
    // The pattern runs through all 256 byte values, as 7 and 256 share no factor, and starts with
    // a zero byte. A copy that treated the archive as text and stopped at a zero would come out
    // empty.
    for (size_t i = 0; i < archive.size(); ++i) archive[i] = static_cast<char>(i * 7);
    LocalGameServer::Reply reply = LocalGameServer::Reply::json(archive);
    reply.contentType = "application/zip";
    server.on("casino.zip", reply);
    {
        // The block ends the lock before the task starts. Held any longer, it would block
        // onProgress on the worker, and the second lock_guard below would lock a mutex this thread
        // already owns.
        std::lock_guard<std::mutex> lock(ObservedDownload::mutex());
        ObservedDownload::reports().clear();
    }
    auto* recorder = new ResultRecorder();
    auto* task = new ObservedDownload(g_baseApiUrl + "casino.zip", writablePath() + "casino_1_androidHD.zip", "casino",
                                      recorder, callfuncO_selector(ResultRecorder::onResult));
    TaskManager::getTaskManager()->getExecutor()->runTaskOnAuxThread(task, 1);
    ASSERT_TRUE(advanceUntil([&] { return recorder->calls > 0; }));
    EXPECT_EQ(recorder->status, 200);
    EXPECT_EQ(recorder->body, archive);
    EXPECT_EQ(recorder->tag, "casino");
    EXPECT_EQ(recorder->filePath, writablePath() + "casino_1_androidHD.zip");
    std::lock_guard<std::mutex> lock(ObservedDownload::mutex());
    // ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(ObservedDownload::reports().empty());
    for (int percent : ObservedDownload::reports()) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 99);
    }
    // 99 is the value for all bytes received, so the last report shows that progress ran to the
    // end of the archive.
    EXPECT_EQ(ObservedDownload::reports().back(), 99);
    recorder->release();
}

TEST_F(HttpTransferTest, ImageFetchFailuresAndSuccess) {
    ASSERT_TRUE(startServer());
    // Only picture bytes count: the answer begins with the PNG signature.
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + "PNGDATA";
    server.on("sale.png", LocalGameServer::Reply::json(picture));
    LocalGameServer closed;
    ASSERT_TRUE(closed.start());
    std::string nowhere = closed.baseUrl() + "sale.png";
    closed.stop();

    auto* recorder = new ResultRecorder();
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    executor->runTaskOnAuxThread(
        new LoadImageTask(nowhere, writablePath() + "a.png", 0, recorder, callfuncO_selector(ResultRecorder::onResult)),
        1);
    // This fetch is waited for alone, so that the one empty call is surely its own and not from
    // the sprite fetches that follow.
    ASSERT_TRUE(advanceUntil([&] { return recorder->calls == 1; }));
    EXPECT_EQ(recorder->emptyCalls, 1) << "a failed image fetch calls the selector with no object";

    executor->runTaskOnAuxThread(new LoadSpriteByUrl(nowhere, writablePath() + "b.png", 0, "key", recorder,
                                                     callfuncO_selector(ResultRecorder::onResult)),
                                 1);
    executor->runTaskOnAuxThread(new LoadSpriteByUrl(g_baseApiUrl + "sale.png", writablePath() + "c.png", 0, "key2",
                                                     recorder, callfuncO_selector(ResultRecorder::onResult)),
                                 1);
    // The second call is the successful sprite. The failed one is expected to stay silent, so the
    // frames below let a late call raise the count to 3 and fail the test.
    ASSERT_TRUE(advanceUntil([&] { return recorder->calls == 2; }));
    runFrames(3);
    EXPECT_EQ(recorder->calls, 2) << "a failed sprite fetch delivers nothing";
    ASSERT_EQ(recorder->images.size(), 1u);
    EXPECT_EQ(recorder->images[0].key, "key2");
    // The result names the file and the key but carries no bytes; the picture is found on disk at
    // the given path.
    EXPECT_TRUE(recorder->images[0].data.empty());
    // Binary mode matters, since the PNG signature contains a CR LF pair that text mode may change
    // on some platforms.
    std::ifstream written(writablePath() + "c.png", std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, picture);
    recorder->release();
}

TEST_F(HttpTransferTest, UploadSendsTheFieldsAndTheFile) {
    ASSERT_TRUE(startServer());
    server.on("file_manager/uploadfiletos3.php", LocalGameServer::Reply::json(R"({"response":{"url":"u"}})"));
    writeFile("qxlog_1.txt", "line one\nline two\n");
    auto* recorder = new ResultRecorder();
    TaskManager::getTaskManager()->postURLWithFile(g_baseApiUrl + "file_manager/uploadfiletos3.php",
                                                   writablePath() + "qxlog_1.txt", "device_id=abc&level=3", "UPLOAD",
                                                   recorder, callfuncO_selector(ResultRecorder::onResult));
    ASSERT_TRUE(advanceUntil([&] { return recorder->calls == 1; }));
    // Uploads answer with an HttpFileResponse, so the result is in the upload fields of the
    // recorder.
    EXPECT_EQ(recorder->uploadStatus, 200);
    EXPECT_EQ(recorder->uploadTag, "UPLOAD");
    auto requests = server.requestsTo("file_manager/uploadfiletos3.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("device_id"), "device_id=abc&level=3");
    EXPECT_EQ(requests[0].field("file"), "line one\nline two\n");
    recorder->release();
}

TEST_F(HttpTransferTest, HostCheckCountsAnyAnswerAsReachable) {
    ASSERT_TRUE(startServer());
    server.on("health.php", LocalGameServer::Reply::json("down", 500));
    auto* recorder = new ResultRecorder();
    TaskManager::getTaskManager()->checkHostReachability(g_baseApiUrl + "health.php", recorder,
                                                         callfuncO_selector(ResultRecorder::onResult));
    ASSERT_TRUE(advanceUntil([&] { return recorder->calls == 1; }));
    // The server said 500 with the body "down", yet the result is 200 with an empty body: the task
    // reports that the host answered, not what it answered.
    EXPECT_EQ(recorder->status, 200);
    EXPECT_EQ(recorder->body, "");
    // The caller passes no tag to checkHostReachability; this one is supplied on the way.
    EXPECT_EQ(recorder->tag, "CheckHostTag");
    recorder->release();
}
