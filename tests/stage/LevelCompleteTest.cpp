// Level-ups: popup or tooltip by currency, level and the always-minimised setting; the level-up bonus and when
// it is paid (once per level-up, whoever closes the popup); the bet a level opens; the popup's label scales.

#include <string>

#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/HandOffStage.h"
#include "stage/LevelComplete.h"
#include "stage/LevelUpTooltipArt.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"
#include "vip/VIPLevelUp.h"

namespace {

using stagetest::HandOffTest;

// Gives the level-up tests a suite name of their own; the stage and its counters come from
// HandOffTest.
class LevelCompleteTest : public HandOffTest {};

// One level-up: the machine's currency, the level reached and the setting before it, then the form
// expected (popup, or else tooltip) and the setting after it.
struct FormCase {
    const char* name;
    int currency;
    int level;
    bool minimizedSetting;
    bool popup;
    bool settingAfter;
};

// The rows run on one stage, so counters and wallet are compared with their values just before
// each level-up. They show coins giving the popup while the setting is off, level 50 switching the
// setting on before the form is chosen, and level 250 giving the popup even with the setting on or
// on black diamonds.
TEST_F(LevelCompleteTest, PopupOrTooltip) {
    const FormCase cases[] = {
        {"coins, setting off", 0, 10, false, true, false},
        {"coins, setting on", 0, 10, true, false, true},
        {"level 50 turns the setting on for that very level-up", 0, 50, false, false, true},
        {"level 250 on coins, setting on", 0, 250, true, true, true},
        {"level 250 on black diamonds", 2, 250, false, true, false},
        {"gems", 1, 10, false, false, false},
        {"black diamonds", 2, 12, false, false, false},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_nLevel = c.level;
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(c.minimizedSetting);
        stage->m_eBetCurrencyType = c.currency;
        const double coins = g_rMyBalance;
        // Read after g_nLevel is set and before the level-up is shown, so the expected payment
        // doesn't depend on what the display changes.
        const double bonus = Tools::getLevelUpBonusAmount();
        ASSERT_GT(bonus, 0.0);
        const int tooltips = stage->tooltips;
        stage->dispLevelComplete();
        EXPECT_EQ(AppSettings::getIsLevelupPopupAlwaysShownMinimized(), c.settingAfter);
        if (c.popup) {
            EXPECT_TRUE(stage->isLevelCompletePopupDisplayed());
            ASSERT_NE(stage->getLevelComplete(), nullptr);
            EXPECT_EQ(stage->tooltips, tooltips);
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins) << "paid when the popup closes";
            // Read with the popup still open, because the last win grows only when the bonus is
            // paid.
            const double win = stage->m_dLastWin;
            stage->removeLevelComplete();
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus) << "coins whatever the machine's currency";
            // The bonus is in coins. On a black-diamond machine the wallet still gets it, but the
            // last win stays as it was.
            EXPECT_DOUBLE_EQ(stage->m_dLastWin, win + (c.currency == 2 ? 0.0 : bonus));
            EXPECT_FALSE(stage->isLevelCompletePopupDisplayed());
        } else {
            EXPECT_FALSE(stage->isLevelCompletePopupDisplayed());
            EXPECT_EQ(stage->getLevelComplete(), nullptr);
            EXPECT_EQ(stage->tooltips, tooltips + 1);
            EXPECT_DOUBLE_EQ(stage->lastTooltip.bonus, bonus);
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus) << "paid at once";
            EXPECT_TRUE(stage->isLevelUpShownMinimized());
            // Reset by hand so the next tooltip row has to set it again.
            stage->m_bLevelUpShownMinimized = false;
            // A late close without a responder pays nothing more.
            stage->removeLevelComplete();
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus);
        }
    }
}

