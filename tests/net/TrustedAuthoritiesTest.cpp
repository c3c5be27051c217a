// The certificate authorities a device hands over: a server whose certificate an authority of its own issued
// is reached through that authority, given as a file or as the bundle's bytes; without it (a device's libcurl
// has no bundle of its own, this machine's bundle does not hold the test authority) the request fails closed,
// nothing is sent and no body reaches the game. Bad input leaves the authorities in force.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "net/HttpRequestTask.h"
#include "net/NetFixture.h"
#include "platform/FileUtils.h"

using nettest::ReplyRecorder;
using qxtest::LocalGameServer;

namespace {

// Turns the certificate and key files SetUp writes into the bytes setCaBundlePem takes, so both
// ways of handing over authorities are fed the same material.
std::string fileText(const std::string& path) {
    return qx::FileUtils::getInstance()->getStringFromFile(path);
}

}  // namespace

// Each case starts with two unrelated authorities and an HTTPS server whose certificate the first
// one issued. Trust is then the one thing a case varies: post() sends the same request every time,
// and expectReached and expectFailedClosed judge its result together with what the server saw.
class TrustedAuthoritiesTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        authority = writablePath() + "authority.pem";
        authorityKey = writablePath() + "authority.key";
        otherAuthority = writablePath() + "other-authority.pem";
        otherAuthorityKey = writablePath() + "other-authority.key";
        serverCert = writablePath() + "server.pem";
        serverKey = writablePath() + "server.key";
        // The authorities come first because the server's certificate is signed with the first
        // one's key file. An ASSERT here ends SetUp at the first failure.
        ASSERT_TRUE(LocalGameServer::makeSelfSignedCertificate(authority, authorityKey, "Quorvex Test Authority", {}));
        ASSERT_TRUE(
            LocalGameServer::makeSelfSignedCertificate(otherAuthority, otherAuthorityKey, "Another Authority", {}));
        // The address entry matches the loopback host the request goes to, so the name check
        // passes and the outcome depends on the issuer alone.
        ASSERT_TRUE(LocalGameServer::makeCertificateIssuedBy(authority, authorityKey, serverCert, serverKey,
                                                             "127.0.0.1", {"IP:127.0.0.1"}));
        ASSERT_TRUE(https.startHttps(serverCert, serverKey));
        https.on("secure.php", LocalGameServer::Reply::json(R"({"secure":true})"));
    }

    void TearDown() override {
        // The task manager goes while the server still stands, then the server, and the base
        // fixture last: the reverse of the order in which a case builds on them.
        TaskManager::purgeTaskManager();
        https.stop();
        nettest::NetTest::TearDown();
    }

    // Sends one request and runs frames until its reply is delivered. If none arrives in time the
    // case is marked failed and an empty Delivery comes back, so callers can read its fields
    // either way.
    ReplyRecorder::Delivery post() {
        auto* recorder = new ReplyRecorder();
        TaskManager::getTaskManager()->postURL(https.baseUrl() + "secure.php", "a=1", "SECURE", recorder,
                                               callfuncO_selector(ReplyRecorder::onReply), 0);
        const bool delivered = advanceUntil([&] { return !recorder->deliveries.empty(); });
        // The delivery is copied before release() gives up this function's hold on the recorder,
        // and the first element is read only when there is one.
        ReplyRecorder::Delivery delivery = delivered ? recorder->deliveries[0] : ReplyRecorder::Delivery{};
        // EXPECT, not ASSERT: an ASSERT returns without a value, which a function with a result
        // can't do, and it would skip the release below.
        EXPECT_TRUE(delivered);
        recorder->release();
        return delivery;
    }

    void expectReached(const char* what) {
        // Requests of earlier steps are dropped, so the count of one below belongs to this post
        // alone.
        https.clearRequests();
        const auto delivery = post();
        EXPECT_EQ(delivery.status, 200) << what;
        EXPECT_EQ(delivery.body, R"({"secure":true})") << what;
        EXPECT_EQ(https.requestCount("secure.php"), 1u) << what;
    }

    void expectFailedClosed(const char* what) {
        https.clearRequests();
        const auto delivery = post();
        // When the transfer itself fails, the status holds libcurl's error code in place of an
        // HTTP status.
        EXPECT_EQ(delivery.status, CURLE_PEER_FAILED_VERIFICATION) << what;
        EXPECT_EQ(delivery.body, HttpRequestTask::kTransferError) << what << ": no body reaches the game";
        // The certificate is refused during the TLS handshake, before any HTTP request goes out,
        // so the server's record stays empty.
        EXPECT_EQ(https.requestCount("secure.php"), 0u) << what << ": nothing was sent";
    }

    // In the case's writable folder, which SetUp makes.
    std::string authority, authorityKey, otherAuthority, otherAuthorityKey, serverCert, serverKey;
    // SetUp starts it with serverCert; the host name case stops it and starts it again with
    // another certificate.
    LocalGameServer https;
};

