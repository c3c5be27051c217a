// The controls of the machine through a spin (idle, busy, idle again), the highlight of the store buttons,
// the store buttons while busy and while idle, the stores opened from the machine, and the explanations and
// confirmations of machines that bet gems or black diamonds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "menus/MenuItemSprite.h"
#include "renderer/TextureCache.h"
#include "stage/ControlsFixture.h"
#include "stage/SpinOptionsLayer.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "support/ScreenPictures.h"
#include "support/StoreProbe.h"
#include "tools/SoundHelper.h"

namespace {

using stagetest::ControlsStage;

// Drives the machine's controls through spins, store visits and bet prompts, and checks which
// buttons show, what is posted or logged, and that the controls come back. Each test opens a
// machine by its tag through the fixture, and those that need several machines close one before
// opening the next. Handlers are mostly called directly with a null sender instead of by touch.
// The seen flags in AppSettings outlive a machine, so the tests set those they depend on before
// opening it.
constexpr int kCoinHighlightTag = 81239172;
constexpr int kGemHighlightTag = 81239173;
constexpr int kBlackDiamondHighlightTag = 81239174;

// Holds the checks the tests share: which of the paired buttons is visible, how many store
// highlights show, and how many stores hang on the stage. Each button has an active and an
// inactive form, and just one of the two may be visible at a time.
class ControlStatesTest : public stagetest::ControlsFixture {
protected:
    // The active controls and their inactive twins, as the screen builds them.
    static std::vector<qx::MenuItem*> activeControls(ControlsStage* s) {
        // The bet plus and minus buttons are left out because they have no twin in the list below;
        // expectIdle looks at them separately.
        return {s->m_pBuyCoinsButton, s->m_pBuyGemsButton, s->m_pBuyBlackDiamondsButton,
                s->m_pInfoButton,     s->m_pSpinButton,    s->m_pMenuButton,
                s->m_pMaxBetButton};
    }
    static std::vector<qx::MenuItem*> inactiveTwins(ControlsStage* s) {
        return {s->m_pBuyCoinsButtonInactive, s->m_pBuyGemsButtonInactive, s->m_pBuyBlackDiamondsButtonInactive,
                s->m_pInfoButtonInactive,     s->m_pSpinButtonInactive,    s->m_pMenuButtonInactive,
                s->m_pMaxBetButtonInactive};
    }

    // Checks the whole idle or busy picture at once. A failed ASSERT leaves only this helper, so
    // the calling test goes on after it.
    void expectIdle(ControlsStage* stage, bool idle) {
        EXPECT_EQ(stage->getBtnState(), idle);
        for (qx::MenuItem* item : activeControls(stage)) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isVisible(), idle);
        }
        for (qx::MenuItem* item : inactiveTwins(stage)) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isVisible(), !idle);
        }
        // Plus and minus must be hidden while busy. Their idle visibility is left unchecked, so
        // this helper makes no promise about it.
        if (!idle) {
            EXPECT_FALSE(stage->m_pBetPlusButton->isVisible());
            EXPECT_FALSE(stage->m_pBetMinusButton->isVisible());
        }
        // One highlight for each of the three store buttons when idle, none when busy.
        EXPECT_EQ(highlightCount(stage), idle ? 3 : 0);
    }

    // Counts the visible highlights on the normal images of the three store buttons. Each button
    // is searched for its own tag only, so a highlight on the wrong button does not count, while
    // one built twice pushes the total above 3.
    static int highlightCount(ControlsStage* stage) {
        int count = 0;
        const std::pair<qx::MenuItem*, int> buttons[] = {{stage->m_pBuyCoinsButton, kCoinHighlightTag},
                                                         {stage->m_pBuyGemsButton, kGemHighlightTag},
                                                         {stage->m_pBuyBlackDiamondsButton, kBlackDiamondHighlightTag}};
        for (const auto& b : buttons) {
            auto* item = dynamic_cast<qx::MenuItemSprite*>(b.first);
            // A button that is not a sprite item or has no normal image adds nothing, so it shows
            // up as a total that is too low.
            if (!item || !item->getNormalImage()) continue;
            for (qx::Node* child : item->getNormalImage()->getChildren()) {
                // The comparison adds 1 or 0: a highlight that exists but is hidden counts as 0.
                count += child->getTag() == b.second && child->isVisible();
            }
        }
        return count;
    }

    // Counts the stores that are direct children of the stage. Coin and gem stores are the same
    // class, CoinStoreLayer, so passing false counts both, and tests that need to tell them apart
    // ask for the page.
    static int childrenOfType(BaseStage* stage, bool blackDiamonds) {
        int count = 0;
        for (qx::Node* child : stage->getChildren()) {
            count += blackDiamonds ? dynamic_cast<BlackDiamondStoreLayer*>(child) != nullptr
                                   : dynamic_cast<CoinStoreLayer*>(child) != nullptr;
        }
        return count;
    }
};

