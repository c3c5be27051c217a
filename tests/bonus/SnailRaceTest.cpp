// The snail race of the ladybug machine: the prizes drawn by place, the lanes and the
// boxes (one per lane, the offset's room), the pick-ups and power-ups (the player's kept for the button,
// the others' at once; freeze and lightning on the others), the ranking by crossing with the zoom, the end at
// the third crossing, and the win handed back through the continue button.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/IntroPickSnailLayer.h"
#include "bonus/arcade/Snail.h"
#include "bonus/arcade/SnailRace.h"
#include "bonus/arcade/SnailRaceRankingsLayer.h"
#include "bonus/common/BonusFactory.h"
#include "data/Array.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;

// The index is the lane, counted from the top of the track down. The expected ranks and boosts in
// the tests below are listed in this same order, so reordering it changes what every such table
// means.
constexpr SNAIL_COLOR kLaneColors[4] = {SNAIL_COLOR_BLUE, SNAIL_COLOR_YELLOW, SNAIL_COLOR_GREEN, SNAIL_COLOR_RED};
// Where a snail stands, from the finish line: a little over it, and well short of it.
constexpr float kOver = 6.f;
constexpr float kShort = -450.f;

// The tests steer a race by setting positions and by scripting the random draws, then let the
// game's own tick judge the result. Nothing here waits for a snail to crawl the whole track.
class SnailRaceTest : public bonustest::BonusGameTest<SnailRace> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        // The machine's package as its download leaves it.
        g_sCurrentTheme = "ladybug";
        const fs::path folder = Tools::getAssetsPathByStage("ladybug");
        fs::create_directories(folder);
        // Only the pictures whose file name holds "snail" in lower case are copied, straight from
        // the source tree. Overwriting lets the copy succeed when an earlier test has left the
        // same files in the folder; by default copy_file throws on an existing target.
        for (const auto& entry : fs::directory_iterator(qxtest::sourceDir() + "/data/Images/Big/Stage/Ladybug")) {
            if (entry.path().filename().string().find("snail") != std::string::npos)
                fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }

    // Every draw is this value: the same prize offset, speed factor, box offset, power-up and step each time.
    SnailRace* openDrawing(uint32_t value) {
        // Set before open() because the opening itself draws. The script stays in force
        // afterwards, so the box offsets, steps and power-ups of the race come from the same
        // value.
        RandomSource::setScriptedSequence({value});
        return open();
    }
    // The choice buttons carry their colour as tag. A colour without a button gives a null
    // pointer, as does an intro that is gone or has no menu, so callers test the result before
    // they use it.
    static qx::MenuItem* choiceButton(SnailRace* game, SNAIL_COLOR color) {
        IntroPickSnailLayer* intro = game->getIntro();
        if (!intro || !intro->getMenu()) return nullptr;
        return dynamic_cast<qx::MenuItem*>(intro->getMenu()->getChildByTag(color));
    }
    // The race started with that snail, its boxes faded in.
    void start(SnailRace* game, SNAIL_COLOR color) {
        // The ASSERT macros need a function that returns void, and on failure they leave this
        // helper, not the test that called it.
        qx::MenuItem* button = choiceButton(game, color);
        ASSERT_NE(button, nullptr);
        button->activate();
        ASSERT_TRUE(game->isRaceStarted());
    }
    // Frames until the next race tick has run.
    void nextTick(SnailRace* game) {
        // The race clock moves only when a tick runs, so a changed value marks the very frame of
        // the tick. Ticks come about one second apart, and 120 frames are the 2 s of the message.
        // During the zoom or after the end the clock stands still and this fails, so a test waits
        // the zoom out first.
        const float before = game->getRaceTime();
        for (int frame = 0; frame < 120 && game->getRaceTime() == before; ++frame) advance();
        ASSERT_NE(game->getRaceTime(), before) << "no tick within 2 s";
    }
    // A snail put at x, its crawl under way dropped.
    static void place(Snail* snail, float x) {
        // The crawl is an action spread over several frames; left running, it would go on moving
        // the snail after its x is set. Only actions with this tag are stopped, so a power-up's
        // carry is not.
        snail->stopActionByTag(Snail::kCrawlActionTag);
        snail->setPositionX(x);
    }
    // A snail put that far past the point where it counts as over the line (x + width / 3.7 at the line's
    // left edge).
    static void placeFromLine(SnailRace* game, int lane, float past) {
        // The line's x is its middle, hence the half width taken off to reach its left edge. For a
        // snail 120 points wide the point that counts lies 120 / 3.7 = 32.4 points ahead of its x,
        // so past = 6 puts x 26.4 points before that edge, and a negative past leaves it short.
        qx::Sprite* line = game->getFinishLine();
        Snail* snail = game->getSnail(lane);
        place(snail,
              line->getPositionX() - line->getContentSize().width / 2.f - snail->getContentSize().width / 3.7f + past);
    }
    static void hideBoxes(SnailRace* game) {
        // A pick-up hides its box, so hiding all four leaves the race as if each had been taken.
        // Snails can then be put far down the track without a power-up mixing into the result. A
        // test that needs one box shows that one again.
        for (int lane = 0; lane < 4; ++lane) game->getMysteryBox(lane)->setVisible(false);
    }
    // Listed by lane, not by order of arrival: {2, 0, 0, 1} means red first, blue second, and 0
    // for the two snails that have no rank yet.
    static std::vector<int> ranks(SnailRace* game) {
        std::vector<int> out;
        for (int lane = 0; lane < 4; ++lane) out.push_back(game->getSnail(lane)->getRank());
        return out;
    }
    // Effects and music played so far whose path holds the name.
    size_t played(qx::AudioEventKind kind, const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == kind && event.path.find(name) != std::string::npos) ++count;
        return count;
    }
    static std::vector<bool> boosted(SnailRace* game) {
        std::vector<bool> out;
        for (int lane = 0; lane < 4; ++lane) out.push_back(game->getSnail(lane)->getBoostActive());
        return out;
    }
};

