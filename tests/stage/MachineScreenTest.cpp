// The generic machine screen: the frame's elements in place (stand-ins for missing pictures, named once), the
// spin button and the taps on the reels, the speed buttons and their saved state, the first reel screen and the
// symbol accessors.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "support/PackageWithoutPictures.h"

namespace {

// A machine whose auto-spin state and first-screen draws a test can set.
class ScreenProbe : public BaseStage {
public:
    // Allocation is nothrow, so a failed one reaches createWith as null instead of throwing. The
    // using declarations below make members of BaseStage public on the probe, so the tests can
    // compare the real buttons and not copies of their layout.
    static ScreenProbe* create() { return qx::createWith(new (std::nothrow) ScreenProbe()); }

    using BaseStage::barPosition;
    using BaseStage::m_nSideLeftLineCount;
    using BaseStage::m_nSideRightLineCount;
    using BaseStage::m_pBetPlusButton;
    using BaseStage::m_pBetPlusButtonLocked;
    using BaseStage::m_pBuyCoinsButton;
    using BaseStage::m_pBuyCoinsButtonInactive;
    using BaseStage::m_pGambleButton;
    using BaseStage::m_pInfoButton;
    using BaseStage::m_pInfoButtonInactive;
    using BaseStage::m_pMaxBetButton;
    using BaseStage::m_pMaxBetButtonInactive;
    using BaseStage::m_pMenuButton;
    using BaseStage::m_pMenuButtonInactive;
    using BaseStage::m_pSpinMenu;
    using BaseStage::m_pSpinMenuInactive;

    // The flag alone answers here; the base class is not asked. It starts false, so a tap on the
    // reels counts as a manual spin until a test sets it.
    bool isDuringAutoSpin() override { return autoSpinsLeft; }

    // Scripted draws of the first reel screen (table entries), then the machine's own draws.
    int generateRandomIdx() override {
        // Draws are used up front to back, one a call. Once the list is empty the call falls
        // through to the machine's own draw, so a script needs to cover only the cells a test
        // looks at.
        if (!scriptedDraws.empty()) {
            const int next = scriptedDraws.front();
            scriptedDraws.erase(scriptedDraws.begin());
            return next;
        }
        return BaseStage::generateRandomIdx();
    }

    bool autoSpinsLeft = false;
    // Static because the first reel screen is drawn while the stage is being opened, before a test
    // has a pointer to it. All probes share the list, so whoever fills it has to empty it again
    // after opening.
    static std::vector<int> scriptedDraws;
};

std::vector<int> ScreenProbe::scriptedDraws;

class MachineScreenTest : public stagetest::StageFixture {
protected:
    // The frame's pictures are placeholders of the sizes the package manifest gives them (the fixture's).
    ScreenProbe* openProbe(const std::string& tag) { return openAs<ScreenProbe>(tag); }

    // Idle is read from isContinueProcess(), which is false from the tap until the spin has fully
    // ended. The wait is bounded, so callers assert the result before they look at the outcome of
    // a spin.
    bool runUntilIdle(BaseStage* stage) {
        return runUntil([stage] { return stage->isContinueProcess(); }, 60 * 600);
    }

    // The world point of the middle of a node.
    static qx::Vec2 centreOf(BaseStage* stage, qx::Node* node) { return stage->getGlobalPositionForNode(node); }