// The machine has the out-of-coins popup's pictures decoded off the game thread when it loads, and the level-up
// popup's when a spin makes the level up pending: the popup that opens at the spin's end finds its picture in the
// cache.
TEST_F(LevelCompleteTest, MachineEntryPreloadsThePopupsPictures) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The pictures are decoded on another thread: the wait lets that finish and the frame after it
    // lets the cache take them in. The same pair is repeated before each look at the cache below.
    cache->waitForAsyncLoads();
    advance();
    // loadedImage() only looks: it answers null for a picture that is not in the cache and doesn't
    // load it.
    EXPECT_NE(cache->loadedImage(Tools::imageNameForName("Others/NoMoneyScreen/Bg_06")), nullptr);
    const std::string backgroundName = Tools::imageNameForName("Others/LevelCompleteScreen/levelup_popup_bg");
    // Drops a background left by an earlier test, without which the null check below would prove
    // nothing.
    cache->removeUnusedTextures();
    ASSERT_EQ(cache->loadedImage(backgroundName), nullptr) << "not asked for while no level-up is pending";
    // Twice the threshold, so the bar is full whatever the sum was before.
    g_rSumTotalBet = 2.0 * stage->getLevelPointTh();
    stage->updateLevelProgress();
    ASSERT_TRUE(stage->isLevelUpPending());
    cache->waitForAsyncLoads();
    advance();
    // Wait and frame have both passed, so a picture asked for in updateLevelProgress() itself
    // would be in the cache by now.
    EXPECT_EQ(cache->loadedImage(backgroundName), nullptr)
        << "asked for in a later frame than the one that passes the level, which has work enough";
    // The frame in which the pictures are requested; the wait and the frame after it bring them
    // in.
    advance();
    cache->waitForAsyncLoads();
    advance();
    qx::Texture2D* background = cache->loadedImage(backgroundName);
    ASSERT_NE(background, nullptr);
    EXPECT_NE(
        cache->loadedImage(Tools::imageNameForName("Others/LevelCompleteScreen/levelup_popup_collect_button_static")),
        nullptr);
    // Level 10 with the setting off gives the popup on a coin machine, not the tooltip.
    g_nLevel = 10;
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(false);
    stage->dispLevelComplete();
    ASSERT_NE(stage->getLevelComplete(), nullptr);
    qx::Node* inner = stage->getLevelComplete()->getChildByTag(LevelComplete::kInnerLayerTag);
    ASSERT_NE(inner, nullptr);
    auto* sprite = dynamic_cast<qx::Sprite*>(inner->getChildByTag(LevelComplete::kBackgroundTag));
    ASSERT_NE(sprite, nullptr);
    // The same texture object, not merely an equal picture: the popup took the preloaded one.
    EXPECT_EQ(sprite->getTexture(), background);
    stage->removeLevelComplete();
}

TEST_F(LevelCompleteTest, BonusIsPaidOncePerLevelUp) {
    g_nLevel = 11;
    stage->m_eBetCurrencyType = 0;
    stage->dispLevelComplete();
    LevelComplete* popup = stage->getLevelComplete();
    ASSERT_NE(popup, nullptr);
    // The first close takes the popup off the stage. The test's own reference keeps it alive for
    // the second onClose() and the getParent() check, until the release at the end.
    popup->retain();
    const double coins = g_rMyBalance;
    const double bonus = Tools::getLevelUpBonusAmount();
    // Close and collect touched together, then a layer inside the popup closing without a responder.
    popup->onClose();
    popup->onClose();
    stage->removeLevelComplete();
    stage->removeLevelComplete();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus);
    // Four closes, one notification: only the first finds a level-up to answer.
    EXPECT_EQ(postCount("BASESTAGE_LEVEL_COMPLETE_LAYER_REMOVED"), 1u);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(LevelCompleteTest, VipCelebrationClosingWithoutResponderPaysOnce) {
    // Level 250 brings the popup whatever the minimised setting was left at.
    g_nLevel = 250;
    stage->dispLevelComplete();
    ASSERT_TRUE(stage->isLevelCompletePopupDisplayed());
    const double coins = g_rMyBalance;
    const double bonus = Tools::getLevelUpBonusAmount();
    VIPLevelUp* celebration = VIPLevelUp::create();
    ASSERT_NE(celebration, nullptr);
    // Closing takes the celebration out of its parent, and it is closed twice here, so the test
    // holds a reference until the last line.
    celebration->retain();
    // Put under the popup by hand, which tests its closing apart from the unlock path that
    // normally opens it.
    stage->getLevelComplete()->addChild(celebration);
    celebration->onClose();
    celebration->onClose();
    // A third answer to the same level-up, this time straight through the stage; it must not pay
    // again.
    stage->removeLevelComplete();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus);
    celebration->release();
}

