// The machine layouts: the copy of a layout file into the key-value store (every key, the keys a file
// lacks or gets wrong keeping the previous machine's values, missing and broken files), the scaled getters
// and the grid arithmetic, the downloaded copy's precedence over the package, the list of symbols drawn on
// top, the package's layout of every five-reel machine, and the copy made each time a machine opens.
//
// Fixture layouts go into the downloaded folders of "casino" (package 3) and "arcade" (package 2) in the
// writable folder, where they take precedence over the package's "StageInfo/" copies.

#include <cmath>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "stage/PositionSetting.h"
#include "stage/StageFixture.h"
#include "support/GameTest.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

using qx::Dictionary;
using qx::Vec2;

qx::KeyValueStore* store() {
    return qx::KeyValueStore::getInstance();
}

Dictionary* entry(std::initializer_list<std::pair<const char*, std::string>> values) {
    Dictionary* d = Dictionary::create();
    for (const auto& v : values) d->setObject(qx::String::create(v.second), v.first);
    return d;
}

std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", v);
    return text;
}

class LayoutTest : public qxtest::GameTest {
protected:
    // The downloaded folder of a machine (its high-resolution suffix: the launch's pictures are hi-res).
    std::string downloadedLayout(const std::string& theme) const {
        return writablePath() + "themeAssetshd/" + theme + "/" + AppSettings::getRequiredVersionOfThemeAssets(theme) +
               "/" + theme + "_pts.plist";
    }
    void writeLayout(const std::string& theme, Dictionary* layout) {
        qx::FileUtils::getInstance()->createDirectory(
            downloadedLayout(theme).substr(0, downloadedLayout(theme).rfind('/')));
        ASSERT_TRUE(qx::Plist::writeDictionary(layout, downloadedLayout(theme)));
    }

    // Every element: plain element i at (i + 0.5, 2i + 100), side buttons with diffy, bonus colours and points.
    static Dictionary* fullLayout(float offset = 0.f) {
        Dictionary* layout = Dictionary::create();
        for (int i = 0; i < PositionSetting::kPlainElementCount; ++i) {
            layout->setObject(entry({{"x", num(i + 0.5f + offset)}, {"y", num(2.f * i + 100.f + offset)}}),
                              PositionSetting::kPlainElements[i]);
        }
        layout->setObject(entry({{"x", num(10 + offset)}, {"y", num(270)}, {"diffy", num(16.5f)}}), "btSide1");
        layout->setObject(entry({{"x", num(470 + offset)}, {"y", num(260)}, {"diffy", num(14)}}), "btSide2");
        Dictionary* bonus = Dictionary::create();
        bonus->setObject(entry({{"r", "255"}, {"g", "300"}, {"b", "12.9"}}), "totalpixel");
        bonus->setObject(entry({{"r", "-1"}, {"g", "0"}, {"b", "128"}}), "txtpixel");
        Dictionary* points = Dictionary::create();
        for (int n = 1; n <= PositionSetting::kBonusPointCount; ++n) {
            points->setObject(entry({{"x", num(n * 10.f + offset)}, {"y", num(n * 20.f)}}), "pt" + std::to_string(n));
        }
        bonus->setObject(points, "points");
        layout->setObject(bonus, "bonus");
        return layout;
    }

    static float stored(const std::string& key) { return store()->getFloatForKey(key, -12345.f); }

    // The messages of a copy that found something missing or wrong.
    size_t complaints() const {
        return logCount(" has no ") + logCount("is not a number") + logCount("is not a dictionary");
    }
};

