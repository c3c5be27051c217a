// The stage's records: the symbol's pay values and their out-of-range answer, the payline's five cells,
// the references the indicator and win records keep, the spin record's first-write-wins symbols and its
// relative bet index, and the per-symbol settings in the key-value store.

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/Plist.h"
#include "data/String.h"
#include "stage/LineInfo.h"
#include "stage/LineSystemInfo.h"
#include "stage/StageSetting.h"
#include "stage/SymbolInfo.h"
#include "stage/WinInfo.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Each test builds its own records with the create() factories, writes to them and reads them
// back, so no machine has to be opened. The StageSetting tests work differently: they go through
// static calls to one key-value store, and their expectations of 0 hold only while the items they
// read have not been written before the test starts. The reference counts in the indicator and win
// test depend on the autorelease pool being emptied first.
class StageRecordsTest : public qxtest::GameTest {};

TEST_F(StageRecordsTest, SymbolInfoStartsClearedWithNoReplacement) {
    SymbolInfo* symbol = SymbolInfo::create();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->getNAnimationNum(), 0);
    EXPECT_EQ(symbol->getNMatch(), 0);
    EXPECT_EQ(symbol->getNArrayIdx(), 0);
    // Among the numbers checked here the replacement index alone starts at -1, so a 0 in this
    // field is not the cleared state.
    EXPECT_EQ(symbol->getNReplaceIdx(), -1);
    EXPECT_EQ(symbol->getNReplaceCoin(), 0);
    EXPECT_EQ(symbol->getScoreCount(), 0);
    EXPECT_EQ(symbol->getSzName(), "");
    EXPECT_FALSE(symbol->getFReplaced());
    EXPECT_FALSE(symbol->getFUnlock());
    EXPECT_EQ(symbol->getNType(), NORMAL_SYMBOL1);
}

