/*
 * Keeps one job waiting on the background file writer from construction until release or a time
 * limit, and compares stamps of a folder's files taken at two moments to tell which were written
 * between them.
 */
#include "FileWriterHold.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/BackgroundFileWriter.h"
#include "platform/EngineEntries.h"

namespace host {

FileWriterHold::FileWriterHold() {
    std::shared_future<void> released = _release.get_future().share();
    // A promise cannot be copied, so the job holds it through a shared pointer, which also keeps
    // it alive for as long as the job needs it.
    auto started = std::make_shared<std::promise<void>>();
    std::future<void> running = started->get_future();
    qx::BackgroundFileWriter::getInstance()->write("host-file-writer-hold", [released, started] {
        started->set_value();
        if (released.wait_for(std::chrono::seconds(kGiveUpSeconds)) == std::future_status::timeout) {
            std::fprintf(stderr, "HOST: the file writer was held for %d s (a wait for it?): it goes on\n",
                         kGiveUpSeconds);
        }
    });
    // Returns only once the job is running, not merely queued.
    running.wait();
}

FileWriterHold::~FileWriterHold() {
    release();
}

void FileWriterHold::release() {
    // The destructor calls this again after an explicit release, and a second set_value would
    // throw.
    if (_released) return;
    _released = true;
    _release.set_value();
}

FileWriterHold::Files FileWriterHold::filesUnder(const std::filesystem::path& folder) {
    Files files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        struct stat st;
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Change time in nanoseconds: 2 s and 5 ns give 2000000005. With the inode, it shows a
        // rewrite that leaves the size the same.
        const long long changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
        files[std::filesystem::relative(it->path(), folder, ec).string()] = {st.st_ino, st.st_size, changed};
    }
    return files;
}

std::vector<std::string> FileWriterHold::rewritten(const Files& before, const Files& after) {
    std::vector<std::string> names;
    const std::string store = qx::engine::kStoreFileName;
    for (const auto& [name, stamp] : after) {
        // Skips by prefix, so names that extend the store's are left out too.
        if (name.compare(0, store.size(), store) == 0) continue;
        const auto found = before.find(name);
        if (found == before.end() || found->second != stamp) names.push_back(name);
    }
    return names;
}

}  // namespace host
