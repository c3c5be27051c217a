// The gamble on the last win, the no-money popup and the mystery box: what each popup is given, how its
// result is paid, and what the stage does when it closes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "bonus/common/DoubleOrNothing.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "stage/MysteryBoxLayer.h"
#include "stage/MysteryBoxWinLayer.h"
#include "stage/PopupStage.h"
#include "store/NoMoneyLayer.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

using stagetest::PopupStageTest;

// Adds to the popup fixture what a gamble needs: a win to stake, access to the open gamble and the
// number format of the reports. Checks compare the global wallet values with a snapshot taken
// earlier in the same pass, because the wallet carries over between the cases of a test.
class DoubleOrNothingTest : public PopupStageTest {
protected:
    // A winning spin's state: the stake already paid into the wallet and on the win meter.
    void winSpin(double win) {
        // The last win is replaced while the wallet is added to, so calling this again stakes only
        // the newest win. The currency has to be set beforehand, as it picks the wallet; black
        // diamonds are whole units and the cast drops a fraction.
        stage->m_dLastWin = win;
        if (stage->m_eBetCurrencyType == 2) {
            Wallet::addToBlackDiamonds(static_cast<int64_t>(win), "test");
        } else {
            Wallet::addToBalance(win, "test");
        }
    }

    // Null when no gamble is open. The layer is looked up afresh on each call, so a result should
    // not be kept past the close.
    DoubleOrNothing* gamble() { return dynamic_cast<DoubleOrNothing*>(stage->getDoubleOrNothingLayer()); }

    // "%f" prints six decimals, so 1000 becomes "1000.000000", the form the report's fields are
    // compared with.
    std::string text(double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", value);
        return buffer;
    }
};

TEST_F(DoubleOrNothingTest, BothOutcomesSettleTheStakeAndAreReported) {
    struct Case {
        const char* name;
        int currency;
        double stake;
        uint32_t draw;  // the colour drawn: 0 red (the guess), 1 black
        double expectedWin;
        double walletChange;
    };
    // The wallet already holds the stake, so the change is the result less the stake: a win of
    // 2000 on 1000 moves 2000 - 1000 = +1000, and a loss moves 0 - 1000 = -1000.
    const Case cases[] = {
        {"coins, won once", 0, 1000.0, 0, 2000.0, 1000.0},
        {"coins, lost", 0, 1000.0, 1, 0.0, -1000.0},
        {"black diamonds, lost", 2, 7.0, 1, 0.0, -7.0},
    };
    // Counts on across the cases, because the server's list of requests is not cleared between
    // them.
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->m_eBetCurrencyType = c.currency;
        winSpin(c.stake);
        // Taken after winSpin(), so that the stake it paid in is not counted as part of the
        // gamble's change.
        const double balance = g_rMyBalance;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        const size_t starts = postCount("BASESTAGE_LEPRECHAUN_EVENT_START");
        ASSERT_TRUE(stage->dispDoubleOrNothingLayer());
        EXPECT_EQ(postCount("BASESTAGE_LEPRECHAUN_EVENT_START"), starts + 1);
        EXPECT_TRUE(stage->isDoubleOrNothingDisplayed());
        ASSERT_NE(gamble(), nullptr);
        EXPECT_EQ(gamble()->getParent(), stage);
        EXPECT_DOUBLE_EQ(gamble()->getInitialWin(), c.stake);

        // The chance decides the colour: 100 draws the guess, 0 the other one.
        RandomSource::setScriptedSequence({0});
        // This pointer is used only while the gamble is open. After a wrong guess the gamble
        // closes by itself, so that branch watches the stage and leaves the layer alone.
        DoubleOrNothing* layer = gamble();
        layer->setGuessChance(c.draw == 0 ? 100 : 0);
        layer->onRed();
        if (c.draw == 0) {
            // The choice opens again once the card has been revealed; only then is the win taken,
            // with one right guess counted.
            ASSERT_TRUE(advanceUntil([&] { return layer->isChoiceEnabled(); }, 10.0));
            EXPECT_EQ(layer->getCorrectGuesses(), 1);
            layer->onTakeWin();
        } else {
            ASSERT_TRUE(advanceUntil([&] { return !stage->isDoubleOrNothingDisplayed(); }, 10.0));
        }

        EXPECT_FALSE(stage->isDoubleOrNothingDisplayed());
        EXPECT_EQ(stage->getDoubleOrNothingLayer(), nullptr);
        // In the black diamond case the coins are checked as well, so a result paid into the wrong
        // wallet is noticed.
        if (c.currency == 2) {
            EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + static_cast<int64_t>(c.walletChange));
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.walletChange);
            EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance) << "persisted at once";
        }
        EXPECT_DOUBLE_EQ(stage->getLastWin(), 0.0) << "the same win cannot be gambled twice";

        // The gamble is reported as a spin of its own: the stake as the bet, the result as the win.
        ++reports;
        // The report reaches the server some time after the close, so the test waits for it. Entry
        // reports - 1 is then the one sent by this case.
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportlastspinresult.php") >= reports; }, 10.0));
        const auto request = server.requestsTo("reportlastspinresult.php").at(reports - 1);
        EXPECT_EQ(request.field("resultsymbols"), "DON");
        EXPECT_EQ(request.field("bet"), text(c.stake));
        // The field carries the whole result and not the wallet's change: 2000 for the coins won
        // once, 0 for a loss.
        EXPECT_EQ(request.field("winamount"), text(c.expectedWin));
        EXPECT_EQ(request.field("lines"), std::to_string(stage->getNumberOfBetLines()));
        EXPECT_EQ(request.field("bet_index"), std::to_string(stage->getBetIndex()));
    }
    // One end notification for each of the three cases, whether the gamble was closed by taking
    // the win or by a lost guess.
    EXPECT_EQ(postCount("BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END"), 3u);
}