TEST_F(SnailRaceTest, TheFactoryAndTheMachineOpenItWithItsOwnPlayAndEveryPictureOfThePackage) {
    Bonus* made = BonusFactory::GenerateBonus(16, nullptr);
    ASSERT_NE(dynamic_cast<SnailRace*>(made), nullptr);
    // Put in the scene by hand, not through the opener, which is why the test also takes it out
    // itself at the end.
    scene->addChild(made);
    EXPECT_FALSE(made->isSharedPlayRunning());
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
    EXPECT_FALSE(logged("missing font"));
    made->removeFromParent();
}

// The draws are used in a fixed order, so a new draw in the opening would shift all later values.
// A prize is 601, 501, 401 or 301 for places 1 to 4 plus the draw modulo 100, and a speed factor
// is 1 plus the draw modulo 2. In the third case, 7 gives 308 for place 4, and 150 leaves 50, so
// place 1 pays 651; the draws 1, 2, 3, 4 give the factors 2, 1, 2, 1.
TEST_F(SnailRaceTest, PrizesByPlaceSpeedFactorsAndLanesComeFromTheOpeningDraws) {
    const struct {
        std::vector<uint32_t> draws;  // prizes of places 4, 3, 2, 1, then the speed factors in lane order
        std::vector<int> prizes;      // places 1 to 4
        std::vector<int> factors;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, {601, 501, 401, 301}, {1, 1, 1, 1}},
        {{99, 99, 99, 99, 1, 1, 1, 1}, {700, 600, 500, 400}, {2, 2, 2, 2}},
        {{7, 99, 0, 150, 1, 2, 3, 4}, {651, 501, 500, 308}, {2, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> script = c.draws;
        // Four prizes, four factors and nine pauses make 17 scripted draws for one opening.
        script.resize(script.size() + 9, 0);  // the spectators' pauses
        RandomSource::setScriptedSequence(script);
        SnailRace* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getPrizes(), c.prizes);
        const float W = game->getContentSize().width;
        const float H = game->getContentSize().height;
        const float h = game->getSnail(0)->getContentSize().height;
        for (int lane = 0; lane < 4; ++lane) {
            Snail* snail = game->getSnail(lane);
            EXPECT_EQ(snail->getSnailColor(), kLaneColors[lane]);
            EXPECT_EQ(snail->getSpeedFactor(), c.factors[static_cast<size_t>(lane)]) << "lane " << lane;
            EXPECT_FLOAT_EQ(snail->getPositionX(), W / 5.f);
            // Lane 0 is the highest, and each next lane lies half a snail's height lower, so
            // neighbouring pictures overlap by half.
            EXPECT_FLOAT_EQ(snail->getPositionY(), H / 1.6f - static_cast<float>(lane) * 0.5f * h);
            EXPECT_NE(choiceButton(game, kLaneColors[lane]), nullptr);
        }
        // Nothing moves before a snail is chosen.
        advanceSeconds(5.0);
        EXPECT_FLOAT_EQ(game->getSnail(0)->getPositionX(), W / 5.f);
        // Five seconds would hold several ticks, so a clock still at zero shows that the ticks
        // start with the choice and not with the opening.
        EXPECT_EQ(game->getRaceTime(), 0.f);
        opener.removeGame();
    }
}

