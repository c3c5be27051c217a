/*
 * Runs an HTTP or HTTPS server on its own thread and answers each request from a table of handlers
 * keyed by path. A request is recorded, its handler picked, the delay waited out and the reply
 * counted before the library sends anything. One mutex guards the handlers, the recorded requests
 * and the reply counts, which the server's threads share with the test's thread. start() and
 * startHttps() create the server and hand over to listen(), which returns after a probe has been
 * answered or has failed; stop() undoes this and allows another start. The certificates for HTTPS
 * are made here too, with OpenSSL.
 */
#include "support/LocalGameServer.h"
// cpp-httplib header-only, from Debian's source package that scripts/setup.sh unpacks (QX_HTTPLIB_SOURCE_DIR), with
// HTTPS support (CPPHTTPLIB_OPENSSL_SUPPORT, set by the build).

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace qxtest {

namespace {

// One listener for the whole process, shared by all server objects. The release store and acquire
// load let a server thread see what the test wrote before installing it.
std::atomic<void (*)()> g_activityListener{nullptr};

// Loads the pointer once, so a listener cleared between the test and the call cannot turn into a
// call through null. A listener read just before it was replaced can still run once afterwards.
void noteActivity() {
    if (void (*listener)() = g_activityListener.load(std::memory_order_acquire)) listener();
}

// Answered before anything is recorded: the start's probe that the accept loop runs.
constexpr const char* kReadyPath = "/.local-server-ready";

// Gives 0 to 15 for a hex digit of either case and -1 for any other character, which
// decodeComponent uses to recognise a malformed escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "+" into a space and "%4A" into 4 * 16 + 10 = 74, the letter J. A "%" without two hex
// digits after it stays as it is, so "100%" comes out unchanged.
std::string decodeComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Registration and lookup both go through here, so the keys match the full path of a request:
// "a.php" becomes "/mobile/a.php", while "/a.php" stays.
std::string endpointPath(const std::string& endpoint) {
    return !endpoint.empty() && endpoint[0] == '/' ? endpoint : "/mobile/" + endpoint;
}

}  // namespace

// In a multimap, find() may give any of several equal keys by the standard's wording; use
// fields.equal_range when each value of a repeated key matters.
std::string LocalGameServer::Request::field(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

LocalGameServer::Reply LocalGameServer::Reply::json(std::string body, int status) {
    Reply reply;
    reply.body = std::move(body);
    reply.status = status;
    return reply;
}

LocalGameServer::Reply LocalGameServer::Reply::redirect(const std::string& location, int status) {
    Reply reply = json("", status);
    reply.headers["Location"] = location;
    return reply;
}

LocalGameServer::Reply LocalGameServer::Reply::delayed(std::string body, int delayMs) {
    Reply reply = json(std::move(body));
    reply.delayMs = delayMs;
    return reply;
}

// The body's text is not sent; serve() uses just its length when it works out how many bytes to
// promise.
LocalGameServer::Reply LocalGameServer::Reply::dropped() {
    Reply reply = json(R"({"never":"sent"})");
    reply.drop = true;
    return reply;
}

LocalGameServer::Reply LocalGameServer::Reply::inChunks(std::string body) {
    Reply reply = json(std::move(body));
    reply.chunked = true;
    return reply;
}

LocalGameServer::Reply LocalGameServer::Reply::declaring(long long declaredBytes, std::string body) {
    Reply reply = json(std::move(body));
    reply.declaredBytes = declaredBytes;
    return reply;
}

// Splits at "&" and then at the first "=", and decodes afterwards, so an escaped "%26" or "%3D"
// stays part of its value. "a=1&&b" gives a with "1" and b with an empty value; the empty pair
// between them is skipped.
std::multimap<std::string, std::string> LocalGameServer::parseForm(const std::string& body) {
    std::multimap<std::string, std::string> fields;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t equals = pair.find('=');
            std::string key = decodeComponent(pair.substr(0, equals));
            std::string value = equals == std::string::npos ? std::string() : decodeComponent(pair.substr(equals + 1));
            fields.emplace(std::move(key), std::move(value));
        }
        // The last pair ends at the body's end. Leaving here keeps start from moving past it.
        if (end == body.size()) break;
        start = end + 1;
    }
    return fields;
}