TEST_F(DoubleOrNothingTest, ClosedWithoutPlayingNothingMovesAndTheButtonComesBack) {
    // A plain item takes the place of the screen's gamble button, so its visibility, scale and
    // enabled state can be followed. The real one is kept aside and put back at the end.
    qx::MenuItem* button = qx::MenuItem::create();
    stage->addChild(button);
    qx::MenuItem* screenButton = stage->m_pGambleButton;
    stage->m_pGambleButton = button;
    winSpin(1000.0);
    const double balance = g_rMyBalance;
    ASSERT_TRUE(stage->dispDoubleOrNothingLayer());
    advanceSeconds(0.2);
    EXPECT_FALSE(button->isVisible()) << "hidden while the gamble is open";
    // Taking the win before any guess leaves the wallet as it is, since the stake was in it from
    // the start.
    gamble()->onTakeWin();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 1000.0) << "still at stake for another try";
    EXPECT_TRUE(button->isVisible());
    // Two checks around the 0.3 s wait: at 0.2 s after the close the button is visible but
    // disabled, and at 0.2 + 0.4 = 0.6 s it is enabled and at full height.
    advanceSeconds(0.2);
    EXPECT_FALSE(button->isEnabled()) << "not before its 0.3 s wait";
    advanceSeconds(0.4);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.f);
    // Half a second's worth of frames at 60 a second gives a report time to arrive before its
    // absence is checked.
    runFrames(30);
    EXPECT_EQ(server.requestCount("reportlastspinresult.php"), 0u) << "nothing is reported";
    stage->m_pGambleButton = screenButton;
}

