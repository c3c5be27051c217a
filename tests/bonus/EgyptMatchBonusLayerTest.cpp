// The Egyptian match on the "egytian" machine's files: the weighted draw of each pick, the end at the first
// full row (every row full then paying, a wild filling several), the reveal dealing exactly the rest of the
// pool, a press let go outside a scroll picking nothing, the taps the game ignores, and the scroll's roll
// with the scissor it is drawn under.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/EgyptMatchBigSymbol.h"
#include "bonus/arcade/EgyptMatchBonusIntro.h"
#include "bonus/arcade/EgyptMatchBonusLayer.h"
#include "bonus/arcade/EgyptMatchSymbolMenuItem.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/RGBAProtocol.h"
#include "platform/AudioEngine.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;
using Game = EgyptMatchBonusLayer;

// A draw that gives each kind (the lowest r of its band).
const uint32_t kDrawOf[] = {0, 20, 65, 120, 200};
// What a full row pays, by kind 0 to 3. Kind 4 is the wild, which has no row of its own and counts
// towards these four.
const int kWins[] = {200, 250, 300, 400};

// Returns -1 for a node without an opacity, or for null, so that such a node cannot pass for one
// that has faded to 0.
int opacityOf(qx::Node* node) {
    auto* rgba = dynamic_cast<qx::RGBAProtocol*>(node);
    return rgba ? rgba->getOpacity() : -1;
}

// Fixture for the match: it copies the machine's pictures, opens the game and plays it by real
// taps on the scrolls. What each pick gives is scripted through RandomSource, so a test can choose
// the symbols and know the total in advance.
class EgyptMatchBonusLayerTest : public bonustest::BonusGameTest<Game> {
protected:
    void SetUp() override {
        // As with any file the game loads when it opens, the pictures have to be copied before a
        // test calls open(). The copy overwrites, since a file already there would otherwise make
        // it throw.
        BonusGameTest::SetUp();
        g_sCurrentTheme = "egytian";
        const fs::path folder = Tools::getAssetsPathByStage("egytian");
        fs::create_directories(folder);
        fs::copy(qxtest::sourceDir() + "/data/Images/Big/Stage/Egytian", folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        // The renderer is a singleton: recording left on, and the calls it has kept, would pass
        // into the tests that follow.
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        BonusGameTest::TearDown();
    }

    // Also tells whether the intro has left: it is a direct child of the game, and null means that
    // it is gone.
    static EgyptMatchBonusIntro* introOf(Game* game) {
        for (qx::Node* child : game->getChildren())
            if (auto* intro = dynamic_cast<EgyptMatchBonusIntro*>(child)) return intro;
        return nullptr;
    }
    static qx::Vec2 worldOf(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // Leaves the intro through its OK button. Null means that the game, the intro or the button
    // was absent, or that the tap did not bring the game to Waiting.
    Game* openAndStart() {
        Game* game = open();
        if (!game) return nullptr;
        EgyptMatchBonusIntro* intro = introOf(game);
        if (!intro || !intro->getOkButton()) return nullptr;
        tap(worldOf(intro->getOkButton()));
        return game->getState() == Game::State::Waiting ? game : nullptr;
    }
    // The first scroll a scripted player finds: tagged, still closed.
    static EgyptMatchSymbolMenuItem* nextScroll(Game* game) {
        // A scroll stops being found by this tag as soon as it is picked, so repeated calls walk
        // through the closed ones. Scrolls turned over by the reveal at the end are still found.
        return dynamic_cast<EgyptMatchSymbolMenuItem*>(game->getGrid()->getChildByTag(Game::kScrollTag));
    }
    // A real tap on the next closed scroll whose draw gives this kind, and the pick's 0.8 s.
    void pick(Game* game, int kind) {
        // A failed assertion here returns from pick() only; the calling test goes on and has to
        // check the state itself.
        EgyptMatchSymbolMenuItem* scroll = nextScroll(game);
        ASSERT_NE(scroll, nullptr);
        // Set before the tap although the symbol is drawn 0.8 s later; the script has to stay in
        // place until then. It replaces whatever script was set before.
        RandomSource::setScriptedSequence({kDrawOf[kind]});
        tap(worldOf(scroll));
        advanceSeconds(0.85);
    }
    // Sorted, so that two deals compare by what they hold and not by where each symbol lies.
    static std::vector<int> typesOf(Game* game) {
        std::vector<int> types;
        for (EgyptMatchSymbolMenuItem* scroll : game->getScrolls()) types.push_back(scroll->getType());
        std::sort(types.begin(), types.end());
        return types;
    }
    static std::vector<int> sortedPool() {
        // A copy, so that sorting leaves the pool's own order alone; that order matters for the
        // reveal.
        std::vector<int> pool = Game::revealPool();
        std::sort(pool.begin(), pool.end());
        return pool;
    }
};

TEST_F(EgyptMatchBonusLayerTest, TheMachineOpensItWithItsOwnPlayBehindTheIntro) {
    ASSERT_NO_FATAL_FAILURE(expectFactoryMakesItWithItsOwnPlay(18));

    Game* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(logged("missing picture")) << "the machine's package has every picture";
    ASSERT_EQ(game->getScrolls().size(), 16u);
    for (int kind = 0; kind < Game::kSymbols; ++kind) {
        EgyptMatchBigSymbol* big = game->getBigSymbol(kind);
        ASSERT_NE(big, nullptr);
        // The rows need 2, 3, 4 and 5 symbols, 14 in all. With two wilds the pool comes to 16, one
        // symbol for each scroll.
        EXPECT_EQ(big->getGemsNeeded(), kind + 2);
        EXPECT_EQ(big->getWinValue(), kWins[kind]);
    }
    // Before OK a tap on a scroll reaches the intro, not the grid.
    EgyptMatchSymbolMenuItem* first = game->getScrolls().front();
    tap(worldOf(first));
    // Longer than the 0.8 s a pick takes, so a tap that had wrongly reached the grid would show by
    // now.
    advanceSeconds(1.0);
    EXPECT_FALSE(first->getWasSelected());
    EXPECT_EQ(game->getState(), Game::State::Intro);

    tap(worldOf(introOf(game)->getOkButton()));
    EXPECT_EQ(game->getState(), Game::State::Waiting);
    EXPECT_EQ(introOf(game), nullptr);
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled())
        << "the intro leaving does not switch the promotion popups on under the game";
    const auto& audio = audioRecord();
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](const qx::AudioEvent& e) {
        return e.kind == qx::AudioEventKind::PLAY_MUSIC && e.loop &&
               e.path.find("egypt_bonus_background_music.mp3") != std::string::npos;
    }));
}