TEST_F(ControlStatesTest, ButtonStatesFollowASpin) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    expectIdle(stage, true);

    // Created after the machine is open, so the first value recorded comes from the spin and not
    // from the opening.
    stagetest::PostedValues states("BASESTAGE_SET_BTN_STATES", "state");
    stage->onSpinPressed();
    ASSERT_TRUE(stage->getSpinFlag());
    expectIdle(stage, false);
    EXPECT_FALSE(stage->m_pStopAutoSpinButton->isVisible()) << "no auto spin: the inactive spin button shows";

    ASSERT_TRUE(runUntilIdle(stage)) << stage->getSpinFlag() << stage->isContinueProcess() << stage->getBtnState()
                                     << stage->getM_fBigWin() << stage->isFreeSpinMode() << stage->getWaitCount();
    expectIdle(stage, true);
    // Only the first and last states are fixed, busy and then idle; repeats in between are
    // allowed.
    ASSERT_GE(states.values.size(), 2u);
    EXPECT_EQ(states.values.front(), "false");
    EXPECT_EQ(states.values.back(), "true");
}

TEST_F(ControlStatesTest, TheStoreHighlightIsAddedOnce) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    stage->setBtnStates(true);
    // The second call repeats the idle state without a busy one in between; a highlight added per
    // call would give 6 instead of 3.
    stage->setBtnStates(true);
    EXPECT_EQ(highlightCount(stage), 3);
    auto* coins = dynamic_cast<qx::MenuItemSprite*>(stage->m_pBuyCoinsButton);
    ASSERT_NE(coins, nullptr);
    // The pointer is kept to be compared after a busy and idle round, which shows that the node is
    // hidden and shown again.
    qx::Node* highlight = coins->getNormalImage()->getChildByTag(kCoinHighlightTag);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->getPosition(), qx::Vec2(40.f, 20.f)) << "the middle of the 80 x 40 button";
    stage->setBtnStates(false);
    EXPECT_EQ(highlightCount(stage), 0);
    // The next idle state shows the same highlight again rather than building another.
    stage->setBtnStates(true);
    EXPECT_EQ(coins->getNormalImage()->getChildByTag(kCoinHighlightTag), highlight);
    EXPECT_EQ(highlightCount(stage), 3);
}