// The gamble's pictures are decoded on the workers as its button grows after a win, so the tap that opens it
// decodes none, the first gamble (whose history row is drawn as it opens) as the next ones; the gamble shows
// only those pictures.
TEST_F(DoubleOrNothingTest, TheButtonGrowingHasTheGamblesPicturesDecodedForItsTap) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // With a budget of one byte the cache has no room for pictures nobody uses, so one left over
    // from earlier can't hide a decode. The cache is shared by the whole process, hence the
    // default limit set again at the end.
    textures->setByteLimit(1);
    for (bool firstGamble : {true, false}) {
        SCOPED_TRACE(firstGamble ? "the first gamble" : "a later gamble");
        g_CardSeriesInitialized = !firstGamble;
        textures->removeUnusedTextures();
        winSpin(1000.0);
        stage->scaleInDoubleOrNothingBtn();
        // The loads are waited for on each frame, not just once, because the growing button may
        // ask for more pictures on a later frame. This also keeps the result independent of how
        // fast the workers run.
        for (int frame = 0; frame < 40; ++frame) {
            textures->waitForAsyncLoads();
            runFrames(1);
        }
        ASSERT_TRUE(stage->m_pGambleButton->isEnabled());
        // Read after the button has grown and just before the gamble opens, so a higher count
        // afterwards can only come from the opening. The failure message names the picture decoded
        // last.
        const uint64_t decoded = textures->decodesInPlace();
        ASSERT_TRUE(stage->dispDoubleOrNothingLayer());
        EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
        // Comparing with an empty list, not just asking whether it is empty, makes a failure print
        // the names that are missing from pictures().
        EXPECT_EQ(qxtest::undeclaredPictures(gamble(), DoubleOrNothing::pictures()), std::vector<std::string>());
        // Closes the gamble so that the second pass can open its own.
        gamble()->onClose();
    }
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

TEST_F(DoubleOrNothingTest, RefusedWhileBusyAndSettledOnce) {
    winSpin(500.0);
    // A running spin is enough to refuse the gamble, even with a win to stake. Once the flag is
    // cleared, the same win opens it.
    stage->m_bSpinFlag = true;
    EXPECT_FALSE(stage->dispDoubleOrNothingLayer());
    EXPECT_FALSE(stage->isDoubleOrNothingDisplayed());
    EXPECT_EQ(stage->getDoubleOrNothingLayer(), nullptr);
    stage->m_bSpinFlag = false;

    ASSERT_TRUE(stage->dispDoubleOrNothingLayer());
    const double balance = g_rMyBalance;
    RandomSource::setScriptedSequence({0});
    // A chance of 0 makes the guess wrong whatever is drawn.
    gamble()->setGuessChance(0);
    gamble()->onRed();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance - 500.0) << "the lost guess takes the stake as it is drawn";
    // The close is called directly instead of waiting for the gamble's own. It returns true here
    // and again on the second call, so the result does not tell whether there was still a gamble
    // to close.
    EXPECT_TRUE(stage->removeDoubleOrNothingLayerWithWin(0.0, true));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance - 500.0) << "its close takes nothing more";
    // A late second close of the same gamble takes nothing more.
    EXPECT_TRUE(stage->removeDoubleOrNothingLayerWithWin(0.0, true));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance - 500.0);
    // A guess with no gamble open settles nothing.
    stage->settleGambleGuess(0.0);
    // With a gamble open this amount could count as a gain. Without one, the wallet must stay as
    // it is and no prize may be left owed for a later launch.
    stage->settleGambleGuess(4000.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance - 500.0);
    EXPECT_TRUE(OwedPrizes::owed().empty());
}