    // How often an effect was played since the record began.
    size_t effectsPlayed(const std::string& path) const {
        // Matches on a part of the path, so a bare file name finds the effect whatever folder it
        // is played from. The count covers the whole record so far: a test expects running totals
        // or notes the number beforehand.
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(path) != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(MachineScreenTest, TheFrameStandsInPlace) {
    ScreenProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    const qx::Size win = qx::Director::getInstance()->getWinSize();

    // Bars on the stage at z 9, centred at the window's top and bottom edge.
    qx::Sprite* up = stage->getUpBar();
    qx::Sprite* down = stage->getDownBar();
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(up->getParent(), stage);
    EXPECT_EQ(down->getParent(), stage);
    EXPECT_EQ(up->getZOrder(), 9);
    EXPECT_EQ(down->getZOrder(), 9);
    EXPECT_FLOAT_EQ(up->getPositionX(), 0.5f * win.width);
    // Each bar is moved inward by half its own height and so lies flush with its edge. In a window
    // 600 high, a bar 100 high stands at y 550 at the top and at y 50 at the bottom.
    EXPECT_FLOAT_EQ(up->getPositionY(), win.height - 0.5f * up->getContentSize().height);
    EXPECT_FLOAT_EQ(down->getPositionY(), 0.5f * down->getContentSize().height);
    ASSERT_NE(stage->getBoardSprite(), nullptr);
    ASSERT_NE(stage->getTableSprite(), nullptr);
    EXPECT_EQ(stage->getBoardSprite()->getZOrder(), 1);
    EXPECT_EQ(stage->getTableSprite()->getZOrder(), 3);
    EXPECT_NE(stage->getChildByTag(89629456), nullptr) << "the message strip";

    // The menus and where the buttons stand (standard layout of a coin machine).
    ASSERT_NE(stage->getTopMenu(), nullptr);
    ASSERT_NE(stage->getBottomMenu(), nullptr);
    EXPECT_EQ(stage->getTopMenu()->getParent(), up);
    EXPECT_EQ(stage->getBottomMenu()->getParent(), down);
    // Exact counts of direct children: a button added to or taken from either menu has to be
    // reflected here. The spin button is not among the bottom menu's children, since it hangs in a
    // menu of its own on the same bar.
    EXPECT_EQ(stage->getTopMenu()->getChildrenCount(), 12u);
    EXPECT_EQ(stage->getBottomMenu()->getChildrenCount(), 11u);
    const float coin = stage->m_pBuyCoinsButton->getContentSize().width;
    // The expected place comes from the machine's own barPosition, so this pins the two layout
    // factors and not the arithmetic of the helper. The button's width goes into it, which makes
    // the place depend on the size of the picture.
    EXPECT_EQ(stage->m_pBuyCoinsButton->getPosition(), ScreenProbe::barPosition(up, coin, -4.95f, 0.6f));
    qx::MenuItem* spin = stage->getSpinButton();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getParent(), stage->m_pSpinMenu);
    EXPECT_EQ(stage->m_pSpinMenu->getParent(), down);
    EXPECT_EQ(spin->getPosition(), ScreenProbe::barPosition(down, spin->getContentSize().width, 2.27f, 0.45f));
    EXPECT_EQ(stage->m_pGambleButton->getAnchorPoint(), qx::Vec2(0.5f, 0.f));

    // The twins stand where their buttons stand; the coin machine's bet plus is shifted with its twin.
    const std::pair<qx::Node*, qx::Node*> twins[] = {
        {stage->m_pBuyCoinsButton, stage->m_pBuyCoinsButtonInactive},
        {stage->m_pMenuButton, stage->m_pMenuButtonInactive},
        {stage->m_pInfoButton, stage->m_pInfoButtonInactive},
        {stage->m_pMaxBetButton, stage->m_pMaxBetButtonInactive},
        {stage->m_pBetPlusButton, stage->m_pBetPlusButtonLocked},
        {spin, stage->getSpinButtonInactive()},
        {spin, stage->getStopAutoSpinButton()},
    };
    // Positions are relative to the parent and compared exactly. The spin button appears twice in
    // the table because its inactive twin and the stop button of the auto spins share its one
    // spot.
    for (const auto& [button, twin] : twins) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->getPosition(), button->getPosition());
    }
    // The bet plus gets 0.49 of its own width on top of the plain bar position: a button 100 wide
    // stands 49 further right than the factor -3.3 alone would put it. The loop above has already
    // shown that the locked twin moves along.
    const float plus = stage->m_pBetPlusButton->getContentSize().width;
    EXPECT_FLOAT_EQ(stage->m_pBetPlusButton->getPositionX(),
                    ScreenProbe::barPosition(down, plus, -3.3f, 0.3f).x + 0.49f * plus);

