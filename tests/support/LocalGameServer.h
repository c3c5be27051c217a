#pragma once
// A game server for tests: HTTP or HTTPS on 127.0.0.1 with a free port, answering the endpoints a test
// registers with canned replies, and recording every request with its form fields.
//
//   qxtest::LocalGameServer server;
//   ASSERT_TRUE(server.start());
//   server.on("getvelloragamelocked.php", LocalGameServer::Reply::json(R"({"is_game_locked":true})"));
//   g_baseApiUrl = server.baseUrl();                  // "http://127.0.0.1:<port>/mobile/"
//   ... send, advance frames until the reply is delivered ...
//   EXPECT_EQ(server.requestsTo("getvelloragamelocked.php").at(0).field("level"), "12");
//
// A reply can be delayed (the wait is cut short when the server stops), dropped (the connection closes
// after the headers, before the promised body, so the client sees a failed transfer), sent with any
// status and any body. Endpoints nobody registered answer 404. HTTPS needs a certificate and key; the
// test makes them at run time with makeSelfSignedCertificate. Requests are served on the server's own
// threads; every method here is thread-safe.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qxtest {

class LocalGameServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
        // Decoded form fields of the body (application/x-www-form-urlencoded), in body order; a key
        // that came twice is there twice.
        std::multimap<std::string, std::string> fields;

        // The first value of the key, "" when absent.
        std::string field(const std::string& key) const;
        size_t fieldCount(const std::string& key) const { return fields.count(key); }
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::map<std::string, std::string> headers;
        int delayMs = 0;
        bool drop = false;
        // The body in chunks, without a declared length.
        bool chunked = false;
        // A length promised in Content-Length (the body is sent, then the connection closes); -1 for the body's.
        long long declaredBytes = -1;

        static Reply json(std::string body, int status = 200);
        static Reply redirect(const std::string& location, int status = 302);
        static Reply delayed(std::string body, int delayMs);
        static Reply dropped();
        static Reply inChunks(std::string body);
        static Reply declaring(long long declaredBytes, std::string body);
    };

    using Handler = std::function<Reply(const Request&)>;

    LocalGameServer();
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    bool start();
    bool startHttps(const std::string& certificateFile, const std::string& keyFile);
    void stop();
    bool isRunning() const;

    int port() const;
    // "http://127.0.0.1:<port>/mobile/" (https for an HTTPS server): the base address the game's
    // requests are built on.
    std::string baseUrl() const;
    // A server address of any host name on this server's port and scheme ("localhost" ...).
    std::string baseUrlWithHost(const std::string& host) const;

    // An endpoint without a leading "/" lives under "/mobile/"; with one, it is the whole path.
    void on(const std::string& endpoint, Reply reply);
    void on(const std::string& endpoint, Handler handler);

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& endpoint) const;
    size_t requestCount(const std::string& endpoint) const;
    // Replies the server has finished waiting for and started to send (a delayed one counts once its
    // delay is over).
    size_t replyCount(const std::string& endpoint) const;
    void clearRequests();

    // A self-signed certificate (also usable as its own CA bundle) and its private key, PEM files, for
    // the given common name and subject alternative names ("IP:127.0.0.1", "DNS:localhost").
    static bool makeSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile,
                                          const std::string& commonName, const std::vector<std::string>& altNames);
    // A server certificate and its key issued by an authority made with makeSelfSignedCertificate (a
    // certificate authority of its own, as a device's bundle holds them): trusted through the authority's
    // certificate only.
    static bool makeCertificateIssuedBy(const std::string& authorityCertificateFile,
                                        const std::string& authorityKeyFile, const std::string& certificateFile,
                                        const std::string& keyFile, const std::string& commonName,
                                        const std::vector<std::string>& altNames);

    // Called on a server thread each time a request is taken and each time a reply is sent (the tests'
    // waits wake on it: support/WorkerWait.h). One for the process; nullptr for none.
    static void setActivityListener(void (*listener)());

    // Form body decoding, as the server reads it.
    static std::multimap<std::string, std::string> parseForm(const std::string& body);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace qxtest
