// The match-any machine's genie show per theme (when its groups come, what a remainder of the chosen cells
// loses), the character's wild shots (when each cell turns wild, the busy character dropping a group, the
// sounds once per group or per shot, the bubble trails gone with their last particles) and the praise of a
// chained win (its four levels, once a spin, 0.2 s after an explosion step). With the visual mode off nothing of
// it is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "machines/MatchAnyFixture.h"
#include "particles/ParticleSystem.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SurpriseCounters.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"

namespace {

using Place = std::pair<int, int>;
using matchany::stillBoard;

// The machine with the shots' group calls and the celebrations recorded, and a character a test gives it.
class ShowMachine : public MatchAnyMachine {
public:
    static ShowMachine* create() {
        auto* machine = new (std::nothrow) ShowMachine();
        if (machine && machine->init()) {
            machine->autorelease();
            return machine;
        }
        delete machine;
        return nullptr;
    }
    // Replaces the character (none on the test package) at its z-order, with its time scale.
    void putCharacter(qx::SkeletonAnimation* character) {
        if (m_pCharacter) m_pCharacter->removeFromParentAndCleanup(true);
        m_pCharacter = character;
        character->setTimeScale(1.25f);
        addChild(character, kCharacterZOrder);
    }
    void playAnimationTransformItemToWild(std::vector<MatchGridCell*> group) override {
        groups.push_back(group);
        if (!recordGroupsOnly) MatchAnyMachine::playAnimationTransformItemToWild(group);
    }
    void playAnimationOnSmallWin() override { celebrations.emplace_back("small"); }
    void playAnimationOnMediumWin() override { celebrations.emplace_back("medium"); }
    void playAnimationOnBigWin() override { celebrations.emplace_back("big"); }
    void playAnimationOnHugeWin() override { celebrations.emplace_back("huge"); }

    bool recordGroupsOnly = false;
    std::vector<std::vector<MatchGridCell*>> groups;
    std::vector<std::string> celebrations;
};

// The theme's package where a download puts it (the machines' emitters come only from there).
class MatchAnyWildShotsTest : public matchany::MachineNetTest {
protected:
    void SetUp() override {
        MachineNetTest::SetUp();
        qxtest::installThemePackage("casino_match");
        qxtest::installThemePackage("dragon_match");
        qxtest::installThemePackage("christmas_2015_match");
        machine->removeFromParentAndCleanup(true);
        show = ShowMachine::create();
        ASSERT_NE(show, nullptr);
        runScene()->addChild(show);
        show->setBets(1.0, 36.0);
        // The character's entrance is no part of what these tests watch.
        show->celebrations.clear();
        show->setVisualMode(true);
        show->setLevelUpPending(false);
        show->setGridItems(stillBoard());
        clearWilds();
        g_nSpinCount = 1000;
        g_nSpinsCountOnGenie = 0;
        // The sound service made before any count is taken (its making starts the audio record anew).
        ASSERT_NE(getSharedSoundHelper(), nullptr);
    }
    void clearWilds() {
        for (int i = 0; i < 36; ++i) show->getCell(i / 6, i % 6)->setIsWild(false);
    }
    // The stand-in skeleton: any animation name plays for 1 s (0.8 s at the character's time scale).
    qx::SkeletonAnimation* standInCharacter() {
        writeFile("character/stand_in.json", "a stand-in skeleton");
        writeFile("character/stand_in.atlas", "stand_in.png");
        return qx::SkeletonAnimation::createWithFile(writablePath() + "character/stand_in.json",
                                                     writablePath() + "character/stand_in.atlas");
    }
    std::vector<MatchGridCell*> cells(const std::vector<Place>& places) {
        std::vector<MatchGridCell*> found;
        for (const Place& place : places) found.push_back(show->getCell(place.first, place.second));
        return found;
    }
    static std::vector<Place> places(const std::vector<MatchGridCell*>& list) {
        std::vector<Place> found;
        for (const MatchGridCell* cell : list) found.emplace_back(cell->getRow(), cell->getColumn());
        return found;
    }
    size_t effectCount(const std::string& name) const {
        return static_cast<size_t>(std::count_if(audioRecord().begin(), audioRecord().end(), [&name](const auto& e) {
            return e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.size() >= name.size() &&
                   e.path.compare(e.path.size() - name.size(), name.size(), name) == 0;
        }));
    }
    int childrenAt(int zOrder) const {
        int found = 0;
        for (qx::Node* child : show->getChildren()) found += child->getZOrder() == zOrder;
        return found;
    }
    int emittersOnMachine() const {
        int found = 0;
        for (qx::Node* child : show->getChildren()) found += dynamic_cast<qx::ParticleSystem*>(child) != nullptr;
        return found;
    }
    // Frames until the predicate holds (bounded), the seconds they took added to the clock kept here.
    bool runUntil(const std::function<bool()>& done, double boundSeconds) {
        for (double waited = 0.0; waited < boundSeconds; waited += kFrame) {
            if (done()) return true;
            advance();
            elapsed += kFrame;
        }
        return done();
    }
    bool showRunning() const { return show->getActionByTag(MatchAnyMachine::kGenieShowActionTag) != nullptr; }
    // The genie's draws: the number of wilds, each first candidate left for the picks, then scattered values, so
    // that any cascade the wilds start comes to an end.
    static std::vector<uint32_t> genieDraws(uint32_t wilds, size_t picks, std::vector<uint32_t> drops = {}) {
        std::vector<uint32_t> draws = {wilds};
        draws.insert(draws.end(), picks, 0);
        draws.insert(draws.end(), drops.begin(), drops.end());
        uint32_t value = 12345u;
        for (int i = 0; i < 5000; ++i) draws.push_back(value = value * 1664525u + 1013904223u);
        return draws;
    }