    // The first reel screen: four symbols a reel, their pictures on the stage at z 2.
    for (int reel = 0; reel < kReelCount; ++reel) {
        // Positions on a reel count from the bottom: 0 to 2 are the three rows of the result, 2
        // being the top one, and 3 is the spare symbol above them.
        EXPECT_EQ(stage->getReelLength(reel), 4);
        for (int position = 0; position < 4; ++position) {
            SymbolSprite* symbol = stage->getSymbolAtRow(position, reel);
            ASSERT_NE(symbol, nullptr);
            ASSERT_NE(symbol->getM_sprite(), nullptr);
            EXPECT_EQ(symbol->getM_sprite()->getParent(), stage);
            EXPECT_EQ(symbol->getM_sprite()->getZOrder(), 2);
        }
    }

    // The payline markers: one active and one inactive item per side entry, none reacting to touches.
    ASSERT_GT(stage->m_nSideLeftLineCount, 0);
    // Only the left side must have entries. With a right count of 0 the inner loops do nothing,
    // and what remains is the check that index 0 yields no marker.
    for (bool left : {true, false}) {
        const int count = left ? stage->m_nSideLeftLineCount : stage->m_nSideRightLineCount;
        for (int i = 0; i < count; ++i) {
            for (bool active : {true, false}) {
                qx::MenuItem* marker = stage->getLineMarker(left, i, active);
                ASSERT_NE(marker, nullptr) << (left ? "left " : "right ") << i;
                EXPECT_FALSE(marker->isEnabled());
                ASSERT_NE(marker->getParent(), nullptr);
                EXPECT_EQ(marker->getParent()->getParent(), stage);
                EXPECT_EQ(marker->getParent()->getZOrder(), 6);
                EXPECT_EQ(marker->getAnchorPoint(), qx::Vec2(0.f, 1.f));
            }
        }
        // The count is one past the last valid index, and the accessor answers it with null.
        EXPECT_EQ(stage->getLineMarker(left, count, true), nullptr);
    }
}

TEST_F(MachineScreenTest, WithoutItsTablePictureTheBoardsTopMarginCoversTheSpareRow) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    advance();
    ASSERT_NE(stage->getTableSprite(), nullptr);
    // The rest of the test rests on this: a fully transparent table hides nothing, so something
    // else has to cover the spare row.
    ASSERT_EQ(stage->getTableSprite()->getOpacity(), 0) << "the table stands in, clear";
    qx::Sprite* board = stage->getBoardSprite();
    ASSERT_NE(board, nullptr);
    const qx::Rect boardBox = board->boundingBox();
    // The window's top: the top of the highest reel picture (z 2) that lies inside the board.
    float windowTop = boardBox.getMinY();
    for (qx::Node* child : stage->getChildren()) {
        if (child->getZOrder() != 2 || !child->isVisible() || !dynamic_cast<qx::Sprite*>(child)) continue;
        const qx::Rect box = child->boundingBox();
        // Only pictures wholly inside the board count, which leaves out a spare symbol that sticks
        // out at the top. With a board from 0 to 400 and pictures ending at 100, 220, 340 and 460,
        // the window's top is 340.
        if (box.getMinY() >= boardBox.getMinY() && box.getMaxY() <= boardBox.getMaxY())
            windowTop = std::max(windowTop, box.getMaxY());
    }
    // Without a margin between window and board there would be nothing to cover, and the search
    // below would have no meaning.
    ASSERT_LT(windowTop, boardBox.getMaxY()) << "the board reaches above the window";

    // Over the reels' pictures (z 2), across the board, from the window's top to the board's.
    std::vector<qx::Node*> covers;
    for (qx::Node* child : stage->getChildren()) {
        if (child == stage->getTableSprite() || child->getZOrder() <= 2 || !dynamic_cast<qx::Sprite*>(child)) continue;
        const qx::Rect box = child->boundingBox();
        // Three filters with half a unit of tolerance: the box must not reach into the window or
        // over the board, must span the board's width, and must fill the whole margin. With the
        // window's top at 340 and the board's at 400, a box from 340 to 400 passes, one from 330
        // fails here and one from 350 fails at the last filter.
        if (box.getMinY() < windowTop - 0.5f || box.getMaxY() > boardBox.getMaxY() + 0.5f) continue;
        if (box.getMinX() > boardBox.getMinX() + 0.5f || box.getMaxX() < boardBox.getMaxX() - 0.5f) continue;
        if (box.getMinY() > windowTop + 0.5f || box.getMaxY() < boardBox.getMaxY() - 0.5f) continue;
        covers.push_back(child);
    }
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_TRUE(covers[0]->isVisible());
    EXPECT_EQ(covers[0]->getZOrder(), stage->getTableSprite()->getZOrder());
}