TEST_F(LayoutTest, FullLayoutIsCopiedUnscaledAndReadBackScaled) {
    writeLayout("casino", fullLayout());
    g_sCurrentTheme = "casino";
    ASSERT_TRUE(PositionSetting::defineUserDefaults());
    EXPECT_TRUE(logged("PositionSetting::defineUserDefaults - " + downloadedLayout("casino")));
    EXPECT_EQ(complaints(), 0u);

    for (int i = 0; i < PositionSetting::kPlainElementCount; ++i) {
        const std::string name = PositionSetting::kPlainElements[i];
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(stored(name + "_x"), i + 0.5f);
        EXPECT_FLOAT_EQ(stored(name + "_y"), 2.f * i + 100.f);
        const Vec2 p = PositionSetting::returnPosition(name.c_str());
        EXPECT_FLOAT_EQ(p.x, 2.f * (i + 0.5f));
        EXPECT_FLOAT_EQ(p.y, 2.f * (2.f * i + 100.f));
    }
    EXPECT_FLOAT_EQ(stored("btSide1_x"), 10.f);
    EXPECT_FLOAT_EQ(stored("btSide2_y"), 260.f);
    EXPECT_FLOAT_EQ(stored("btSide1_diffy"), 16.5f);
    EXPECT_FLOAT_EQ(PositionSetting::returnDiffY("btSide1"), 33.f);
    EXPECT_FLOAT_EQ(PositionSetting::returnDiffY("btSide2"), 28.f);
    for (int n = 1; n <= PositionSetting::kBonusPointCount; ++n) {
        EXPECT_FLOAT_EQ(stored("bonus_pt" + std::to_string(n) + "_x"), n * 10.f);
        EXPECT_FLOAT_EQ(stored("bonus_pt" + std::to_string(n) + "_y"), n * 20.f);
    }
    // y is counted from the top of the 640-point screen.
    EXPECT_EQ(PositionSetting::returnBonusPosition(3), Vec2(60.f, 640.f - 120.f));

    // Colours: the whole part, cut to its low 8 bits.
    EXPECT_EQ(PositionSetting::getBonusTotalColor(), qx::Color3B(255, 300 - 256, 12));
    EXPECT_EQ(PositionSetting::getBonusTxtColor(), qx::Color3B(255, 0, 128));
    EXPECT_FLOAT_EQ(stored("bonus_totalpixel_g"), 300.f);
}

TEST_F(LayoutTest, KeysAFileDoesNotGiveKeepThePreviousMachinesValues) {
    // Never written: 0.
    EXPECT_EQ(PositionSetting::returnPosition("btSpin"), Vec2(0.f, 0.f));

    writeLayout("casino", fullLayout());
    g_sCurrentTheme = "casino";
    ASSERT_TRUE(PositionSetting::defineUserDefaults());

    Dictionary* partial = Dictionary::create();
    partial->setObject(entry({{"x", "100"}, {"y", "300"}}), "symbolLeftPosition");
    partial->setObject(entry({{"x", "75"}, {"y", "75"}}), "symbolStep");
    writeLayout("arcade", partial);
    g_sCurrentTheme = "arcade";
    ASSERT_TRUE(PositionSetting::defineUserDefaults());

    // The 27 other elements and the two side buttons are named; nothing of a missing "bonus" is.
    const std::string path = downloadedLayout("arcade");
    EXPECT_EQ(logCount(path + " has no "), 29u);
    EXPECT_TRUE(logged(path + " has no btSpin attribute"));
    EXPECT_TRUE(logged(path + " has no btSide2 attribute"));
    EXPECT_FALSE(logged("has no bonus"));
    EXPECT_FALSE(logged("has no points"));

    EXPECT_EQ(PositionSetting::returnPosition("symbolLeftPosition"), Vec2(200.f, 600.f));
    EXPECT_EQ(PositionSetting::returnStep("symbolStep"), Vec2(150.f, 150.f));
    EXPECT_FLOAT_EQ(stored("btSpin_x"), 4.5f);  // "btSpin" is element 4 of casino's fixture
    EXPECT_FLOAT_EQ(stored("btSide1_diffy"), 16.5f);
    EXPECT_FLOAT_EQ(stored("bonus_pt10_x"), 100.f);
    EXPECT_EQ(PositionSetting::getBonusTxtColor(), qx::Color3B(255, 0, 128));
}