// With a win on display the idle state offers the gamble, unless free spins are due or left.
TEST_F(ControlStatesTest, TheGambleButtonComesInOnlyAfterAPlainWin) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    struct Case {
        double lastWin;
        int freeSpinsLeft;
        bool offered;
    };
    // A win with no free spins is the only case that offers the gamble. No win, or the same win of
    // 250 with 3 free spins left, does not.
    const Case cases[] = {{250.0, 0, true}, {0.0, 0, false}, {250.0, 3, false}};
    for (const Case& c : cases) {
        stage->m_dLastWin = c.lastWin;
        stage->m_nFreeSpinsLeft = c.freeSpinsLeft;
        // The counters run on from case to case, so they are cleared before each one.
        stage->gambleIn = stage->gambleOut = 0;
        stage->setBtnStates(true);
        EXPECT_EQ(stage->gambleIn, c.offered ? 1 : 0) << c.lastWin << " " << c.freeSpinsLeft;
        EXPECT_EQ(stage->gambleOut, c.offered ? 0 : 1);
        stage->setBtnStates(false);
        // For the first case idle brings the button in and busy makes the first removal, 1. In the
        // other cases idle has already removed it once, so busy makes it 2.
        EXPECT_EQ(stage->gambleOut, c.offered ? 1 : 2) << "busy always takes it out";
    }
    // Clears the 3 free spins left by the last case before the fixture takes the machine down.
    stage->m_nFreeSpinsLeft = 0;
}

// A store button pressed during an automatic spin stops auto spin and opens nothing; pressed again once the
// machine is idle it opens its store.
TEST_F(ControlStatesTest, StoreButtonsStopAutoSpinAndOpenOnlyWhenIdle) {
    struct Case {
        const char* currency;
        // A pointer to the handler, so one loop can press all three buttons through the same
        // steps.
        void (BaseStage::*press)(qx::Ref*);
        bool blackDiamonds;
    };
    const Case cases[] = {{"coins", &BaseStage::onBuy, false},
                          {"gems", &BaseStage::onBuyGems, false},
                          {"black_diamonds", &BaseStage::onBuyBlackDiamonds, true}};
    // Listens across all three cases. Each currency is posted under its own name, so the count of
    // 1 after the first press is not disturbed by the cases before.
    stagetest::PostedValues presses("BASESTAGE_ON_OPEN_STORE_PRESSED", "currency");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        ControlsStage* stage = openControls("casino");
        ASSERT_NE(stage, nullptr);
        SpinOptionsLayer* options = stage->getSpinOptionsLayer();
        ASSERT_NE(options, nullptr);
        options->onAutoSpin();
        ASSERT_TRUE(stage->getSpinFlag()) << "the first automatic spin runs";

        (stage->*c.press)(nullptr);
        // The press has to end auto spin, or the machine would start another spin and the wait for
        // idle below might not settle.
        EXPECT_FALSE(options->areAutoSpinsLeft());
        EXPECT_EQ(presses.count(c.currency), 1u);
        EXPECT_EQ(childrenOfType(stage, c.blackDiamonds), 0) << "busy: no store";

        ASSERT_TRUE(runUntilIdle(stage));
        (stage->*c.press)(nullptr);
        EXPECT_EQ(childrenOfType(stage, c.blackDiamonds), 1);
        // An open store holds the buttons and the touches of the machine behind it until it is
        // closed.
        EXPECT_FALSE(stage->isBtnEnabled());
        EXPECT_FALSE(stage->isTouchEnabled());
        close();
    }
}

