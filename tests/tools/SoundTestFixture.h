#pragma once
// The fixture of the sound service's tests: the service with both switches on, no music recorded, the
// current machine "casino" (downloaded, package 3) and a package folder in the writable folder to which a
// test adds the sound files that should exist. A file that was not added cannot be played, which is how the
// audio engine tells the service to try its fallback.

#include <string>

#include "app/GameApplication.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "support/GameTest.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace qxtest {

class SoundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "casino";
        g_fSound = true;
        g_fMusic = true;
        qx::FileUtils::getInstance()->setSearchPaths({writablePath() + "pkg/"});
        _sound = getSharedSoundHelper();
        ASSERT_NE(_sound, nullptr);
        // The service outlives the tests: start each one from silence.
        _sound->stopBackgroundMusic();
        _sound->stopAllActions();
        audio()->end();
        audio()->clearRecord();
    }

    void TearDown() override {
        if (_sound) _sound->stopAllActions();
        g_fSound = true;
        g_fMusic = true;
        GameTest::TearDown();
    }

    static qx::AudioEngine* audio() { return qx::AudioEngine::getInstance(); }

    // A file of the app package ("Sound/AllSound/x.mp3", "Stage/Retro/x.mp3"). The package does not change
    // while the game runs, so names found missing are remembered: a file added here makes a new package.
    void addPackageFile(const std::string& path) {
        writeFile("pkg/" + path, "sound");
        qx::FileUtils::getInstance()->purgeCachedEntries();
    }
    // A file of the downloaded machine "casino", put in place as its download does.
    void addCasinoFile(const std::string& name) {
        writeFile("themeAssetshd/casino/3/" + name, "sound");
        audio()->forgetMissingUnder(writablePath() + "themeAssetshd/casino/");
    }

    size_t count(qx::AudioEventKind kind, const std::string& path = std::string()) const {
        return audio()->countEvents(kind, path);
    }
    std::string casinoFolder() const { return writablePath() + "themeAssetshd/casino/3/"; }

    SoundHelper* _sound = nullptr;
};

}  // namespace qxtest