TEST_F(MachineScreenTest, WithoutItsArtTheFrameKeepsButtonsAFingerCanPress) {
    qxtest::usePackageWithoutPictures(writablePath());
    qx::FileUtils::getInstance()->setPlaceholderMode(false);
    ScreenProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(runUntilIdle(stage));
    for (qx::MenuItem* button : {stage->getSpinButton(), stage->getMenuButton(), stage->m_pInfoButton,
                                 stage->m_pBuyCoinsButton, stage->m_pMaxBetButton}) {
        ASSERT_NE(button, nullptr);
        // A button of zero size would have no area for a touch to hit, so existing is not enough.
        EXPECT_GT(button->getContentSize().width, 0.f);
        EXPECT_GT(button->getContentSize().height, 0.f);
    }
    EXPECT_TRUE(logged("BaseStage - missing button"));
    const int spins = stage->getSessionSpins();
    tap(centreOf(stage, stage->getSpinButton()));
    EXPECT_EQ(stage->getSessionSpins(), spins + 1) << "the stand-in spin button spins";
}

TEST_F(MachineScreenTest, AMissingMachinePictureIsNamedOnceAcrossOpenings) {
    qx::FileUtils::getInstance()->setPlaceholderMode(false);
    size_t named = 0;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NE(openProbe("casino"), nullptr);
        // The number is noted after the first opening only. If that one names 7 pictures, the
        // total must still be 7 after the second.
        if (opening == 1) named = logCount("BaseStage - no picture");
        close();
        advance();
        // Back in the lobby: the unused textures go, the stand-ins of the machine's pictures among them.
        qx::Director::getInstance()->purgeCachedData();
    }
    // Guards the comparison below, which would also hold if nothing had ever been named.
    EXPECT_GT(named, 0u);
    EXPECT_EQ(logCount("BaseStage - no picture"), named);
}

TEST_F(MachineScreenTest, AGemMachineShowsTheGemIconAndABlackDiamondMachineItsIcon) {
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    for (const char* tag : {"casino", "aztec", "wolfpack"}) {
        SCOPED_TRACE(tag);
        BaseStage* stage = open(tag);
        ASSERT_NE(stage, nullptr);
        qx::Node* down = stage->getDownBar();
        const int currency = stage->getCurrentBetCurrencyType();
        // Comparing two truth values checks presence and absence at once: currency 1 must have the
        // gem icon and not the other, currency 2 the reverse, and any other value neither.
        EXPECT_EQ(down->getChildByTag(81386565) != nullptr, currency == 1);
        EXPECT_EQ(down->getChildByTag(85236234) != nullptr, currency == 2);
        close();
    }
}