TEST_F(EgyptMatchBonusLayerTest, EachPickDrawsItsSymbolFromADrawModulo230) {
    struct Case {
        uint32_t draw;
        int kind;
    };
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    // Alternate the first two symbols' edges with the others so no row fills.
    for (const Case& c : {Case{19, 0}, Case{20, 1}, Case{64, 1}, Case{65, 2}, Case{119, 2}, Case{120, 3}, Case{199, 3},
                          Case{230 + 120, 3}, Case{229, 4}}) {
        SCOPED_TRACE(c.draw);
        EgyptMatchSymbolMenuItem* scroll = nextScroll(game);
        ASSERT_NE(scroll, nullptr);
        RandomSource::setScriptedSequence({c.draw});
        tap(worldOf(scroll));
        EXPECT_EQ(scroll->getType(), -1) << "drawn 0.8 s after the tap";
        advanceSeconds(0.85);
        EXPECT_EQ(scroll->getType(), c.kind);
        EXPECT_TRUE(scroll->getWasSelected());
        EXPECT_FALSE(scroll->isEnabled());
    }
    // Before the wild the rows hold 1 of 2, 2 of 3, 2 of 4 and 3 of 5. The wild adds one to each,
    // which fills the first two and leaves the others at 3 of 4 and 4 of 5.
    EXPECT_EQ(game->getState(), Game::State::Ended) << "the wild filled the first two rows";
    EXPECT_FALSE(logged("no particle")) << "the machine's gem trail is there";
    EXPECT_EQ(game->getTotal(), 200 + 250);
}

