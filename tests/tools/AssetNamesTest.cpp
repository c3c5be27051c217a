// Asset names and folders: the package downloads unzip into exactly these folders, so every result is
// pinned here for both resolution forms, packaged and downloaded owners, and tags without a table entry.
// The versions come from the build's tables: "retro" and "tournaments" are packaged ("0"), "casino" needs
// package 3, the feature "inbox" package 4, and unknown tags have the empty version.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "net/DownloadManager.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Each test gets a fresh fixture with a running application, and the helpers below act on it. The
// names depend on two inputs that are not arguments: the resolution flag in the application's
// launch data and the global g_sCurrentTheme. The fixture sets neither itself, so a test that
// relies on the current machine assigns it before asking for a name.
class AssetNamesTest : public qxtest::GameTest {
protected:
    void SetUp() override { GameTest::SetUp(); }

    // Writes into the live application's launch data, so it must not be called after endApp().
    // Tests further down expect "hd" folders without calling this first, so they rely on the
    // application starting in high resolution.
    void setHighRes(bool on) { app()->launch().highResolutionAssets = on; }

    // "{W}" stands for the writable folder.
    std::string expand(std::string text) const {
        const std::string marker = "{W}";
        // The search starts again from the beginning after each replacement, so the writable path
        // must never contain the marker itself, or the loop would not end. A text without the
        // marker, such as "Stage/Retro/", comes back unchanged.
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
            text.replace(at, marker.size(), writablePath());
        }
        return text;
    }
};

// One row of the table: the state to set, the call to make in that state and the name it must
// give. The call is stored rather than its result because the state is set only when the row's
// turn comes.
struct NameCase {
    const char* what;
    bool highRes;
    // Decides the result of the calls that take no machine, such as imageNameByStage: "bg" gives a
    // path under Stage/Retro/ with "retro" here and one under themeAssetshd/casino/3/ with
    // "casino".
    const char* currentTheme;
    // Runs only after highRes and currentTheme have been applied. Storing a finished string
    // instead would build every row's name in whatever state held while the table was being
    // filled.
    std::function<std::string()> name;
    // May hold "{W}", since the writable folder is known only at run time; expand() fills it in
    // just before the comparison.
    const char* expected;
};

