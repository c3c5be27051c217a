// Loading a machine definition: a valid file fills the payline, indicator and symbol tables; every
// required key missing, a malformed number, too many paylines or a cell off its reel refuses the machine
// with a log line and empty tables; "q" stands in for a missing green; the compiled-in symbol table with
// its names, run-length counts and pay values; the jackpot run length on mini-jackpot and rainbow
// machines; the packaged definitions of every reel machine of the catalogue.

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "stage/BaseStage.h"
#include "stage/LineInfo.h"
#include "stage/LineSystemInfo.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageSetting.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "support/GameTest.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

// A stage with its definition and nothing else: no screen, no server.
class DefinitionStage : public BaseStage {
public:
    // Builds a stage that can load its definition and nothing more. Only the layer's init runs,
    // not the stage's own. The theme tag and the odds service are set here because
    // loadLineSystemInfo needs both: the tag picks the file, the odds give the pay values. The
    // odds service comes with a reference that its creator owns, and the stage takes that
    // reference over. The stage itself goes to the autorelease pool, so a test never releases it.
    static DefinitionStage* make(const std::string& theme) {
        auto* stage = new DefinitionStage();
        stage->qx::Layer::init();
        stage->m_sThemeTag = theme;
        stage->m_pSymbolRatesService = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
        stage->autorelease();
        return stage;
    }
    ~DefinitionStage() override { releaseMachineInfo(); }

    qx::Array* leftInfos() const { return m_pLeftLineInfos; }
    qx::Array* rightInfos() const { return m_pRightLineInfos; }
    qx::Array* leftIdxs() const { return m_pLeftLineIdxs; }
    qx::Array* rightIdxs() const { return m_pRightLineIdxs; }
    qx::Array* winInfos() const { return m_pWinInfoArray; }
    qx::Array* surpriseSymbols() const { return m_pSurpriseSymbols; }
    int leftCount() const { return m_nSideLeftLineCount; }
    int rightCount() const { return m_nSideRightLineCount; }
    int lines() const { return m_nNumberOfBetLines; }
    // Sets the bet currency directly: 0 for coins, 1 for gems, 2 for black diamonds. It has to be
    // called before initInfo, which picks the stored bet by it.
    void setCurrency(int currency) { m_eBetCurrencyType = currency; }
    double bet() const { return m_dBet; }
    double displayedTotalBet() const { return m_dDisplayedTotalBet; }
    const std::string& exitTo() const { return m_sExitTo; }
    const int* stopSteps() const { return m_nStopArray; }
    SymbolRatesService* rates() const { return m_pSymbolRatesService; }

private:
    DefinitionStage() = default;
};

// A definition in the form of the packaged files: three paylines, two indicators on the left, one on the
// right.
qx::Dictionary* validDefinition() {
    // Each call parses a new tree, so a test may change its copy freely. Every number is stored as
    // text, and the loader has to parse it. The cells count 1 to 15 row by row over five reels, so
    // cell c lies on reel (c - 1) % 5 + 1: "1 7 13 9 5" runs down one row per reel to the third
    // and back up. The left indicators name payline 2 before payline 1, which shows whether the
    // loader keeps the order of the items.
    return qx::Plist::parseDictionary(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>MaxLineSystemNum</key><string>3</string>
  <key>SideLeftLineSystemNum</key><string>2</string>
  <key>SideRightLineSystemNum</key><string>1</string>
  <key>ImageInfo</key><dict>
    <key>LeftImgInfo</key><dict>
      <key>item1</key><dict><key>ImageName</key><string>line_2</string><key>LineIdx</key><string>2</string></dict>
      <key>item2</key><dict><key>ImageName</key><string>line_1</string><key>LineIdx</key><string>1</string></dict>
    </dict>
    <key>RightImgInfo</key><dict>
      <key>item1</key><dict><key>ImageName</key><string>line_3</string><key>LineIdx</key><string>3</string></dict>
    </dict>
  </dict>
  <key>LeftLineIdxs</key><dict><key>item1</key><string>2</string><key>item2</key><string>1</string></dict>
  <key>RightLineIdxs</key><dict><key>item1</key><string>3</string></dict>
  <key>LineSystemInfo</key><dict>
    <key>item1</key><dict>
      <key>color</key><dict><key>r</key><string>255</string><key>g</key><string>0</string><key>b</key><string>0</string></dict>
      <key>pixels</key><dict><key>pixel1</key><string>6</string><key>pixel2</key><string>7</string>
        <key>pixel3</key><string>8</string><key>pixel4</key><string>9</string><key>pixel5</key><string>10</string></dict>
      <key>lines</key><string>1</string>
    </dict>
    <key>item2</key><dict>
      <key>color</key><dict><key>r</key><string>0</string><key>g</key><string>162</string><key>b</key><string>255</string></dict>
      <key>pixels</key><dict><key>pixel1</key><string>1</string><key>pixel2</key><string>2</string>
        <key>pixel3</key><string>3</string><key>pixel4</key><string>4</string><key>pixel5</key><string>5</string></dict>
      <key>lines</key><string>2</string>
    </dict>
    <key>item3</key><dict>
      <key>color</key><dict><key>r</key><string>10</string><key>q</key><string>220</string><key>b</key><string>30</string></dict>
      <key>pixels</key><dict><key>pixel1</key><string>1</string><key>pixel2</key><string>7</string>
        <key>pixel3</key><string>13</string><key>pixel4</key><string>9</string><key>pixel5</key><string>5</string></dict>
      <key>lines</key><string>3</string>
    </dict>
  </dict>
  <key>IsLineLocked</key><string>false</string>
</dict></plist>)");
}