TEST_F(StageRecordsTest, ReturnScoreInfoAnswersFourOutsideTheFourPaySlots) {
    SymbolInfo* symbol = SymbolInfo::create();
    const float pays[] = {500.f, 100.f, 25.f, 5.f};
    // Each call fills the next free slot and raises the count, so the order of the calls decides
    // the index: 500 lands at 0 and 5 at 3.
    for (float pay : pays) symbol->setScoreInfo(pay);
    EXPECT_EQ(symbol->getScoreCount(), 4);

    struct Case {
        int k;
        float expected;
    };
    // The rows with k 4 and k -1 sit just outside either end of 0..3. None of the stored pays is
    // 4, so the fallback cannot be mistaken for a slot's own value.
    const Case cases[] = {{0, 500.f}, {1, 100.f}, {2, 25.f}, {3, 5.f}, {4, 4.f}, {5, 4.f}, {-1, 4.f}, {10, 4.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(symbol->returnScoreInfo(c.k), c.expected) << "k " << c.k;

    // A slot that was never filled pays 0, not 4: only indexes outside 0..3 give 4.
    SymbolInfo* shortSymbol = SymbolInfo::create();
    shortSymbol->setScoreInfo(50.f);
    EXPECT_FLOAT_EQ(shortSymbol->returnScoreInfo(0), 50.f);
    EXPECT_FLOAT_EQ(shortSymbol->returnScoreInfo(3), 0.f);

    // Writing by index replaces a filled slot instead of appending: the 25 at index 2 becomes 30,
    // and both getters see it.
    symbol->setScoreInfoAtIndex(2, 30.f);
    EXPECT_FLOAT_EQ(symbol->getScoreInfo(2), 30.f);
    EXPECT_FLOAT_EQ(symbol->returnScoreInfo(2), 30.f);
}

TEST_F(StageRecordsTest, PayValuesBeyondTheSlotsAreDroppedNotWrittenPastTheRecord) {
    SymbolInfo* symbol = SymbolInfo::create();
    // Slot i receives i + 1, so the last slot must hold kScoreSlots itself. If one of the three
    // extra writes replaced it, a larger number would show there.
    for (int i = 0; i < SymbolInfo::kScoreSlots + 3; ++i) symbol->setScoreInfo(static_cast<float>(i + 1));
    EXPECT_EQ(symbol->getScoreCount(), SymbolInfo::kScoreSlots);
    EXPECT_FLOAT_EQ(symbol->getScoreInfo(SymbolInfo::kScoreSlots - 1), static_cast<float>(SymbolInfo::kScoreSlots));
    EXPECT_TRUE(logged("SymbolInfo::setScoreInfo"));
    // Outside the slots this getter answers 0, unlike returnScoreInfo, which answers 4 for the
    // same -1.
    EXPECT_FLOAT_EQ(symbol->getScoreInfo(SymbolInfo::kScoreSlots), 0.f);
    EXPECT_FLOAT_EQ(symbol->getScoreInfo(-1), 0.f);
    // The text checked for the append is also the beginning of this setter's message, so that
    // check has to stand before this call, while the longer message cannot be in the log yet.
    symbol->setScoreInfoAtIndex(SymbolInfo::kScoreSlots, 9.f);
    EXPECT_TRUE(logged("SymbolInfo::setScoreInfoAtIndex"));
}

TEST_F(StageRecordsTest, PaylineStoresFiveCellsInReelOrder) {
    LineSystemInfo* line = LineSystemInfo::create();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getCellCount(), 0);
    // The lines value starts at 2 while no cell is stored, so it is not a count of the cells.
    EXPECT_EQ(line->getLines(), 2);
    EXPECT_EQ(line->getColor(), qx::Color3B(0, 0, 0));

    const int cells[] = {1, 7, 13, 9, 5};
    // Cells are appended, the first call going to reel 0. All five values differ, so a swapped
    // order would fail the comparison.
    for (int cell : cells) line->setLineSystemInfo(cell);
    for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(line->getLineSystemInfo(reel), cells[reel]);
    EXPECT_EQ(line->getCellCount(), 5);

    // A sixth cell has no reel: it is dropped, the five stay.
    line->setLineSystemInfo(11);
    EXPECT_EQ(line->getCellCount(), 5);
    EXPECT_EQ(line->getLineSystemInfo(4), 5);
    EXPECT_EQ(line->getLineSystemInfo(5), 0);
    EXPECT_EQ(line->getLineSystemInfo(-1), 0);

    // initInfo clears the cells and keeps the count.
    line->initInfo();
    for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(line->getLineSystemInfo(reel), 0);
    // Because the count survives the clearing, it cannot tell a cleared payline from a filled one.
    EXPECT_EQ(line->getCellCount(), 5);
}

TEST_F(StageRecordsTest, IndicatorAndWinRecordsKeepTheirReferences) {
    // Every object holds only the test's reference, so a count shows what the records keep.
    qx::String* name = qx::String::create("line_3");
    name->retain();
    LineInfo* indicator = LineInfo::create();
    indicator->retain();
    SymbolInfo* symbol = SymbolInfo::create();
    symbol->retain();
    WinInfo* win = WinInfo::create();
    win->retain();
    // Objects from create() also hold a reference owned by the pool. Clearing it leaves just the
    // test's own, and without the retains above the objects would be destroyed here.
    qx::AutoreleasePool::getInstance()->clear();
    ASSERT_EQ(name->getReferenceCount(), 1u);

    indicator->setSzImgName(name);
    indicator->setNLineIdx(3);
    EXPECT_EQ(name->getReferenceCount(), 2u);
    // A setter that retained again without releasing the old value would bring the count to 3.
    indicator->setSzImgName(name);
    EXPECT_EQ(name->getReferenceCount(), 2u) << "setting the same string again keeps one reference";
    EXPECT_EQ(indicator->getSzImgName()->getString(), "line_3");
    EXPECT_EQ(indicator->getNLineIdx(), 3);
    // This is the indicator's last reference, so it is destroyed and gives its string back: the
    // count goes from 2 to 1.
    indicator->release();
    EXPECT_EQ(name->getReferenceCount(), 1u);
    name->release();

    win->setSymInfo(symbol);
    win->setNMatchNum(4);
    win->setNLineIdx(12);
    win->setSlotIdx(0, 6);
    win->setSlotIdx(15, 3);
    EXPECT_FALSE(win->getIsWildRun());
    EXPECT_EQ(symbol->getReferenceCount(), 2u);
    EXPECT_EQ(win->getSymInfo(), symbol);
    EXPECT_EQ(win->getNMatchNum(), 4);
    EXPECT_EQ(win->getNLineIdx(), 12);
    EXPECT_EQ(win->getSlotIdx(0), 6);
    EXPECT_EQ(win->getSlotIdx(15), 3);
    EXPECT_EQ(win->getSlotIdx(16), 0);
    win->setSlotIdx(-1, 7);
    EXPECT_TRUE(logged("WinInfo::setSlotIdx"));
    // Checked before the release, so that the destructor's line found afterwards can come only
    // from that release.
    EXPECT_FALSE(logged("WinInfo Destructor"));
    win->release();
    EXPECT_EQ(symbol->getReferenceCount(), 1u);
    EXPECT_TRUE(logged("WinInfo Destructor"));
    symbol->release();
}

TEST_F(StageRecordsTest, SpinRecordKeepsTheFirstResultSymbols) {
    LastSpinResultData* record = LastSpinResultData::create();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getOddsID(), "");
    EXPECT_EQ(record->getTotalBet(), 0.0);
    EXPECT_EQ(record->getWinAmount(), 0.0);
    EXPECT_EQ(record->getLines(), 0);
    EXPECT_EQ(record->getMultiplier(), 0) << "nothing sets the multiplier: the report sends 0";
    EXPECT_FALSE(record->areResultSymbolsSet());
    EXPECT_TRUE(record->getResultSymbols().empty());

    const std::vector<int> first = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
    record->setResultSymbols(first);
    EXPECT_TRUE(record->areResultSymbolsSet());
    // This list differs from the first in every place but the last, so an overwrite would show.
    record->setResultSymbols(std::vector<int>(15, 15));
    EXPECT_EQ(record->getResultSymbols(), first);

    // An empty first write counts as the write too.
    LastSpinResultData* empty = LastSpinResultData::create();
    // Whether a later write is taken depends on a write having happened, not on the list holding
    // symbols.
    empty->setResultSymbols({});
    empty->setResultSymbols(first);
    EXPECT_TRUE(empty->getResultSymbols().empty());
}