TEST_F(SnailRaceTest, OneBoxPerLaneBetweenTheNoseAndTheMiddleDrawnTheSameForEveryColour) {
    std::vector<float> firstBoxes;
    size_t firstDraws = 0;
    for (SNAIL_COLOR color : kLaneColors) {
        SnailRace* game = openDrawing(100);
        ASSERT_NE(game, nullptr);
        // Counted after the opening, so that only the draws made by starting the race are compared
        // below.
        const size_t before = RandomSource::scriptedDrawCount();
        start(game, color);
        ASSERT_EQ(game->getMysteryBoxes()->count(), 4u);
        std::vector<float> boxes;
        for (int lane = 0; lane < 4; ++lane) {
            Snail* snail = game->getSnail(lane);
            qx::Sprite* box = game->getMysteryBox(lane);
            // The free stretch between the snail's x plus its full width and the point at 1 / 1.9
            // of the window, a little past the middle.
            const float room =
                game->getContentSize().width / 1.9f - snail->getPositionX() - snail->getContentSize().width;
            // Below 1 the room would be cut to 0 in the next step, and a modulo by zero is
            // undefined.
            ASSERT_GE(room, 1.f) << "the art leaves the box room on this window";
            // The room is cut to a whole number before the modulo: a room of 60.9 counts as 60,
            // and the draw 100 then gives an offset of 40, while any room above 100 gives the full
            // 100.
            const int offset = static_cast<int>(100u % static_cast<uint32_t>(static_cast<int>(room)));
            EXPECT_FLOAT_EQ(box->getPositionX(),
                            snail->getPositionX() + static_cast<float>(static_cast<int>(snail->getContentSize().width +
                                                                                        static_cast<float>(offset))));
            // Its foot on the snail's foot.
            EXPECT_FLOAT_EQ(box->getPositionY() - box->getContentSize().height / 2.f,
                            snail->getPositionY() - snail->getContentSize().height / 2.f);
            boxes.push_back(box->getPositionX());
        }
        const size_t draws = RandomSource::scriptedDrawCount() - before;
        EXPECT_EQ(draws, 4u) << "one offset a lane";
        // The first colour sets the reference and the other three are held against it. With equal
        // draws, boxes that differ would mean that the player's choice affects where they stand.
        if (firstBoxes.empty()) {
            firstBoxes = boxes;
            firstDraws = draws;
        }
        EXPECT_EQ(boxes, firstBoxes) << "colour " << color;
        EXPECT_EQ(draws, firstDraws);
        opener.removeGame();
    }
}

TEST_F(SnailRaceTest, AWindowWithNoRoomBeforeTheMiddlePutsEachBoxAtTheNoseWithoutADraw) {
    // Set before the game opens, since the lanes are laid out from the window's size. At a width
    // of 360 the room is 360 / 1.9 - 360 / 5 - 120, about -2.5 for a snail 120 points wide, so
    // nothing is left to draw from.
    qx::Director::getInstance()->setDesignResolutionSize(360.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    SnailRace* game = openDrawing(5);
    ASSERT_NE(game, nullptr);
    const size_t before = RandomSource::scriptedDrawCount();
    start(game, SNAIL_COLOR_BLUE);
    // With no room the draw is left out altogether, not made and thrown away, so the random
    // sequence does not move on.
    EXPECT_EQ(RandomSource::scriptedDrawCount(), before);
    for (int lane = 0; lane < 4; ++lane) {
        Snail* snail = game->getSnail(lane);
        EXPECT_FLOAT_EQ(game->getMysteryBox(lane)->getPositionX(),
                        snail->getPositionX() + static_cast<float>(static_cast<int>(snail->getContentSize().width)));
    }
    EXPECT_TRUE(logged("no room for box"));
    // The race must still tick with the boxes right at the noses.
    nextTick(game);
    EXPECT_FALSE(game->isRaceEnded());
}

// The expected steps fit 4 plus the draw modulo 13, times the lane's factor of 1 plus the draw
// modulo 2. For 25 that is 4 + 12 = 16, doubled to 32, and for 13 it is 4 + 0, doubled to 8. The
// same draw serves both, so the cases pair the smallest and largest step with each factor.
TEST_F(SnailRaceTest, ATickCrawlsEachSnailItsDrawnStepTimesItsFactorAndRacesOnItsOwnClock) {
    const struct {
        uint32_t draw;
        float step;
    } cases[] = {{0, 4.f}, {12, 16.f * 1.f}, {13, 4.f * 2.f}, {25, 16.f * 2.f}};
    for (const auto& c : cases) {
        SnailRace* game = openDrawing(c.draw);
        ASSERT_NE(game, nullptr);
        start(game, SNAIL_COLOR_RED);
        hideBoxes(game);
        // One x serves for all lanes, because the four snails start level.
        const float x = game->getSnail(2)->getPositionX();
        nextTick(game);
        EXPECT_NEAR(game->getRaceTime(), 1.f, 0.02f);
        // Long enough for the crawl to end and too short for the next tick, so exactly one step is
        // measured.
        advanceSeconds(0.6);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_FLOAT_EQ(game->getSnail(lane)->getPositionX(), x + c.step) << "draw " << c.draw << " lane " << lane;
        opener.removeGame();
    }
}

TEST_F(SnailRaceTest, ASnailPicksUpOnlyItsOwnLanesBoxOnceAndTheOthersPowerUpsFireAtOnce) {
    // The draw decides the power-up: jetpack, freeze, hand, lightning; lane 1 (yellow) picks up.
    const struct {
        uint32_t draw;
        SNAIL_BOOST_TYPE boost;
        std::vector<bool> boosted;  // lanes blue, yellow, green, red right after the pick-up
        // Played in the tick of the pick-up itself; the sound in the next field follows after the
        // delay.
        const char* sound;
        const char* later;  // after the delay, or nothing
        double delay;
    } cases[] = {
        {0,
         SNAIL_BOOST_JETPACK,
         {false, true, false, false},
         "jetpack_takeoff_sound_snailrace.mp3",
         "jetpack_flying_sound_snailrace.mp3",
         0.5},
        {1,
         SNAIL_BOOST_FREEZE,
         {true, false, true, true},
         "freeze_sound_snailrace.mp3",
         "small_prank_giggle_sound_snailrace.mp3",
         1.5},
        {2, SNAIL_BOOST_HAND, {false, true, false, false}, "small_wheepee_sound_snailrace.mp3", nullptr, 0.0},
        {3,
         SNAIL_BOOST_LIGHTNING,
         {true, false, true, true},
         "big_zap_sound_snailrace.mp3",
         "small_prank_giggle_sound_snailrace.mp3",
         2.5},
    };
    for (const auto& c : cases) {
        SnailRace* game = openDrawing(c.draw);
        ASSERT_NE(game, nullptr);
        start(game, SNAIL_COLOR_BLUE);
        // Yellow's box far ahead of blue's; blue stands past yellow's box but short of its own.
        game->getMysteryBox(0)->setPositionX(800.f);
        game->getMysteryBox(1)->setPositionX(400.f);
        game->getMysteryBox(2)->setPositionX(800.f);
        game->getMysteryBox(3)->setPositionX(800.f);
        place(game->getSnail(0), 500.f);
        // Half a snail's width short of the box already counts as reaching it.
        place(game->getSnail(1), 400.f - game->getSnail(1)->getContentSize().width / 2.f);
        nextTick(game);
        EXPECT_TRUE(game->getMysteryBox(0)->isVisible()) << "blue took another lane's box";
        EXPECT_FALSE(game->getMysteryBox(1)->isVisible());
        EXPECT_EQ(boosted(game), c.boosted) << "draw " << c.draw;
        // Jetpack and hand act on yellow, which picked the box up. Freeze and lightning spare
        // yellow and hit the rest, so their type is read from blue.
        EXPECT_EQ(game->getSnail(c.boosted[1] ? 1 : 0)->getBoostType(), c.boost);
        EXPECT_FALSE(game->isBoostAvailable()) << "not the player's snail";
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, c.sound), 1u) << c.sound;
        if (c.later) {
            // The giggle belongs to both the freeze and the lightning case, so it is counted from
            // here on and not from zero.
            const size_t before = played(qx::AudioEventKind::PLAY_EFFECT, c.later);
            // The delay is checked from both sides: for the freeze, silence up to 1.45 s and the
            // sound by 1.55 s.
            advanceSeconds(c.delay - 0.05);
            EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, c.later), before) << c.later << " too early";
            advanceSeconds(0.1);
            EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, c.later), before + 1) << c.later;
        }
        opener.removeGame();
    }
}