// A downloaded name is put together from the writable folder, the kind of package with "hd" in
// high resolution, the tag, the version and the file name. For "bg" of "casino" that is {W} +
// "themeAssetshd/" + "casino/" + "3/" + "bg_casino-hd.png". A tag without an entry has an empty
// version between its two slashes, hence the double slash at the end of "no_such_machine//".
// Packaged machines use Stage/ and a capitalised tag in both resolutions.
TEST_F(AssetNamesTest, NamesFollowResolutionOwnerAndVersion) {
    // Rows for a given machine always name a different one as current, so a function that used the
    // current machine by mistake would fail. The symbol type rows use names like "s" and "box"
    // that contain none of the folder words, so there the folder can come only from the type. The
    // symbol and info plist rows expect the shared folders, which holds only while no matching
    // downloaded file exists; new rows must not depend on files written by other tests.
    const std::vector<NameCase> cases = {
        // folders
        {"packaged machine", true, "casino", [] { return Tools::getAssetsPathByStage("retro"); }, "Stage/Retro/"},
        {"packaged machine sd", false, "casino", [] { return Tools::getAssetsPathByStage("tournaments"); },
         "Stage/Tournaments/"},
        {"downloaded machine", true, "casino", [] { return Tools::getAssetsPathByStage("casino"); },
         "{W}themeAssetshd/casino/3/"},
        {"downloaded machine sd", false, "casino", [] { return Tools::getAssetsPathByStage("casino"); },
         "{W}themeAssets/casino/3/"},
        {"machine without entry", true, "casino", [] { return Tools::getAssetsPathByStage("no_such_machine"); },
         "{W}themeAssetshd/no_such_machine//"},
        {"downloaded feature", true, "casino", [] { return Tools::getAssetsPathByFeature("inbox"); },
         "{W}featureAssetshd/inbox/4/"},
        {"feature without entry", false, "casino", [] { return Tools::getAssetsPathByFeature("no_such_feature"); },
         "{W}featureAssets/no_such_feature//"},
        {"banner", true, "casino", [] { return Tools::getAssetsPathByBanner("vip_lounge"); },
         "{W}bannerAssetshd/vip_lounge/ThemeBack_vip_lounge-hd.png"},
        {"banner sd keeps the bare hyphen", false, "casino", [] { return Tools::getAssetsPathByBanner("retro"); },
         "{W}bannerAssets/retro/ThemeBack_retro-.png"},
        {"sound folder packaged", true, "casino", [] { return Tools::getSoundPathByStage("retro"); },
         "Sound/Stage/Retro/"},
        {"sound folder downloaded", true, "casino", [] { return Tools::getSoundPathByStage("casino"); },
         "{W}themeAssetshd/casino/3/"},
        {"device suffix", true, "casino", [] { return Tools::getDeviceSuffix(); }, "hd"},
        {"device suffix sd", false, "casino", [] { return Tools::getDeviceSuffix(); }, ""},
        {"asset type", true, "casino", [] { return Tools::getAssetType(); }, "android-hd"},
        {"asset type sd", false, "casino", [] { return Tools::getAssetType(); }, "android-sd"},
        {"zip type", true, "casino", [] { return Tools::getZipType(); }, "androidHD.zip"},
        {"zip type sd", false, "casino", [] { return Tools::getZipType(); }, "androidSD.zip"},
        // shared names
        {"image", true, "casino", [] { return Tools::imageNameForName("Others/SelectThemeScreen/bg"); },
         "Others/SelectThemeScreen/bg-hd.png"},
        {"image sd", false, "casino", [] { return Tools::imageNameForName("bg"); }, "bg.png"},
        {"image engine string", true, "casino",
         [] { return Tools::imageNameForName(qx::String::create(std::string("bg"))); }, "bg-hd.png"},
        {"uni asset image sd", false, "casino", [] { return Tools::imageNameForUniAssetSizeName("bg"); }, "bg.png"},
        {"jpg", true, "casino", [] { return Tools::imageNameForNameJpg("bg"); }, "bg-hd.jpg"},
        {"jpg sd", false, "casino", [] { return Tools::imageNameForNameJpg("bg"); }, "bg.jpg"},
        {"spine image", true, "casino", [] { return Tools::imageNameForSpine("hero"); }, "hero-hd.png"},
        {"font", true, "casino", [] { return Tools::fontNameForName("win"); }, "win-hd.fnt"},
        {"font sd", false, "casino", [] { return Tools::fontNameNameForUniAssetSizeName("win"); }, "win.fnt"},
        {"json", true, "casino", [] { return Tools::jsonNameForName("hero"); }, "hero-hd.json"},
        {"atlas sd", false, "casino", [] { return Tools::atlasNameForName("hero"); }, "hero.atlas"},
        {"shared particles", true, "casino", [] { return Tools::plistPathForName("stars"); },
         "Particles/stars-hd.plist"},
        {"shared particles sd", false, "casino", [] { return Tools::plistPathForName("stars"); },
         "Particles/stars.plist"},
        {"name with stage", true, "casino",
         [] { return Tools::assetNameWithStageAndSuffixForName("bg", "medusa", "png"); }, "bg_medusa-hd.png"},
        {"name with stage sd", false, "casino",
         [] { return Tools::assetNameWithStageAndSuffixForName("bg", "medusa", "png"); }, "bg_medusa.png"},
        // the current machine
        {"current image packaged", true, "retro", [] { return Tools::imageNameByStage("bg"); },
         "Stage/Retro/bg_retro-hd.png"},
        {"current image downloaded", true, "casino", [] { return Tools::imageNameByStage("bg"); },
         "{W}themeAssetshd/casino/3/bg_casino-hd.png"},
        {"current bonus image has no tag", true, "casino", [] { return Tools::imageBonusNameByStage("bg"); },
         "{W}themeAssetshd/casino/3/bg-hd.png"},
        {"packaged machine font has no folder", true, "retro", [] { return Tools::fontBonusForName("win_font"); },
         "win_font_retro-hd.fnt"},
        {"downloaded machine font", true, "casino", [] { return Tools::fontBonusForName("win_font"); },
         "{W}themeAssetshd/casino/3/win_font_casino-hd.fnt"},
        {"stage font is the bonus font", false, "retro", [] { return Tools::fontNameByStage("win_font"); },
         "win_font_retro.fnt"},
        // a given machine
        {"given machine image packaged", true, "casino",
         [] { return Tools::imageNameByStageWithStage("bg_free_spins_won", "retro"); },
         "Stage/Retro/bg_free_spins_won_retro-hd.png"},
        {"given machine image downloaded", true, "retro",
         [] { return Tools::imageNameByStageWithStage("bg_free_spins_won", "casino"); },
         "{W}themeAssetshd/casino/3/bg_free_spins_won_casino-hd.png"},
        {"given machine image sd", false, "retro",
         [] { return Tools::imageNameByStageWithStage(qx::String::create(std::string("bg")), "casino"); },
         "{W}themeAssets/casino/3/bg_casino.png"},
        {"given machine font keeps the folder", true, "casino",
         [] { return Tools::fontNameByStageWithStageWithNoCache("win_font", "retro"); },
         "Stage/Retro/win_font_retro-hd.fnt"},
        {"given machine json", true, "retro", [] { return Tools::jsonNameByStageWithStage("hero", "casino"); },
         "{W}themeAssetshd/casino/3/hero_casino-hd.json"},
        {"given machine atlas sd", false, "retro", [] { return Tools::atlasNameByStageWithStage("hero", "casino"); },
         "{W}themeAssets/casino/3/hero_casino.atlas"},
        {"given machine plist", true, "casino", [] { return Tools::pathForPlistByStageWithStage("fire", "retro"); },
         "Stage/Retro/fire_retro-hd.plist"},
        {"given machine emitter path", false, "casino",
         [] { return Tools::pathForEmitterByStageWithStage("fire", "retro"); }, "Stage/Retro/fire_retro.plist"},
        // a downloadable feature
        {"feature image keeps -hd", false, "casino", [] { return Tools::imageNameByFeatureTag("bg", "inbox"); },
         "{W}featureAssets/inbox/4/bg-hd.png"},
        {"feature spine image sd", false, "casino",
         [] { return Tools::imageNameForSpineByFeatureTag("hero", "inbox"); },
         "{W}featureAssets/inbox/4/hero_inbox.png"},
        {"feature font", true, "casino",
         [] { return Tools::fontNameByFeatureWithFeatureWithNoCache("win", "super_cards"); },
         "{W}featureAssetshd/super_cards/10/win_super_cards-hd.fnt"},
        {"feature json", true, "casino", [] { return Tools::jsonNameByFeatureWithFeature("hero", "inbox"); },
         "{W}featureAssetshd/inbox/4/hero_inbox-hd.json"},
        {"feature atlas", true, "casino", [] { return Tools::atlasNameByFeatureWithFeature("hero", "inbox"); },
         "{W}featureAssetshd/inbox/4/hero_inbox-hd.atlas"},
        {"feature plist has no suffix", true, "casino", [] { return Tools::pathForPlistByFeatureTag("fire", "inbox"); },
         "{W}featureAssetshd/inbox/4/fire-hd.plist"},
        {"feature emitter path sd", false, "casino", [] { return Tools::pathForEmitterByFeatureTag("fire", "inbox"); },
         "{W}featureAssets/inbox/4/fire.plist"},
        // reel symbols without an own image of the current machine
        {"symbol scatter", true, "casino", [] { return Tools::symbolImage("mad_scatter"); },
         "Symbols/scatter/mad_scatter"},
        {"symbol item", true, "casino", [] { return Tools::symbolImage("item_01"); }, "Symbols/normal/item_01"},
        {"symbol item_ before wild", true, "casino", [] { return Tools::symbolImage("item_wild_2"); },
         "Symbols/normal/item_wild_2"},
        {"symbol bonus", true, "casino", [] { return Tools::symbolImage("big_bonus"); }, "Symbols/bonus/big_bonus"},
        {"symbol jackpot", true, "casino", [] { return Tools::symbolImage("jackpot_7"); }, "Symbols/jackpot/jackpot_7"},
        {"symbol wild", true, "casino", [] { return Tools::symbolImage("wild"); }, "Symbols/wild/wild"},
        {"symbol without a word", true, "casino", [] { return Tools::symbolImage("cherry"); }, "cherry"},
        {"symbol type mystery box", true, "casino",
         [] { return Tools::symbolPathFromAssetsOrByNType(MYSTERYBOX_SYMBOL, "box", "casino"); }, "Symbols/normal/box"},
        {"symbol type normal", true, "casino",
         [] { return Tools::symbolPathFromAssetsOrByNType(NORMAL_SYMBOL3, "s3", "adventure_world"); },
         "Symbols/normal/s3"},
        {"symbol type scatter", true, "casino",
         [] { return Tools::symbolPathFromAssetsOrByNType(SCATTER_SYMBOL, "s", "casino"); }, "Symbols/scatter/s"},
        {"symbol type bonus", true, "casino",
         [] { return Tools::symbolPathFromAssetsOrByNType(BONUS_SYMBOL, "s", "casino"); }, "Symbols/bonus/s"},
        {"symbol type jackpot", true, "casino",
         [] { return Tools::symbolPathFromAssetsOrByNType(JACKPOT_SYMBOL, "s", "casino"); }, "Symbols/jackpot/s"},
        {"symbol type wild", true, "casino",
         [] { return Tools::symbolPathFromAssetsOrByNType(WILD_SYMBOL, "s", "casino"); }, "Symbols/wild/s"},
        // machine info plists without a downloaded copy
        {"info plist packaged", true, "casino", [] { return Tools::getMachineInfoPlistByStage("retro"); },
         "StageInfo/retro_info.plist"},
        {"info plist not downloaded", true, "retro", [] { return Tools::getMachineInfoPlistByStage("casino"); },
         "StageInfo/casino_info.plist"},
    };
    for (const NameCase& c : cases) {
        // Both settings are assigned for every row before the call, so no row inherits the state
        // of the one before it and rows can be moved or added freely.
        setHighRes(c.highRes);
        g_sCurrentTheme = c.currentTheme;
        // An EXPECT rather than an ASSERT, so one wrong name does not hide the rows after it; the
        // row's label tells which one failed.
        EXPECT_EQ(c.name(), expand(c.expected)) << c.what;
    }
}