// Leaving the celebration for the lounge answers the level-up as a close would: the bonus is paid and the
// machine's popup goes.
TEST_F(LevelCompleteTest, EnteringTheLoungeFromTheVipCelebrationPaysTheLevelUp) {
    g_nLevel = 250;
    stage->m_eBetCurrencyType = 0;
    stage->dispLevelComplete();
    LevelComplete* popup = stage->getLevelComplete();
    ASSERT_NE(popup, nullptr);
    // With a theme unlocked, the popup's onClose() leads on to the celebration instead of ending
    // the level-up.
    ASSERT_TRUE(popup->hasUnlockedTheme());
    popup->onClose();  // on to what the level unlocked
    VIPLevelUp* celebration = nullptr;
    // The celebration is added to the popup, not to the stage, so it is looked for among the
    // popup's children.
    for (qx::Node* child : popup->getChildren()) {
        if (auto* found = dynamic_cast<VIPLevelUp*>(child)) celebration = found;
    }
    ASSERT_NE(celebration, nullptr);
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked());
    // Installs the lounge's package, so that entering can make it the current theme, as the last
    // line checks.
    bonustest::installMachinePackage("vip_lounge");
    // Read after the popup's onClose(): had that call already paid, no bonus would be left to see
    // when the lounge is entered.
    const double coins = g_rMyBalance;
    const double bonus = Tools::getLevelUpBonusAmount();
    celebration->onEnterVIPLoungePressed();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus);
    EXPECT_FALSE(stage->isLevelCompletePopupDisplayed());
    stage->removeLevelComplete();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + bonus) << "once";
    EXPECT_EQ(g_sCurrentTheme, "vip_lounge");
}

struct NewBetCase {
    int level;
    bool isNewBet;
    double newBet;
};

TEST_F(LevelCompleteTest, TooltipAnnouncesTheBetTheLevelOpens) {
    // A gem machine shows the tooltip, whose content the stage keeps in lastTooltip.
    stage->m_eBetCurrencyType = 1;
    stage->m_nNumberOfBetLines = 20;
    for (int i = 0; i < kCoinBetCount; ++i) {
        // Level 2: the last entry of the run of equal raise levels.
        if (nLevelRaiseBetArray[i] == 2 && (i + 1 == kCoinBetCount || nLevelRaiseBetArray[i + 1] != 2)) {
            g_nLevel = 2;
            // An arbitrary index, there to be recognised: the level-up has to copy it to
            // m_nPrevMaxBetIndex.
            stage->m_nMaxBetIndex = 7;
            stage->dispLevelComplete();
            EXPECT_TRUE(stage->lastTooltip.isNewBet);
            // The announced bet is the total one, the entry's bet times the 20 lines: an entry of
            // 50 would be announced as 1,000.
            EXPECT_DOUBLE_EQ(stage->lastTooltip.newBet, static_cast<double>(nBetArray[i]) * 20);
            EXPECT_EQ(stage->m_nPrevMaxBetIndex, 7);
        }
    }
    // A level that opens no bet.
    int level = 1;
    // Finds the lowest level missing from the raise table. The break skips the loop's increment,
    // so level stays on the free one: with 1, 2 and 3 taken and 4 free it ends at 4.
    for (bool taken = true; taken; ++level) {
        taken = false;
        for (int i = 0; i < kCoinBetCount; ++i) taken = taken || nLevelRaiseBetArray[i] == level;
        if (!taken) break;
    }
    g_nLevel = level;
    // Two different indexes, so that a copy made by mistake would show as 9.
    stage->m_nPrevMaxBetIndex = 3;
    stage->m_nMaxBetIndex = 9;
    stage->dispLevelComplete();
    EXPECT_FALSE(stage->lastTooltip.isNewBet);
    EXPECT_EQ(stage->m_nPrevMaxBetIndex, 3);
}