TEST_F(LayoutTest, BadEntriesAreLoggedAndKeepTheirKeys) {
    writeLayout("casino", fullLayout());
    g_sCurrentTheme = "casino";
    ASSERT_TRUE(PositionSetting::defineUserDefaults());

    Dictionary* layout = fullLayout(1000.f);
    layout->setObject(qx::String::create("12,40"), "btSpin");              // not a dictionary
    layout->setObject(entry({{"x", "1001"}}), "btMenu");                   // no "y"
    layout->setObject(entry({{"x", "12px"}, {"y", "1002"}}), "btInfo");    // x not a number
    layout->setObject(entry({{"x", "nan"}, {"y", ""}}), "labelWin");       // neither
    layout->setObject(entry({{"x", "1e60"}, {"y", " 7 "}}), "labelJack");  // x beyond a float
    layout->setObject(entry({{"x", "1003"}, {"y", "1004"}}), "btSide1");   // no "diffy"
    Dictionary* bonus = static_cast<Dictionary*>(layout->objectForKey("bonus"));
    bonus->setObject(entry({{"r", "1"}, {"g", "2"}}), "txtpixel");  // no "b"
    static_cast<Dictionary*>(bonus->objectForKey("points"))->removeObjectForKey("pt7");
    writeLayout("arcade", layout);
    g_sCurrentTheme = "arcade";
    ASSERT_TRUE(PositionSetting::defineUserDefaults());

    EXPECT_TRUE(logged("btSpin is not a dictionary"));
    EXPECT_TRUE(logged("btMenu has no y value"));
    EXPECT_TRUE(logged("btInfo.x \"12px\" is not a number"));
    EXPECT_TRUE(logged("btSide1 has no diffy value"));
    EXPECT_TRUE(logged("txtpixel has no b value"));
    EXPECT_TRUE(logged(downloadedLayout("arcade") + " has no pt7 attribute"));

    struct Kept {
        const char* key;
        float value;
    };
    const std::vector<Kept> cases = {
        {"btSpin_x", 4.5f},     {"btSpin_y", 108.f},  // casino's values
        {"btMenu_x", 1001.f},   {"btMenu_y", 110.f},  // x taken, y kept
        {"btInfo_x", 3.5f},     {"btInfo_y", 1002.f},     {"labelWin_x", 9.5f},      {"labelWin_y", 118.f},
        {"labelJack_x", 10.5f}, {"labelJack_y", 7.f},  // blanks around a number are fine
        {"btSide1_x", 1003.f},  {"btSide1_diffy", 16.5f}, {"bonus_txtpixel_r", 1.f}, {"bonus_txtpixel_b", 128.f},
        {"bonus_pt7_x", 70.f},  {"bonus_pt8_x", 1080.f},  {"bgBoard_x", 1006.5f},  // a good entry of the same file
    };
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FLOAT_EQ(stored(c.key), c.value);
    }
}

TEST_F(LayoutTest, MissingOrBrokenFileChangesNothing) {
    writeLayout("casino", fullLayout());
    g_sCurrentTheme = "casino";
    ASSERT_TRUE(PositionSetting::defineUserDefaults());
    const size_t keys = store()->getKeyCount();

    struct FileCase {
        const char* what;
        const char* theme;
        const char* contents;  // nullptr: no file at all (and none in the package)
    };
    const std::vector<FileCase> cases = {
        {"no file", "no_such_machine", nullptr},
        // A tag that would lead out of the layout folders is refused before any path is made.
        {"a tag with a folder", "../../casino/3/casino", nullptr},
        {"no tag", "", nullptr},
        {"not XML", "arcade", "<plist><dict><key>btSpin"},
        {"an array", "arcade", "<plist version=\"1.0\"><array><string>1</string></array></plist>"},
        {"an empty dictionary", "arcade", "<plist version=\"1.0\"><dict/></plist>"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.contents) {
            writeFile(downloadedLayout(c.theme).substr(writablePath().size()), c.contents);
        }
        g_sCurrentTheme = c.theme;
        EXPECT_FALSE(PositionSetting::defineUserDefaults());
        EXPECT_EQ(store()->getKeyCount(), keys);
        EXPECT_FLOAT_EQ(stored("btSpin_x"), 4.5f);
        EXPECT_FLOAT_EQ(stored("bonus_pt1_y"), 20.f);
    }
    EXPECT_TRUE(logged("StageInfo/no_such_machine_pts.plist is missing"));
    EXPECT_TRUE(logged("\"../../casino/3/casino\" is not a theme tag"));
    EXPECT_EQ(logCount("is not a layout; the positions of the machine opened before stay"), 3u);
}

