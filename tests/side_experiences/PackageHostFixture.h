#pragma once
// The set-up of the tests that open a machine on its own package: the package's files put where a download
// puts them, and for the machines that pay in black diamonds a fixture that has seen both of their first-bet
// popups, so a case's first spin goes ahead at once.

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace sidetest {

// Copies the package of the tag from data/ into the downloaded-packages folder of the required version (the
// source folder is named with a capital first letter).
inline void installPackage(std::string tag) {
    const std::string folder = qx::FileUtils::getInstance()->getWritablePath() + "themeAssets" +
                               Tools::getDeviceSuffix() + "/" + tag + "/" +
                               AppSettings::getRequiredVersionOfThemeAssets(tag) + "/";
    tag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[0])));
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::string(QX_SOURCE_DIR) + "/data/Images/Big/Stage/" + tag, folder,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}

// Of the pictures a side experience keeps while on its machine, those not loaded once the decode workers are
// done and the texture cache has let go of every picture no node holds (in the frames `frame` runs).
inline std::vector<std::string> picturesLetGo(const std::vector<std::string>& pictures,
                                              const std::function<void()>& frame) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    frame();
    const size_t limit = cache->getByteLimit();
    cache->setByteLimit(1);
    frame();
    std::vector<std::string> gone;
    for (const std::string& picture : pictures) {
        if (!cache->loadedImage(picture)) gone.push_back(picture);
    }
    cache->setByteLimit(limit);
    return gone;
}

class BlackDiamondPackageFixture : public stagetest::StageFixture {
protected:
    // The machine of the tag, installed, at spin speed 0 and with no level-up popup between the spins.
    void setUpPackage(const std::string& tag) {
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(tag, true);
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(tag, true);
        AppSettings::setSpinSpeedConfiguration(0);
        installPackage(tag);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        StageFixture::TearDown();
    }

    // The host open on the machine, its first requests answered, with coins and black diamonds to bet.
    template <typename Host>
    Host* openPackageHost(const std::string& tag) {
        Host* host = openAs<Host>(tag);
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e9, 0, 1000000);
        return host;
    }
};

}  // namespace sidetest
