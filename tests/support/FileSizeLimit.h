#pragma once
// A full disk for the whole process while one lives: no file may grow past the given size (RLIMIT_FSIZE),
// so a write that would grow one fails with EFBIG. SIGXFSZ is ignored meanwhile, so the write fails
// instead of the process. Files written within their size still succeed.
//
//     FileSizeLimit full(fs::file_size(path + "-wal"));
//     EXPECT_FALSE(store->flush());

#include <sys/resource.h>

#include <csignal>

namespace qxtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_handler)(int) = SIG_DFL;
};

}  // namespace qxtest