// Each guess is settled as its card is drawn: the gain of right guesses owed, a lost stake charged. A stop
// once the last guess is shown keeps what the game showed (the owed gain paid once at the relaunch, the charged
// stake still charged), and the gamble's close afterwards moves nothing; a normal close pays the same, once.
TEST_F(DoubleOrNothingTest, EachGuessSettlesSoAStopKeepsWhatTheGameShowed) {
    // Two currencies, four sequences of guesses and two endings give 2 * 4 * 2 = 16 passes on one
    // stage, each starting from the wallet the previous one left.
    struct Play {
        const char* name;
        std::vector<bool> guesses;  // right or wrong, in order
        double gainInStakes;        // the wallet after, less the wallet with the stake in it
    };
    // In stakes, with one already in the wallet: a right guess makes 2, a gain of 2 - 1 = 1; two
    // make 4, a gain of 3. A wrong guess loses the one stake, also after a right one, because the
    // gain owed until then is dropped and not paid.
    const Play plays[] = {
        {"a right guess", {true}, 1.0},
        {"two right guesses", {true, true}, 3.0},
        {"a wrong guess", {false}, -1.0},
        {"a right guess then a wrong one", {true, false}, -1.0},
    };
    struct Currency {
        int type;
        double stake;
    };
    for (const Currency& currency : {Currency{0, 1000.0}, Currency{2, 7.0}}) {
        for (const Play& play : plays) {
            for (bool stopped : {true, false}) {
                SCOPED_TRACE(std::string(play.name) + (currency.type == 2 ? ", black diamonds" : ", coins") +
                             (stopped ? ", the app stopped before the close" : ", closed"));
                stage->m_eBetCurrencyType = currency.type;
                winSpin(currency.stake);
                // Reads the wallet anew on each call, so the same lambda serves for the snapshot
                // and for the checks after it.
                const auto wallet = [&] {
                    return currency.type == 2 ? static_cast<double>(g_rMyBlackDiamonds) : g_rMyBalance;
                };
                const double before = wallet();
                // For 7 black diamonds and two right guesses this is before + 3 * 7, so 21 more
                // than the wallet with the stake in it.
                const double expected = before + play.gainInStakes * currency.stake;
                // Matters only in the black diamond passes, where it shows that the coins stay
                // put; the 0 of the coin passes is not read.
                const double otherCoins = currency.type == 2 ? g_rMyBalance : 0.0;
                ASSERT_TRUE(stage->dispDoubleOrNothingLayer());
                // The reference keeps the layer alive after the stage lets go of it, so it can
                // still be used after the stop.
                qx::RefPtr<DoubleOrNothing> layer(gamble());
                ASSERT_NE(layer.get(), nullptr);
                double shown = currency.stake;
                for (bool right : play.guesses) {
                    // The script is set again before each guess, so a second draw does not depend
                    // on what the first one used up.
                    RandomSource::setScriptedSequence({0});
                    layer->setGuessChance(right ? 100 : 0);
                    layer->onRed();
                    if (right) {
                        ASSERT_TRUE(advanceUntil([&] { return layer->isChoiceEnabled(); }, 10.0));
                        // The gamble's own amount is followed step by step: 7, 14, 28 for two
                        // right guesses, and 0 as soon as one is wrong.
                        shown *= 2.0;
                    } else {
                        // The reveal is over, the close 1.5 s away.
                        advanceSeconds(DoubleOrNothing::kFirstTurn + DoubleOrNothing::kSecondTurn + 0.1);
                        ASSERT_TRUE(stage->isDoubleOrNothingDisplayed());
                        shown = 0.0;
                    }
                    EXPECT_DOUBLE_EQ(layer->getCurrentWin(), shown);
                }
                if (stopped) {
                    // The wallet is checked before the gamble is closed, so what it holds here
                    // comes from the settled guesses and the relaunch. The close below then runs
                    // for the stopped passes too and has to leave the same amount.
                    qxtest::relaunchAfterAStop();
                    EXPECT_DOUBLE_EQ(wallet(), expected) << "kept at the relaunch";
                    EXPECT_TRUE(OwedPrizes::owed().empty());
                }
                // The last guess decides how the gamble ends: after a right one it stays open
                // until the win is taken, after a wrong one it closes on its own.
                if (play.guesses.back()) {
                    layer->onTakeWin();
                } else {
                    ASSERT_TRUE(advanceUntil([&] { return !stage->isDoubleOrNothingDisplayed(); }, 10.0));
                }
                EXPECT_FALSE(stage->isDoubleOrNothingDisplayed());
                EXPECT_DOUBLE_EQ(wallet(), expected) << "moved once";
                if (currency.type == 2) {
                    EXPECT_DOUBLE_EQ(g_rMyBalance, otherCoins) << "no coins move";
                }
                EXPECT_TRUE(OwedPrizes::owed().empty());
                EXPECT_DOUBLE_EQ(stage->getLastWin(), 0.0);
                qxtest::expectWalletStored();
            }
        }
    }
}

