#pragma once
// A feature package as its download leaves it: the package's folder under data/Images/Big/Feature copied to
// the feature's folder of the writable path, taken away again when the case ends. And a machine's package as
// the test server serves it.

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/EngineTest.h"
#include "tools/Tools.h"

namespace bonustest {

class FeaturePackage {
public:
    FeaturePackage() = default;
    FeaturePackage(const FeaturePackage&) = delete;
    FeaturePackage& operator=(const FeaturePackage&) = delete;
    ~FeaturePackage() { remove(); }

    // False when the package's folder is not there (or not absolute: the package is then the app's own).
    bool install(const std::string& tag, const std::string& folder) {
        namespace fs = std::filesystem;
        remove();
        const fs::path target = Tools::getAssetsPathByFeature(tag);
        if (!target.is_absolute()) return false;
        const fs::path source = qxtest::sourceDir() + "/data/Images/Big/Feature/" + folder;
        if (!fs::is_directory(source)) return false;
        fs::create_directories(target);
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
        _installed = target;
        return true;
    }
    void remove() {
        if (_installed.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(_installed, error);
        _installed.clear();
    }

private:
    std::filesystem::path _installed;
};

// The machine's folder under data/Images/Big/Stage (its sub-folders kept) copied to the machine's folder of
// the writable path, which goes with the case's writable folder.
inline void installMachinePackage(const std::string& tag) {
    namespace fs = std::filesystem;
    std::string folder = tag;
    if (!folder.empty()) folder[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])));
    const fs::path target = Tools::getAssetsPathByStage(tag);
    fs::create_directories(target);
    fs::copy(qxtest::sourceDir() + "/data/Images/Big/Stage/" + folder, target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace bonustest