    ShowMachine* show = nullptr;
    double elapsed = 0.0;
};

// ---- the genie's show ----------------------------------------------------------------------------------------

TEST_F(MatchAnyWildShotsTest, EachThemesGroupsComeFromItsOwnTimeFourAndAHalfSecondsApart) {
    struct Case {
        const char* theme;
        double firstGroup;
        int emitters;
        bool voiceOffAtFirst;
        const char* announcement;
    };
    const Case cases[] = {
        {"casino_match", 5.75, 0, false, "genie_about_to_start.mp3"},
        {"dragon_match", 8.0, 4, true, "sound_dragon_screem.mp3"},
        {"christmas_2015_match", 7.75, 4, true, "santa_says_merry_christmas.mp3"},
    };
    show->recordGroupsOnly = true;
    const int emittersBefore = emittersOnMachine();
    const int atEmitterZOrder = childrenAt(MatchAnyMachine::kGenieEmitterZOrder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        g_sCurrentTheme = c.theme;
        show->setGridItems(stillBoard());
        clearWilds();
        show->groups.clear();
        g_nSpinsCountOnGenie = 0;
        EXPECT_FLOAT_EQ(MatchAnyMachine::genieFirstGroupSeconds(c.theme), static_cast<float>(c.firstGroup));
        // Nine wilds; each first candidate left: nine cells apart, no remainder to drop.
        RandomSource::setScriptedSequence(genieDraws(1, 9));
        const size_t announced = effectCount(c.announcement);
        show->displayGenieExperience();
        RandomSource::clearScriptedSequence();
        ASSERT_EQ(show->getGenieChosenCells().size(), 9u);
        ASSERT_TRUE(showRunning());
        elapsed = 0.0;
        ASSERT_TRUE(runUntil([&] { return effectCount(c.announcement) > announced; }, 0.1)) << "at once";
        EXPECT_EQ(show->isCharacterVoiceOn(), !c.voiceOffAtFirst) << "the small win is acted out silently";

        std::vector<double> starts;
        for (size_t group = 0; group < 3; ++group) {
            ASSERT_TRUE(runUntil([&] { return show->groups.size() > group; }, 20.0));
            starts.push_back(elapsed);
            if (group == 0) {
                EXPECT_TRUE(show->isCharacterVoiceOn());
                EXPECT_NE(show->getDarkeningOverlay(), nullptr);
                EXPECT_EQ(emittersOnMachine(), emittersBefore + c.emitters);
                EXPECT_EQ(childrenAt(MatchAnyMachine::kGenieEmitterZOrder), atEmitterZOrder + c.emitters);
            }
        }
        for (size_t group = 0; group < 3; ++group) {
            EXPECT_NEAR(starts[group], c.firstGroup + 4.5 * static_cast<double>(group), 0.05) << "group " << group;
            const std::vector<MatchGridCell*>& chosen = show->getGenieChosenCells();
            EXPECT_EQ(show->groups[group],
                      std::vector<MatchGridCell*>(chosen.begin() + 3 * group, chosen.begin() + 3 * group + 3));
        }
        // The last group's 4.5 s, the clearing (1 s), the music (2 s): then the closing search.
        const size_t steps = show->getEndOfSpinSteps().size();
        ASSERT_TRUE(runUntil([&] { return !showRunning(); }, 10.0));
        EXPECT_NEAR(elapsed - starts[2], 4.5 + 1.0 + 2.0, 0.05);
        EXPECT_EQ(show->getDarkeningOverlay(), nullptr);
        EXPECT_EQ(emittersOnMachine(), emittersBefore) << "the stopped emitters went with their last particles";
        EXPECT_TRUE(show->getGenieEmitters().empty());
        ASSERT_GT(show->getEndOfSpinSteps().size(), steps) << "the board is searched and the spin ends again";
        EXPECT_EQ(show->getEndOfSpinSteps().back(), "next");
        advanceSeconds(3.0);  // the overlay's fade
    }
}

// Seven chosen cells lose one drawn at random and make two groups; two cells make none, and the show still
// darkens and clears the screen and searches the board.
TEST_F(MatchAnyWildShotsTest, ARemainderOfTheChosenCellsIsDroppedAtRandom) {
    struct Case {
        const char* name;
        std::vector<Place> plain;  // the only regular cells, apart, in row order
        uint32_t dropDraw;
        std::vector<Place> kept;
    };
    const Case cases[] = {
        {"seven lose one",
         {{0, 0}, {0, 2}, {0, 4}, {2, 0}, {2, 2}, {2, 4}, {4, 0}},
         3,
         {{0, 0}, {0, 2}, {0, 4}, {2, 2}, {2, 4}, {4, 0}}},
        {"two lose both", {{0, 0}, {0, 2}}, 0, {}},
    };
    show->recordGroupsOnly = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> board(36, MATCH_ITEM_BONUS);
        for (const Place& place : c.plain) board[static_cast<size_t>(place.first * 6 + place.second)] = 2;
        show->setGridItems(board);
        clearWilds();
        show->groups.clear();
        g_nSpinsCountOnGenie = 0;
        // Nine wanted, each first candidate taken, then the drops.
        RandomSource::setScriptedSequence(genieDraws(1, c.plain.size(), {c.dropDraw, 0}));
        show->displayGenieExperience();
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(places(show->getGenieChosenCells()), c.kept);
        advanceSeconds(2.5);
        EXPECT_NE(show->getDarkeningOverlay(), nullptr);
        ASSERT_TRUE(runUntil([&] { return !showRunning(); }, 30.0));
        ASSERT_EQ(show->groups.size(), c.kept.size() / 3);
        for (size_t group = 0; group < show->groups.size(); ++group) {
            EXPECT_EQ(places(show->groups[group]),
                      std::vector<Place>(c.kept.begin() + 3 * group, c.kept.begin() + 3 * group + 3));
        }
        EXPECT_EQ(show->getDarkeningOverlay(), nullptr);
        EXPECT_EQ(show->getEndOfSpinSteps().back(), "next");
        EXPECT_EQ(show->getNumberOfWildsOnBoard(), 0) << "nothing was shot at";
        advanceSeconds(3.0);
    }
}

