#pragma once
// The game fixture with the "super_cards" package on the device: pictures and bitmap fonts of the package
// written where the game looks for them (plain pictures, and the shared lobby font standing in for the
// package's fonts).

#include <fstream>
#include <iterator>
#include <string>

#include "data/AppSettings.h"
#include "platform/FileUtils.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace cardstest {

class SuperCardsFixture : public qxtest::GameTest {
protected:
    static constexpr const char* kFeature = "super_cards";

    static std::string packageFolder() {
        return qx::FileUtils::getInstance()->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() + "/" +
               kFeature + "/" + AppSettings::getRequiredVersionOfFeatureAssets(kFeature) + "/";
    }
    void installPicture(const std::string& name, int width = 40, int height = 60) {
        write(Tools::imageNameByFeatureTag(name, kFeature), pngBytes(width, height));
    }
    void installFont(const std::string& name) {
        const std::string fonts = qxtest::packageDir() + "/Fonts/Big/";
        write(Tools::fontNameByFeatureWithFeatureWithNoCache(name, kFeature), read(fonts + "LobbyFont-hd.fnt"));
        write(packageFolder() + "LobbyFont-hd_0.png", read(fonts + "LobbyFont-hd_0.png"));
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

}  // namespace cardstest
