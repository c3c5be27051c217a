#pragma once
// A package of the app's data folder put on the device as a download leaves it: the VIP lounge's
// ("vip_lounge", which the lounge is drawn from) or any other.
//
//   viptest::installLoungePackage();
//   VipLounge* lounge = VipLounge::create();

#include <filesystem>
#include <string>

#include "support/EngineTest.h"
#include "tools/Tools.h"
#include "vip/VipLounge.h"

namespace viptest {

// Copies a package folder of the app's data (relative to it) into the folder the game reads it from.
inline void installPackage(const std::string& packageFolder, const std::string& target) {
    namespace fs = std::filesystem;
    // A package the app ships (a relative folder of the app's data) is read where it is.
    if (fs::path(target).is_relative()) return;
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(qxtest::packageDir()) / packageFolder)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), fs::path(target) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

inline void installLoungePackage() {
    installPackage("Images/Big/Stage/Vip_lounge", Tools::getAssetsPathByStage(VipLounge::kStage));
}

}  // namespace viptest