TEST_F(MachineScreenTest, ATapOnTheSpinButtonSpinsAndTheButtonsFollowTheSpin) {
    ScreenProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->areButtonsEnabled());
    // Copied before the tap, since the bet leaves the balance at once: 1000 with a total bet of 50
    // must read 950 while the reels still run, before a win can be added.
    const double balance = g_rMyBalance;
    tap(centreOf(stage, stage->getSpinButton()));
    EXPECT_EQ(stage->getSessionSpins(), 1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance - stage->getTotalBet()) << "the bet is taken at the tap";
    EXPECT_TRUE(logged("User clicked btnSpin"));
    EXPECT_FALSE(stage->areButtonsEnabled()) << "busy while the reels run";
    EXPECT_FALSE(stage->isContinueProcess());

    // A second tap while the reels run starts nothing.
    tap(centreOf(stage, stage->getSpinButton()));
    EXPECT_EQ(stage->getSessionSpins(), 1);

    ASSERT_TRUE(runUntilIdle(stage));
    // Exactly one end event also shows that the second tap was not stored up to start a spin
    // later.
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 1u);
    EXPECT_TRUE(stage->areButtonsEnabled()) << "idle again";
    tap(centreOf(stage, stage->getSpinButton()));
    EXPECT_EQ(stage->getSessionSpins(), 2);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(MachineScreenTest, ATapOnTheReelsSpinsUnlessAutoSpinsRunOrItEndsOffTheBoard) {
    ScreenProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    const qx::Vec2 board = stage->getGlobalPositionForNode(stage->getBoardSprite());
    const qx::Size size = stage->getBgBoardSize();

    // The override makes the stage believe that auto spins are running, without starting any. The
    // same point is tapped again at the end with the flag cleared, which shows that the flag was
    // what held the spin back.
    stage->autoSpinsLeft = true;
    tap(board);
    EXPECT_EQ(stage->getSessionSpins(), 0) << "auto spins are left";
    stage->autoSpinsLeft = false;

    // Begins on the reels, ends outside the board.
    touchBegan(board);
    advance();
    // The offset is a full board size from the middle, where half would reach the edge: on a board
    // of 600 by 300 the touch ends 300 to the right of it and 150 above it.
    touchEnded(board + qx::Vec2(size.width, size.height));
    advance();
    EXPECT_EQ(stage->getSessionSpins(), 0);

    tap(board);
    EXPECT_EQ(stage->getSessionSpins(), 1);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(MachineScreenTest, OnAOnePieceBackgroundMachineTheReelAreaIsTheCells) {
    // No first-bet prompt stands in the way on a machine that bets gems or black diamonds.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("underwater_mystery", true);
    // Nor the first visit's explanation of the bet.
    AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage("underwater_mystery", true);
    AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage("underwater_mystery", true);
    ScreenProbe* stage = openProbe("underwater_mystery");
    ASSERT_NE(stage, nullptr);
    const qx::Vec2 leftCell = stage->getSymbolGlobalPositionFromSymbolIndexOnReel(0, 1);
    // The two taps bracket the left edge of the touch area: 80 left of the cell's middle is
    // outside, 70 is inside. The miss has to come first, because once a spin runs a further tap
    // starts nothing anyway.
    tap(leftCell - qx::Vec2(80.f, 0.f));
    EXPECT_EQ(stage->getSessionSpins(), 0);
    tap(leftCell - qx::Vec2(70.f, 0.f));
    EXPECT_EQ(stage->getSessionSpins(), 1);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(MachineScreenTest, SpeedButtonsStepTheSpeedWithTheirSoundsAndTheNotification) {
    // The speed is a saved setting, so the test starts from a known value. 0 is normal, 1 is quick
    // and 2 is turbo.
    AppSettings::setSpinSpeedConfiguration(0);
    ScreenProbe* stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    const char* turboOn = "turbo_spin_on.mp3";
    const char* turboOff = "turbo_spin_off.mp3";
    const char* quickSound = "quick_spin_btn_sound.mp3";

    // Turbo, then quick: the turbo image turns off with its sound and the notification, no quick sound.
    stage->onTurboSpinPressed();
    EXPECT_EQ(stage->getSpinSpeedState(), 2);
    EXPECT_EQ(effectsPlayed(turboOn), 1u);
    // Fetched after the press, because the press replaces the button; a pointer taken earlier
    // would refer to the old one.
    qx::MenuItem* turboButton = stage->getTurboSpinButton();
    ASSERT_NE(turboButton, nullptr);
    EXPECT_NE(turboButton->getParent(), nullptr) << "the new button stands in the old one's place";
    stage->onQuickSpinPressed();
    EXPECT_EQ(stage->getSpinSpeedState(), 1);
    EXPECT_EQ(effectsPlayed(turboOff), 1u);
    EXPECT_EQ(effectsPlayed(quickSound), 0u);
    EXPECT_EQ(postCount("BASESTAGE_ON_TURBO_SPIN_PRESSED"), 1u);
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), 1);

    // Turbo while quick: the quick image turns off silently.
    stage->onTurboSpinPressed();
    // Goes from 1 straight to 2: pressing the other speed's button switches over, and only
    // pressing the active one again leads back to 0.
    EXPECT_EQ(stage->getSpinSpeedState(), 2);
    EXPECT_EQ(effectsPlayed(turboOn), 2u);
    // Turbo again: back to normal with the turbo-off sound, no notification.
    stage->onTurboSpinPressed();
    EXPECT_EQ(stage->getSpinSpeedState(), 0);
    EXPECT_EQ(effectsPlayed(turboOff), 2u);
    // Still 1 from the change from turbo to quick earlier. Turning turbo off by its own button
    // adds no notification.
    EXPECT_EQ(postCount("BASESTAGE_ON_TURBO_SPIN_PRESSED"), 1u);
    // Quick from normal plays its button sound.
    stage->onQuickSpinPressed();
    EXPECT_EQ(effectsPlayed(quickSound), 1u);
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), 1);
    close();

    // A saved turbo speed comes back silently when the next machine opens.
    AppSettings::setSpinSpeedConfiguration(2);
    // The record still holds the two turbo sounds from above, so silence shows as an unchanged
    // number and not as zero.
    const size_t onBefore = effectsPlayed(turboOn);
    stage = openProbe("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getSpinSpeedState(), 2);
    EXPECT_EQ(effectsPlayed(turboOn), onBefore);
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), 2);
}