// Steps one level down. A value of another type comes back as null through the cast, and the
// callers below use the result unchecked, so a path may only pass through dictionaries that
// validDefinition has.
qx::Dictionary* child(qx::Dictionary* parent, const std::string& key) {
    return dynamic_cast<qx::Dictionary*>(parent->objectForKey(key));
}

// The payline records' cells as a text, "6 7 8 9 10".
std::string cellsOf(LineSystemInfo* line) {
    // The reel index counts from 0 here, while the definition's keys run from pixel1 to pixel5.
    // The text has one fixed form, so it can be compared directly and also serves as a key in a
    // set.
    std::string text;
    for (int reel = 0; reel < 5; ++reel) text += (reel ? " " : "") + std::to_string(line->getLineSystemInfo(reel));
    return text;
}

// The machines the factory opens on a reel screen: its own class, or the plain stage for a slot machine.
bool needsDefinition(const std::string& tag) {
    // A tag whose screen has no reels is out at once. A reel screen with a class of its own counts
    // even when the tag is not listed as a slot machine; the plain BaseStage counts only for a
    // listed one. The class name is wrapped in a std::string so that the text is compared and not
    // the pointers.
    const StageScreen& screen = StageFactoryTable::screenForTheme(tag);
    if (!screen.reelStage) return false;
    return std::string(screen.className) != "BaseStage" || AppSettings::isMachine(tag);
}

// Every test starts on the casino theme without rotating events and loads casino's packaged
// definition unless it installs its own. The order within a test matters: install the definition,
// make the stage, then load, because the load reads the file and the odds at that moment.
class MachineDefinitionTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        // The fixture's server address: an odds request fails at once, as offline.
        GameTest::SetUp();
        // This global theme stands beside the stage's own tag. The tests that open another
        // packaged machine set both, so that code reading either one sees the same machine.
        g_sCurrentTheme = "casino";
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
    }
    void TearDown() override {
        TaskManager::purgeTaskManager();
        // The events service is shared by the whole process: a mini jackpot set by one test would
        // otherwise change the jackpot run length in the next.
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
        // A successful load writes this global, so it is put back to 0 for the tests that follow.
        g_nMaxLineNum = 0;
        GameTest::TearDown();
    }

    // The definition becomes casino's downloaded copy, which the loader takes over the packaged one.
    void installDefinition(const qx::Dictionary* definition) { installText(qx::Plist::toXml(definition)); }
    // Writes any text as casino's downloaded definition, including text that is no property list.
    // Opening the stream truncates the file, so repeated calls in one test replace each other.
    void installText(const std::string& text) {
        const std::string path = Tools::getAssetsPathByStage("casino") + "casino_info.plist";
        // An output stream does not create folders, so the path's parent has to exist first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before anything reads it.
        std::ofstream(path, std::ios::binary) << text;
        // Without this check a wrong path would go unnoticed: the loader would take the packaged
        // 25-line definition and the test would judge the wrong file. A failure here leaves only
        // this helper, and the calling test runs on.
        ASSERT_EQ(Tools::getMachineInfoPlistByStage("casino"), path);
    }

    // The state after a refusal: no machine info, no paylines, and tables that exist but are
    // empty, so that code walking them needs no null check. The ASSERT in the middle returns from
    // this helper only; it keeps count() from being called on a null array.
    static void expectRefused(DefinitionStage* stage) {
        EXPECT_EQ(stage->getMaxLines(), 0);
        EXPECT_EQ(stage->getMachineInfo(), nullptr);
        ASSERT_NE(stage->getLineSystemInfoArray(), nullptr);
        EXPECT_EQ(stage->getLineSystemInfoArray()->count(), 0u);
        EXPECT_EQ(stage->leftInfos()->count(), 0u);
        EXPECT_EQ(stage->rightInfos()->count(), 0u);
        EXPECT_EQ(stage->leftIdxs()->count(), 0u);
        EXPECT_EQ(stage->rightIdxs()->count(), 0u);
        EXPECT_EQ(stage->getSymbolInfoArray()->count(), 0u);
    }

private:
};