// ---- the shots -----------------------------------------------------------------------------------------------

TEST_F(MatchAnyWildShotsTest, ACellTurnsWildWhenItsProjectileArrives) {
    struct Case {
        const char* theme;
        double wildAt;  // the shortest flight (a draw of 0)
        const char* atOnce;
        const char* shot;
        const char* perCell;   // played for every projectile
        const char* perGroup;  // only for the last one
    };
    const Case cases[] = {
        // 1 s on the machine and 0.35 s on the character, 0.25 s of flight, the 0.1 s fade.
        {"dragon_match", 1.70, "sound_dragon_breath_build_up.mp3", "sound_dragon_fire_ball_shot.mp3", "",
         "sound_dragon_fire_ball_hit.mp3"},
        // 0.35 s on the character, 0.5 s along the curve.
        {"christmas_2015_match", 0.85, "santa_says_hohoho.mp3", "sparkles_magic_shot.mp3", "", ""},
        // 0.5 s on the character, 1 s along the curve, 0.2 s on the floor.
        {"casino_match", 1.70, "", "ice_cube_shoots_from_glass.mp3", "ice_cube_hits_floor.mp3", ""},
    };
    show->putCharacter(standInCharacter());
    const int emittersBefore = emittersOnMachine();
    const int atShotZOrder = childrenAt(show->getCharacter()->getZOrder() + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        g_sCurrentTheme = c.theme;
        show->setGridItems(stillBoard());
        clearWilds();
        const std::vector<MatchGridCell*> group = cells({{1, 1}, {3, 3}, {5, 5}});
        RandomSource::setScriptedSequence({0});
        const auto counts = [&] {
            return std::vector<size_t>{
                c.atOnce[0] ? effectCount(c.atOnce) : 0, effectCount(c.shot), c.perCell[0] ? effectCount(c.perCell) : 0,
                c.perGroup[0] ? effectCount(c.perGroup) : 0, effectCount("sound_item_wild_reveal.mp3")};
        };
        const std::vector<size_t> before = counts();
        show->playAnimationTransformItemToWild(group);
        EXPECT_TRUE(show->isWildTransformBusy());
        advanceSeconds(c.wildAt - 0.05);
        for (const MatchGridCell* cell : group) EXPECT_FALSE(cell->getIsWild());
        advanceSeconds(0.1);
        for (const MatchGridCell* cell : group) EXPECT_TRUE(cell->getIsWild());
        EXPECT_FALSE(show->isWildTransformBusy()) << "the character is back in its idle animation";
        advanceSeconds(5.0);
        RandomSource::clearScriptedSequence();
        const std::vector<size_t> after = counts();
        EXPECT_EQ(after[0] - before[0], c.atOnce[0] ? 1u : 0u);
        EXPECT_EQ(after[1] - before[1], 1u) << "one shot sound for the group";
        EXPECT_EQ(after[2] - before[2], c.perCell[0] ? 3u : 0u);
        EXPECT_EQ(after[3] - before[3], c.perGroup[0] ? 1u : 0u);
        EXPECT_EQ(after[4] - before[4], 1u) << "the reveal sound only for the last";
        EXPECT_EQ(emittersOnMachine(), emittersBefore) << "comets and bubble trails are gone";
        EXPECT_EQ(childrenAt(show->getCharacter()->getZOrder() + 1), atShotZOrder) << "so are the ice cubes";
    }
}