TEST_F(EgyptMatchBonusLayerTest, TheFirstFullRowEndsTheGameAndEveryFullRowPays) {
    struct Case {
        std::vector<int> picks;
        int total;
    };
    // One symbol of kind 0, two of 1, three of 2 and four of 3: ten picks with each row exactly
    // one short, so whatever comes next ends the game.
    const std::vector<int> oneShortEverywhere = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3};
    // Works on a copy, so each case starts from the same ten picks.
    auto then = [&](int last) {
        std::vector<int> picks = oneShortEverywhere;
        picks.push_back(last);
        return picks;
    };
    // A wild adds one to all four rows at once. As the 11th pick it fills them all: 200 + 250 +
    // 300 + 400 = 1150. Two wilds alone fill only the row of two. In {2, 2, 2, 3, 3, 3, 3, 4} the
    // last pick completes the rows of four and five for 700, while the row of two stands at 1.
    const Case cases[] = {
        // Ten picks fill nothing; the 11th always fills a row.
        {then(0), 200},
        {then(1), 250},
        {then(2), 300},
        {then(3), 400},
        {then(4), 1150},
        // A wild counts for every row; rows not full do not pay.
        {{4, 0}, 200},
        {{4, 4}, 200},
        {{1, 1, 4}, 250},
        {{2, 2, 2, 3, 3, 3, 3, 4}, 700},
        {{3, 3, 3, 3, 1, 1, 4}, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.picks));
        // The opener outlives the games, so the score of the case before has to be cleared or the
        // comparison below would see both.
        opener.scores.clear();
        Game* game = openAndStart();
        ASSERT_NE(game, nullptr);
        for (size_t i = 0; i < c.picks.size(); ++i) {
            // Checked before each pick, so a game that ended too early is reported with the pick
            // at which it did.
            ASSERT_EQ(game->getState(), Game::State::Waiting) << "pick " << i;
            pick(game, c.picks[i]);
        }
        EXPECT_EQ(game->getState(), Game::State::Ended);
        EXPECT_EQ(game->getTotal(), c.total);
        // Picks are drawn with their own weights, but the reveal deals only what they left of the
        // pool. After the ten picks and a 0 that is 1, 2, 3, 4 and 4 for the five closed scrolls.
        EXPECT_EQ(typesOf(game), sortedPool()) << "the picks and the reveal make up the pool";
        EXPECT_FALSE(logged("EgyptMatchBonusLayer::revealSymbols"));
        // The last pick already ran a little past the end of the game. These 7.9 s stop just short
        // of the 8 s at which the score goes back, and the next 0.1 s passes it.
        advanceSeconds(7.9);
        EXPECT_TRUE(opener.scores.empty()) << "8 s after the end";
        advanceSeconds(0.1);
        EXPECT_EQ(opener.scores, std::vector<double>({static_cast<double>(c.total)}));
        opener.removeGame();
    }
}

TEST_F(EgyptMatchBonusLayerTest, ThePoolDealsTheRevealInGridOrderFromWhatIsLeft) {
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    pick(game, 0);
    // The end draws the ending pick, then one index per closed scroll: always index 0 here.
    RandomSource::setScriptedSequence({kDrawOf[0], 0});
    // Tapped by hand, because pick() would replace the script just set with its own.
    EgyptMatchSymbolMenuItem* ending = nextScroll(game);
    tap(worldOf(ending));
    advanceSeconds(0.85);
    ASSERT_EQ(game->getState(), Game::State::Ended);
    // Without its two first symbols the pool deals the rest in its order.
    std::vector<int> expected = {3, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 4, 4};
    std::vector<int> dealt;
    // getScrolls() gives the grid's order, so `dealt` lists the revealed symbols in the order they
    // were dealt; the two picked scrolls are left out.
    for (EgyptMatchSymbolMenuItem* scroll : game->getScrolls())
        if (!scroll->getWasSelected()) dealt.push_back(scroll->getType());
    EXPECT_EQ(dealt, expected);
    EgyptMatchSymbolMenuItem* closed = game->getScrolls().back();
    // Calling back() on an empty list is undefined, so the test stops here if the reveal put
    // nothing on the scroll.
    ASSERT_FALSE(closed->getChildren().empty());
    EXPECT_LT(opacityOf(closed->getChildren().back()), 10) << "it fades in from 1";
    advanceSeconds(2.1);
    // 127 is half of 255: symbols nobody picked stay half transparent.
    EXPECT_EQ(opacityOf(closed->getChildren().back()), 127);
}

