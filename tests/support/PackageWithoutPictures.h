#pragma once
// The app package without its pictures (the generated stand-in art under Images/, or real art dropped in
// there): a folder of links to every other entry of the package, the manifest included. A test that needs
// a picture to be missing, or that tells pictures apart by the sizes it registers as placeholders, points
// the file utilities at it; the next test's set-up points them back at the package.
//
//   qxtest::usePackageWithoutPictures(writablePath());

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "support/EngineTest.h"

namespace qxtest {

// Makes the view in the given folder (a test's writable folder) and makes it the package root.
inline void usePackageWithoutPictures(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path view = fs::path(folder) / "package-without-pictures";
    std::error_code ec;
    fs::create_directories(view, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(packageDir(), ec)) {
        const fs::path name = entry.path().filename();
        if (name == "Images" || fs::exists(view / name)) continue;
        if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), view / name, ec);
        } else {
            fs::create_symlink(entry.path(), view / name, ec);
        }
    }
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(view.string());
    files->purgeCachedEntries();
    qx::PackageManifest::getInstance()->reload();
}

}  // namespace qxtest
