/*
 * Keeps one process-wide set of (what, name) pairs behind a mutex, so that the test and the
 * recording are one step for any thread.
 */
#include "renderer/MissingPictureLog.h"

#include <mutex>
#include <set>
#include <utility>

namespace qx {

namespace {

std::mutex& reportsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::pair<std::string, std::string>>& reports() {
    static std::set<std::pair<std::string, std::string>> made;
    return made;
}

}  // namespace

bool MissingPictureLog::firstReport(const char* what, const std::string& name) {
    std::lock_guard<std::mutex> lock(reportsMutex());
    // A null what is filed as the empty string, since std::string cannot be built from null.
    return reports().emplace(what ? what : "", name).second;
}

void MissingPictureLog::forget() {
    std::lock_guard<std::mutex> lock(reportsMutex());
    reports().clear();
}

}  // namespace qx