TEST_F(EgyptMatchBonusLayerTest, APressLetGoOutsideAScrollPicksNothing) {
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    EgyptMatchSymbolMenuItem* pressed = nextScroll(game);
    const qx::Vec2 on = worldOf(pressed);
    touchBegan(on);
    advance();
    // The press starts on the scroll and is let go near the window's corner, so it is the release
    // that decides whether a scroll is picked.
    touchMoved(qx::Vec2(5.f, 5.f));
    touchEnded(qx::Vec2(5.f, 5.f));
    advanceSeconds(1.0);
    EXPECT_FALSE(pressed->getWasSelected());
    EXPECT_EQ(pressed->getType(), -1);
    EXPECT_EQ(game->getState(), Game::State::Waiting);
    EXPECT_EQ(nextScroll(game), pressed) << "still closed for the next tap";

    // It is picked later as any other, and the game's end deals the pool around it.
    pick(game, 1);
    EXPECT_TRUE(pressed->getWasSelected());
    EXPECT_EQ(pressed->getType(), 1);
    // With the pick before, these make the three symbols that the row of kind 1 needs, which ends
    // the game.
    for (int kind : {1, 1}) pick(game, kind);
    ASSERT_EQ(game->getState(), Game::State::Ended);
    EXPECT_EQ(typesOf(game), sortedPool());
}

TEST_F(EgyptMatchBonusLayerTest, TapsWhileAPickRunsAndAfterTheEndAreIgnored) {
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    EgyptMatchSymbolMenuItem* first = nextScroll(game);
    RandomSource::setScriptedSequence({kDrawOf[3]});
    tap(worldOf(first));
    // Halfway through the first pick's 0.8 s, when the grid must not take another.
    advanceSeconds(0.4);
    EgyptMatchSymbolMenuItem* second = nextScroll(game);
    ASSERT_NE(second, first);
    tap(worldOf(second));
    // Calls the handler directly as well, so the game itself has to refuse the pick even when the
    // menu does not hold the touch back.
    game->downImageSelected(second);
    advanceSeconds(0.5);
    EXPECT_FALSE(second->getWasSelected()) << "the grid is shut for 0.8 s";
    // The first pick has finished by now, and one symbol of kind 3 is far from the five its row
    // needs.
    EXPECT_EQ(game->getState(), Game::State::Waiting);

    pick(game, 0);
    pick(game, 0);
    ASSERT_EQ(game->getState(), Game::State::Ended);
    EgyptMatchSymbolMenuItem* late = nextScroll(game);
    ASSERT_NE(late, nullptr);
    // By now the reveal has given this scroll a type, so the test checks that the type stays as it
    // is, not that it is -1.
    const int shown = late->getType();
    tap(worldOf(late));
    game->downImageSelected(late);
    advanceSeconds(1.0);
    EXPECT_FALSE(late->getWasSelected());
    EXPECT_EQ(late->getType(), shown);
    EXPECT_EQ(game->getTotal(), 200);
}

