// The test game server: the tests' local game server on 127.0.0.1 with a free port, answering the
// endpoints the game calls with canned replies, for the main job's run against a server.
//
//   quorvex_test_server            # first line on stdout: the port
//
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
#include <string>

#include "CannedReplies.h"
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

int main() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    qxtest::LocalGameServer server;
    std::set<std::string> answered;
    for (const testserver::CannedReply& reply : testserver::cannedReplies()) {
        server.on(reply.endpoint, qxtest::LocalGameServer::Reply::json(reply.body));
        answered.insert("/mobile/" + reply.endpoint);
    }
    if (!server.start()) {
        std::fprintf(stderr, "quorvex_test_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    std::fprintf(stderr, "quorvex_test_server: serving %s with %zu endpoints\n", server.baseUrl().c_str(),
                 answered.size());

    std::map<std::string, size_t> asked;
    size_t seen = 0;
    auto collect = [&] {
        std::vector<qxtest::LocalGameServer::Request> requests = server.requests();
        for (; seen < requests.size(); ++seen) {
            const std::string& path = requests[seen].path;
            if (asked[path]++ == 0 && !answered.count(path)) {
                std::fprintf(stderr, "quorvex_test_server: not answered (404): %s %s\n",
                             requests[seen].method.c_str(), path.c_str());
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
    std::fprintf(stderr, "quorvex_test_server: %zu requests to %zu endpoints, %zu not answered\n", total,
                 asked.size(), missing);
    return 0;
}