// The mend: the location travels as a JSON string, written by the JSON writer.
TEST_F(ControlStatesTest, TheCoinStoreOpensOnceAndReportsItsLocationAsJson) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    stage->onBuyPressed(nullptr);
    // Calls the opener directly after the button handler has already used it, before a frame has
    // passed, so a store that is still on its way must also keep a second one out.
    stage->dispCoinStoreLayer();
    EXPECT_EQ(childrenOfType(stage, false), 1) << "a second call opens no second store";
    EXPECT_TRUE(stage->isCoinStoreOpen());
    EXPECT_TRUE(logged(analyticsLine("COIN_STORE_OPEN", R"(parameters={"location":"machine"})")));
    // The same line without quotes round the value is not valid JSON, so it must not appear in any
    // log line.
    EXPECT_FALSE(logged(analyticsLine("COIN_STORE_OPEN", R"(parameters={"location":machine})")));
    EXPECT_TRUE(logged("user has clicked btnBuy"));

    advance();  // the store comes the frame after its pictures are decoded
    auto* store = dynamic_cast<CoinStoreLayer*>(stage->getCoinStoreLayer());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(qxtest::StoreProbe::pageOf(store), qxtest::StoreProbe::Page::COINS);
    // The store is told the machine's tag as well, whereas the open event above carries only the
    // word machine.
    EXPECT_EQ(store->getOpenedFromSource(), "machine-casino");

    // Switching to the gem store keeps the overlay and opens the gem store in place of the coin store.
    qx::Node* overlay = stage->getChildByTag(231144);
    ASSERT_NE(overlay, nullptr);
    // The tab press replaces the store, so the old pointer is not used after this and the new one
    // is fetched from the stage.
    qxtest::StoreProbe::pressTab(store);
    advance();
    EXPECT_EQ(childrenOfType(stage, false), 1);
    // The same overlay node must survive the switch.
    EXPECT_EQ(stage->getChildByTag(231144), overlay);
    auto* gems = dynamic_cast<CoinStoreLayer*>(stage->getCoinStoreLayer());
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(qxtest::StoreProbe::pageOf(gems), qxtest::StoreProbe::Page::GEMS);
    EXPECT_TRUE(logged(analyticsLine("GEM_STORE_OPEN", R"(parameters={"location":"machine"})")));

    qxtest::StoreProbe::pressExit(gems);
    advance();
    // Leaving the gem store clears the coin store flag, since both kinds are opened through the
    // same slot on the stage.
    EXPECT_FALSE(stage->isCoinStoreOpen());
    EXPECT_EQ(childrenOfType(stage, false), 0);
    EXPECT_TRUE(stage->isBtnEnabled());
    EXPECT_TRUE(stage->isTouchEnabled());
    EXPECT_TRUE(logged("BaseStage removed coin store"));
}

TEST_F(ControlStatesTest, AStoreThatFailsToOpenGivesTheControlsBack) {
    struct Case {
        bool blackDiamonds;
        bool gems;
        const char* parameters;
    };
    // The event names the currency black_diamond in the singular, unlike the black_diamonds posted
    // when the store button is pressed.
    const Case cases[] = {
        {false, false, R"(parameters={"location":"machine-casino","currency":"coins"})"},
        {false, true, R"(parameters={"location":"machine-casino","currency":"gems"})"},
        {true, false, R"(parameters={"location":"machine-casino","currency":"black_diamond"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        ControlsStage* stage = openControls("casino");
        ASSERT_NE(stage, nullptr);
        // Set after the machine is open and before the store is asked for, so it is the store
        // alone that meets the missing catalogue.
        qxtest::StoreProbe::cataloguesLoaded(false);
        if (c.blackDiamonds) {
            stage->dispBlackDiamondStore();
            auto* store = dynamic_cast<BlackDiamondStoreLayer*>(stage->getBlackDiamondStoreLayer());
            ASSERT_NE(store, nullptr);
            // This store does get created and is then told to fail, while the coin and gem openers
            // never create one. Both routes must end in the same event and the same state.
            store->failToOpen();
        } else {
            // No catalogue yet: the opener opens nothing.
            if (c.gems) {
                stage->dispGemStoreLayer();
            } else {
                stage->dispCoinStoreLayer();
            }
        }
        advance();
        EXPECT_TRUE(logged(analyticsLine("COIN_STORE_FAILED_TO_OPEN", c.parameters)));
        // Both open flags are checked in every case; one left set would make the machine believe
        // that a store is still in front of it.
        EXPECT_FALSE(stage->isCoinStoreOpen());
        EXPECT_FALSE(stage->isBlackDiamondStoreOpen());
        EXPECT_EQ(childrenOfType(stage, c.blackDiamonds), 0);
        EXPECT_TRUE(stage->isBtnEnabled());
        EXPECT_TRUE(stage->isTouchEnabled());
        close();
    }
}

TEST_F(ControlStatesTest, TheBlackDiamondStoreOpensOnceAndItsSoundStillPlays) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    // Switched on because the test counts played effects.
    g_fSound = true;
    // Counts over the whole audio record by part of the path, so it does not depend on the folder
    // the sound is loaded from.
    auto sounds = [this] {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            count += e.kind == qx::AudioEventKind::PLAY_EFFECT &&
                     e.path.find("store_open_popup_bd.mp3") != std::string::npos;
        }
        return count;
    };
    stage->onBuyBlackDiamonds(nullptr);
    stage->onBuyBlackDiamonds(nullptr);
    EXPECT_EQ(childrenOfType(stage, true), 1);
    // The second press opens no second store but still plays the sound: two presses give two
    // effects and one store.
    EXPECT_EQ(sounds(), 2u);
    EXPECT_TRUE(logged(analyticsLine("BLACK_DIAMOND_STORE_OPEN", R"(parameters={"location":"machine"})")));
    auto* store = dynamic_cast<BlackDiamondStoreLayer*>(stage->getBlackDiamondStoreLayer());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getOpenedFromSource(), "machine-casino");
    store->onClose();
    advance();
    EXPECT_EQ(childrenOfType(stage, true), 0);
    EXPECT_FALSE(stage->isBlackDiamondStoreOpen());
    EXPECT_TRUE(logged("BaseStage removed black diamond store"));
}