TEST_F(MatchAnyWildShotsTest, AGroupHandedOverWhileTheCharacterShootsIsDropped) {
    show->putCharacter(standInCharacter());
    g_sCurrentTheme = "dragon_match";
    RandomSource::setScriptedSequence({0});
    const std::vector<MatchGridCell*> first = cells({{0, 0}, {0, 2}, {0, 4}});
    const std::vector<MatchGridCell*> second = cells({{2, 0}, {2, 2}, {2, 4}});
    show->playAnimationTransformItemToWild(first);
    show->playAnimationTransformItemToWild(second);
    EXPECT_TRUE(logged("still shooting: the group is dropped"));
    advanceSeconds(3.0);
    for (const MatchGridCell* cell : first) EXPECT_TRUE(cell->getIsWild());
    for (const MatchGridCell* cell : second) EXPECT_FALSE(cell->getIsWild());

    // Track 0 taken by anything else ends the shooting at once: the next group is not refused.
    for (const auto& takeTrack : std::vector<std::function<void(qx::SkeletonAnimation*)>>{
             [](qx::SkeletonAnimation* character) { character->setAnimation(0, "head_node_up", false); },
             [](qx::SkeletonAnimation* character) { character->clearTrack(0); }}) {
        show->playAnimationTransformItemToWild(second);
        ASSERT_TRUE(show->isWildTransformBusy());
        takeTrack(show->getCharacter());
        EXPECT_FALSE(show->isWildTransformBusy());
        advanceSeconds(3.0);
    }
    for (const MatchGridCell* cell : second) EXPECT_TRUE(cell->getIsWild());
    RandomSource::clearScriptedSequence();
}