// Names can be asked for when no application exists, and then there is no launch data to read the
// resolution from. The answer has to be the low-resolution form rather than a crash.
TEST_F(AssetNamesTest, WithoutAGameApplicationNamesTakeTheLowResolutionForm) {
    endApp();
    EXPECT_FALSE(Tools::isHighRes());
    EXPECT_EQ(Tools::imageNameForName("bg"), "bg.png");
    // Only the "hd" part disappears. The version 3 is still found, so the version lookup does not
    // need the application.
    EXPECT_EQ(Tools::getAssetsPathByStage("casino"), writablePath() + "themeAssets/casino/3/");
}

// Covers the order of the lookup: a file in the current machine's downloaded folder is taken
// first, and the shared folders serve only when it is missing.
TEST_F(AssetNamesTest, DownloadedFilesOfTheCurrentMachineWinOverTheSharedOnes) {
    g_sCurrentTheme = "casino";
    // The file has to carry the full decorated name, with the machine's tag and "-hd", while the
    // lookups below are asked for the bare "item_01".
    writeFile("themeAssetshd/casino/3/item_01_casino-hd.png", "png");
    writeFile("themeAssetshd/casino/3/scatter_casino-hd.png", "png");
    writeFile("themeAssetshd/casino/3/casino_info.plist", "<plist/>");
    // A hit returns the bare name without a shared folder. Without the file the same call gives
    // "Symbols/normal/item_01", as the table in the first test shows.
    EXPECT_EQ(Tools::symbolImage("item_01"), "item_01");
    EXPECT_EQ(Tools::symbolPathFromAssetsOrByNType(SCATTER_SYMBOL, "scatter", "adventure_world"), "scatter");
    // Unlike the symbol lookups, this one returns the whole path of the downloaded file, and that
    // file's name has no "-hd".
    EXPECT_EQ(Tools::getMachineInfoPlistByStage("casino"), writablePath() + "themeAssetshd/casino/3/casino_info.plist");

    // The test follows the resolution: the low-resolution candidate is another file.
    setHighRes(false);
    EXPECT_EQ(Tools::symbolImage("item_01"), "Symbols/normal/item_01");
    // High resolution is restored so that the next check differs from the first one only in the
    // current machine; otherwise the missing low-resolution file alone would explain its result.
    setHighRes(true);

    // Only the current machine's folder counts, whatever stage the caller names.
    g_sCurrentTheme = "retro";
    EXPECT_EQ(Tools::symbolImage("item_01"), "Symbols/normal/item_01");
}