TEST_F(StageRecordsTest, RelativeBetIndexCountsFromTheMinimumAsOne) {
    struct Case {
        int betIndex;
        int minBetIndex;
        int relative;
    };
    // The relative index is bet index minus minimum plus one: 7 from 5 gives 7 - 5 + 1 = 3.
    const Case cases[] = {{0, 0, 1}, {5, 5, 1}, {7, 5, 3}, {19, 0, 20}};
    for (const Case& c : cases) {
        LastSpinResultData* record = LastSpinResultData::create();
        record->setBetIndex(c.betIndex);
        record->setMinBetIndex(c.minBetIndex);
        EXPECT_EQ(record->getRelativeBetIndex(), c.relative) << c.betIndex << " from " << c.minBetIndex;
    }
    LastSpinResultData* record = LastSpinResultData::create();
    record->setBetIndex(7);
    // The same relation solved for the minimum: 7 - 3 + 1 = 5. The bet index is set first because
    // the result depends on it.
    record->setRelativeBetIndex(3);
    EXPECT_EQ(record->getMinBetIndex(), 5);
    record->setOriginalTotalBet(450.0);
    EXPECT_EQ(record->getOriginalTotal(), 450.0);
}

TEST_F(StageRecordsTest, StageSettingsOfItemsNeverWrittenAreZeroAndLocked) {
    EXPECT_EQ(StageSetting::getReplaceIdx(1), 0);
    EXPECT_EQ(StageSetting::getReplaceCoin(1), 0);
    EXPECT_FALSE(StageSetting::getUnlockState(1));

    StageSetting::setReplaceIdx(2, 7);
    StageSetting::setUnlockState(2, true);
    EXPECT_EQ(StageSetting::getReplaceIdx(2), 7);
    EXPECT_TRUE(StageSetting::getUnlockState(2));
    // Values are kept per item: writing item 2 leaves its neighbour 3 unwritten.
    EXPECT_EQ(StageSetting::getReplaceIdx(3), 0);
    EXPECT_FALSE(StageSetting::getUnlockState(3));
}

TEST_F(StageRecordsTest, DefineUserDefaultsCopiesOnlyTheNormalItems) {
    // The section is built for the edge cases: symbolnum says 3 although four items follow, item2
    // has symbol 1, and item3 carries a negative coin value that must arrive unchanged.
    qx::Dictionary* info = qx::Plist::parseDictionary(R"(<plist version="1.0"><dict>
        <key>SymbolInfo</key><dict>
          <key>symbolnum</key><string>3</string>
          <key>item1</key><dict><key>symbol</key><string>0</string><key>replaceIdx</key><string>4</string>
                                <key>replacecoin</key><string>250</string></dict>
          <key>item2</key><dict><key>symbol</key><string>1</string><key>replaceIdx</key><string>9</string>
                                <key>replacecoin</key><string>900</string></dict>
          <key>item3</key><dict><key>symbol</key><string>0</string><key>replaceIdx</key><string>2</string>
                                <key>replacecoin</key><string>-1</string></dict>
          <key>item4</key><dict><key>symbol</key><string>0</string><key>replaceIdx</key><string>8</string>
                                <key>replacecoin</key><string>8</string></dict>
        </dict></dict></plist>)");
    // Stored beforehand so that skipping can be told from writing: a copied item 2 would read 9, a
    // reset one 0.
    StageSetting::setReplaceIdx(2, 5);
    StageSetting::defineUserDefaults(info);
    EXPECT_EQ(StageSetting::getReplaceIdx(1), 4);
    EXPECT_EQ(StageSetting::getReplaceCoin(1), 250);
    EXPECT_EQ(StageSetting::getReplaceIdx(2), 5) << "an item whose symbol is not 0 is skipped";
    EXPECT_EQ(StageSetting::getReplaceCoin(2), 0);
    EXPECT_EQ(StageSetting::getReplaceIdx(3), 2);
    EXPECT_EQ(StageSetting::getReplaceCoin(3), -1);
    EXPECT_EQ(StageSetting::getReplaceIdx(4), 0) << "items beyond symbolnum are not read";

    // A definition without the section (or none at all) writes nothing.
    StageSetting::defineUserDefaults(qx::Plist::parseDictionary("<plist><dict/></plist>"));
    StageSetting::defineUserDefaults(nullptr);
    EXPECT_EQ(StageSetting::getReplaceIdx(1), 4);
}

TEST_F(StageRecordsTest, DefineUserDefaultsReadsTheOpenMachinesDefinition) {
    g_sCurrentTheme = "casino";
    // An unwritten item reads 0 as well, so 99 is planted first: reading 0 afterwards proves that
    // the definition was really copied over it.
    StageSetting::setReplaceIdx(1, 99);
    StageSetting::defineUserDefaults();
    EXPECT_EQ(StageSetting::getReplaceIdx(1), 0) << "the packaged definition of casino lists its ten normal items";
}

}  // namespace