// At level 200 the highest bet is remembered in both modes, but the current bet moves up to it
// only in paid spins; in free spins it stays where it was.
TEST_F(LevelCompleteTest, PopupRaisesTheBetOutsideFreeSpins) {
    stage->m_eBetCurrencyType = 0;
    for (bool freeSpins : {false, true}) {
        SCOPED_TRACE(freeSpins ? "in free spins" : "paid spins");
        g_nLevel = 200;
        // The first pass raises both indexes. Without this reset the second one would find no new
        // bet, and its unchanged bet would prove nothing.
        stage->m_nPrevMaxBetIndex = 0;
        stage->m_nBetIndex = 0;
        stage->m_bFreeSpinMode = freeSpins;
        stage->dispLevelComplete();
        LevelComplete* popup = stage->getLevelComplete();
        ASSERT_NE(popup, nullptr);
        const int maxIndex = stage->m_nMaxBetIndex;
        ASSERT_GT(maxIndex, 0) << "level 200 opens more than the first bet";
        EXPECT_EQ(stage->m_nPrevMaxBetIndex, maxIndex);
        EXPECT_EQ(stage->m_nBetIndex, freeSpins ? 0 : maxIndex);
        ASSERT_NE(popup->getMaxBetLabel(), nullptr);
        EXPECT_FALSE(popup->getMaxBetLabel()->getString().empty());
        stage->removeLevelComplete();
    }
    stage->m_bFreeSpinMode = false;
}

