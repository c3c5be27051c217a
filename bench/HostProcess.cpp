/*
 * Spawns the given binary with stdout and stderr sent to /dev/null, then blocks in wait4, which
 * yields that one child's status and resource usage.
 */
#include "HostProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

bool runHostProcess(const std::string& hostPath, const std::vector<std::string>& arguments, int* status,
                    struct rusage* usage) {
    std::vector<std::string> all{hostPath};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn has
    // returned.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    struct rusage ignored {};
    // A child that exits with an error still gives true; only *status tells.
    return wait4(pid, status, 0, usage ? usage : &ignored) == pid;
}

}  // namespace bench