// The first visit of a gem machine explains the bet once per machine, holding the controls busy until closed.
TEST_F(ControlStatesTest, TheExplanationOfAGemMachineComesOncePerMachine) {
    constexpr int kGemExplanationTag = 89629457;
    // Has to be cleared before the machine opens, because the explanation appears during opening.
    AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage("aztec", false);
    ControlsStage* stage = openControls("aztec");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->getChildByTag(kGemExplanationTag), nullptr);
    EXPECT_FALSE(stage->getBtnState());
    // The flag is already set while the explanation is still up, so it marks the prompt as shown,
    // not as closed.
    EXPECT_TRUE(AppSettings::getDidSeeBetWithGemWinCoinsPopupForStage("aztec"));
    stage->onShowBetWithGemsPromptClose(nullptr);
    EXPECT_EQ(stage->getChildByTag(kGemExplanationTag), nullptr);
    EXPECT_TRUE(stage->getBtnState());
    close();

    // A new stage for the same machine: the remembered flag, not anything in the first stage,
    // keeps the explanation away and leaves the controls idle.
    stage = openControls("aztec");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getChildByTag(kGemExplanationTag), nullptr);
    EXPECT_TRUE(stage->getBtnState());
}

// The gem confirmation is one flag for all gem machines; the black-diamond one comes once per machine.
// Cancelling charges nothing, stops auto spin and asks again at the next paid spin; spin-it spins. Its pictures
// are decoded ahead while the machine is open, so the tap that brings it decodes none.
TEST_F(ControlStatesTest, TheFirstPaidSpinInGemsOrBlackDiamondsIsConfirmed) {
    constexpr int kGemConfirmationTag = 89629459;
    constexpr int kBlackDiamondConfirmationTag = 89629460;
    struct Case {
        const char* tag;
        int layerTag;
        bool gems;
    };
    const Case cases[] = {{"aztec", kGemConfirmationTag, true}, {"wolfpack", kBlackDiamondConfirmationTag, false}};
    // Cleared once, outside the loop, since all gem machines share this flag. The black diamond
    // flag belongs to a machine and is cleared inside the loop for each tag.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The explanations are marked as seen, because one that came up on opening would hold the
        // controls busy before the spin.
        AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(c.tag, true);
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(c.tag, true);
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(c.tag, false);
        ControlsStage* stage = openControls(c.tag);
        ASSERT_NE(stage, nullptr);
        const int64_t gems = g_rMyGems;
        const int64_t diamonds = g_rMyBlackDiamonds;

        qx::TextureCache* textures = qx::TextureCache::getInstance();
        textures->waitForAsyncLoads();
        advance();  // the workers' pictures are handed over
        // The baseline is taken once the background loads have been handed over, so a higher count
        // after the press means the prompt had to decode a picture on the spot.
        const uint64_t decodes = textures->decodesInPlace();
        stage->onSpinPressed();
        ASSERT_NE(stage->getChildByTag(c.layerTag), nullptr);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        // An empty list means that each picture found in the prompt is also named by
        // betPromptPictures. One added to the prompt but not to that list fails here by name.
        EXPECT_EQ(qxtest::undeclaredPictures(
                      stage->getChildByTag(c.layerTag),
                      BaseStage::betPromptPictures(c.gems ? CURRENCY_GEMS : CURRENCY_BLACK_DIAMONDS, true)),
                  std::vector<std::string>());
        // The confirmation comes before any payment: with the prompt up, both balances are
        // unchanged.
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds);
        if (c.gems) {
            stage->onAboutToBetwithGemsAlertClosedWithCancel(nullptr);
            // Cancelling must not count as seen, otherwise the next press would spin and charge
            // without asking.
            EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithGemsPopup());
        } else {
            stage->onAboutToBetwithBlackDiamondsAlertClosedWithCancel(nullptr);
            EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage(c.tag));
        }
        EXPECT_EQ(stage->getChildByTag(c.layerTag), nullptr);
        EXPECT_FALSE(stage->getSpinFlag());
        EXPECT_EQ(g_rMyGems, gems) << "cancel charges nothing";
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds);
        EXPECT_TRUE(stage->isContinueProcess());

        stage->onSpinPressed();
        ASSERT_NE(stage->getChildByTag(c.layerTag), nullptr) << "asked again";
        if (c.gems) {
            stage->onAboutToBetwithGemsAlertClosedWithSpinIt(nullptr);
            // Gems are charged by getBet and black diamonds by getTotalBet. With 100 gems and a
            // bet of 5, for example, 95 must be left.
            EXPECT_EQ(g_rMyGems, gems - static_cast<int64_t>(stage->getBet()));
        } else {
            stage->onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt(nullptr);
            EXPECT_EQ(g_rMyBlackDiamonds, diamonds - static_cast<int64_t>(stage->getTotalBet()));
        }
        EXPECT_EQ(stage->getChildByTag(c.layerTag), nullptr);
        // Exactly one spin although the button was pressed twice: the cancelled press is not
        // counted.
        EXPECT_EQ(stage->getSessionSpins(), 1);
        ASSERT_TRUE(runUntilIdle(stage));
        close();
    }
    // Seen on one gem machine, the gem confirmation does not come on another; the black-diamond one does.
    struct Other {
        const char* tag;
        int layerTag;
        bool asks;
    };
    // Uses the flags the loop left behind. Spin-it on aztec has settled the gem question for dogs,
    // while the loop set the black diamond flag only for its own two tags and not for
    // mermaids_tale.
    for (const Other& o :
         {Other{"dogs", kGemConfirmationTag, false}, Other{"mermaids_tale", kBlackDiamondConfirmationTag, true}}) {
        SCOPED_TRACE(o.tag);
        AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(o.tag, true);
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(o.tag, true);
        ControlsStage* stage = openControls(o.tag);
        ASSERT_NE(stage, nullptr);
        stage->onSpinPressed();
        EXPECT_EQ(stage->getChildByTag(o.layerTag) != nullptr, o.asks);
        // Either the prompt is up and nothing spins, or there is no prompt and the spin has
        // started at once.
        EXPECT_EQ(stage->getSpinFlag(), !o.asks);
        // Only the machine that did not ask has a spin to wait for; the other is closed with its
        // confirmation still open.
        if (!o.asks) {
            ASSERT_TRUE(runUntilIdle(stage));
        }
        close();
    }
}

}  // namespace