// A spin's level-up builds the popup's nodes in the next frame: the raised bet, the hold on the next spin and
// the notification come in the level-up's own frame, and the popup then shows what one built at once shows.
TEST_F(LevelCompleteTest, ASpinsLevelUpShowsThePopupInTheNextFrameWithTheSameContent) {
    stage->m_eBetCurrencyType = 0;
    // Holds copies of the texts and flags, not the labels, because the first popup is gone when
    // the second is compared with it.
    struct Shown {
        std::string level, reward, maxBet;
        bool maxBetPanel = false, allowOpenTheme = false;
        int betIndex = 0;
    };
    auto shown = [this](LevelComplete* popup) {
        Shown out;
        out.level = popup->getLevelNumberLabel()->getString();
        out.reward = popup->getRewardLabel()->getString();
        out.maxBet = popup->getMaxBetLabel()->getString();
        // A popup without the panel's sprite counts the same as one that hides it.
        out.maxBetPanel = popup->getMaxBetSprite() && popup->getMaxBetSprite()->isVisible();
        out.allowOpenTheme = popup->shouldAllowToOpenTheme();
        out.betIndex = stage->m_nBetIndex;
        return out;
    };
    for (int level : {200, 12}) {
        SCOPED_TRACE(level);
        // Chooses whether the level brings a new bet. From 0, level 200 does; kCoinBetCount lies
        // above every valid index, so level 12 can't.
        const int prevMaxBetIndex = level == 200 ? 0 : kCoinBetCount;
        g_nLevel = level;
        stage->m_nPrevMaxBetIndex = prevMaxBetIndex;
        stage->m_nBetIndex = 0;
        stage->dispLevelComplete();
        ASSERT_NE(stage->getLevelComplete(), nullptr) << "built at once outside a spin's end";
        const Shown direct = shown(stage->getLevelComplete());
        stage->removeLevelComplete();
        // The reference itself is checked first: only level 200 fills the label, so both a popup
        // with a new bet and one without are compared.
        EXPECT_EQ(direct.maxBet.empty(), level != 200);

        // One level lower than above, since processlevelComplete() raises the level itself while
        // dispLevelComplete() shows g_nLevel as it stands.
        g_nLevel = level - 1;
        // The direct popup has changed both bet indexes; the spin's level-up must start from the
        // same ones to be comparable.
        stage->m_nPrevMaxBetIndex = prevMaxBetIndex;
        stage->m_nBetIndex = 0;
        stage->m_bLevelUpPending = true;
        const size_t added = postCount("BASESTAGE_LEVEL_COMPLETE_LAYER_ADDED");
        stage->processlevelComplete();
        EXPECT_EQ(g_nLevel, level);
        EXPECT_EQ(postCount("BASESTAGE_LEVEL_COMPLETE_LAYER_ADDED"), added + 1);
        EXPECT_TRUE(stage->isLevelCompletePopupDisplayed());
        EXPECT_FALSE(stage->isContinueProcess()) << "the next spin waits for the popup";
        // Between the two frames the popup counts as displayed although its node doesn't exist
        // yet, so code that needs the node has to check getLevelComplete() too.
        EXPECT_EQ(stage->getLevelComplete(), nullptr);
        EXPECT_EQ(stage->m_nBetIndex, direct.betIndex) << "the bet is raised in the level-up's frame";
        advance();
        LevelComplete* popup = stage->getLevelComplete();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), stage);
        const Shown later = shown(popup);
        EXPECT_EQ(later.level, direct.level);
        EXPECT_EQ(later.reward, direct.reward);
        EXPECT_EQ(later.maxBet, direct.maxBet);
        EXPECT_EQ(later.maxBetPanel, direct.maxBetPanel);
        EXPECT_EQ(later.allowOpenTheme, direct.allowOpenTheme);
        const double coins = g_rMyBalance;
        stage->removeLevelComplete();
        EXPECT_DOUBLE_EQ(g_rMyBalance, coins + Tools::getLevelUpBonusAmount());
        // One frame more, to show that no second popup was still waiting to be built.
        advance();
        EXPECT_EQ(stage->getLevelComplete(), nullptr);
    }

    // Closed before its frame: nothing is built and the bonus is paid once.
    g_nLevel = 11;
    stage->m_bLevelUpPending = true;
    stage->processlevelComplete();
    const double coins = g_rMyBalance;
    // Closes a popup that is announced but not built: the bonus is still paid, and the build
    // planned for the next frame has to be dropped.
    stage->removeLevelComplete();
    advance();
    EXPECT_EQ(stage->getLevelComplete(), nullptr);
    EXPECT_FALSE(stage->isLevelCompletePopupDisplayed());
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + Tools::getLevelUpBonusAmount());
}

// A tap in the frame between a spin's level-up and its popup, on a button of the machine (the store's), opened
// its screen under the popup, which, newer, then took that screen's taps: the touches wait for the popup.
TEST_F(LevelCompleteTest, ATapBeforeTheSpinsLevelUpPopupWaitsForIt) {
    int presses = 0;
    qx::MenuItem* button = qx::MenuItem::create([&presses](qx::Ref*) { ++presses; });
    button->setContentSize(qx::Size(120.f, 80.f));
    button->setPosition(qx::Vec2(400.f, 300.f));
    qx::Menu* menu = qx::Menu::createWithItem(button);
    // With the menu at the origin, the button's position is also the point to touch.
    menu->setPosition(qx::Vec2(0.f, 0.f));
    stage->addChild(menu, 30);
    stage->m_bLevelUpPending = true;
    stage->processlevelComplete();
    ASSERT_EQ(stage->getLevelComplete(), nullptr);
    // The whole tap, down and up, falls into the frame before the popup is built.
    touchBegan(qx::Vec2(400.f, 300.f));
    touchEnded(qx::Vec2(400.f, 300.f));
    EXPECT_EQ(presses, 0) << "held until the popup is there";
    // Builds the popup and then hands out the held touches, so the popup gets them and the button
    // beneath does not.
    advance();
    ASSERT_NE(stage->getLevelComplete(), nullptr);
    EXPECT_EQ(presses, 0) << "the popup, there first, takes the tap";
    stage->removeLevelComplete();
    // The same tap with the popup gone. It proves that the button can be reached at this point,
    // without which the two zeros above would mean nothing.
    tap(qx::Vec2(400.f, 300.f));
    EXPECT_EQ(presses, 1);
}