TEST_F(SnailRaceTest, EachPowerUpHoldsItsSnailForItsTimeAndCarriesItItsWay) {
    const struct {
        SNAIL_BOOST_TYPE boost;
        float time;
        float forward;
    } cases[] = {
        {SNAIL_BOOST_JETPACK, 4.f, 300.f},
        {SNAIL_BOOST_FREEZE, 5.f, 0.f},
        {SNAIL_BOOST_HAND, 3.f, 300.f},
        {SNAIL_BOOST_LIGHTNING, 8.f, 0.f},
    };
    for (const auto& c : cases) {
        SnailRace* game = openDrawing(0);
        ASSERT_NE(game, nullptr);
        // The race is never started here, so no tick interferes and the snail moves only by its
        // power-up and the one crawl asked for below.
        Snail* snail = game->getSnail(3);
        const float x = snail->getPositionX();
        const int children = static_cast<int>(snail->getChildrenCount());
        snail->activateBoost(c.boost);
        EXPECT_TRUE(snail->getBoostActive());
        EXPECT_GT(static_cast<int>(snail->getChildrenCount()), children) << "an overlay";
        // Asked for while the power-up runs, this must do nothing. With draw 0 a crawl would add
        // at least 4 points, far above the tolerance of the position check at the end.
        snail->crawlForward();
        // Looked at 0.1 s before and 0.1 s after the due end: the jetpack still runs at 3.9 s and
        // is gone at 4.1 s.
        advanceSeconds(c.time - 0.1);
        EXPECT_TRUE(snail->getBoostActive()) << "boost " << c.boost;
        advanceSeconds(0.2);
        EXPECT_FALSE(snail->getBoostActive()) << "boost " << c.boost;
        EXPECT_EQ(static_cast<int>(snail->getChildrenCount()), children) << "its overlays gone";
        EXPECT_NEAR(snail->getPositionX(), x + c.forward, 0.01f) << "no crawl while it runs";
        opener.removeGame();
    }
}

// The carry is 300 points, cut to what is left between x plus width / 1.5 and the right edge, and
// never below zero. At 136 points from the edge that leaves 136 - 80 = 56. At the edge itself the
// rest is -80, which must become 0 and not a move backwards.
TEST_F(SnailRaceTest, NearTheRightEdgeACarryGoesOnlyAsFarAsTheEdgeAndNeverBack) {
    // From the edge: room for 56 points, none, and a snail already past the edge.
    const struct {
        float fromEdge;
        float forward;
    } cases[] = {{-136.f, 56.f}, {0.f, 0.f}, {164.f, 0.f}};
    for (const auto& c : cases) {
        SnailRace* game = openDrawing(0);
        ASSERT_NE(game, nullptr);
        Snail* snail = game->getSnail(0);
        const float x = game->getContentSize().width + c.fromEdge;
        place(snail, x);
        // The 56 of the first case holds only for a snail 120 points wide, so the width is pinned
        // here. Other art would stop the test at this line instead of giving a puzzling distance.
        ASSERT_FLOAT_EQ(snail->getContentSize().width / 1.5f, 80.f);
        snail->activateBoost(SNAIL_BOOST_JETPACK);
        advanceSeconds(4.1);
        EXPECT_NEAR(snail->getPositionX(), x + c.forward, 0.01f) << "from " << c.fromEdge;
        opener.removeGame();
    }
}