TEST_F(MachineDefinitionTest, AValidDefinitionFillsThePaylineAndIndicatorTables) {
    installDefinition(validDefinition());
    DefinitionStage* stage = DefinitionStage::make("casino");
    ASSERT_TRUE(stage->loadLineSystemInfo());

    EXPECT_EQ(stage->getMaxLines(), 3);
    // The load publishes the payline count in the global as well as in the stage.
    EXPECT_EQ(g_nMaxLineNum, 3);
    ASSERT_NE(stage->getMachineInfo(), nullptr);
    EXPECT_EQ(stage->getMachineInfo()->valueForKey("IsLineLocked")->getString(), "false");

    ASSERT_EQ(stage->getLineSystemInfoArray()->count(), 3u);
    struct Line {
        const char* cells;
        qx::Color3B color;
        int lines;
    };
    const Line expected[] = {
        {"6 7 8 9 10", {255, 0, 0}, 1},
        {"1 2 3 4 5", {0, 162, 255}, 2},
        {"1 7 13 9 5", {10, 220, 30}, 3},  // green given as "q"
    };
    // The tables follow item1, item2, item3 of the file. The third entry shows the fallback for
    // green: its colour has only "q" with 220, and that value must arrive as the green part.
    for (size_t i = 0; i < 3; ++i) {
        auto* line = dynamic_cast<LineSystemInfo*>(stage->getLineSystemInfoArray()->objectAtIndex(i));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(cellsOf(line), expected[i].cells) << "payline " << i + 1;
        EXPECT_EQ(line->getColor(), expected[i].color) << "payline " << i + 1;
        EXPECT_EQ(line->getLines(), expected[i].lines);
        EXPECT_EQ(line->getCellCount(), 5);
    }

    EXPECT_EQ(stage->leftCount(), 2);
    EXPECT_EQ(stage->rightCount(), 1);
    ASSERT_EQ(stage->leftInfos()->count(), 2u);
    ASSERT_EQ(stage->rightInfos()->count(), 1u);
    // item1 of the left images names line_2, so the first entry must be payline 2. A loader that
    // sorted by payline number would give line_1 here.
    auto* firstLeft = dynamic_cast<LineInfo*>(stage->leftInfos()->objectAtIndex(0));
    ASSERT_NE(firstLeft, nullptr);
    EXPECT_EQ(firstLeft->getSzImgName()->getString(), "line_2");
    EXPECT_EQ(firstLeft->getNLineIdx(), 2);
    auto* right = dynamic_cast<LineInfo*>(stage->rightInfos()->objectAtIndex(0));
    EXPECT_EQ(right->getNLineIdx(), 3);
    // The line numbers are a table separate from the indicator images and are held as Integer
    // objects. They too keep the order of the file: 2, then 1.
    ASSERT_EQ(stage->leftIdxs()->count(), 2u);
    EXPECT_EQ(dynamic_cast<qx::Integer*>(stage->leftIdxs()->objectAtIndex(0))->getValue(), 2);
    EXPECT_EQ(dynamic_cast<qx::Integer*>(stage->leftIdxs()->objectAtIndex(1))->getValue(), 1);
    EXPECT_EQ(dynamic_cast<qx::Integer*>(stage->rightIdxs()->objectAtIndex(0))->getValue(), 3);

    ASSERT_NE(stage->winInfos(), nullptr);
    EXPECT_EQ(stage->winInfos()->count(), 0u);
    ASSERT_NE(stage->surpriseSymbols(), nullptr);
    EXPECT_EQ(stage->surpriseSymbols()->count(), 0u);

    // A second load replaces the tables instead of adding to them.
    ASSERT_TRUE(stage->loadLineSystemInfo());
    // Appending would give 6 paylines and 32 symbols here.
    EXPECT_EQ(stage->getLineSystemInfoArray()->count(), 3u);
    EXPECT_EQ(stage->getSymbolInfoArray()->count(), 16u);
}

// One way to spoil a valid definition. breakIt changes a newly parsed tree in place, so each case
// carries exactly one defect, and logPart must appear word for word in the line that reports it.
struct BrokenCase {
    const char* what;
    std::function<void(qx::Dictionary*)> breakIt;
    const char* logPart;  // a piece of the refusal's log line
};

