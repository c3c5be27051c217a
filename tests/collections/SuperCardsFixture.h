#pragma once
// The game fixture (or another fixture built on it, such as a machine's) with the "super_cards" package on the
// device: pictures and bitmap fonts of the package written where the game looks for them (plain pictures, the
// package's own generated pictures, and the shared lobby font standing in for the package's fonts).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/AppSettings.h"
#include "platform/FileUtils.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace cardstest {

template <typename Base>
class SuperCardsFixtureOn : public Base {
protected:
    static constexpr const char* kFeature = "super_cards";

    static std::string packageFolder() {
        return qx::FileUtils::getInstance()->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() + "/" +
               kFeature + "/" + AppSettings::getRequiredVersionOfFeatureAssets(kFeature) + "/";
    }
    void installPicture(const std::string& name, int width = 40, int height = 60) {
        write(Tools::imageNameByFeatureTag(name, kFeature), this->pngBytes(width, height));
    }
    void installFont(const std::string& name) {
        const std::string fonts = qxtest::packageDir() + "/Fonts/Big/";
        write(Tools::fontNameByFeatureWithFeatureWithNoCache(name, kFeature), read(fonts + "LobbyFont-hd.fnt"));
        write(packageFolder() + "LobbyFont-hd_0.png", read(fonts + "LobbyFont-hd_0.png"));
    }
    // Every picture the package ships (data/Images/Big/Feature/Super_cards).
    void installPackagePictures() {
        const std::string target = Tools::imageNameByFeatureTag("x", kFeature);
        const std::filesystem::path folder = target.substr(0, target.rfind('/') + 1);
        for (const auto& entry :
             std::filesystem::directory_iterator(qxtest::sourceDir() + "/data/Images/Big/Feature/Super_cards")) {
            const std::string name = entry.path().filename().string();
            write((folder / name).string(), read(entry.path().string()));
        }
    }

private:
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const std::string& path, const std::string& contents) {
        qx::FileUtils* files = qx::FileUtils::getInstance();
        ASSERT_TRUE(files->createDirectory(path.substr(0, path.rfind('/') + 1))) << path;
        ASSERT_TRUE(files->writeStringToFile(contents, path)) << path;
    }
};

using SuperCardsFixture = SuperCardsFixtureOn<qxtest::GameTest>;

}  // namespace cardstest