TEST_F(SnailRaceTest, ABoxPassedUnderAPowerUpIsPickedUpAtTheFirstTickAfterIt) {
    SnailRace* game = openDrawing(1);  // every power-up a freeze
    ASSERT_NE(game, nullptr);
    start(game, SNAIL_COLOR_BLUE);
    hideBoxes(game);
    game->getMysteryBox(3)->setVisible(true);
    // Frozen half-way between two ticks, over its box: the freeze ends half a second before the sixth tick.
    advanceSeconds(0.5);
    Snail* red = game->getSnail(3);
    red->activateBoost(SNAIL_BOOST_FREEZE);
    place(red, game->getMysteryBox(3)->getPositionX());
    // The freeze starts at 0.5 s and lasts 5 s, so the ticks at 1 to 5 s find the snail held and
    // the one at 6 s finds it free. The box stays in place meanwhile: a pick-up is put off, not
    // lost.
    for (int tick = 1; tick <= 5; ++tick) {
        nextTick(game);
        EXPECT_TRUE(game->getMysteryBox(3)->isVisible()) << "picked up while frozen, tick " << tick;
        ASSERT_TRUE(red->getBoostActive());
    }
    nextTick(game);
    EXPECT_FALSE(game->getMysteryBox(3)->isVisible());
    // Red is not the player's snail, so its new freeze fires in the same tick. It holds the other
    // three and leaves red itself free.
    EXPECT_EQ(boosted(game), (std::vector<bool>{true, true, true, false})) << "red's freeze on the others";
}

TEST_F(SnailRaceTest, ThePlayersPowerUpWaitsForTheButtonWhichDoesNothingWithoutOne) {
    SnailRace* game = openDrawing(0);  // every power-up a jetpack
    ASSERT_NE(game, nullptr);
    start(game, SNAIL_COLOR_GREEN);
    qx::MenuItem* button = game->getPowerUpButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), SnailRace::kPowerUpButtonTag);
    EXPECT_FALSE(button->isEnabled());
    Snail* mine = game->getSnail(2);
    // Called directly, past the disabled button, so it is the game itself that has to ignore the
    // request.
    game->activateMySnailBoost();
    EXPECT_FALSE(mine->getBoostActive()) << "nothing to fire";

    hideBoxes(game);
    game->getMysteryBox(2)->setVisible(true);
    place(mine, game->getMysteryBox(2)->getPositionX());
    // For the player's own snail the tick only stores the power-up and shows it; the button has to
    // fire it.
    nextTick(game);
    EXPECT_TRUE(game->isBoostAvailable());
    EXPECT_EQ(game->getPendingBoost(), SNAIL_BOOST_JETPACK);
    EXPECT_FALSE(mine->getBoostActive()) << "kept, not fired";
    ASSERT_NE(game->getBoostIndicator(), nullptr);
    EXPECT_EQ(game->getBoostIndicator()->getParent(), game->getItemBox());
    EXPECT_TRUE(button->isEnabled());
    advanceSeconds(1.0);
    EXPECT_EQ(game->getItemBox()->getOpacity(), 255);
    EXPECT_EQ(button->getOpacity(), 255);

    // Still held many ticks later.
    for (int tick = 0; tick < 3; ++tick) nextTick(game);
    EXPECT_TRUE(game->isBoostAvailable());
    EXPECT_FALSE(mine->getBoostActive());

    button->activate();
    EXPECT_TRUE(mine->getBoostActive());
    EXPECT_EQ(mine->getBoostType(), SNAIL_BOOST_JETPACK);
    EXPECT_FALSE(game->isBoostAvailable());
    EXPECT_FALSE(button->isEnabled());
    // Time for the fades. The indicator is only faded out and still exists afterwards, as the
    // check of its opacity relies on.
    advanceSeconds(1.0);
    EXPECT_EQ(game->getItemBox()->getOpacity(), 0);
    EXPECT_EQ(game->getBoostIndicator()->getOpacity(), 0);
    EXPECT_EQ(button->getOpacity(), 0);
}