TEST_F(MachineScreenTest, TheFirstScreenShowsOneSpecialOfAKindOnAReel) {
    // Table entries by type on the test machine: 11 scatter, 12 bonus, 0 a normal symbol.
    ScreenProbe::scriptedDraws = {11, 11, 11, 12, 0};
    // The five draws fill three cells of the first reel. Position 0 takes the first 11; position 1
    // rejects the next two, as the reel already has a scatter, and takes 12; position 2 takes 0.
    // Cells after that use the machine's own draws.
    ScreenProbe* stage = openProbe("casino");
    // Emptied before the assertion, so that a failed opening leaves no draws behind for the next
    // test's machine.
    ScreenProbe::scriptedDraws.clear();
    ASSERT_NE(stage, nullptr);
    auto typeAt = [stage](int position, int reel) {
        SymbolSprite* symbol = stage->getSymbolAtRow(position, reel);
        // A missing symbol or record gives -1, which matches none of the expected types, so the
        // test fails with a readable value and does not crash.
        return symbol && symbol->getSymbolInfo() ? static_cast<int>(symbol->getSymbolInfo()->getNType()) : -1;
    };
    EXPECT_EQ(typeAt(0, 0), 11);
    EXPECT_EQ(typeAt(1, 0), 12) << "drawn again until no scatter; the bonus is taken untested";
    EXPECT_EQ(typeAt(2, 0), 0);
    EXPECT_EQ(stage->symbolInColumn(0, 11), 1);
    // The scatter and the bonus together: one special of each kind may share a reel.
    EXPECT_EQ(stage->specialSymbolsInColumn(0), 2);
}