// The fire ball and the first picture of its burst are the dragon's, whatever the theme.
TEST_F(MatchAnyWildShotsTest, AFireBallIsTheDragonsOnAnyTheme) {
    g_sCurrentTheme = "casino_match";
    const auto spriteOf = [this](const std::string& picture) -> qx::Sprite* {
        for (qx::Node* child : show->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getName().find(picture) != std::string::npos)
                return sprite;
        }
        return nullptr;
    };
    MatchGridCell* cell = show->getCell(5, 0);
    const qx::Vec2 origin(100.f, 600.f);
    RandomSource::setScriptedSequence({0});
    show->shootFireBallToCellAndTurnItToWild(origin, cell, true);
    qx::Sprite* ball = spriteOf("fire_ball_dragon_match");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getOpacity(), 0) << "it fades in as it starts to fly";
    const qx::Vec2 target =
        show->convertToNodeSpace(cell->getSprite()->getParent()->convertToWorldSpace(cell->getSprite()->getPosition()));
    EXPECT_NEAR(ball->getRotation(), MatchAnyMachine::getAngleForFireBall(origin, target), 1e-3f);
    advanceSeconds(0.3);
    EXPECT_NE(spriteOf("fire_ball_0_dragon_match"), nullptr) << "the burst where it hit";
    EXPECT_EQ(effectCount("sound_dragon_fire_ball_hit.mp3"), 1u);
    EXPECT_FALSE(cell->getIsWild()) << "still fading";
    advanceSeconds(0.1);
    EXPECT_TRUE(cell->getIsWild());
    advanceSeconds(1.5);
    EXPECT_EQ(spriteOf("fire_ball"), nullptr) << "the ball and its burst are gone";
    RandomSource::clearScriptedSequence();
}

TEST_F(MatchAnyWildShotsTest, AFireBallIsTurnedTowardsItsCell) {
    struct Case {
        qx::Vec2 to;
        float degrees;
    };
    const Case cases[] = {
        {{0.f, -100.f}, 0.f},   // straight down: unrotated
        {{100.f, 0.f}, -90.f},  // to the right: anticlockwise
        {{100.f, -100.f}, -45.f},
        {{0.f, 100.f}, -180.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MatchAnyMachine::getAngleForFireBall({0.f, 0.f}, c.to), c.degrees, 1e-4f)
            << c.to.x << ", " << c.to.y;
    }
    // The draw's low 31 bits over 2^31.
    const std::pair<uint32_t, float> draws[] = {
        {0u, 1.f}, {0x80000000u, 1.f}, {0x40000000u, 1.5f}, {0xC0000000u, 1.5f}};
    for (const auto& [draw, expected] : draws) {
        RandomSource::setScriptedSequence({draw});
        EXPECT_FLOAT_EQ(MatchAnyMachine::randomFloatBetween(1.f, 2.f), expected) << draw;
    }
    RandomSource::setScriptedSequence({0x7fffffffu});
    EXPECT_LE(MatchAnyMachine::randomFloatBetween(1.f, 2.f), 2.f);
    RandomSource::clearScriptedSequence();
}

// ---- chained wins ------------------------------------------------------------------------------------------

TEST_F(MatchAnyWildShotsTest, TheWinSoFarPicksOneLevel) {
    const std::pair<float, int> cases[] = {
        {0.f, 0},
        {49.99f, 0},
        {50.f, 1},
        {100.f, 1},
        {100.5f, 2},
        {175.f, 2},
        {175.5f, 3},
        {250.f, 3},
        {250.5f, 4},
        {10000.f, 4},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [ratio, level] : cases) {
        EXPECT_EQ(MatchAnyMachine::chainedProgressionLevelForRatio(ratio), level) << ratio;
    }
}