TEST_F(SnailRaceTest, ThePlayersPowerUpWaitsWhileItsSnailIsFrozen) {
    SnailRace* game = openDrawing(3);  // every power-up lightning
    ASSERT_NE(game, nullptr);
    start(game, SNAIL_COLOR_BLUE);
    hideBoxes(game);
    game->getMysteryBox(0)->setVisible(true);
    Snail* mine = game->getSnail(0);
    place(mine, game->getMysteryBox(0)->getPositionX());
    nextTick(game);
    ASSERT_TRUE(game->isBoostAvailable());
    // The second argument is the snail that fires. Naming yellow makes the freeze fall on the
    // other three, the player's blue among them.
    game->activateBoost(SNAIL_BOOST_FREEZE, game->getSnail(1));
    ASSERT_TRUE(mine->getBoostActive());

    // A power-up already running blocks the button: the stored lightning is neither used up nor
    // put in place of the freeze.
    game->activateMySnailBoost();
    EXPECT_TRUE(game->isBoostAvailable()) << "kept while frozen";
    EXPECT_EQ(mine->getBoostType(), SNAIL_BOOST_FREEZE);
    // Just past the 5 s of the freeze, after which the same call goes through.
    advanceSeconds(5.1);
    ASSERT_FALSE(mine->getBoostActive());
    game->activateMySnailBoost();
    EXPECT_FALSE(game->isBoostAvailable());
    EXPECT_FALSE(mine->getBoostActive()) << "lightning strikes the others, not the snail that fired it";
    EXPECT_EQ(boosted(game), (std::vector<bool>{false, true, true, true}));
}

// In this first tick the snail furthest past the line is ranked first, and the others over it
// follow in lane order, whatever their distance. In the fourth case green leads with 156, blue and
// yellow become second and third, and that third crossing ends the race, so red takes fourth place
// without having arrived.
TEST_F(SnailRaceTest, TheFirstCrossingRanksTheLeaderFirstThenTheOthersOverByLaneAndZooms) {
    const struct {
        std::vector<float> past;  // lanes blue, yellow, green, red before the tick, from the line
        std::vector<int> ranks;
        bool ended;
    } cases[] = {
        {{kShort, 56.f, kOver, kShort}, {0, 1, 2, 0}, false},  {{kOver, kShort, kShort, 16.f}, {2, 0, 0, 1}, false},
        {{kOver, kShort, kShort, kOver}, {1, 0, 0, 2}, false},  // a tie: the first in lane order leads
        {{kOver, kOver, 156.f, kShort}, {2, 3, 1, 4}, true},    // three at once: over in the first tick
        {{56.f, kOver, kOver, kOver}, {1, 2, 3, 4}, true},
    };
    for (const auto& c : cases) {
        SnailRace* game = openDrawing(0);
        ASSERT_NE(game, nullptr);
        start(game, SNAIL_COLOR_YELLOW);
        hideBoxes(game);
        for (int lane = 0; lane < 4; ++lane) placeFromLine(game, lane, c.past[static_cast<size_t>(lane)]);
        nextTick(game);
        EXPECT_EQ(ranks(game), c.ranks);
        EXPECT_TRUE(game->isFirstFinishSeen());
        EXPECT_TRUE(game->isZooming());
        EXPECT_EQ(game->isRaceEnded(), c.ended);
        EXPECT_EQ(game->getRankings() != nullptr, c.ended);
        for (int lane = 0; lane < 4; ++lane) {
            const int rank = c.ranks[static_cast<size_t>(lane)];
            // Ranks 1 to 3 come from a crossing in this tick and carry its time. Rank 0 has not
            // finished, and rank 4 may go to a snail that never crossed, so neither is checked.
            if (rank != 0 && rank != 4) {
                EXPECT_NEAR(game->getSnail(lane)->getFinishTime(), game->getRaceTime(), 1e-4f);
            }
        }
        // No tick through the zoom; after it the race goes on unless it is over.
        const float time = game->getRaceTime();
        advanceSeconds(5.9);
        EXPECT_EQ(game->getRaceTime(), time);
        // Now 7.1 s after the crossing: the zoom ends at 6 s and the next tick has had a second to
        // run, unless the race is over.
        advanceSeconds(1.2);
        EXPECT_FALSE(game->isZooming());
        EXPECT_EQ(game->getRaceTime() != time, !c.ended);
        // At 4 points a tick, the snails left 450 points short cannot arrive in this time. A
        // changed rank could only come from ranking a finished snail twice.
        advanceSeconds(3.0);
        EXPECT_EQ(ranks(game), c.ranks) << "nothing ranked again";
        opener.removeGame();
    }
}

TEST_F(SnailRaceTest, TheZoomGrowsTheLayerOnTheLeaderAndPutsItBackAfterSixSeconds) {
    SnailRace* game = openDrawing(0);
    ASSERT_NE(game, nullptr);
    start(game, SNAIL_COLOR_BLUE);
    hideBoxes(game);
    placeFromLine(game, 1, 56.f);
    // Read before the tick, which may set the snail crawling again; the zoom is aimed at the place
    // it had when it crossed.
    const qx::Vec2 leader = game->getSnail(1)->getPosition();
    nextTick(game);
    ASSERT_TRUE(game->isZooming());
    const qx::Size window = game->getContentSize();
    // The shift from the leader to the middle of the window. Scaling about the middle stretches
    // the leader's distance from it by the zoom factor, so the layer has to move by this shift
    // times the same factor to bring the leader to the centre.
    const qx::Vec2 v = qx::Vec2(window.width / 2.f, window.height / 2.f) - leader;
    advanceSeconds(2.1);
    EXPECT_FLOAT_EQ(game->getScale(), SnailRace::kZoomScale);
    EXPECT_NEAR(game->getPositionX(), v.x * SnailRace::kZoomScale, 0.01f);
    EXPECT_NEAR(game->getPositionY(), v.y * SnailRace::kZoomScale, 0.01f);
    // 2.1 s and 4.0 s add up to just over the 6 s of the zoom.
    advanceSeconds(4.0);
    EXPECT_FALSE(game->isZooming());
    EXPECT_FLOAT_EQ(game->getScale(), 1.f);
    EXPECT_EQ(game->getPosition(), qx::Vec2::ZERO);
}