// The steps depend on their order. The first needs a state where nothing was handed over, and each
// later one shows that the newest bundle replaces the former instead of adding to it: after the
// file of the right authority, the bytes of the other one alone must fail again.
TEST_F(TrustedAuthoritiesTest, TheHandedOverAuthorityReachesItsServerAndNoneOrAnotherFailsClosed) {
    expectFailedClosed("nothing handed over");
    EXPECT_TRUE(TaskManager::getCaBundle().empty());

    ASSERT_TRUE(TaskManager::setCaBundleFile(authority));
    expectReached("the authority's file");

    ASSERT_TRUE(TaskManager::setCaBundlePem(fileText(otherAuthority)));
    expectFailedClosed("another authority's bytes");

    // The issuing authority stands second in the text, so this passes only if the whole bundle is
    // read and not just its first certificate.
    ASSERT_TRUE(TaskManager::setCaBundlePem(fileText(otherAuthority) + fileText(authority)));
    expectReached("a bundle of both authorities, as bytes");
    EXPECT_TRUE(TaskManager::getCaBundle().path.empty()) << "the bytes replaced the file";

    ASSERT_TRUE(TaskManager::setCaBundleFile(otherAuthority));
    EXPECT_FALSE(TaskManager::getCaBundle().pem) << "the file replaced the bytes";
    expectFailedClosed("another authority's file");
}

// The issuer is trusted here, so a refusal can come only from the name: the certificate is for
// game.invalid while the request goes to 127.0.0.1. The libcurl code is the same as for an unknown
// issuer.
TEST_F(TrustedAuthoritiesTest, TheServerNameIsStillCheckedAgainstAnAuthorityInMemory) {
    const std::string wrongHost = writablePath() + "wrong-host.pem";
    const std::string wrongHostKey = writablePath() + "wrong-host.key";
    ASSERT_TRUE(LocalGameServer::makeCertificateIssuedBy(authority, authorityKey, wrongHost, wrongHostKey,
                                                         "game.invalid", {"DNS:game.invalid"}));
    // The server is restarted to present the new certificate, and its reply is registered again
    // after that.
    https.stop();
    ASSERT_TRUE(https.startHttps(wrongHost, wrongHostKey));
    https.on("secure.php", LocalGameServer::Reply::json(R"({"secure":true})"));
    ASSERT_TRUE(TaskManager::setCaBundlePem(fileText(authority)));
    expectFailedClosed("a certificate of the trusted authority, issued for another host");
}

TEST_F(TrustedAuthoritiesTest, ABundleWithoutACertificateLeavesTheAuthoritiesInForce) {
    const std::string garbage = writablePath() + "garbage.pem";
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // anything reads it.
    std::ofstream(garbage) << "-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n";
    const std::string empty = writablePath() + "empty.pem";
    // Opening and closing the stream leaves a file of zero bytes. The braces matter: with
    // parentheses the line would declare a variable named empty.
    std::ofstream{empty};
    // A good bundle goes in first, so that the refusals below have something to leave in place.
    ASSERT_TRUE(TaskManager::setCaBundlePem(fileText(authority)));

    const struct {
        const char* name;
        std::string file;
    } files[] = {
        {"no path", ""},
        {"a missing file", writablePath() + "missing.pem"},
        {"a folder", writablePath()},
        {"an empty file", empty},
        {"a damaged certificate", garbage},
        {"a private key, no certificate", authorityKey},
    };
    for (const auto& c : files) EXPECT_FALSE(TaskManager::setCaBundleFile(c.file)) << c.name;
    // The key text is well-formed PEM, so being readable as PEM is not enough: the bundle must
    // hold a certificate.
    const std::string texts[] = {"", "garbage", fileText(garbage), fileText(authorityKey)};
    for (const auto& text : texts) EXPECT_FALSE(TaskManager::setCaBundlePem(text)) << text;

    // A bundle still being held doesn't show which one it is; the request below does, as only the
    // first authority's certificate lets it through.
    EXPECT_TRUE(TaskManager::getCaBundle().pem);
    expectReached("the bytes taken first");
}