struct LocalGameServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<int> port{0};
    bool https = false;

    // Guards stopping, handlers, requests and replies. It is not recursive, so no code holding it
    // may call a method that locks it again.
    mutable std::mutex mutex;
    std::condition_variable stopWake;
    bool stopping = false;
    std::map<std::string, Handler> handlers;
    std::vector<Request> requests;
    // Counts by full request path, including paths that were answered 404 because nothing was
    // registered.
    std::map<std::string, size_t> replies;

    bool listen();

    // Runs on a server thread, possibly for several requests at once. The library writes the
    // response after this returns, so whatever the sending still needs must be owned by the
    // response.
    void serve(const httplib::Request& in, httplib::Response& out) {
        if (in.path == kReadyPath) {
            out.status = 204;
            return;
        }
        Request request;
        request.method = in.method;
        request.path = in.path;
        request.body = in.body;
        request.contentType = in.get_header_value("Content-Type");
        // A multipart body has already been split into parts by the library; each part's name and
        // content become a field, so tests read both kinds of form alike.
        if (request.contentType.find("multipart/form-data") == std::string::npos) {
            request.fields = parseForm(in.body);
        } else {
            for (const auto& file : in.files) request.fields.emplace(file.first, file.second.content);
        }
        Handler handler;
        {
            // The handler is copied out and the lock released before it is called. A handler can
            // therefore call on() or requestsTo() on this server without deadlock, and it finds
            // its own request already recorded.
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(request);
            auto it = handlers.find(in.path);
            if (it != handlers.end()) handler = it->second;
        }
        noteActivity();
        Reply reply = handler ? handler(request) : Reply::json("not found", 404);
        if (reply.delayMs > 0) {
            // wait_for gives the mutex up while it sleeps, so other requests go on meanwhile. The
            // predicate ends the wait early when stop() sets the flag, and also skips it if the
            // flag was already set.
            std::unique_lock<std::mutex> lock(mutex);
            stopWake.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
        }
        {
            // Counted after the delay but before any byte goes out: a test that sees the count
            // rise cannot yet assume that the client has the reply.
            std::lock_guard<std::mutex> lock(mutex);
            ++replies[in.path];
        }
        noteActivity();
        out.status = reply.status;
        for (const auto& header : reply.headers) out.set_header(header.first.c_str(), header.second.c_str());
        // A drop is tested first and so wins over chunked and declaredBytes. With the 16-byte body
        // of dropped() the promised length is 16 + 1024 = 1040, and the added 1024 keeps it above
        // zero for an empty body too.
        if (reply.drop) {
            // Promise a body, then close the connection without sending any of it.
            out.set_content_provider(reply.body.size() + 1024, reply.contentType,
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (reply.chunked || reply.declaredBytes >= 0) {
            // The provider is called after serve() has returned and the reply is gone, so the
            // lambdas share ownership of the body.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            // 16 KiB a chunk, so that a reader cut short stops in the middle of the body.
            auto send = [body](size_t offset, httplib::DataSink& sink) {
                // Returning false breaks the transfer off. With 100000 bytes declared and a body
                // of 40000, the pieces are 16384, 16384 and 7232 bytes; the next call, at offset
                // 40000, ends the connection short of the promise.
                if (offset >= body->size()) return false;
                const size_t piece = std::min<size_t>(16 * 1024, body->size() - offset);
                return sink.write(body->data() + offset, piece);
            };
            if (reply.chunked) {
                out.set_chunked_content_provider(reply.contentType,
                                                 [send, body](size_t offset, httplib::DataSink& sink) {
                                                     // The end of a chunked body has to be announced with
                                                     // done(), which sends the closing chunk; returning
                                                     // false here would make a complete body look like a
                                                     // failed transfer.
                                                     if (offset >= body->size()) {
                                                         sink.done();
                                                         return true;
                                                     }
                                                     return send(offset, sink);
                                                 });
            } else {
                out.set_content_provider(
                    static_cast<size_t>(reply.declaredBytes), reply.contentType,
                    [send](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); });
            }
            return;
        }
        out.set_content(reply.body, reply.contentType.c_str());
    }
};