TEST_F(LayoutTest, GridCellsAndStep) {
    store()->setFloatForKey("symbolLeftPosition_x", 100.f);
    store()->setFloatForKey("symbolLeftPosition_y", 300.f);
    store()->setFloatForKey("symbolStep_x", 75.f);
    store()->setFloatForKey("symbolStep_y", 75.f);
    struct CellCase {
        int cell;
        Vec2 expected;
    };
    const std::vector<CellCase> cases = {
        {1, {200.f, 750.f}}, {5, {800.f, 750.f}}, {7, {350.f, 600.f}}, {11, {200.f, 450.f}}, {15, {800.f, 450.f}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(PositionSetting::returnPositionOfSymbol(c.cell), c.expected);
    }
    // Each part is truncated on its own: 2 x 100.3 = 200.6 -> 200 and 2 x 37.8 = 75.6 -> 75 a step; the
    // bottom row stays at 600 - 150.
    store()->setFloatForKey("symbolLeftPosition_x", 100.3f);
    store()->setFloatForKey("symbolStep_x", 37.8f);
    store()->setFloatForKey("symbolStep_y", 37.8f);
    EXPECT_EQ(PositionSetting::returnPositionOfSymbol(2), Vec2(275.f, 600.f));
    EXPECT_EQ(PositionSetting::returnPositionOfSymbol(12), Vec2(275.f, 450.f));
    EXPECT_EQ(PositionSetting::returnPositionOfSymbol(7), Vec2(275.f, 525.f));

    // One step for every name.
    EXPECT_EQ(PositionSetting::returnStep("btSpin"), PositionSetting::returnStep("symbolStep"));
    EXPECT_EQ(PositionSetting::returnStep(nullptr), PositionSetting::returnStep("symbolStep"));
}

TEST_F(LayoutTest, DownloadedLayoutTakesPrecedenceOverThePackage) {
    g_sCurrentTheme = "casino";
    EXPECT_EQ(PositionSetting::getLayoutFilePath("casino"), "StageInfo/casino_pts.plist");
    ASSERT_TRUE(PositionSetting::defineUserDefaults());
    EXPECT_FLOAT_EQ(stored("symbolLeftPosition_x"), 47.f);  // the package's casino layout

    writeLayout("casino", fullLayout());
    EXPECT_EQ(PositionSetting::getLayoutFilePath("casino"), downloadedLayout("casino"));
    ASSERT_TRUE(PositionSetting::defineUserDefaults());
    EXPECT_FLOAT_EQ(stored("symbolLeftPosition_x"), 1.5f);

    // A packaged machine (package "0") reads the package even when a folder of that version exists.
    g_sCurrentTheme = "retro";
    writeLayout("retro", fullLayout());
    EXPECT_EQ(PositionSetting::getLayoutFilePath("retro"), "StageInfo/retro_pts.plist");
}

TEST_F(LayoutTest, SymbolsOnTop) {
    EXPECT_EQ(PositionSetting::returnSymbolsOnTop()->count(), 0u);

    writeFile("symbolsOnTop.json", R"({"symbolsOnTop": ["wild", "item_03", 7, "scatter"]})");
    qx::Array* names = PositionSetting::returnSymbolsOnTop();
    ASSERT_EQ(names->count(), 3u);
    EXPECT_EQ(static_cast<qx::String*>(names->objectAtIndex(0))->getString(), "wild");
    EXPECT_EQ(static_cast<qx::String*>(names->objectAtIndex(1))->getString(), "item_03");
    EXPECT_EQ(static_cast<qx::String*>(names->objectAtIndex(2))->getString(), "scatter");

    for (const char* text : {R"({"symbolsOnTop": "wild"})", "[1, 2", R"({"other": ["wild"]})"}) {
        SCOPED_TRACE(text);
        writeFile("symbolsOnTop.json", text);
        EXPECT_EQ(PositionSetting::returnSymbolsOnTop()->count(), 0u);
    }
}

// The package's layout of every machine that opens a five-reel screen, complete (no key inherited from the
// machine opened before), and its grid inside the 960 by 640 content area.
TEST_F(LayoutTest, EveryFiveReelMachineHasACompleteLayout) {
    size_t machines = 0;
    for (const std::string& tag : StageFactoryTable::getKnownTags()) {
        if (!StageFactoryTable::screenForTheme(tag).reelStage || AppSettings::isRetroStyleMachineReels(tag) ||
            !AppSettings::isMachine(tag)) {
            continue;
        }
        SCOPED_TRACE(tag);
        ++machines;
        g_sCurrentTheme = tag;
        ASSERT_EQ(PositionSetting::getLayoutFilePath(tag), "StageInfo/" + tag + "_pts.plist");
        ASSERT_TRUE(PositionSetting::defineUserDefaults());
        EXPECT_EQ(complaints(), 0u);
        const Vec2 bottomLeft = PositionSetting::returnPositionOfSymbol(11);
        const Vec2 topRight = PositionSetting::returnPositionOfSymbol(5);
        EXPECT_GE(bottomLeft.x, 0.f);
        EXPECT_GE(bottomLeft.y, 0.f);
        EXPECT_LE(topRight.x + 150.f, 960.f);
        EXPECT_LE(topRight.y + 150.f, 640.f);
        EXPECT_GT(PositionSetting::returnDiffY("btSide1"), 0.f);
    }
    EXPECT_EQ(machines, 166u);
    for (const char* authored : {"retro", "casino", "aztec", "wolfpack"}) {
        EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(std::string("StageInfo/") + authored + "_pts.plist"));
    }
}