// A store the player opened while the reels turned lies over the level-up popup's place: the popup, newer, took
// the store's taps from under it, and the player could close nothing. It waits for the store to close.
TEST_F(LevelCompleteTest, ASpinsLevelUpPopupWaitsForAStoreOverTheMachine) {
    // Any modal layer on the stage does for the store; the popup's build waits for it in the same
    // way.
    ModalLayer* store = ModalLayer::create();
    ASSERT_NE(store, nullptr);
    stage->addChild(store, 23);
    stage->m_bLevelUpPending = true;
    stage->processlevelComplete();
    // Normally one frame is enough to build the popup; the second shows that it keeps waiting and
    // wasn't merely late.
    advance();
    advance();
    EXPECT_EQ(stage->getLevelComplete(), nullptr) << "not under the store";
    EXPECT_FALSE(stage->isContinueProcess()) << "the machine waits for it";
    // The popup isn't built by the closing itself but in the next frame, which finds the stage
    // clear.
    store->removeFromParentAndCleanup(true);
    advance();
    ASSERT_NE(stage->getLevelComplete(), nullptr) << "it comes once the store has closed";
    EXPECT_EQ(stage->getLevelComplete()->getParent(), stage);
    stage->removeLevelComplete();
}

TEST_F(LevelCompleteTest, PopupWithoutNewBetHidesItsPanel) {
    g_nLevel = 12;
    stage->m_eBetCurrencyType = 0;
    // Above every index in the bet table, so whatever level 12 allows doesn't count as new.
    stage->m_nPrevMaxBetIndex = kCoinBetCount;
    stage->dispLevelComplete();
    LevelComplete* popup = stage->getLevelComplete();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->getLevelNumberLabel(), nullptr);
    EXPECT_NE(popup->getRewardLabel(), nullptr);
    ASSERT_NE(popup->getMaxBetLabel(), nullptr);
    // The label is created even with no bet to announce, only left empty, so it can be read
    // without a null check on that account.
    EXPECT_EQ(popup->getMaxBetLabel()->getString(), "");
    // The panel's sprite may be absent; if it exists it has to be hidden.
    if (popup->getMaxBetSprite()) {
        EXPECT_FALSE(popup->getMaxBetSprite()->isVisible());
    }
    stage->removeLevelComplete();
}

TEST_F(LevelCompleteTest, LabelScalesByTextLength) {
    // The scale goes by characters, commas included: "1,234,567" has 9 and keeps full size, while
    // "12,345,678" has 10 and shrinks to 0.86.
    EXPECT_FLOAT_EQ(LevelComplete::rewardLabelScale(std::string("1,234,567").size()), 1.f);
    EXPECT_FLOAT_EQ(LevelComplete::rewardLabelScale(std::string("12,345,678").size()), 0.86f);
    EXPECT_FLOAT_EQ(LevelComplete::rewardLabelScale(12), 0.7f);
    // Five characters with the comma. The level's label shrinks sooner than the reward's, which is
    // still at full size with nine.
    EXPECT_FLOAT_EQ(LevelComplete::levelLabelScale(std::string("1,000").size()), 0.7f);
    EXPECT_FLOAT_EQ(LevelComplete::levelLabelScale(3), 1.f);
    EXPECT_FLOAT_EQ(LevelComplete::levelLabelScale(10), 0.3f);
    EXPECT_FLOAT_EQ(LevelComplete::unlockBetLabelScale(7), 1.f);
    EXPECT_FLOAT_EQ(LevelComplete::unlockBetLabelScale(11), 0.66f);
    EXPECT_FLOAT_EQ(LevelComplete::unlockBetLabelScale(14), 0.5f);
}