bool LocalGameServer::Impl::listen() {
    // An HTTPS server is invalid when its certificate or key cannot be loaded. Dropping the object
    // lets a later start try again, since start() refuses while one exists.
    if (!server->is_valid()) {
        server.reset();
        return false;
    }
    auto route = [this](const httplib::Request& in, httplib::Response& out) { serve(in, out); };
    // Every path leads to serve(), which looks it up in the handler map itself, so endpoints can
    // be registered or replaced while the server runs.
    server->Get(R"(/.*)", route);
    server->Post(R"(/.*)", route);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A previous stop() left the flag set; without this, delayed replies after a restart would
        // not wait at all.
        stopping = false;
    }
    // Binding happens before the thread starts, so the port is known and connections can queue by
    // the time the probe is sent.
    int bound = server->bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        server.reset();
        return false;
    }
    port = bound;
    // The thread holds a plain pointer; stop() joins it before destroying the server, which keeps
    // the pointer valid.
    httplib::Server* running = server.get();
    thread = std::thread([running] { running->listen_after_bind(); });
    // A stop() before the thread runs its accept loop would be lost and the join would hang. The socket
    // listens already, so a probe waits in its backlog until the loop takes it: once answered, the loop
    // runs. The probe's time-outs are the bound of a thread that never comes up.
    std::unique_ptr<httplib::ClientImpl> probe;
    if (https) {
        auto secure = std::make_unique<httplib::SSLClient>("127.0.0.1", bound);
        // The probe asks just whether the loop answers. The certificate may be self-signed or come
        // from an authority this client does not know.
        secure->enable_server_certificate_verification(false);
        probe = std::move(secure);
    } else {
        probe = std::make_unique<httplib::ClientImpl>("127.0.0.1", bound);
    }
    probe->set_connection_timeout(5, 0);
    probe->set_read_timeout(5, 0);
    const httplib::Result answer = probe->Get(kReadyPath);
    // When the probe fails, the server and its thread remain in place until stop() or the
    // destructor ends them.
    return answer && answer->status == 204 && running->is_running();
}

LocalGameServer::LocalGameServer() : _impl(std::make_unique<Impl>()) {}

void LocalGameServer::setActivityListener(void (*listener)()) {
    g_activityListener.store(listener, std::memory_order_release);
}

LocalGameServer::~LocalGameServer() {
    stop();
}

bool LocalGameServer::start() {
    if (_impl->server) return false;
    _impl->server = std::make_unique<httplib::Server>();
    _impl->https = false;
    return _impl->listen();
}

bool LocalGameServer::startHttps(const std::string& certificateFile, const std::string& keyFile) {
    if (_impl->server) return false;
    _impl->server = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    _impl->https = true;
    return _impl->listen();
}

// The order matters: waiting replies are woken first, as the thread's end would otherwise wait for
// their delays, then the loop is stopped, the thread joined and the server destroyed. Handlers,
// requests and counts survive, so a test can still read them afterwards. Without a server this
// does nothing.
void LocalGameServer::stop() {
    if (!_impl->server) return;
    {
        // Setting the flag under the mutex closes the gap between a waiter's check and its sleep,
        // where the notification would be missed.
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->stopping = true;
    }
    _impl->stopWake.notify_all();
    _impl->server->stop();
    if (_impl->thread.joinable()) _impl->thread.join();
    _impl->server.reset();
    _impl->port = 0;
}

bool LocalGameServer::isRunning() const {
    return _impl->server && _impl->server->is_running();
}

int LocalGameServer::port() const {
    return _impl->port;
}

std::string LocalGameServer::baseUrl() const {
    return baseUrlWithHost("127.0.0.1");
}

// The port is 0 before a start and after a stop, so ask for the address while the server runs; a
// restart may bring another port.
std::string LocalGameServer::baseUrlWithHost(const std::string& host) const {
    return std::string(_impl->https ? "https" : "http") + "://" + host + ":" + std::to_string(port()) + "/mobile/";
}

// Each request gets its own copy of the canned reply, because serve() moves the body out of some
// of them.
void LocalGameServer::on(const std::string& endpoint, Reply reply) {
    on(endpoint, Handler([reply](const Request&) { return reply; }));
}

// Registering an endpoint again replaces its handler. A request already being served finishes with
// the copy it took.
void LocalGameServer::on(const std::string& endpoint, Handler handler) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->handlers[endpointPath(endpoint)] = std::move(handler);
}

std::vector<LocalGameServer::Request> LocalGameServer::requests() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->requests;
}

// Returns copies in order of arrival, which stay valid while the server records more.
std::vector<LocalGameServer::Request> LocalGameServer::requestsTo(const std::string& endpoint) const {
    std::string path = endpointPath(endpoint);
    std::vector<Request> matching;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    for (const Request& request : _impl->requests) {
        if (request.path == path) matching.push_back(request);
    }
    return matching;
}

size_t LocalGameServer::requestCount(const std::string& endpoint) const {
    // Takes no lock here, as requestsTo() takes it.
    return requestsTo(endpoint).size();
}

size_t LocalGameServer::replyCount(const std::string& endpoint) const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto it = _impl->replies.find(endpointPath(endpoint));
    return it == _impl->replies.end() ? 0 : it->second;
}

// Handlers stay registered. A delayed reply still waiting is counted after the clearing, so the
// reply count can then exceed the request count.
void LocalGameServer::clearRequests() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->requests.clear();
    _impl->replies.clear();
}

