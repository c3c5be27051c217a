#pragma once
// Holds the background file writer (qx::BackgroundFileWriter) from its construction to its release: a job of
// its own keeps the writer's thread busy, so what the game queues meanwhile stays queued. The construction
// waits until the writer has written everything queued before it. A process that ends while the hold is on
// (a kill) loses what was queued since, as a device's kill loses the files its writer had not written yet.
//
// A game-thread wait for the writer while the hold is on would never end: the hold lets go by itself after
// kGiveUpSeconds of real time (with a line on standard error), and the wait goes on from there.

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace host {

class FileWriterHold {
public:
    static constexpr int kGiveUpSeconds = 5;

    FileWriterHold();
    // Lets the writer go on, unless release() did.
    ~FileWriterHold();
    FileWriterHold(const FileWriterHold&) = delete;
    FileWriterHold& operator=(const FileWriterHold&) = delete;

    void release();

    // The files under folder, each with what tells a rewrite (its inode, size and change time).
    using Files = std::map<std::string, std::tuple<uintmax_t, uintmax_t, long long>>;
    static Files filesUnder(const std::filesystem::path& folder);
    // The names (relative to the folder) of the files of after that are new or rewritten since before, without
    // the key-value store's own files (its writer is another thread, never held).
    static std::vector<std::string> rewritten(const Files& before, const Files& after);

private:
    std::promise<void> _release;
    bool _released = false;
};

}  // namespace host