TEST_F(EgyptMatchBonusLayerTest, AfterTheEndTheGridFadesAndTheWonSymbolGathersAndGrows) {
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    for (int kind : {1, 1, 1}) pick(game, kind);
    ASSERT_EQ(game->getState(), Game::State::Ended);
    qx::Sprite* won = game->getBigSymbol(1)->getSymbol();
    qx::Sprite* other = game->getBigSymbol(0)->getSymbol();
    // Taken before the animation, to compare with afterwards.
    const qx::Vec2 otherAt = other->getPosition();
    advanceSeconds(5.2);
    // An exact 0 also fails on a child that has no opacity at all, for which the helper gives -1.
    for (qx::Node* child : game->getGrid()->getChildren()) EXPECT_EQ(opacityOf(child), 0);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // The expected place is worked out with the steps rounded down to whole points. In a window
    // 960 by 640 the row step is floor(285.44) = 285, and x comes to 192 + 384 = 576.
    const float rowStep = std::floor(0.892f * window.height / 2.f);
    // The symbol is a child of the big symbol, so its position has to be converted from there
    // before it is compared with window points.
    const qx::Vec2 at = game->getBigSymbol(1)->convertToWorldSpace(won->getPosition());
    EXPECT_NEAR(at.x, 0.2f * window.width + std::floor(0.4f * window.width), 0.5f);
    EXPECT_NEAR(at.y, rowStep, 0.5f);
    EXPECT_FLOAT_EQ(won->getScale(), 1.f);
    EXPECT_EQ(other->getPosition(), otherAt) << "a symbol not won stays";
    EXPECT_FLOAT_EQ(other->getScale(), 0.5f);
}