namespace {

// The certificate of a new P-256 key into the two files: self-signed and a certificate authority without an
// issuer, otherwise a server's certificate signed by the issuer.
bool writeCertificate(const std::string& certificateFile, const std::string& keyFile, const std::string& commonName,
                      const std::vector<std::string>& altNames, X509* issuer, EVP_PKEY* issuerKey) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool ok = key && certificate;
    if (ok) {
        static std::atomic<long> serial{0};
        // Versions count from zero: 2 means X.509 v3, which the extensions below require.
        X509_set_version(certificate, 2);
        // The low 23 bits of the time times 256, plus a counter's low 8 bits, give different
        // serials to certificates made within one second, up to 256 of them. The largest value,
        // 8388607 * 256 + 255 = 2147483647, still fits a 32-bit long.
        ASN1_INTEGER_set(X509_get_serialNumber(certificate),
                         static_cast<long>(std::time(nullptr) & 0x7fffff) * 256 + (++serial & 0xff));
        // Valid from an hour ago, so a slightly slow clock still accepts it, until seven days from
        // now.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 7L * 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                   -1, -1, 0);
        // Comes after the common name is added, because a self-signed certificate copies its own
        // subject as issuer.
        X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);

        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The context tells the key identifier extensions which certificates to read: "hash" needs
        // the public key set above, and "keyid:always" needs the subject key identifier in the
        // issuer's certificate.
        X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
        std::string sans;
        for (const std::string& alt : altNames) sans += (sans.empty() ? "" : ",") + alt;
        const std::pair<int, std::string> extensions[] = {
            {NID_basic_constraints, issuer ? "critical,CA:FALSE" : "critical,CA:TRUE"},
            {NID_key_usage, issuer ? "critical,digitalSignature" : "critical,digitalSignature,keyCertSign"},
            {NID_ext_key_usage, "serverAuth"},
            {NID_subject_key_identifier, "hash"},
            {NID_authority_key_identifier, issuer ? "keyid:always" : ""},
            {NID_subject_alt_name, sans},
        };
        for (const auto& extension : extensions) {
            // An extension without a value is left out, as the alternative names are when the list
            // is empty.
            if (extension.second.empty()) continue;
            X509_EXTENSION* made = X509V3_EXT_conf_nid(nullptr, &context, extension.first, extension.second.c_str());
            // X509_add_ext stores a copy, so the extension is freed in each round. Once one fails,
            // ok stays false and nothing more is added.
            ok = ok && made && X509_add_ext(certificate, made, -1) == 1;
            if (made) X509_EXTENSION_free(made);
        }
        // Signing comes last because the signature covers all that was set before. X509_sign
        // returns the signature's size, hence the comparison with zero.
        ok = ok && X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* out = std::fopen(certificateFile.c_str(), "wb");
        ok = out && PEM_write_X509(out, certificate) == 1;
        if (out) std::fclose(out);
    }
    if (ok) {
        FILE* out = std::fopen(keyFile.c_str(), "wb");
        // Written without a cipher, so the server can load the key without a password.
        ok = out && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (out) std::fclose(out);
    }
    // Both free functions accept null, so this also cleans up when a creation failed.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace

bool LocalGameServer::makeSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile,
                                                const std::string& commonName,
                                                const std::vector<std::string>& altNames) {
    return writeCertificate(certificateFile, keyFile, commonName, altNames, nullptr, nullptr);
}

// Reads the authority's two files back and signs the new key's certificate with them. If either
// cannot be read, the result is false and no output file is touched.
bool LocalGameServer::makeCertificateIssuedBy(const std::string& authorityCertificateFile,
                                              const std::string& authorityKeyFile, const std::string& certificateFile,
                                              const std::string& keyFile, const std::string& commonName,
                                              const std::vector<std::string>& altNames) {
    X509* authority = nullptr;
    EVP_PKEY* authorityKey = nullptr;
    if (FILE* in = std::fopen(authorityCertificateFile.c_str(), "rb")) {
        authority = PEM_read_X509(in, nullptr, nullptr, nullptr);
        std::fclose(in);
    }
    if (FILE* in = std::fopen(authorityKeyFile.c_str(), "rb")) {
        authorityKey = PEM_read_PrivateKey(in, nullptr, nullptr, nullptr);
        std::fclose(in);
    }
    const bool ok = authority && authorityKey &&
                    writeCertificate(certificateFile, keyFile, commonName, altNames, authority, authorityKey);
    X509_free(authority);
    EVP_PKEY_free(authorityKey);
    return ok;
}

}  // namespace qxtest
