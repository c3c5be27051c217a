#pragma once
// The host as a process of its own, for the benchmarks that measure a whole run of it (its start, its peak
// memory): started with posix_spawn, its output discarded, waited for.

#include <sys/resource.h>

#include <string>
#include <vector>

namespace bench {

// Runs the host binary at hostPath with the arguments and waits for it. False when it did not start or could not
// be waited for; otherwise *status is its wait status and *usage (when given) the resources it used.
bool runHostProcess(const std::string& hostPath, const std::vector<std::string>& arguments, int* status,
                    struct rusage* usage = nullptr);

}  // namespace bench