TEST_F(MachineScreenTest, SymbolAccessByCellAndTheComingResult) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    // The cell index starts at the top left and ends at the bottom right, while positions on a
    // reel count upwards. Hence index 0 is position 2 of the first reel and index 14 is position 0
    // of the last.
    EXPECT_EQ(stage->getSymbolAtIndex(0), stage->getSymbolAtRow(2, 0)) << "top left";
    EXPECT_EQ(stage->getSymbolAtIndex(14), stage->getSymbolAtRow(0, 4)) << "bottom right";
    EXPECT_EQ(stage->getSymbolAtIndex(15), nullptr);
    EXPECT_EQ(stage->getSymbolAtIndex(-1), nullptr);
    // Beyond the four positions of a reel the accessor gives null, as the index accessor does
    // outside 0 to 14.
    EXPECT_EQ(stage->getSymbolAtRow(5, 0), nullptr);
    EXPECT_EQ(stage->getMinimalLevelForBetIndex(0), nLevelRaiseBetArray[0]);
    EXPECT_EQ(stage->getMinimalLevelForBetIndex(20), 0);

    stage->onSpinPressed();
    ASSERT_TRUE(stage->getSpinFlag());
    std::vector<SymbolSprite*> coming;
    // Rows of the coming result count from the top, unlike getSymbolAtRow: row 0 here is what
    // stands at position 2 once the reels have stopped.
    for (int reel = 0; reel < kReelCount; ++reel) coming.push_back(stage->getNextResultSymbolAtRow(0, reel));
    const std::vector<SymbolSprite*> all = stage->getAllNextResultSymbolsArray();
    // Three rows of five, the top row first, so entries 0 to 4 must be the symbols collected
    // above. The size is asserted because the next line indexes into the array.
    ASSERT_EQ(all.size(), 15u);
    for (int reel = 0; reel < kReelCount; ++reel) EXPECT_EQ(all[reel], coming[reel]);
    // The grid may be rebuilt by the stop; compare the symbol records the cells carry.
    std::vector<SymbolInfo*> comingInfo;
    for (SymbolSprite* symbol : coming) comingInfo.push_back(symbol ? symbol->getSymbolInfo() : nullptr);
    ASSERT_TRUE(runUntilIdle(stage));
    for (int reel = 0; reel < kReelCount; ++reel) {
        // Position 2 is the top row, the counterpart of row 0 read during the spin. Equal records
        // show that the announced result is the one that lands.
        SymbolSprite* top = stage->getSymbolAtRow(2, reel);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->getSymbolInfo(), comingInfo[reel]) << "reel " << reel;
    }
    int wilds = 0;
    for (int reel = 0; reel < kReelCount; ++reel) wilds += stage->wildsInColumn(reel);
    EXPECT_EQ(stage->wildsOnScreen(), wilds);
    // The list may be empty, as the result is drawn at random. For a wild that is there, a place
    // other than zero means it was found, since zero is the answer for no symbol.
    for (SymbolSprite* wild : stage->getResultsSymbolsOfType(15)) {
        EXPECT_NE(stage->getResultSymbolsPositionOnScreen(wild), qx::Vec2::ZERO);
    }
}

TEST_F(MachineScreenTest, NodesOfOtherFeaturesJoinAndLeaveTheStage) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    qx::Node* node = qx::Node::create();
    stage->addExternalNode(node, 4711, qx::Vec2(10.f, 20.f), 30);
    EXPECT_EQ(stage->getChildByTag(4711), node);
    EXPECT_EQ(node->getZOrder(), 30);
    // The position given is relative to the stage, so the world point is that position converted
    // by the stage, not the raw numbers.
    EXPECT_EQ(stage->getGlobalPositionForNode(node), stage->convertToWorldSpace(qx::Vec2(10.f, 20.f)));
    // From here on the test asks by tag and leaves the node pointer alone, as the stage no longer
    // holds the node.
    stage->removeExternalNodeWithTag(4711);
    EXPECT_EQ(stage->getChildByTag(4711), nullptr);
    stage->removeExternalNodeWithTag(4711);  // nothing left: nothing happens
    EXPECT_EQ(stage->getGlobalPositionForNode(nullptr), qx::Vec2::ZERO);
    EXPECT_EQ(stage->getResultSymbolsPositionOnScreen(nullptr), qx::Vec2::ZERO);
}

}  // namespace