// Opening a machine copies its layout: the keys follow the machine opened last.
class LayoutOnOpenTest : public stagetest::StageFixture {};

TEST_F(LayoutOnOpenTest, EveryMachineOpenCopiesItsLayout) {
    for (const char* theme : {"casino", "retro", "casino"}) {
        SCOPED_TRACE(theme);
        store()->setFloatForKey("symbolLeftPosition_x", -1.f);
        ASSERT_NE(open(theme), nullptr);
        EXPECT_TRUE(logged(std::string("PositionSetting::defineUserDefaults - StageInfo/") + theme + "_pts.plist"));
        EXPECT_FLOAT_EQ(store()->getFloatForKey("symbolLeftPosition_x"), std::string(theme) == "casino" ? 47.f : 44.f);
    }
}

// The reel geometry of the open machine: casino's grid point (47, 127) and step (78, 75), both factors 2,
// beside the window's left margin.
TEST_F(LayoutOnOpenTest, ReelGeometryFollowsTheLayout) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const float margin = Tools::getLeftMargin();
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        EXPECT_FLOAT_EQ(stage->getReelColumnX(reel), margin + 94.f + 75.f + 156.f * reel);
        for (int position = 0; position < 4; ++position) {
            EXPECT_FLOAT_EQ(stage->getReelRowY(position), 254.f - 75.f + 150.f * position);
            // The centre of a reel cell, found both ways.
            EXPECT_EQ(stage->getSymbolGlobalPositionFromSymbolIndexOnReel(reel, position),
                      stage->getReelSymbolPosition(reel, position));
        }
    }
    // The bottom left cell's corner of the payline drawing is 75 below and left of its centre (no margin).
    EXPECT_EQ(PositionSetting::returnPositionOfSymbol(11) + Vec2(margin + 75.f, 75.f),
              stage->getReelSymbolPosition(0, 0));
}

}  // namespace