TEST_F(SnailRaceTest, LaterCrossingsAreRankedTickByTickAndTheThirdEndsTheRaceOnce) {
    SnailRace* game = openDrawing(0);
    ASSERT_NE(game, nullptr);
    start(game, SNAIL_COLOR_RED);
    hideBoxes(game);
    placeFromLine(game, 3, kOver);
    nextTick(game);
    advanceSeconds(6.5);  // the zoom
    // No tick runs during the zoom, so the next nextTick would give up if it were still on.
    ASSERT_FALSE(game->isZooming());
    placeFromLine(game, 0, kOver);
    nextTick(game);
    EXPECT_EQ(ranks(game), (std::vector<int>{2, 0, 0, 1}));
    EXPECT_FALSE(game->isRaceEnded());
    // Yellow and green cross in the same tick. Yellow, first in lane order, is the third arrival
    // and ends the race, which leaves green the last place although it is over the line too.
    placeFromLine(game, 1, kOver);
    placeFromLine(game, 2, kOver);
    nextTick(game);
    EXPECT_EQ(ranks(game), (std::vector<int>{2, 3, 4, 1})) << "green over in the ending tick is fourth";
    EXPECT_TRUE(game->isRaceEnded());
    ASSERT_NE(game->getRankings(), nullptr);
    EXPECT_EQ(game->getRankings()->getParent(), game);
    const float time = game->getRaceTime();
    advanceSeconds(5.0);
    EXPECT_EQ(game->getRaceTime(), time) << "no tick after the end";
    EXPECT_TRUE(opener.scores.empty()) << "the board waits for its button";
}

TEST_F(SnailRaceTest, TheBoardShowsEachPlaceAndTheContinueButtonHandsBackThePrizeOfThePlayersPlace) {
    const struct {
        SNAIL_COLOR chosen;
        int lane;
        int rank;
        const char* text;
    } cases[] = {
        {SNAIL_COLOR_BLUE, 0, 2, "2nd"},
        {SNAIL_COLOR_YELLOW, 1, 3, "3rd"},
        {SNAIL_COLOR_GREEN, 2, 1, "1st"},
        {SNAIL_COLOR_RED, 3, 4, "4th"},
    };
    for (const auto& c : cases) {
        // The opener serves all the cases, so the win of the case before is dropped first.
        opener.scores.clear();
        std::vector<uint32_t> script = {10, 20, 30, 40};  // places 4, 3, 2, 1: 311, 421, 531, 641
        // Four prizes, four factors, nine pauses and four box offsets: every draw up to the start
        // of the race is scripted.
        script.resize(4 + 4 + 9 + 4, 0);
        RandomSource::setScriptedSequence(script);
        SnailRace* game = open();
        ASSERT_NE(game, nullptr);
        // A reference of the test's own keeps the game alive through the button's callback, even
        // if handing back the win takes it out of the scene.
        qx::RefPtr<SnailRace> keep(game);
        start(game, c.chosen);
        // The prizes are already drawn by now, so the new script changes only the steps and
        // power-ups of the race.
        RandomSource::setScriptedSequence({0});
        hideBoxes(game);
        // Green first, blue second, yellow third, red fourth.
        placeFromLine(game, 2, 156.f);
        placeFromLine(game, 0, 56.f);
        placeFromLine(game, 1, kOver);
        nextTick(game);
        SnailRaceRankingsLayer* board = game->getRankings();
        ASSERT_NE(board, nullptr);
        const float bh = board->getBox()->getContentSize().height;
        // The place of each lane, in lane order. Red is never moved from the start and gets the
        // fourth place when the third snail crosses.
        const int places[4] = {2, 3, 1, 4};
        for (int lane = 0; lane < 4; ++lane) {
            qx::Sprite* tile = board->getTile(places[lane]);
            ASSERT_NE(tile, nullptr);
            // Places run down the board in steps of bh / 6.5. On a board 650 points high the first
            // tile stands at 565.2 - 100 = 465.2 and the fourth at 165.2.
            EXPECT_FLOAT_EQ(tile->getPositionY(), bh / 1.15f - bh / 6.5f * static_cast<float>(places[lane]));
            EXPECT_EQ(tile->getZOrder(), places[lane]);
        }
        ASSERT_NE(board->getPlaceLabel(), nullptr);
        EXPECT_EQ(board->getPlaceLabel()->getString(), c.text);
        EXPECT_FALSE(game->getPowerUpButton()->isEnabled());
        ASSERT_NE(board->getContinueButton(), nullptr);
        EXPECT_EQ(board->getContinueButton()->getTag(), SnailRaceRankingsLayer::kContinueButtonTag);
        board->getContinueButton()->activate();
        // Indexed by place, so entry 0 is only a filler. The draw 10 belongs to place 4 and gives
        // 311, the draw 40 to place 1 and gives 641.
        const int prizes[5] = {0, 641, 531, 421, 311};
        EXPECT_EQ(opener.scores, (std::vector<double>{static_cast<double>(prizes[c.rank])})) << c.text;
    }
}