TEST_F(MatchAnyWildShotsTest, EachLevelIsPraisedOnceASpin) {
    struct Step {
        double win;  // the bet in coins is 1
        int level;   // the level newly praised, 0 for none
        const char* celebration;
    };
    const Step steps[] = {
        {40.0, 0, ""},  {50.0, 1, "small"}, {100.0, 0, ""},     {101.0, 2, "medium"},
        {150.0, 0, ""}, {250.0, 3, "big"},  {251.0, 4, "huge"}, {900.0, 0, ""},
    };
    g_sCurrentTheme = "casino_match";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.win);
        show->addWinAmountToRoundwin(step.win - show->getCurrentWin());
        const size_t celebrations = show->celebrations.size();
        const size_t sounds =
            step.level ? effectCount("sound_chainFeedback_level_" + std::to_string(step.level) + ".mp3") : 0;
        const int banners = childrenAt(MatchAnyMachine::kChainedBannerZOrder);
        show->addChainedProgressionExperienceIfNeeded();
        if (step.level == 0) {
            EXPECT_EQ(show->celebrations.size(), celebrations);
            EXPECT_EQ(childrenAt(MatchAnyMachine::kChainedBannerZOrder), banners);
            continue;
        }
        EXPECT_TRUE(show->isChainedLevelShown(step.level));
        ASSERT_EQ(show->celebrations.size(), celebrations + 1);
        EXPECT_EQ(show->celebrations.back(), step.celebration);
        EXPECT_EQ(effectCount("sound_chainFeedback_level_" + std::to_string(step.level) + ".mp3"), sounds + 1);
        EXPECT_EQ(childrenAt(MatchAnyMachine::kChainedBannerZOrder), banners + 2) << "the banner and its trail";
    }
    // The sweep takes 0.95 s; the trail lingers 1 s more and its last stars die.
    advanceSeconds(1.0);
    EXPECT_EQ(childrenAt(MatchAnyMachine::kChainedBannerZOrder), 4) << "only the trails are left";
    advanceSeconds(3.0);
    EXPECT_EQ(childrenAt(MatchAnyMachine::kChainedBannerZOrder), 0);

    // A new spin may praise every level again: its start forgets them, even one the wallet cannot pay.
    qxtest::putWallet(0.0, 0, 0);
    show->simulateSpin();
    ASSERT_FALSE(show->isSpinInProgress());
    for (int level = 1; level <= MatchAnyMachine::kChainedLevelCount; ++level) {
        EXPECT_FALSE(show->isChainedLevelShown(level)) << level;
    }
    show->addWinAmountToRoundwin(60.0 - show->getCurrentWin());
    show->addChainedProgressionExperienceIfNeeded();
    EXPECT_EQ(show->celebrations.back(), "small");
}

// 0.2 s after an explosion step has added its cells to the round win.
TEST_F(MatchAnyWildShotsTest, AnExplosionStepIsFollowedByTheCheck) {
    std::vector<int> board = stillBoard();
    // Three of kind 5 along the top row: 90 times the bet in coins.
    board[0] = board[1] = board[2] = 5;
    show->setGridItems(board);
    show->explodeMatchingCells();
    // The step may first highlight its runs.
    for (int frame = 0; frame < 120 && show->getCurrentWin() < 90.0; ++frame) advance();
    ASSERT_GE(show->getCurrentWin(), 90.0);
    advanceSeconds(0.15);
    EXPECT_FALSE(show->isChainedLevelShown(1));
    advanceSeconds(0.1);
    EXPECT_TRUE(show->isChainedLevelShown(1));
    EXPECT_EQ(show->celebrations, std::vector<std::string>{"small"});
}

// ---- without visuals -----------------------------------------------------------------------------------------

TEST_F(MatchAnyWildShotsTest, WithTheVisualModeOffNothingIsDrawn) {
    show->setVisualMode(false);
    const int children = static_cast<int>(show->getChildren().size());
    const size_t sounds = audioRecord().size();

    // The levels are marked all the same.
    show->addWinAmountToRoundwin(200.0);
    show->addChainedProgressionExperienceIfNeeded();
    EXPECT_TRUE(show->isChainedLevelShown(3));
    EXPECT_TRUE(show->celebrations.empty());

    // The genie's wilds come at once, without a show.
    show->addWinAmountToRoundwin(-show->getCurrentWin());
    show->recordGroupsOnly = true;
    RandomSource::setScriptedSequence(genieDraws(1, 9));
    show->displayGenieExperience();
    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(showRunning());
    EXPECT_TRUE(show->groups.empty());
    EXPECT_EQ(show->getDarkeningOverlay(), nullptr);
    EXPECT_TRUE(show->getGenieEmitters().empty());
    EXPECT_EQ(static_cast<int>(show->getChildren().size()), children);
    EXPECT_EQ(audioRecord().size(), sounds);
    EXPECT_EQ(show->getEndOfSpinSteps().back(), "next");
}

}  // namespace
