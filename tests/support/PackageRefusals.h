#pragma once
// The server's two refusals of a package download as the request hub's reply handlers receive them: a
// status other than 200 for the archive's link and for the archive itself.
//
//     for (const qxtest::PackageRefusal& refusal : qxtest::kPackageRefusals) {
//         SCOPED_TRACE(refusal.step);
//         qxtest::refusePackage(refusal, "casino");
//     }

#include <string>

#include "data/HttpResponse.h"
#include "net/TaskManager.h"

namespace qxtest {

struct PackageRefusal {
    const char* step;
    void (TaskManager::*handler)(qx::Ref*);
};

inline const PackageRefusal kPackageRefusals[] = {{"the link", &TaskManager::getZipUrl},
                                                  {"the archive", &TaskManager::saveZipFile}};

// The refusal delivered at once, on the game thread, as its reply would be in a later frame.
inline void refusePackage(const PackageRefusal& refusal, const std::string& tag) {
    (TaskManager::getTaskManager()->*refusal.handler)(HttpResponse::create(500, "", tag));
}

}  // namespace qxtest