TEST_F(SnailRaceTest, TheChoiceEmptiesTheIntroAndStartsTheLoopedMusicWhichTheBoardStopsWithCheers) {
    SnailRace* game = openDrawing(0);
    ASSERT_NE(game, nullptr);
    qx::RefPtr<SnailRace> keep(game);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "bg_music_snailrace.mp3"), 0u);
    start(game, SNAIL_COLOR_GREEN);
    ASSERT_NE(game->getIntro(), nullptr);
    // The intro loses its children but remains in the game, so getIntro() still gives a usable
    // layer after the choice.
    EXPECT_EQ(game->getIntro()->getParent(), game) << "it stays, empty";
    EXPECT_EQ(game->getIntro()->getChildrenCount(), 0u);
    ASSERT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, "bg_music_snailrace.mp3"), 1u);
    bool looped = false;
    for (const qx::AudioEvent& event : audioRecord())
        if (event.kind == qx::AudioEventKind::PLAY_MUSIC) looped = event.loop;
    EXPECT_TRUE(looped);
    hideBoxes(game);
    // Three snails over the line in one tick end the race at once, and the board opens without
    // waiting for the zoom.
    for (int lane = 0; lane < 3; ++lane) placeFromLine(game, lane, kOver);
    nextTick(game);
    ASSERT_NE(game->getRankings(), nullptr);
    EXPECT_EQ(played(qx::AudioEventKind::STOP_MUSIC, ""), 1u);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "race_ended_cheers_sound_snailrace.mp3"), 1u);
    game->getRankings()->getContinueButton()->activate();
    EXPECT_EQ(opener.scores.size(), 1u);
}

TEST_F(SnailRaceTest, APlayerPlaysItByTapsOnTheSnailThePowerUpButtonAndContinue) {
    SnailRace* game = openDrawing(2);  // every power-up a hand
    ASSERT_NE(game, nullptr);
    qx::RefPtr<SnailRace> keep(game);
    // A node's position is given in its parent's coordinates, so it is the parent that turns it
    // into the world point to tap.
    const auto centre = [](qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
    tap(centre(choiceButton(game, SNAIL_COLOR_YELLOW)));
    ASSERT_TRUE(game->isRaceStarted());
    EXPECT_EQ(game->getChosenColor(), SNAIL_COLOR_YELLOW);

    hideBoxes(game);
    game->getMysteryBox(1)->setVisible(true);
    Snail* mine = game->getSnail(1);
    place(mine, game->getMysteryBox(1)->getPositionX());
    nextTick(game);
    ASSERT_TRUE(game->isBoostAvailable());
    tap(centre(game->getPowerUpButton()));
    EXPECT_TRUE(mine->getBoostActive());
    EXPECT_EQ(mine->getBoostType(), SNAIL_BOOST_HAND);

    // The hand carries its snail for 3 s. Placed sooner, yellow would be moved on from the spot,
    // since place() stops only the crawl.
    advanceSeconds(3.5);
    for (int lane = 0; lane < 3; ++lane) placeFromLine(game, lane, kOver);
    nextTick(game);
    ASSERT_NE(game->getRankings(), nullptr);
    advanceSeconds(6.5);  // the zoom
    tap(centre(game->getRankings()->getContinueButton()));
    // The three snails stand equally far over the line, so blue takes first place by lane order
    // and yellow second; index 1 of the prizes is place 2.
    EXPECT_EQ(opener.scores, (std::vector<double>{static_cast<double>(game->getPrizes()[1])})) << "yellow second";
}

TEST_F(SnailRaceTest, AColourNoSnailWearsClosesWith200) {
    SnailRace* game = openDrawing(0);
    ASSERT_NE(game, nullptr);
    qx::RefPtr<SnailRace> keep(game);
    // Called directly, since the choice is normally made by a button. With gray no lane belongs to
    // the player, so the board has no place to show and the win is a fixed 200 instead of one of
    // the prizes.
    game->removeIntroWithColor(SNAIL_COLOR_GRAY);
    hideBoxes(game);
    for (int lane = 0; lane < 3; ++lane) placeFromLine(game, lane, kOver);
    nextTick(game);
    ASSERT_NE(game->getRankings(), nullptr);
    EXPECT_EQ(game->getRankings()->getPlaceLabel(), nullptr);
    game->getRankings()->getContinueButton()->activate();
    // Pressed a second time on purpose: the win must be handed back once only, so the list below
    // holds a single entry. The reference held above keeps the game and its board usable after the
    // first press.
    game->getRankings()->getContinueButton()->activate();
    EXPECT_EQ(opener.scores, (std::vector<double>{200.0}));
}

}  // namespace