TEST_F(DoubleOrNothingTest, NoMoneyOfferWhenTheWalletCannotPayTheBet) {
    // An empty wallet can't pay any bet, so the spin is refused whatever bet is selected.
    Wallet::putBalance(0.0, "test");
    // The count is global, so the checks are made against its value here and not against 0.
    const int popupsBefore = g_nNumOfOpenPopups;
    stage->onSpin();
    // The offer popup that could not present itself was dropped unseen: only the shown popup counts.
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore + 1);
    ASSERT_NE(stage->returnNoMoneyLayer(), nullptr);
    EXPECT_NE(dynamic_cast<NoMoneyLayer*>(stage->returnNoMoneyLayer()), nullptr)
        << "the offer popup has no picture, so the plain one opens";
    EXPECT_EQ(stage->returnNoMoneyLayer()->getParent(), stage);
    EXPECT_TRUE(stage->m_bNoMoneyLayerShown);
    EXPECT_TRUE(logged("getPromoByPlacement - not_enough_coins"));
    EXPECT_FALSE(stage->getSpinFlag()) << "no spin without the money";

    static_cast<NoMoneyLayer*>(stage->returnNoMoneyLayer())->onClose();
    EXPECT_EQ(stage->returnNoMoneyLayer(), nullptr);
    EXPECT_FALSE(stage->m_bNoMoneyLayerShown);
    // The popup is gone from the stage at once, but the count of open popups is read after half a
    // second, to give the close time to finish.
    advanceSeconds(0.5);
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore) << "nothing holds the win display's sounds back";
    stage->removeNoMoneyLayer();  // nothing to close: nothing happens
    EXPECT_EQ(stage->returnNoMoneyLayer(), nullptr);
}

TEST_F(DoubleOrNothingTest, TheOutOfCoinsPopupClosesOrLeadsToTheCoinStore) {
    Wallet::putBalance(0.0, "test");
    // Counts the two callbacks separately, so a press that reaches the wrong one is seen. It
    // derives from qx::Ref because registerResponder() works with such targets.
    struct Receiver : qx::Ref {
        void onClosed() { ++closes; }
        void onBuy() { ++buys; }
        int closes = 0;
        int buys = 0;
    };
    // Each text says which button is pressed and whether a responder is registered; the code below
    // reads both from it. The wallet stays empty throughout, so every spin opens the popup again.
    for (const char* press : {"exit", "buy", "exit with a responder", "buy with a responder"}) {
        SCOPED_TRACE(press);
        const std::string what = press;
        stage->onSpin();
        auto* popup = dynamic_cast<NoMoneyLayer*>(stage->returnNoMoneyLayer());
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getExitButton(), nullptr);
        ASSERT_NE(popup->getBuyButton(), nullptr);
        advanceSeconds(0.2);  // the popup's scale-in
        // The exit button's top centre at (456, 321) layout units from the origin; the buy button centred on
        // the background at its own height above the background's bottom edge.
        const qx::Vec2 origin = popup->getLayoutOrigin();
        EXPECT_EQ(popup->getExitButton()->getAnchorPoint(), qx::Vec2(0.5f, 1.f));
        EXPECT_EQ(popup->getExitButton()->getPosition(), qx::Vec2(456.f * g_rX + origin.x, 321.f * g_rY - origin.y));
        const qx::Size buy = popup->getBuyButton()->getContentSize();
        EXPECT_GT(buy.width, 0.f);
        EXPECT_FLOAT_EQ(popup->getBuyButton()->getPositionY(), origin.y + buy.height);

        qx::RefPtr<Receiver> receiver(new Receiver());
        // A new object starts with one reference and the RefPtr adds its own. Releasing the first
        // leaves the RefPtr as the holder, so the receiver goes away at the end of the pass.
        receiver->release();
        const bool responder = what.find("responder") != std::string::npos;
        if (responder) {
            popup->registerResponder(receiver.get(), callfunc_selector(Receiver::onClosed),
                                     callfunc_selector(Receiver::onBuy));
        }
        // rfind(text, 0) looks at position 0 only, so comparing it with 0 asks whether the string
        // starts with that text.
        qx::MenuItem* button = what.rfind("exit", 0) == 0 ? popup->getExitButton() : popup->getBuyButton();
        tapCentreOf(button);
        if (responder) {
            // The responder has taken over the closing, so the popup is still open after the
            // callback and the test removes it itself before the next pass.
            EXPECT_EQ(stage->returnNoMoneyLayer(), popup) << "with a responder the popup removes nothing";
            EXPECT_EQ(receiver->closes + receiver->buys, 1);
            EXPECT_EQ(receiver->buys, what.rfind("buy", 0) == 0 ? 1 : 0);
            stage->removeNoMoneyLayer();
        } else {
            EXPECT_EQ(stage->returnNoMoneyLayer(), nullptr);
            EXPECT_FALSE(stage->m_bNoMoneyLayerShown);
            // The comparison is with the whole text, so it is true for "buy" alone. An open store
            // is removed again, to leave the stage free for the next spin.
            EXPECT_EQ(stage->isCoinStoreOpen(), what == "buy") << "buy coins opens the coin store after the close";
            if (stage->isCoinStoreOpen()) stage->removeStore(false);
        }
        advance();
    }
}