TEST_F(AssetNamesTest, ExistenceTestsLookOnlyIntoTheDownloadedVersionFolder) {
    writeFile("themeAssetshd/casino/3/a.png", "x");
    // Same machine and resolution but package 2, while the build asks for 3. It separates a lookup
    // in the exact version folder from one that accepts any version on disk.
    writeFile("themeAssetshd/casino/2/old.png", "x");
    writeFile("featureAssetshd/inbox/4/b.png", "x");
    // As the unpack that puts a package in place.
    DownloadManager::notePackagesChanged();
    EXPECT_TRUE(Tools::isStageFolderContainsAsset("a.png", "casino"));
    EXPECT_FALSE(Tools::isStageFolderContainsAsset("old.png", "casino")) << "an older package does not count";
    EXPECT_TRUE(Tools::doesFeatureFolderContainAsset("b.png", "inbox"));
    // The file a.png does exist, but in the machine's folder, so this also shows that feature
    // lookups do not reach into machine packages.
    EXPECT_FALSE(Tools::doesFeatureFolderContainAsset("a.png", "inbox"));
    // Takes a complete path and adds neither folder nor version, so the caller has to supply both.
    EXPECT_TRUE(Tools::isFileExistAtPath(writablePath() + "featureAssetshd/inbox/4/b.png"));
    EXPECT_FALSE(Tools::isFileExistAtPath(writablePath() + "featureAssetshd/inbox/4/c.png"));

    // A packaged machine is tested in a downloaded folder too (version "0"), which normally does not exist.
    EXPECT_FALSE(Tools::isStageFolderContainsAsset("retro_info.plist", "retro"));
    writeFile("themeAssetshd/retro/0/retro_info.plist", "<plist/>");
    // The check above already asked for this file while it was absent, so the new file is
    // announced before asking again.
    DownloadManager::notePackagesChanged();
    EXPECT_TRUE(Tools::isStageFolderContainsAsset("retro_info.plist", "retro"));
    // With the file present the answer changes from "StageInfo/retro_info.plist" in the first test
    // to the packaged machine's own folder, the one getAssetsPathByStage gives for "retro", and
    // not to the themeAssetshd folder where the file was found.
    EXPECT_EQ(Tools::getMachineInfoPlistByStage("retro"), "Stage/Retro/retro_info.plist");

    // A tag without a version entry has no package folder.
    EXPECT_FALSE(Tools::isStageFolderContainsAsset("x.png", "no_such_machine"));
}

}  // namespace