TEST_F(MachineDefinitionTest, AMalformedDefinitionRefusesTheMachineWithALogLine) {
    // Gives back a function that stores a text under the last key of the path. The path and value
    // are captured by copy because the function runs later, when the arguments are gone.
    auto set = [](const std::vector<std::string>& path, const std::string& value) {
        return [path, value](qx::Dictionary* root) {
            qx::Dictionary* node = root;
            // Stops one key before the end, so node is the dictionary that holds the last key. For
            // LineSystemInfo, item1, pixels, pixel1 it takes three steps; for a path of one key it
            // takes none and the root itself is changed.
            for (size_t i = 0; i + 1 < path.size(); ++i) node = child(node, path[i]);
            node->setObject(qx::String::create(value), path.back());
        };
    };
    // The same walk as in set, but the last key is taken out, with everything below it.
    auto remove = [](const std::vector<std::string>& path) {
        return [path](qx::Dictionary* root) {
            qx::Dictionary* node = root;
            for (size_t i = 0; i + 1 < path.size(); ++i) node = child(node, path[i]);
            node->removeObjectForKey(path.back());
        };
    };
    // Some cases break a rule between two values. A left count of 3 with two left images must
    // report item3. Cell 8 is within 1-15 but lies on reel 3, since (8 - 1) % 5 + 1 = 3, so it is
    // refused as the second cell. LineIdx 4 is a fair number but this machine has three paylines.
    // 99999999999 does not fit an int and must be refused, not wrapped round.
    const std::vector<BrokenCase> cases = {
        // every required key
        {"no payline count", remove({"MaxLineSystemNum"}), "\"MaxLineSystemNum\" is missing"},
        {"no left count", remove({"SideLeftLineSystemNum"}), "SideLeftLineSystemNum"},
        {"no right count", remove({"SideRightLineSystemNum"}), "SideRightLineSystemNum"},
        {"no image info", remove({"ImageInfo"}), "\"ImageInfo\" is missing"},
        {"no left images", remove({"ImageInfo", "LeftImgInfo"}), "ImageInfo/LeftImgInfo"},
        {"no right images", remove({"ImageInfo", "RightImgInfo"}), "ImageInfo/RightImgInfo"},
        {"no left line numbers", remove({"LeftLineIdxs"}), "LeftLineIdxs"},
        {"no right line numbers", remove({"RightLineIdxs"}), "RightLineIdxs"},
        {"no paylines", remove({"LineSystemInfo"}), "\"LineSystemInfo\" is missing"},
        // short tables: a count that promises more items than there are
        {"a payline short", remove({"LineSystemInfo", "item3"}), "LineSystemInfo/item3"},
        {"an indicator short", set({"SideLeftLineSystemNum"}, "3"), "LeftImgInfo/item3"},
        {"a line number short", remove({"RightLineIdxs", "item1"}), "RightLineIdxs/item1"},
        {"no image name", remove({"ImageInfo", "LeftImgInfo", "item1", "ImageName"}), "ImageName"},
        {"no colour", remove({"LineSystemInfo", "item1", "color"}), "item1/color"},
        {"no blue", remove({"LineSystemInfo", "item1", "color", "b"}), "color/b"},
        {"neither g nor q", remove({"LineSystemInfo", "item3", "color", "q"}), "color/q"},
        {"no cell", remove({"LineSystemInfo", "item2", "pixels", "pixel4"}), "pixels/pixel4"},
        {"no lines value", remove({"LineSystemInfo", "item2", "lines"}), "item2/lines"},
        // malformed numbers
        {"payline count not a number", set({"MaxLineSystemNum"}, "three"), "not a whole number"},
        {"payline count empty", set({"MaxLineSystemNum"}, ""), "not a whole number"},
        {"trailing text", set({"LineSystemInfo", "item1", "pixels", "pixel1"}, "6px"), "not a whole number"},
        {"a fraction", set({"LineSystemInfo", "item1", "color", "r"}, "2.5"), "not a whole number"},
        {"beyond int", set({"SideRightLineSystemNum"}, "99999999999"), "not a whole number"},
        {"a dictionary for a number",
         [](qx::Dictionary* root) { root->setObject(qx::Dictionary::create(), "MaxLineSystemNum"); },
         "MaxLineSystemNum"},
        // values out of range
        {"no paylines at all", set({"MaxLineSystemNum"}, "0"), "outside 1-100"},
        {"more than 100 paylines", set({"MaxLineSystemNum"}, "101"), "outside 1-100"},
        {"negative indicator count", set({"SideLeftLineSystemNum"}, "-1"), "outside 0-100"},
        {"cell 0", set({"LineSystemInfo", "item1", "pixels", "pixel1"}, "0"), "outside 1-15"},
        {"cell 16", set({"LineSystemInfo", "item1", "pixels", "pixel5"}, "16"), "outside 1-15"},
        {"cell of another reel", set({"LineSystemInfo", "item1", "pixels", "pixel2"}, "8"), "not on reel 2"},
        {"colour above 255", set({"LineSystemInfo", "item2", "color", "g"}, "256"), "outside 0-255"},
        {"indicator of a missing payline", set({"ImageInfo", "RightImgInfo", "item1", "LineIdx"}, "4"), "outside 1-3"},
        {"line number 0", set({"LeftLineIdxs", "item2"}, "0"), "outside 1-3"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        qx::Dictionary* definition = validDefinition();
        c.breakIt(definition);
        installDefinition(definition);
        // Several cases expect the same words, such as "not a whole number". Searching only from
        // this position keeps a line logged by an earlier case from passing a later one.
        const size_t before = logLines().size();
        // 77 is neither the definition's 3 nor 0, so both a write of the new count and a reset to
        // zero would be seen.
        g_nMaxLineNum = 77;
        // Each case gets a stage of its own that has never loaded, so the refusal itself must
        // leave the empty tables that expectRefused looks for.
        DefinitionStage* stage = DefinitionStage::make("casino");
        EXPECT_FALSE(stage->loadLineSystemInfo());
        expectRefused(stage);
        EXPECT_EQ(g_nMaxLineNum, 77) << "a refused definition leaves the global payline count alone";
        bool found = false;
        const std::vector<std::string> lines = logLines();
        for (size_t i = before; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // One single line has to name the function, the file and the defect. Spread over
            // several lines the three parts would not count.
            if (line.find("BaseStage::loadLineSystemInfo") != std::string::npos &&
                line.find("casino_info.plist") != std::string::npos && line.find(c.logPart) != std::string::npos) {
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no refusal naming \"" << c.logPart << "\"";
    }
}

TEST_F(MachineDefinitionTest, AMissingOrUnreadableFileRefusesTheMachine) {
    // No definition at all for an unknown tag: neither a downloaded copy nor a packaged one.
    DefinitionStage* missing = DefinitionStage::make("no_such_machine");
    // The log must name the packaged path, which shows that the lookup falls back to the packaged
    // name when no downloaded copy exists.
    EXPECT_FALSE(missing->loadLineSystemInfo());
    expectRefused(missing);
    EXPECT_TRUE(logged("StageInfo/no_such_machine_info.plist"));

    // Four ways to be unreadable: nothing at all, text that is not XML, a proper property list
    // whose root is an array instead of a dictionary, and a file cut off after its first key.
    const char* texts[] = {"", "not xml at all", "<plist version=\"1.0\"><array/></plist>",
                           "<plist version=\"1.0\"><dict><key>MaxLineSystemNum</key>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        installText(text);
        DefinitionStage* stage = DefinitionStage::make("casino");
        EXPECT_FALSE(stage->loadLineSystemInfo());
        expectRefused(stage);
    }
}

TEST_F(MachineDefinitionTest, SpacesAroundANumberAndAPlusSignAreStillNumbers) {
    qx::Dictionary* definition = validDefinition();
    // White space on both sides is allowed, including the line break, whereas the "6px" of the
    // malformed cases is not: only what surrounds the number is forgiven.
    definition->setObject(qx::String::create(" 3\n"), "MaxLineSystemNum");
    // item1 has 1 in the valid definition, so reading 7 proves that the signed text was parsed.
    // The value also exceeds the three paylines, so "lines" is not held to the payline count.
    child(child(definition, "LineSystemInfo"), "item1")->setObject(qx::String::create("+7"), "lines");
    installDefinition(definition);
    DefinitionStage* stage = DefinitionStage::make("casino");
    ASSERT_TRUE(stage->loadLineSystemInfo());
    EXPECT_EQ(stage->getMaxLines(), 3);
    EXPECT_EQ(dynamic_cast<LineSystemInfo*>(stage->getLineSystemInfoArray()->objectAtIndex(0))->getLines(), 7);
}

TEST_F(MachineDefinitionTest, TheSymbolTableIsBuiltFromTheCompiledInNamesAndTheOdds) {
    // These positions count from 1 while the symbol table counts from 0: 1 sets symbol 0 and 10
    // sets symbol 9, as checked below. They are set before the load because the load builds the
    // symbol table from them.
    StageSetting::setReplaceIdx(1, 6);
    StageSetting::setReplaceIdx(10, 2);
    DefinitionStage* stage = DefinitionStage::make("casino");
    ASSERT_TRUE(stage->loadLineSystemInfo());
    ASSERT_EQ(stage->getSymbolInfoArray()->count(), 16u);

    // The expected name, run-length count and animation number of a symbol. The count is also how
    // many pay values the symbol holds, so the jackpot's 2 means two values.
    struct Row {
        const char* name;
        int match;
        int animation;
    };
    // The position in this table is the symbol's type. NOT_A_SYMBOL pays nothing but keeps place
    // 10 filled; without it scatter and the symbols after it would move down by one and no longer
    // match their types.
    const Row rows[16] = {
        {"item_01", 4, 0}, {"item_02", 4, 0}, {"item_03", 4, 0},      {"item_04", 3, 0},
        {"item_05", 3, 0}, {"item_06", 3, 0}, {"item_07", 3, 0},      {"item_08", 3, 0},
        {"item_09", 3, 0}, {"item_10", 3, 0}, {"NOT_A_SYMBOL", 0, 0}, {"scatter", 3, 6},
        {"bonus", 3, 6},   {"jackpot", 2, 6}, {"mysterybox", 3, 6},   {"wild", 4, 6},
    };
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        SymbolInfo* symbol = stage->getSymbolInfoAt(i);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->getSzName(), rows[i].name);
        EXPECT_EQ(symbol->getNMatch(), rows[i].match);
        EXPECT_EQ(symbol->getNAnimationNum(), rows[i].animation);
        // Type and array index both equal the position, which is what lets a symbol type be used
        // directly as an index into the table.
        EXPECT_EQ(symbol->getNType(), i);
        EXPECT_EQ(symbol->getNArrayIdx(), i);
        EXPECT_EQ(symbol->getNReplaceCoin(), -1);
        EXPECT_EQ(symbol->getScoreCount(), rows[i].match);
        // Each pay value must be the one the odds service gives for the same symbol and step. The
        // loop does not run for NOT_A_SYMBOL, whose count is 0.
        for (int j = 0; j < rows[i].match; ++j) {
            EXPECT_FLOAT_EQ(symbol->getScoreInfo(j), stage->rates()->returnMatchingValueWithType(i, i, j)) << j;
        }
    }
    EXPECT_EQ(stage->getSymbolInfoAt(0)->getNReplaceIdx(), 6);
    EXPECT_EQ(stage->getSymbolInfoAt(9)->getNReplaceIdx(), 2);
    EXPECT_EQ(stage->getSymbolInfoAt(1)->getNReplaceIdx(), 0);
    EXPECT_EQ(stage->getSymbolInfoAt(11)->getNReplaceIdx(), -1) << "special symbols keep no replacement";
    // 16 is the first index past the end. An index outside the table gives null, so a caller with
    // an unchecked index has to test the result.
    EXPECT_EQ(stage->getSymbolInfoAt(16), nullptr);
    EXPECT_EQ(stage->getSymbolInfoAt(-1), nullptr);
    // The paying symbols do pay: a table of zeros would hide a broken odds hand-over.
    EXPECT_GT(stage->getSymbolInfoAt(0)->getScoreInfo(0), 0.f);

    EXPECT_EQ(stage->getSymbolName(10), "NOT_A_SYMBOL");
    // Unlike getSymbolInfoAt, the name lookup has an answer for any of these indexes: outside the
    // table it gives the same name as the empty place 10.
    EXPECT_EQ(stage->getSymbolName(16), "NOT_A_SYMBOL");
    EXPECT_EQ(stage->getSymbolName(-3), "NOT_A_SYMBOL");
    EXPECT_EQ(stage->getSymbolName(15), "wild");
    std::vector<int> types = stage->getSymbolTypes();
    ASSERT_EQ(types.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(types[i], i);
}

TEST_F(MachineDefinitionTest, ReloadingPayValuesTakesTheOddsServicesCurrentValues) {
    DefinitionStage* stage = DefinitionStage::make("casino");
    ASSERT_TRUE(stage->loadLineSystemInfo());
    for (int i = 0; i < 16; ++i) {
        SymbolInfo* symbol = stage->getSymbolInfoAt(i);
        // Marks each pay value with -1, so that one the reload passes over stands out against the
        // odds service's value.
        for (int j = 0; j < symbol->getNMatch(); ++j) symbol->setScoreInfoAtIndex(j, -1.f);
    }
    stage->reloadPayTableValuesAtSymbolInfoArray();
    for (int i = 0; i < 16; ++i) {
        SymbolInfo* symbol = stage->getSymbolInfoAt(i);
        for (int j = 0; j < symbol->getNMatch(); ++j) {
            EXPECT_FLOAT_EQ(symbol->getScoreInfo(j), stage->rates()->returnMatchingValueWithType(i, i, j));
        }
        EXPECT_EQ(symbol->getScoreCount(), symbol->getNMatch()) << "a reload replaces, it does not append";
    }
}

TEST_F(MachineDefinitionTest, NewOddsReplaceTheServiceAndTheReloadUsesTheNewOne) {
    DefinitionStage* stage = DefinitionStage::make("casino");
    ASSERT_TRUE(stage->loadLineSystemInfo());
    SymbolRatesService* previous = stage->rates();
    // The extra reference keeps the old service alive after the stage lets it go. Without it the
    // count could not be read later, and a new service might even be placed at the same address
    // and defeat the pointer comparison. The count is taken after this retain, so the stage's
    // release shows as exactly one less.
    previous->retain();
    const unsigned before = previous->getReferenceCount();

    stage->setNewSymbolRatesOdds(ODDS_TYPE_GUARANTEED_WILD_COLUMN);
    ASSERT_NE(stage->rates(), previous);
    EXPECT_EQ(stage->rates()->getOddsType(), ODDS_TYPE_GUARANTEED_WILD_COLUMN);
    EXPECT_EQ(previous->getReferenceCount(), before - 1) << "the stage gives the old service back";
    EXPECT_EQ(postCount("BASESTAGE_POLL_SERVER_ODDS_EVENT"), 1u) << "the new odds are asked of the server";
    // Gives back the reference taken above, now that the old service's count has been read.
    previous->release();

    // The symbols hold their own copies of the pay values, so after the exchange they have to be
    // filled again from the new service.
    stage->reloadPayTableValuesAtSymbolInfoArray();
    bool anyChanged = false;
    for (int i = 0; i < 16; ++i) {
        SymbolInfo* symbol = stage->getSymbolInfoAt(i);
        for (int j = 0; j < symbol->getNMatch(); ++j) {
            const float now = stage->rates()->returnMatchingValueWithType(i, i, j);
            EXPECT_FLOAT_EQ(symbol->getScoreInfo(j), now);
            // The default odds are made again for comparison, since the stage's own default
            // service is gone. The creator owns the object, hence the release two lines down. One
            // differing value is enough: if the two types paid alike, the equality checks above
            // would pass even for a reload that used the old service.
            SymbolRatesService* base = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
            if (base->returnMatchingValueWithType(i, i, j) != now) anyChanged = true;
            base->release();
        }
    }
    EXPECT_TRUE(anyChanged) << "the two odds types pay differently, so the reload is seen";
}

TEST_F(MachineDefinitionTest, TheJackpotNeedsThreeOnMiniJackpotAndRainbowMachines) {
    struct Case {
        const char* theme;
        const char* miniJackpotTheme;
        const char* expected;
    };
    const Case cases[] = {
        {"casino", "", "2"},
        {"casino", "casino", "3"},
        {"casino", "retro", "2"},
        {"romance_of_three_kingdoms", "romance_of_three_kingdoms", "2"},  // the rotating jackpot is off there
        {"cleopatras_dream", "", "3"},                                    // rainbow jackpot
    };
    // The event is set before the load because the load fixes the jackpot's run length in the
    // symbol table. Each case replaces the mini jackpot of the one before. A mini jackpot on retro
    // leaves casino at 2: only the machine the event names is changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " / " + c.miniJackpotTheme);
        RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot(c.miniJackpotTheme, 5.0);
        g_sCurrentTheme = c.theme;
        DefinitionStage* stage = DefinitionStage::make(c.theme);
        // Asked before the load: the answer comes without the machine's tables, and the load must
        // then arrive at the same number.
        EXPECT_EQ(stage->getMatchingJackpotAsString(), c.expected);
        ASSERT_TRUE(stage->loadLineSystemInfo());
        EXPECT_EQ(stage->getSymbolInfoAt(JACKPOT_SYMBOL)->getNMatch(), std::stoi(c.expected));
        EXPECT_EQ(stage->getSymbolInfoAt(JACKPOT_SYMBOL)->getScoreCount(), std::stoi(c.expected));
        // The default table itself is not changed.
        auto* defaults = stage->getSymbolsMatchesArray();
        // The 3 belongs to this stage's symbol only. If it were written into the default table, a
        // later case that expects 2 would see it.
        EXPECT_EQ(dynamic_cast<qx::String*>(defaults->objectAtIndex(JACKPOT_SYMBOL))->getString(), "2");
    }
}

TEST_F(MachineDefinitionTest, CallLineSystemIgnoresCountsOutsideTheMachineAndABusyStage) {
    DefinitionStage* stage = DefinitionStage::make("casino");
    ASSERT_TRUE(stage->loadLineSystemInfo());
    // Nothing is installed here, so this is the packaged casino with its 25 paylines, and the
    // accepted counts are 1 to 25.
    ASSERT_EQ(stage->getMaxLines(), 25);
    // Starts from a known count, so an ignored call has a value to leave alone.
    stage->setNumberOfBetLines(25);
    const size_t sounds = audioRecord().size();
    // 0 and 26 are the nearest counts on either side of the range; -4 stands for the negative
    // ones. None is pulled to the nearest valid count: the 25 stays and no sound is played.
    stage->callLineSystem(0);
    stage->callLineSystem(26);
    stage->callLineSystem(-4);
    EXPECT_EQ(stage->lines(), 25);
    EXPECT_EQ(audioRecord().size(), sounds) << "an ignored call plays no sound";

    stage->callLineSystem(10);
    EXPECT_EQ(stage->lines(), 10);
    EXPECT_GT(audioRecord().size(), sounds) << "a change of the line count plays its button sound";
    // Both ends of the range are themselves valid.
    stage->callLineSystem(1);
    EXPECT_EQ(stage->lines(), 1);
    stage->callLineSystem(25);
    EXPECT_EQ(stage->lines(), 25);
}

TEST_F(MachineDefinitionTest, InitInfoRestoresTheStoredBetWithinTheOpenRange) {
    struct Case {
        const char* what;
        int currency;
        int level;
        double stored;
        int index;
        double bet;
        double totalBet;
    };
    // For coins and black diamonds the total is the bet times the 25 paylines: 5 gives 125 and 15
    // gives 375. The gem total does not follow that rule. A stored bet that cannot be used falls
    // back to the first bet of the table, not to the nearest one: 500 at level 1 and 7 at level 50
    // both restore as 1, for a total of 25.
    const Case cases[] = {
        // 0 restores as 0.1, which no table holds: index 0, then the table's first bet.
        {"coin bet never stored", 0, 1, 0.0, 0, 1.0, 25.0},
        {"coin bet of the table", 0, 2, 5.0, 2, 5.0, 125.0},
        {"coin bet above the level's range", 0, 1, 500.0, 0, 1.0, 25.0},
        {"coin bet not in the table", 0, 50, 7.0, 0, 1.0, 25.0},
        {"gem bet", 1, 1, 10.0, 3, 10.0, 100000.0},
        {"black-diamond bet never stored", 2, 1, 0.0, 0, 1.0, 25.0},
        {"black-diamond bet", 2, 1, 15.0, 4, 15.0, 375.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level decides which bets are open, so it is set before the stage restores its bet.
        g_nLevel = c.level;
        // Only the store of the currency under test gets the bet and the other two get 0, so
        // reading the wrong store would not bring back the expected bet.
        AppSettings::setLineBet(c.currency == 0 ? static_cast<float>(c.stored) : 0.f);
        AppSettings::setGemBet(c.currency == 1 ? static_cast<int64_t>(c.stored) : 0);
        AppSettings::setBlackDiamondBet(c.currency == 2 ? static_cast<int64_t>(c.stored) : 0);
        DefinitionStage* stage = DefinitionStage::make("casino");
        stage->setCurrency(c.currency);
        ASSERT_TRUE(stage->loadLineSystemInfo());
        // Must come after the load, because the number of lines played and the total bet depend on
        // the payline count read there.
        stage->initInfo();
        EXPECT_EQ(BaseStage::Instance(), stage);
        EXPECT_EQ(stage->lines(), 25) << "every payline is played";
        EXPECT_EQ(stage->getBetIndex(), c.index);
        EXPECT_DOUBLE_EQ(stage->bet(), c.bet);
        EXPECT_DOUBLE_EQ(stage->getTotalBet(), c.totalBet);
        EXPECT_DOUBLE_EQ(stage->displayedTotalBet(), c.totalBet);
        EXPECT_EQ(stage->exitTo(), "stage_select_layer");
        // The stage has its own stop steps, which must begin equal to the shared table.
        for (int i = 0; i < kReelStopSteps; ++i) EXPECT_EQ(stage->stopSteps()[i], nStopArray[i]);
    }
    g_nLevel = 1;
}

TEST_F(MachineDefinitionTest, EveryReelMachineOfTheCatalogueHasADefinitionThatLoads) {
    const std::set<int> standardSets = {9, 20, 25};
    int machines = 0;
    for (const std::string& tag : StageFactoryTable::getKnownTags()) {
        if (!needsDefinition(tag)) continue;
        SCOPED_TRACE(tag);
        ++machines;
        g_sCurrentTheme = tag;
        DefinitionStage* stage = DefinitionStage::make(tag);
        // An ASSERT, because the checks below mean nothing on empty tables. The first machine that
        // fails ends the test, and the trace names its tag.
        ASSERT_TRUE(stage->loadLineSystemInfo());
        const int lines = stage->getMaxLines();
        if (AppSettings::isRetroStyleMachineReels(tag)) {
            EXPECT_EQ(lines, 5) << "the three-reel machine's own paylines";
        } else {
            EXPECT_EQ(standardSets.count(lines), 1u) << lines << " paylines";
        }
        EXPECT_EQ(stage->leftCount() + stage->rightCount(), lines) << "one indicator per payline";
        // Equal paylines fall together in the set: 25 paylines with one repeated would leave 24
        // entries.
        std::set<std::string> distinct;
        for (qx::Ref* object : *stage->getLineSystemInfoArray()) {
            distinct.insert(cellsOf(static_cast<LineSystemInfo*>(object)));
        }
        EXPECT_EQ(distinct.size(), static_cast<size_t>(lines)) << "no payline twice";
        // Every payline is drawn by exactly one indicator.
        std::set<int> marked;
        // The loader accepts only line numbers from 1 to the payline count. With as many
        // indicators as paylines, the set reaches the full size only if no number is repeated, and
        // then none is missing either.
        for (qx::Array* numbers : {stage->leftIdxs(), stage->rightIdxs()}) {
            for (qx::Ref* object : *numbers) marked.insert(static_cast<qx::Integer*>(object)->getValue());
        }
        EXPECT_EQ(marked.size(), static_cast<size_t>(lines));
    }
    // The factory's reel machines: guards against the set shrinking unnoticed.
    EXPECT_EQ(machines, 168);
    EXPECT_TRUE(needsDefinition("christmas_2014")) << "no slot machine, but a reel screen of its own";
    EXPECT_TRUE(needsDefinition("red_yellow_blue")) << "the plain stage stands in for the retro-style machine";

    // Machines that open another screen need none.
    for (const char* tag : {"tournaments", "vip_lounge", "casino_match", "video_poker", "adventure_world"}) {
        EXPECT_FALSE(needsDefinition(tag)) << tag;
    }
}

// Casino's paylines are read first and serve as the reference for the other machines, so a changed
// cell in casino's file shows up here for all of them.
TEST_F(MachineDefinitionTest, TheHandWrittenMachinesPlayTheStandardSets) {
    struct Case {
        const char* tag;
        int lines;
        int currency;
        // The lock setting is compared as the text in the file. The definitions write it
        // differently, "YES" and "false", and the loaded machine info keeps it as written.
        const char* locked;
    };
    // The first-run machine, the main machine, a gem and a black-diamond machine.
    const Case cases[] = {
        {"retro", 20, 0, "false"}, {"casino", 25, 0, "false"}, {"aztec", 9, 1, "YES"}, {"wolfpack", 20, 2, "false"}};
    std::vector<std::string> casinoLines;
    {
        DefinitionStage* casino = DefinitionStage::make("casino");
        ASSERT_TRUE(casino->loadLineSystemInfo());
        for (qx::Ref* object : *casino->getLineSystemInfoArray()) {
            casinoLines.push_back(cellsOf(static_cast<LineSystemInfo*>(object)));
        }
    }
    // The standard 9- and 20-line sets are the first paylines of the 25-line set.
    ASSERT_EQ(casinoLines.size(), 25u);
    // The first three paylines are the straight rows: second, first, third. The next two are bent:
    // 1 7 13 9 5 passes through rows 1, 2, 3, 2, 1 and 11 7 3 9 15 through rows 3, 2, 1, 2, 3.
    EXPECT_EQ(casinoLines[0], "6 7 8 9 10");
    EXPECT_EQ(casinoLines[1], "1 2 3 4 5");
    EXPECT_EQ(casinoLines[2], "11 12 13 14 15");
    EXPECT_EQ(casinoLines[3], "1 7 13 9 5");
    EXPECT_EQ(casinoLines[4], "11 7 3 9 15");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(AppSettings::getCurrencyBetForTheme(c.tag), c.currency);
        EXPECT_TRUE(needsDefinition(c.tag));
        g_sCurrentTheme = c.tag;
        DefinitionStage* stage = DefinitionStage::make(c.tag);
        ASSERT_TRUE(stage->loadLineSystemInfo());
        // Has to hold before the loop, which reads c.lines entries from the payline table.
        ASSERT_EQ(stage->getMaxLines(), c.lines);
        EXPECT_EQ(stage->getMachineInfo()->valueForKey("IsLineLocked")->getString(), c.locked);
        // A shorter set must match casino's from the start, in the same order: aztec's 9 paylines
        // are casino's first 9, and the 20-line machines use its first 20.
        for (int i = 0; i < c.lines; ++i) {
            auto* line = static_cast<LineSystemInfo*>(stage->getLineSystemInfoArray()->objectAtIndex(i));
            EXPECT_EQ(cellsOf(line), casinoLines[i]) << "payline " << i + 1;
        }
        // The packaged definitions carry no downloaded-folder path.
        EXPECT_EQ(Tools::getMachineInfoPlistByStage(c.tag), std::string("StageInfo/") + c.tag + "_info.plist");
    }
}

}  // namespace