TEST_F(DoubleOrNothingTest, TheMysteryBoxAndItsPrizeOpenByTheirButtonOrATapAnywhere) {
    for (bool anywhere : {false, true}) {
        SCOPED_TRACE(anywhere ? "a tap anywhere" : "the open button");
        stage->m_eBetCurrencyType = 0;
        stage->m_fMysteryPrize = 1234567.0;
        stage->m_bMysteryWinPending = true;
        stage->m_dLastWin = 0.0;
        const double balance = g_rMyBalance;
        // The button is checked in both passes, although the second taps at (20, 20) and not on
        // it. An ASSERT in here leaves only the lambda, not the test.
        auto tapOn = [&](qx::MenuItem* button) {
            ASSERT_NE(button, nullptr);
            const qx::Size size = button->getContentSize();
            EXPECT_GT(size.width, 0.f);
            tap(anywhere ? qx::Vec2(20.f, 20.f) : centreOf(button));
        };

        stage->dispMysteryLayer();
        auto* box = dynamic_cast<MysteryBoxLayer*>(stage->getMysteryBoxLayer());
        ASSERT_NE(box, nullptr);
        advanceSeconds(0.2);
        tapOn(box->getOpenButton());
        EXPECT_EQ(stage->getMysteryBoxLayer(), nullptr);
        auto* prize = dynamic_cast<MysteryBoxWinLayer*>(stage->getMysteryBoxWinLayer());
        ASSERT_NE(prize, nullptr);
        // A seven-digit amount is shrunk to fit 43 percent of the box's width.
        ASSERT_NE(prize->getAmountLabel(), nullptr);
        EXPECT_EQ(prize->getAmountLabel()->getString(), "1,234,567");
        // The content size does not include the scale, so the shown width is the product of the
        // two. The limit is 0.43 * 800 = 344, with half a unit allowed for rounding.
        EXPECT_LE(prize->getAmountLabel()->getContentSize().width * prize->getAmountLabel()->getScale(),
                  0.43f * 800.f + 0.5f);
        advanceSeconds(0.2);
        tapOn(prize->getOpenButton());
        EXPECT_EQ(stage->getMysteryBoxWinLayer(), nullptr);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 1234567.0) << "paid once";
        runFrames(3);
        EXPECT_TRUE(stage->isContinueProcess());
    }
}