// Free spins won during the spin wait for the popup to close, and closing it starts them only if
// no big win is showing at that moment.
TEST_F(LevelCompleteTest, ClosingThePopupStartsWaitingFreeSpinsUnlessABigWinIsUp) {
    for (bool bigWin : {true, false}) {
        SCOPED_TRACE(bigWin ? "big win on screen" : "nothing else on screen");
        g_nLevel = 13;
        stage->m_eBetCurrencyType = 0;
        stage->dispLevelComplete();
        ASSERT_TRUE(stage->isLevelCompletePopupDisplayed());
        // Set with the popup already open, so that its closing is what decides about the free
        // spins.
        stage->m_bWillDispFreeSpinsWon = true;
        stage->m_fBigWin = bigWin;
        // The counter runs on over both passes, so each is measured by its difference.
        const int started = stage->freeWonSpinsStarted;
        stage->removeLevelComplete();
        EXPECT_EQ(stage->freeWonSpinsStarted, started + (bigWin ? 0 : 1));
        // Cleared so that the big win doesn't outlast its pass.
        stage->m_fBigWin = false;
    }
}

// The tooltip holds its maximized mark decoded while it is up: its button's tap, after the cache's bound has let
// go of what no node holds, shows the mark without decoding it in the tap's frame.
TEST_F(LevelCompleteTest, TheTooltipsButtonShowsTheMaximizedMarkWithoutADecode) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    stage->m_eBetCurrencyType = 0;
    g_nLevel = 10;
    // Forces the tooltip at level 10 on coins, where the popup would come otherwise.
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    // A limit of one byte keeps the cache from holding on to anything unused: only pictures that
    // some node holds stay decoded.
    textures->setByteLimit(1);
    stage->dispLevelComplete();
    ASSERT_EQ(stage->tooltips, 1);
    advance();
    textures->waitForAsyncLoads();
    advance();
    textures->removeUnusedTextures();
    // Taken after the loads are in and the unused pictures are gone, so that only a decode made by
    // the tap itself can raise the count.
    const uint64_t decodes = textures->decodesInPlace();
    stage->toggleIsLevelupShownMinimized();
    EXPECT_FALSE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    // The cache is shared with the tests that follow, so its usual limit is put back.
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

// A pending level-up's preload covers the tooltip's labels too: with nothing else holding their font, the
// tooltip shown at the spin's end decodes nothing in its frame.
class LevelUpPicturesTest : public qxtest::GameTest {};

TEST_F(LevelUpPicturesTest, TheLevelUpsPreloadHasTheTooltipsFontDecoded) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // Lets go of a font decoded by an earlier test; otherwise the label below could pass without
    // the preload.
    textures->removeUnusedTextures();
    // Called directly, with no machine or pending level-up: this fixture has no stage whose own
    // labels might hold the font.
    LevelComplete::preloadPictures();
    textures->waitForAsyncLoads();
    advance();
    // Counted after the preload is in, so the difference covers only the making of the label.
    const uint64_t decodes = textures->decodesInPlace();
    qx::LabelBMFont* label = LevelUpTooltipArt::tooltipLabel("10");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

// The mark on the button exists only while a tooltip is up. The switch has to work without it, and
// two flips have to bring the setting back to where it began.
TEST_F(LevelCompleteTest, MinimisedSettingFlipsWithoutATooltip) {
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(false);
    stage->toggleIsLevelupShownMinimized();
    EXPECT_TRUE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    stage->toggleIsLevelupShownMinimized();
    EXPECT_FALSE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
}

}  // namespace