// What the roll relies on of the renderer: the scissor pushed in the scroll's visit, in target points, clips
// the scroll's pictures and the symbol laid on it, and a scissor of no width draws nothing of them.
TEST_F(EgyptMatchBonusLayerTest, APickedScrollRollsShutAndOpenUnderAScissorOfItsShownWidth) {
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    EgyptMatchSymbolMenuItem* scroll = nextScroll(game);
    const float w = scroll->getContentSize().width;
    const float h = scroll->getContentSize().height;
    const qx::Vec2 at = worldOf(scroll);
    // The scroll's position is its centre, so its left edge is half a width before it. The roll is
    // measured from this edge.
    const float left = at.x - 0.5f * w;
    qx::Node* rod = scroll->getScrollSprite();
    ASSERT_NE(rod, nullptr);
    qx::Renderer* renderer = qx::Renderer::getInstance();
    const qx::Size window = qx::Director::getInstance()->getWinSize();

    // One drawn frame seen in two ways: the recorded draw calls tell which scissor was set, and
    // the two alpha values tell what really reached the pixels.
    struct Frame {
        std::vector<qx::Renderer::DrawCall> scroll, symbol;
        int alphaLeft = 0, alphaRight = 0;
    };
    // The grid alone, drawn into a window-sized target at one pixel a point.
    auto draw = [&]() {
        // Calls are cleared first and recorded only around this one visit, so the lists hold a
        // single frame.
        renderer->clearDrawCalls();
        renderer->setRecording(true);
        qx::RenderTexture* target =
            qx::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
        target->begin();
        game->getGrid()->visit();
        target->end();
        renderer->setRecording(false);
        Frame frame;
        for (const qx::Renderer::DrawCall& call : renderer->getDrawCalls()) {
            // The scrolls share their pictures, so the name alone would match all of them. The
            // call's first corner, within a point of this scroll's lower left, picks out the right
            // one.
            const bool onScroll =
                std::fabs(call.corners[0].x - left) < 1.f && std::fabs(call.corners[0].y - (at.y - 0.5f * h)) < 1.f;
            if (onScroll && call.name.find("egypt_match_scroll1") != std::string::npos) frame.scroll.push_back(call);
            if (call.name.find("egypt_match_symbol_4_egytian") != std::string::npos) frame.symbol.push_back(call);
        }
        const qx::Image* image = target->getImage();
        auto alphaAt = [&](float x) {
            return static_cast<int>(
                image->getPixel(static_cast<int>(x), image->getHeight() - 1 - static_cast<int>(at.y)).a);
        };
        frame.alphaLeft = alphaAt(left + 0.15f * w);
        frame.alphaRight = alphaAt(left + 0.9f * w);
        return frame;
    };
    // The scissor starts at the scroll's left edge and is twice its height, half a height spare
    // above and below, so only the width cuts. The width of 0 here is never compared; each call's
    // is checked against the shown part instead.
    const qx::Rect expectedClip(left, at.y - h, 0.f, 2.f * h);
    auto expectClippedTo = [&](const std::vector<qx::Renderer::DrawCall>& calls, float shown) {
        // Without this an empty list would pass, as the loop would check nothing.
        ASSERT_FALSE(calls.empty());
        for (const qx::Renderer::DrawCall& call : calls) {
            ASSERT_TRUE(call.scissored);
            EXPECT_NEAR(call.scissor.origin.x, expectedClip.origin.x, 0.01f);
            EXPECT_NEAR(call.scissor.origin.y, expectedClip.origin.y, 0.01f);
            EXPECT_NEAR(call.scissor.size.width, w * shown / 100.f, 0.01f);
            EXPECT_NEAR(call.scissor.size.height, expectedClip.size.height, 0.01f);
        }
    };
    auto expectShownAndRod = [&]() {
        const float open = scroll->getOpenPercent();
        // The shown width follows a quarter sine of the open percentage: 50 percent open shows 100
        // * sin(45 degrees), about 70.7 percent. The rod sits on the cut edge.
        EXPECT_NEAR(scroll->getShownPercent(), 100.f * std::sin(open / 100.f * 1.5707963f), 0.01f);
        EXPECT_NEAR(rod->getPositionX(), left + w * scroll->getShownPercent() / 100.f, 0.01f);
    };

    EXPECT_FALSE(draw().scroll.front().scissored) << "a closed scroll is drawn whole";
    RandomSource::setScriptedSequence({kDrawOf[3]});
    tap(at);
    advanceSeconds(0.55);
    // Closing from 100 at 120 a second leaves about 34 percent open after 0.55 s, which shows
    // about half the width. The probe at 15 percent of the width is still drawn then and the one
    // at 90 percent is cut away.
    ASSERT_GT(scroll->getOpenPercent(), 10.f);
    ASSERT_LT(scroll->getOpenPercent(), 50.f);
    expectShownAndRod();
    Frame closing = draw();
    expectClippedTo(closing.scroll, scroll->getShownPercent());
    EXPECT_EQ(closing.alphaLeft, 255);
    EXPECT_EQ(closing.alphaRight, 0) << "what is rolled up is cut away";

    double closedAfter = 0.55;
    // The speed is negative while the scroll closes, so the loop ends on the frame it turns to
    // opening. The limit of 1.5 s keeps a scroll that never turns from hanging the test.
    while (scroll->getOpeningSpeed() < 0.f && closedAfter < 1.5) {
        advance();
        closedAfter += 1.0 / 60.0;
    }
    EXPECT_NEAR(closedAfter, 100.0 / 120.0, 0.03) << "it closes in about 0.83 s, then opens again";
    Frame closed = draw();
    expectClippedTo(closed.scroll, 0.f);
    EXPECT_EQ(closed.alphaLeft, 0) << "no width, nothing drawn";

    advanceSeconds(0.35);
    expectShownAndRod();
    Frame opening = draw();
    expectClippedTo(opening.scroll, scroll->getShownPercent());
    // The symbol is drawn 0.8 s after the tap, just before the scroll is shut, so it comes into
    // view only as the scroll opens and must be cut at the same edge.
    expectClippedTo(opening.symbol, scroll->getShownPercent());

    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(scroll->getOpenPercent(), 100.f);
    Frame open = draw();
    ASSERT_FALSE(open.scroll.empty());
    // Once fully open the scroll is drawn without a scissor again, as it was before the tap.
    EXPECT_FALSE(open.scroll.front().scissored);
    EXPECT_EQ(open.alphaRight, 255);
}

// A machine whose package has not come: every picture stands in, logged, and the game still plays to its
// end and pays.
TEST_F(EgyptMatchBonusLayerTest, WithoutTheMachinesPicturesTheGameStillPlaysToItsWin) {
    fs::remove_all(Tools::getAssetsPathByStage("egytian"));
    Game* game = openAndStart();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logged("missing picture"));
    // Two symbols of kind 0 fill the shortest row, the quickest way to an end without wilds.
    for (int kind : {0, 0}) pick(game, kind);
    ASSERT_EQ(game->getState(), Game::State::Ended);
    advanceSeconds(8.0);
    EXPECT_EQ(opener.scores, std::vector<double>({200.0}));
}

}  // namespace