TEST_F(DoubleOrNothingTest, MysteryBoxPaysItsPrizeOnce) {
    struct Case {
        const char* name;
        int currency;
        double prize;
        double walletChange;
        const char* shown;  // the popup's text, where it matters
    };
    // The wallet and the display differ for black diamonds: a prize of 7.9 pays 7, while the popup
    // and the win meter keep 7.9.
    const Case cases[] = {
        {"coins", 0, 1234.5, 1234.5, nullptr},
        {"black diamonds: whole units", 2, 7.9, 7.0, nullptr},
        {"nine digits show and pay as they are", 0, 123456789.0, 123456789.0, "123,456,789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->m_eBetCurrencyType = c.currency;
        stage->m_fMysteryPrize = c.prize;
        stage->m_bMysteryWinPending = true;
        // Cleared in each pass, so the last win checked at the end comes from this prize and not
        // from the case before.
        stage->m_dLastWin = 0.0;
        const double balance = g_rMyBalance;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;

        stage->dispMysteryLayer();
        auto* box = dynamic_cast<MysteryBoxLayer*>(stage->getMysteryBoxLayer());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(stage->m_bMysteryBoxIsDisplayed);
        // Opening the box uses up the pending win, while the displayed flag stays set through both
        // popups.
        EXPECT_FALSE(stage->m_bMysteryWinPending);
        stage->dispMysteryLayer();
        EXPECT_EQ(stage->getMysteryBoxLayer(), box) << "a second box is refused";

        // Closing the box opens the prize popup in the same call, without a frame in between; the
        // wallet moves only when that second popup closes.
        box->onClose();
        EXPECT_EQ(stage->getMysteryBoxLayer(), nullptr);
        auto* prize = dynamic_cast<MysteryBoxWinLayer*>(stage->getMysteryBoxWinLayer());
        ASSERT_NE(prize, nullptr);
        EXPECT_DOUBLE_EQ(prize->getLabel(), c.prize);
        if (c.shown) {
            ASSERT_NE(prize->getAmountLabel(), nullptr);
            EXPECT_EQ(prize->getAmountLabel()->getString(), c.shown);
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "paid when the prize popup closes";

        prize->onClose();
        // The popup has been removed by its close, so the pointer is cleared to keep it from being
        // used again.
        prize = nullptr;
        stage->removeMysteryWinLayer();  // a second close pays nothing
        EXPECT_EQ(stage->getMysteryBoxWinLayer(), nullptr);
        if (c.currency == 2) {
            EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + static_cast<int64_t>(c.walletChange));
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.walletChange);
        }
        EXPECT_DOUBLE_EQ(stage->getSpinWin(), c.prize);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.prize) << "the win meter shows the whole prize";
        EXPECT_TRUE(stage->m_bMysteryBoxIsDisplayed) << "until the short delay";
        runFrames(3);
        EXPECT_FALSE(stage->m_bMysteryBoxIsDisplayed);
    }
    // The prize is reported with its source and the bets, in fixed notation.
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportquorvexevent.php") >= 2; }, 10.0));
    // Guards the loop: without it the test would pass even if none of the requests carried the
    // event.
    bool found = false;
    for (const auto& request : server.requestsTo("reportquorvexevent.php")) {
        if (request.field("eventTag") != "MYSTERY_BOX") continue;
        found = true;
        // Only the start of the parameters is compared, up to the bet, whose value is left open.
        // The loop stops at the first matching event, the 1234.5 of the first case; a number in
        // exponent form would not match.
        EXPECT_EQ(request.field("parameters")
                      .rfind("{\"winAmount\":1234.5,\"winSource\":\"BASESTAGE_WIN_SOURCE\",\"bet\":", 0),
                  0u)
            << request.field("parameters");
        break;
    }
    EXPECT_TRUE(found);
}

}  // namespace
