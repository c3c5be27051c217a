// The adventure map's stage node: medals, lock, complete flag and halo from the stage's challenges, the stage
// number's growth, taps on the icon, the unlock animation, the fallback picture set; the player's and the
// friends' markers (at most five, fanned, spread and grouped by taps, names shown and hidden, the player marker
// shown and hidden), the friends' names cut by characters and the name labels freed with their node; the Easter
// node with its one bunny medal, and the fake friend's picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "adventure/AdventureMapEasterStage.h"
#include "adventure/AdventureMapNpc.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureTestMaps.h"
#include "app/GameApplication.h"
#include "base/AutoreleasePool.h"
#include "collections/DragonEggsFixture.h"
#include "data/Array.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/AudioEngine.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"

namespace {

// The states and medals go by short integer names so that the tables below stay readable. The
// medal values also serve as indexes into the three-entry arrays won and own, so they must keep
// running from bronze to gold within 0 to 2.
constexpr int kLocked = AdventureModeChallengeStateLocked;
constexpr int kOpen = AdventureModeChallengeStateUnlocked;
constexpr int kWon = AdventureModeChallengeStateCompleted;
constexpr int kBronze = ADVENTURE_MAP_STAGE_MEDAL_BRONZE;
constexpr int kSilver = ADVENTURE_MAP_STAGE_MEDAL_SILVER;
constexpr int kGold = ADVENTURE_MAP_STAGE_MEDAL_GOLD;
// The Easter test expects the bunny's position at half this height, so at y = 45 in its stage
// node.
constexpr float kBunnyHeight = 90.f;  // the Easter set's gold medal

// Gives the name of the texture a node draws. A null node, a node that is not a sprite and a
// sprite without a texture all give an empty string, so a search in the result fails instead of
// crashing.
std::string picture(const qx::Node* node) {
    auto* sprite = dynamic_cast<const qx::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

// The slash pins the start of the file name and the underscore stands before the map's suffix.
// "stage_medal_gold" is looked up as "/stage_medal_gold_" and is found whichever map's set the
// picture comes from; tests that care about the set look at picture() directly.
bool shows(const qx::Node* node, const std::string& name) {
    return picture(node).find("/" + name + "_") != std::string::npos;
}

// Builds stages in known states on the fixture's scene. The helpers hand back null when a stage
// can't be created, so each caller asserts on the pointer before using it.
class AdventureMapStageTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        // Installed after the base SetUp has run. The fallback test and the Easter test both
        // expect pictures whose names end in this map's suffix.
        viptest::installPackage("Images/Big/Stage/Adventure_easter", Tools::getAssetsPathByStage("adventure_easter"));
    }
    // Challenges in those states, released with the fixture's pool.
    static qx::Array* challenges(const std::vector<int>& states) {
        qx::Array* array = qx::Array::create();
        for (size_t i = 0; i < states.size(); ++i) {
            // A challenge's place in the list decides its medal: index 0 is bronze, 1 silver and 2
            // gold.
            AdventureModeChallenge* challenge = AdventureModeChallenge::create("c" + std::to_string(i), "retro");
            challenge->setState(states[i]);
            array->addObject(challenge);
        }
        return array;
    }
    // A stage on the running scene, so that its actions run.
    template <class Stage = AdventureMapStage>
    Stage* stageOnScene(const std::vector<int>& states, const std::string& map = "adventure_world") {
        // The stage type is a template parameter so that the Easter test can build its own node
        // through the same steps.
        Stage* stage = Stage::createWithMapTag(map);
        if (!stage) return nullptr;
        stage->setPosition(qx::Vec2(500.f, 300.f));
        scene->addChild(stage);
        // The node's lock, medals and icon follow from this call. An empty list is allowed and
        // leaves the stage locked.
        stage->setChallenges(challenges(states));
        return stage;
    }
    // An open stage on the scene with that many friends laid out, after the player marker when it is shown.
    AdventureMapStage* stageWithFriends(bool playerShown, int friends) {
        AdventureMapStage* stage = stageOnScene({kOpen});
        if (!stage) return nullptr;
        // The player marker has to be up before the friends are laid: the fan then starts one step
        // further, at 4 degrees instead of 0.
        if (playerShown) stage->showPlayerMarker(true);
        addFriends(stage, friends);
        // Adding friends only collects them; this call lays out the markers, so it must come after
        // the last friend is added.
        stage->showFriendPlayersMarkerImages();
        return stage;
    }
    static qx::Sprite* friendPicture() {
        return qx::Sprite::create("Images/Big/Stage/Adventure_world/stage_player_default_pic_adventure_world-hd.png");
    }
    static void addFriends(AdventureMapStage* stage, int count) {
        // The names F0, F1 and so on are short enough to be shown uncut.
        for (int i = 0; i < count; ++i) stage->addFriendImageSprite(friendPicture(), "F" + std::to_string(i));
    }
    static qx::Sprite* marker(AdventureMapStage* stage, size_t i) {
        // The cast is unchecked and the index must be below the number of markers laid, which is
        // at most five however many friends were added.
        return static_cast<qx::Sprite*>(stage->getFriendMarkers()->objectAtIndex(i));
    }
};

TEST_F(AdventureMapStageTest, MedalsLockCompletionAndHaloFollowTheChallenges) {
    const struct {
        const char* name;
        std::vector<int> states;
        // Indexed by medal, in the order bronze, silver, gold.
        bool won[3];
        bool medalsShown;
        bool locked;
        bool complete;
        // The medal that carries the halo. The rows fit one rule: the medal after the highest one
        // won, and gold at most. With bronze won it is silver; with gold won alone it stays on
        // gold although bronze and silver are still open; with nothing won it is bronze.
        int halo;
    } cases[] = {
        {"two of three won", {kWon, kWon, kOpen}, {true, true, false}, true, false, false, kGold},
        {"all three won", {kWon, kWon, kWon}, {true, true, true}, true, false, true, kGold},
        {"bronze won", {kWon, kOpen, kLocked}, {true, false, false}, true, false, false, kSilver},
        {"only one challenge, open", {kOpen}, {false, false, false}, true, false, false, kBronze},
        {"gold won alone", {kOpen, kOpen, kWon}, {false, false, true}, true, false, false, kGold},
        {"first challenge locked", {kLocked, kLocked, kLocked}, {false, false, false}, false, true, false, kBronze},
        {"no challenges", {}, {false, false, false}, false, true, false, kBronze},
    };
    // A stage is locked when its first challenge is locked or when it has none. It is complete
    // only when every challenge is won, so gold alone is not enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapStage* stage = stageOnScene(c.states);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->isLocked(), c.locked);
        EXPECT_EQ(stage->isComplete(), c.complete);
        EXPECT_TRUE(
            shows(stage->getStageIcon(), c.locked ? "stage_location_icon_locked" : "stage_location_icon_active"));
        const char* own[] = {"stage_medal_bronze", "stage_medal_silver", "stage_medal_gold"};
        for (int medal = kBronze; medal <= kGold; ++medal) {
            qx::Sprite* sprite = stage->getMedal(medal);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->isVisible(), c.medalsShown) << medal;
            // A medal without a challenge is still drawn. With the single state {kOpen}, only
            // medal 0 has a challenge, yet all three sprites are visible. The size is cast to int
            // to keep the comparison signed.
            EXPECT_EQ(stage->getChallengeForMedal(medal) != nullptr, static_cast<int>(c.states.size()) > medal);
            // Without challenges only the medals' visibility is checked, not their picture or
            // opacity.
            if (c.states.empty()) continue;
            EXPECT_TRUE(shows(sprite, c.won[medal] ? own[medal] : "stage_medal_locked")) << medal;
            // A medal not yet won is slightly see-through, 220 of 255, on top of having the locked
            // picture.
            EXPECT_EQ(sprite->getOpacity(), c.won[medal] ? 255 : 220) << medal;
            EXPECT_EQ(sprite->getZOrder(), 1);
        }
        // One past gold and one before bronze: an index out of range must give null and not reach
        // into the list.
        EXPECT_EQ(stage->getChallengeForMedal(3), nullptr);
        EXPECT_EQ(stage->getChallengeForMedal(-1), nullptr);
        // Marked twice on purpose, so that the count below can tell a replaced halo from a second
        // one laid over the first.
        stage->markCurrentChallenge();
        stage->markCurrentChallenge();
        ASSERT_NE(stage->getCurrentChallengeHalo(), nullptr);
        EXPECT_EQ(stage->getCurrentChallengeHalo()->getPosition(), stage->getMedal(c.halo)->getPosition());
        EXPECT_EQ(stage->getCurrentChallengeHalo()->getZOrder(), 3);
        int halos = 0;
        for (qx::Node* child : stage->getChildren()) halos += shows(child, "popup-medal_halo") ? 1 : 0;
        EXPECT_EQ(halos, 1) << "a second mark replaces the first halo";
        // A locked stage may have no number label at all or a hidden one; both count as not shown,
        // hence the null check first.
        EXPECT_EQ(stage->getStageNumberLabel() != nullptr && stage->getStageNumberLabel()->isVisible(), !c.locked);
        // Each row takes its stage off the scene, so the next row's stage doesn't run beside it.
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, TheStageNumberGrowsAndRestsAtTheScaleFactor) {
    for (bool highRes : {true, false}) {
        SCOPED_TRACE(highRes);
        // Set before the package path is asked for and before the stage is built, so that both run
        // under the new setting.
        app()->launch().highResolutionAssets = highRes;
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage("adventure_world"));
        AdventureMapStage* stage = stageOnScene({});
        ASSERT_NE(stage, nullptr);
        // With the high resolution off everything drawn from these assets is halved, so the number
        // below peaks at 0.6 and rests at 0.5 instead of 1.2 and 1.
        const float factor = highRes ? 1.f : 0.5f;
        EXPECT_FLOAT_EQ(stage->getScaleFactor(), factor);
        stage->setStageNumber(12);
        // Opens the stage by hand, since it was built with an empty list. The second call restarts
        // the number and must leave one label, which is why the pointer is fetched only
        // afterwards.
        stage->changeStageState(true);
        stage->changeStageState(true);
        qx::LabelBMFont* label = stage->getStageNumberLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "12");
        EXPECT_EQ(label->getParent(), stage);
        EXPECT_EQ(label->getZOrder(), stage->getStageIcon()->getZOrder() + 1);
        EXPECT_EQ(label->getPosition(), stage->getStageIcon()->getPosition());
        // The growth starts from nothing; without time passing the label is there but has no size.
        EXPECT_FLOAT_EQ(label->getScale(), 0.f);
        int labels = 0;
        for (qx::Node* child : stage->getChildren()) labels += dynamic_cast<qx::LabelBMFont*>(child) ? 1 : 0;
        EXPECT_EQ(labels, 1) << "the number shown again replaces its label";
        // The number overshoots first and then settles: 1.2 times its resting scale after 0.3
        // seconds, the resting scale itself by 0.55. The peak is compared with a tolerance because
        // it is reached in the middle of a sequence.
        advanceSeconds(0.3);
        EXPECT_NEAR(label->getScale(), 1.2f * factor, 1e-3);
        advanceSeconds(0.25);
        EXPECT_FLOAT_EQ(label->getScale(), factor);
        stage->changeStageState(false);
        // Locking hides the label but keeps it, so the getter still gives a pointer here.
        EXPECT_FALSE(stage->getStageNumberLabel()->isVisible());
        EXPECT_TRUE(shows(stage->getStageIcon(), "stage_location_icon_locked"));
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, TheIconTakesTapsUpToHalfItsHeightAboveIt) {
    AdventureMapStage* stage = stageOnScene({kOpen});
    ASSERT_NE(stage, nullptr);
    qx::Sprite* icon = stage->getStageIcon();
    const qx::Size size = icon->getContentSize();
    // The icon's bottom-left corner in world coordinates. The taps below add unscaled icon sizes
    // to it, which is right only while neither the icon nor its parents are scaled.
    const qx::Vec2 origin = icon->convertToWorldSpace(qx::Vec2::ZERO);
    const struct {
        const char* name;
        float x, y;  // in icon sizes from its bottom-left corner
        bool pressed;
    } cases[] = {
        {"middle", 0.5f, 0.5f, true},
        {"just above the icon", 0.5f, 1.4f, true},
        {"above 1.5 heights", 0.5f, 1.6f, false},
        {"left of it", -0.1f, 0.5f, false},
        {"below it", 0.5f, -0.1f, false},
    };
    // A tap area taller than the picture: 1.4 heights from the bottom, so 0.4 above the top edge,
    // still counts, and 1.6 does not. There is no such margin to the left or below, where a tenth
    // of the size is already outside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stage->isStagePressed(origin + qx::Vec2(c.x * size.width, c.y * size.height)), c.pressed);
    }
}

TEST_F(AdventureMapStageTest, APressBouncesTheIconOfAnOpenStageOnly) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        AdventureMapStage* stage = stageOnScene({locked ? kLocked : kOpen});
        ASSERT_NE(stage, nullptr);
        stage->onStagePressed();
        qx::Sprite* icon = stage->getStageIcon();
        // Looking at the number of actions right after the press shows that a locked stage never
        // starts the bounce, rather than running one that changes nothing.
        EXPECT_EQ(icon->getNumberOfRunningActions(), locked ? 0u : 1u);
        // The bounce shrinks the icon to 0.8 in the first 0.2 seconds and brings it back to 1 by
        // 0.4. A locked stage stays at 1 throughout.
        advanceSeconds(0.2);
        EXPECT_NEAR(icon->getScale(), locked ? 1.f : 0.8f, 1e-3);
        advanceSeconds(0.2);
        EXPECT_FLOAT_EQ(icon->getScale(), 1.f);
        // The pressed picture is not tied to the lock: both rounds, the locked one included, must
        // show the selected icon and then the active one. The icon is fetched anew after each
        // change, so the check holds even if the sprite was replaced.
        stage->changeToPressedState(true);
        EXPECT_TRUE(shows(stage->getStageIcon(), "stage_location_icon_selected_active"));
        stage->changeToPressedState(false);
        EXPECT_TRUE(shows(stage->getStageIcon(), "stage_location_icon_active"));
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, TheUnlockShattersTheLockOverTheActiveIcon) {
    AdventureMapStage* stage = stageOnScene({kLocked});
    ASSERT_NE(stage, nullptr);
    // Building the stage must already have put the shatter frames, numbered from 0, in the shared
    // frame cache, where the animation finds them by name.
    for (int i = 0; i < AdventureMapStage::kShatterFrames; ++i) {
        EXPECT_NE(
            qx::SpriteFrameCache::getInstance()->spriteFrameByName("adventure_map_lock_shatter_" + std::to_string(i)),
            nullptr)
            << i;
    }
    stage->playUnlockAnimation();
    // The icon turns active at the start, under the shatter, so the open stage shows through as
    // soon as the pieces are gone.
    EXPECT_TRUE(shows(stage->getStageIcon(), "stage_location_icon_active"));
    qx::Node* shatter = stage->getChildByTag(AdventureMapStage::kShatterTag);
    ASSERT_NE(shatter, nullptr);
    EXPECT_EQ(shatter->getPosition(), stage->getStageIcon()->getPosition());
    // The two waits bracket the removal: the shatter node is still there at 0.85 seconds and gone
    // at 0.95. A change to the frame time or to the pause after it moves this window.
    advanceSeconds(0.85);
    EXPECT_NE(stage->getChildByTag(AdventureMapStage::kShatterTag), nullptr) << "the pause after the frames";
    advanceSeconds(0.1);
    EXPECT_EQ(stage->getChildByTag(AdventureMapStage::kShatterTag), nullptr);
    EXPECT_TRUE(shows(stage->getStageIcon(), "stage_location_icon_active"));
    EXPECT_FALSE(stage->getMedal(kBronze)->isVisible()) << "the medals wait for the map's state change";
}

TEST_F(AdventureMapStageTest, AMapWithoutItsOwnPicturesUsesTheWorldSet) {
    const struct {
        const char* map;
        // The suffix expected on the gold medal. The icon comes from the world set for both maps,
        // so the fallback works picture by picture: the Easter map uses its own medal beside the
        // world's icon.
        const char* goldSet;
    } cases[] = {{"adventure_space", "_adventure_world"}, {"adventure_easter", "_adventure_easter"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        AdventureMapStage* stage = stageOnScene({kWon, kWon, kWon}, c.map);
        ASSERT_NE(stage, nullptr);
        EXPECT_NE(picture(stage->getStageIcon()).find("_adventure_world-hd.png"), std::string::npos);
        EXPECT_NE(picture(stage->getMedal(kGold)).find(std::string(c.goldSet) + "-hd.png"), std::string::npos);
        // The path function must choose the same set as the sprite that was really drawn, or
        // callers that load by path would show another picture.
        EXPECT_EQ(std::string(stage->getStageImageFullPathWithName("stage_medal_gold")->getCString())
                          .find(std::string(c.goldSet) + "-hd.png") != std::string::npos,
                  true);
        stage->removeFromParentAndCleanup(true);
    }
    // The fallback also leaves a log line, the only sign that a picture was looked for and not
    // found.
    EXPECT_TRUE(logged("createStageSpriteWithName - file not found, falling back to adventure_world directory"));
}

TEST_F(AdventureMapStageTest, ParticlesStandOnTheIconAndGoWhenDone) {
    const struct {
        const char* name;
        // The effects are called through a member pointer, so all three go through the same
        // checks.
        void (AdventureMapStage::*play)();
        int zOrder;  // -1: the player marker's
        const char* sound;
    } cases[] = {
        {"build-up", &AdventureMapStage::playBuildUpParticle, 0, "adventure_map_lock_break.mp3"},
        {"teleport", &AdventureMapStage::playTeleportParticle, 1, nullptr},
        {"glow", &AdventureMapStage::playParticleGlowOnce, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A downloaded map without the lists of its own: the world's stand in, and the sounds are the world's.
        AdventureMapStage* stage = stageOnScene({kOpen}, "adventure_space");
        ASSERT_NE(stage, nullptr);
        // Counted before the effect plays, since the record may already hold this sound from
        // earlier; only the difference belongs to this row.
        const size_t sounds = c.sound ? played(qx::AudioEventKind::PLAY_EFFECT, c.sound) : 0;
        (stage->*c.play)();
        qx::ParticleSystemQuad* particle = nullptr;
        // The stage offers no getter for its particles, so the running one is found among its
        // children by type.
        for (qx::Node* child : stage->getChildren()) {
            if (auto* p = dynamic_cast<qx::ParticleSystemQuad*>(child)) particle = p;
        }
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->getPosition(), stage->getStageIcon()->getPosition());
        EXPECT_EQ(particle->getZOrder(), c.zOrder < 0 ? stage->getPlayerMarker()->getZOrder() : c.zOrder);
        EXPECT_TRUE(particle->isAutoRemoveOnFinish());
        EXPECT_EQ(particle->getPositionType(), qx::ParticleSystem::PositionType::GROUPED);
        if (c.sound) {
            EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, c.sound) - sounds, 1u);
            // Relies on the effect's sound being the last entry in the record, so nothing that
            // makes a sound may come between the play and this line.
            const std::string& path = audioRecord().back().path;
            // The first letter is left out so that the search matches the map's name with a
            // capital or a small a.
            EXPECT_NE(path.find("dventure_world"), std::string::npos) << path;
            EXPECT_EQ(path.find("dventure_space"), std::string::npos) << path;
        }
        // Three seconds outlast all three effects. Each must then have taken itself off the stage,
        // or repeated effects would pile up as children.
        advanceSeconds(3.0);
        for (qx::Node* child : stage->getChildren()) {
            EXPECT_EQ(dynamic_cast<qx::ParticleSystemQuad*>(child), nullptr);
        }
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, TheStageOpensTheWindowOfItsCurrentChallenge) {
    const std::string map = "adventure_world";
    // The definitions must be on disk and the old progress gone before the manager loads the map;
    // otherwise the states left by an earlier run would decide which challenge is current. A
    // progress file that doesn't exist is no error here.
    writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map),
              adventuretest::mapDefinitions(map, {{{}, {"eee"}}}));
    std::remove(AdventureModeChallengeManager::progressFileForMap(map).c_str());
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    manager->loadProgressForCurrentMap(map);
    // The manager counts stages from 0 and the node from 1, so this list belongs to the stage
    // numbered 1 below.
    qx::Array* list = manager->getChallengesForStage(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    // All three are opened and then bronze is won, which makes silver the current challenge: the
    // one after the highest won.
    for (qx::Ref* object : *list) static_cast<AdventureModeChallenge*>(object)->unlock();
    auto* bronze = static_cast<AdventureModeChallenge*>(list->objectAtIndex(0));
    auto* silver = static_cast<AdventureModeChallenge*>(list->objectAtIndex(1));
    bronze->setState(kWon);

    AdventureMapStage* stage = stageOnScene({});
    ASSERT_NE(stage, nullptr);
    // Setting the number is what fetches the challenges from the manager; the stage was built with
    // none and has three after this call.
    stage->setStageNumber(1);
    EXPECT_FALSE(stage->isLocked());
    EXPECT_EQ(stage->getNumberOfChallenges(), 3);
    EXPECT_EQ(stage->getCurrentChallengeThemeTag(), "retro");
    // The manager is shared, so the active challenge is cleared before each attempt. Without that,
    // a value left by the previous step would pass for a new one.
    manager->clearActiveChallenge();
    stage->showCurrentChallenge();
    // The window opens after a delay: nothing has happened at 0.25 seconds, and by 0.35 the
    // challenge is active. The stage counts as the last one visited only from then on.
    advanceSeconds(0.25);
    EXPECT_EQ(manager->getActiveChallenge(), nullptr) << "the window waits";
    EXPECT_FALSE(stage->isLastStageVisited());
    advanceSeconds(0.1);
    EXPECT_EQ(manager->getActiveChallenge(), silver);
    EXPECT_TRUE(stage->isLastStageVisited());

    manager->clearActiveChallenge();
    // No time is advanced after this call, which proves that the first-experience path skips the
    // delay.
    stage->showCurrentChallengeForFirstExperience();
    EXPECT_EQ(manager->getActiveChallenge(), silver) << "at once";

    AdventureMapStage* empty = stageOnScene({});
    ASSERT_NE(empty, nullptr);
    // A number far beyond the map's stages: the manager has no challenges for it, so the stage
    // must lock and every way of starting one must do nothing.
    empty->setStageNumber(10000);
    EXPECT_TRUE(empty->isLocked());
    EXPECT_EQ(empty->getCurrentChallengeThemeTag(), "");
    EXPECT_FALSE(empty->isLastStageVisited());
    manager->clearActiveChallenge();
    empty->showCurrentChallenge();
    empty->showCurrentChallengeForFirstExperience();
    empty->startCurrentChallenge();
    // Longer than the window's delay, so a wrongly scheduled opening would show up here.
    advanceSeconds(0.5);
    EXPECT_EQ(manager->getActiveChallenge(), nullptr);
    EXPECT_FALSE(manager->isChallengeRunning());
}

TEST_F(AdventureMapStageTest, AtMostFiveFriendsStandInAFanUnderThePlayer) {
    for (bool playerShown : {false, true}) {
        SCOPED_TRACE(playerShown);
        // Seven are offered to see the limit work: the last two get no marker.
        AdventureMapStage* stage = stageWithFriends(playerShown, 7);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getFriendMarkers()->count(), 5u);
        const int playerZ = stage->getPlayerMarker()->getZOrder();
        for (size_t i = 0; i < 5; ++i) {
            qx::Sprite* friendMarker = marker(stage, i);
            // The tags run from 777 to 781, so 782 below would be a sixth marker's.
            EXPECT_EQ(friendMarker->getTag(), 777 + static_cast<int>(i));
            EXPECT_EQ(friendMarker->getParent(), stage);
            // Each friend leans 4 degrees more than the one before. Alone they stand at 0 to 16
            // degrees; with the player, who takes the upright place, at 4 to 20.
            EXPECT_FLOAT_EQ(friendMarker->getRotation(), (playerShown ? 4.f : 0.f) + 4.f * i);
            // Later friends lie deeper. Without the player the first friend takes the player
            // marker's own level; with the player it starts one below, so no friend covers the
            // player.
            EXPECT_EQ(friendMarker->getZOrder(), playerZ - static_cast<int>(i) - (playerShown ? 1 : 0));
            qx::Node* name = friendMarker->getChildByTag(AdventureMapStage::kFriendNameTag);
            ASSERT_NE(name, nullptr);
            EXPECT_FALSE(name->isVisible());
            EXPECT_FLOAT_EQ(name->getScale(), stage->getScaleFactor());
            EXPECT_NE(friendMarker->getActionByTag(AdventureMapStage::kBobbingActionTag), nullptr);
        }
        // Added after the first layout: showing the friends again must neither lay a sixth marker
        // nor rebuild the five.
        addFriends(stage, 1);
        stage->showFriendPlayersMarkerImages();
        EXPECT_EQ(stage->getChildByTag(782), nullptr) << "a node shows one set of friends";
        EXPECT_EQ(stage->getFriendMarkers()->count(), 5u);
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, AFriendsNameLabelIsFreedWithItsNode) {
    qx::Node* label = nullptr;
    {
        AdventureMapStage* stage = AdventureMapStage::createWithMapTag("adventure_world");
        ASSERT_NE(stage, nullptr);
        // Keeps the stage through the clearing of the pool below. It is never put on a scene, so
        // this reference is then the one that keeps it alive.
        stage->retain();
        qx::Sprite* picture = friendPicture();
        stage->addFriendImageSprite(picture, "Maria");
        stage->showFriendPlayersMarkerImages();
        label = marker(stage, 0)->getChildByTag(AdventureMapStage::kFriendNameTag);
        ASSERT_NE(label, nullptr);
        // The test's own reference keeps the label readable after its parents are gone; without it
        // the count below would be read from freed memory.
        label->retain();
        // Drops the references still waiting in the pool, so that releasing the stage really
        // destroys it and its markers.
        qx::AutoreleasePool::getInstance()->clear();
        stage->release();
    }
    EXPECT_EQ(label->getReferenceCount(), 1u) << "only the test's own reference is left";
    label->release();
}

TEST_F(AdventureMapStageTest, TapsSpreadAndGatherTheFriendsAroundThePlayer) {
    const struct {
        const char* name;
        bool playerShown;
        int friends;
    } cases[] = {{"player and five friends", true, 5}, {"three friends alone", false, 3}};
    // Rotation and sideways shift by slot, the shift in marker widths. Slot 0 is the middle and
    // the others go alternately to either side, further out each time: slot 3 leans 20 degrees at
    // 0.8 widths.
    const float tilts[] = {0.f, 10.f, -10.f, 20.f, -20.f, 30.f};
    const float shifts[] = {0.f, 0.4f, -0.4f, 0.8f, -0.8f, 1.2f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapStage* stage = stageWithFriends(c.playerShown, c.friends);
        ASSERT_NE(stage, nullptr);
        advanceSeconds(0.3);
        stage->onPlayerMarkerPressed();
        EXPECT_TRUE(stage->areMarkersSpread());
        EXPECT_TRUE(stage->isMarkerAnimationBusy());
        advanceSeconds(0.2);
        // This tap comes 0.2 seconds into the spreading. Were it taken, it would gather the
        // markers again and the flag would drop.
        stage->onPlayerMarkerPressed();
        EXPECT_TRUE(stage->areMarkersSpread()) << "a tap while busy is ignored";
        // Together with the 0.2 seconds before, this passes 0.55 seconds, by which time the
        // spreading has ended and taps count again.
        advanceSeconds(0.35);
        EXPECT_FALSE(stage->isMarkerAnimationBusy());
        const qx::Vec2 icon = stage->getStageIcon()->getPosition();
        for (int i = 0; i < c.friends; ++i) {
            qx::Sprite* friendMarker = marker(stage, static_cast<size_t>(i));
            // The player holds slot 0 when shown, so friend 0 then stands in slot 1, at 10 degrees
            // and 0.4 widths; without the player friend 0 takes the middle.
            const int slot = c.playerShown ? i + 1 : i;
            EXPECT_FLOAT_EQ(friendMarker->getRotation(), tilts[slot]) << i;
            // The bobbing has started again: the height moves, the shift stays.
            EXPECT_NEAR(friendMarker->getPositionX(), icon.x + shifts[slot] * friendMarker->getContentSize().width,
                        1e-3)
                << i;
            EXPECT_TRUE(friendMarker->getChildByTag(AdventureMapStage::kFriendNameTag)->isVisible());
        }
        if (c.playerShown) {
            EXPECT_FLOAT_EQ(stage->getPlayerMarker()->getPositionX(), icon.x);
        }
        stage->onPlayerMarkerPressed();
        EXPECT_FALSE(stage->areMarkersSpread());
        advanceSeconds(0.55);
        EXPECT_FALSE(stage->isMarkerAnimationBusy());
        // Gathering must restore the fan exactly, the extra 4 degrees for the player included, put
        // every marker back over the icon and hide the names again.
        for (int i = 0; i < c.friends; ++i) {
            qx::Sprite* friendMarker = marker(stage, static_cast<size_t>(i));
            EXPECT_FLOAT_EQ(friendMarker->getRotation(), ((c.playerShown ? 1.f : 0.f) + i) * 4.f) << i;
            EXPECT_NEAR(friendMarker->getPositionX(), icon.x, 1e-3) << i;
            EXPECT_FALSE(friendMarker->getChildByTag(AdventureMapStage::kFriendNameTag)->isVisible());
        }
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, ALoneFriendsTapTogglesTheNameAndNeverSpreads) {
    AdventureMapStage* stage = stageOnScene({kOpen});
    ASSERT_NE(stage, nullptr);
    addFriends(stage, 1);
    stage->showFriendPlayersMarkerImages();
    advanceSeconds(0.2);
    qx::Node* name = marker(stage, 0)->getChildByTag(AdventureMapStage::kFriendNameTag);
    ASSERT_NE(name, nullptr);
    // Three taps in a row: the name appears, hides and appears again, so the toggle works from
    // either state.
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        stage->onPlayerMarkerPressed();
        // Even this short change holds the busy flag, so the wait below is needed before the next
        // tap can count.
        EXPECT_TRUE(stage->isMarkerAnimationBusy());
        EXPECT_FALSE(stage->areMarkersSpread());
        advanceSeconds(0.35);
        EXPECT_FALSE(stage->isMarkerAnimationBusy());
        EXPECT_EQ(name->isVisible(), shown);
        EXPECT_FLOAT_EQ(marker(stage, 0)->getRotation(), 0.f);
    }
}

TEST_F(AdventureMapStageTest, ThePlayerMarkerTurnsTheFanOnlyWhenTheFanWasLaidWithoutIt) {
    const struct {
        const char* name;
        bool laidWithPlayer;
        bool instant;
        // The same 4 degrees in every row, by different ways: a fan laid without the player turns
        // from 0 to 4, and one laid with it already stands there and must not turn on to 8.
        float firstRotation;
    } cases[] = {
        {"laid without it, animated", false, false, 4.f},
        {"laid without it, instant", false, true, 4.f},
        {"laid with it", true, true, 4.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapStage* stage = stageWithFriends(c.laidWithPlayer, 2);
        ASSERT_NE(stage, nullptr);
        advanceSeconds(0.1);
        const size_t sounds = played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_teleport_to_stage.mp3");
        stage->showPlayerMarker(c.instant);
        qx::Sprite* player = stage->getPlayerMarker();
        EXPECT_TRUE(player->isVisible());
        // The animated marker is visible from the start but grows from nothing; the instant one
        // has its full size at once.
        EXPECT_FLOAT_EQ(player->getScale(), c.instant ? 1.f : 0.f);
        // Long enough for the marker to grow and the fan to finish turning. The teleport sound
        // belongs to the animated way only.
        advanceSeconds(0.8);
        EXPECT_FLOAT_EQ(player->getScale(), 1.f);
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_teleport_to_stage.mp3") - sounds,
                  c.instant ? 0u : 1u);
        EXPECT_NE(player->getActionByTag(AdventureMapStage::kBobbingActionTag), nullptr);
        EXPECT_FLOAT_EQ(marker(stage, 0)->getRotation(), c.firstRotation);
        EXPECT_FLOAT_EQ(marker(stage, 1)->getRotation(), c.firstRotation + 4.f);
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, HidingThePlayerMarkerTurnsTheFanBack) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard);
        AdventureMapStage* stage = stageOnScene({kOpen});
        ASSERT_NE(stage, nullptr);
        stage->showPlayerMarker(true);
        addFriends(stage, 2);
        stage->showFriendPlayersMarkerImages();
        advanceSeconds(0.1);
        const size_t sounds = played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_teleport_from_stage.mp3");
        if (hard) {
            stage->hardHidePlayerMarker();
        } else {
            stage->hidePlayerMarker();
            // The soft way shrinks the marker first, so it has to stay visible until that ends.
            // The hard way has no such phase and plays no sound.
            EXPECT_TRUE(stage->getPlayerMarker()->isVisible()) << "while it shrinks";
        }
        advanceSeconds(0.3);
        EXPECT_FALSE(stage->getPlayerMarker()->isVisible());
        EXPECT_FLOAT_EQ(stage->getPlayerMarker()->getScale(), 0.f);
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_teleport_from_stage.mp3") - sounds,
                  hard ? 0u : 1u);
        // The fan was laid with the player, at 4 and 8 degrees. Once the player is gone it closes
        // the gap and stands at 0 and 4.
        EXPECT_FLOAT_EQ(marker(stage, 0)->getRotation(), 0.f);
        EXPECT_FLOAT_EQ(marker(stage, 1)->getRotation(), 4.f);
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, TheMarkersTakeTapsOnThePlayerOrTheFirstFriend) {
    const struct {
        const char* name;
        bool playerShown;
        int friends;
        // The tap area sits lower than the picture: 0.2 heights below the bottom still counts and
        // 0.3 does not, while at the top 0.9 counts and the full height does not.
        float y;  // in marker heights from the marker's bottom
        bool pressed;
    } cases[] = {
        {"nothing shown", false, 0, 0.5f, false},     {"player, middle", true, 0, 0.5f, true},
        {"player, just below", true, 0, -0.2f, true}, {"player, too far below", true, 0, -0.3f, false},
        {"player, top", true, 0, 0.9f, true},         {"player, above", true, 0, 1.f, false},
        {"a friend alone", false, 1, 0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdventureMapStage* stage = stageWithFriends(c.playerShown, c.friends);
        ASSERT_NE(stage, nullptr);
        // Taps are measured against the player marker when it is shown and otherwise against the
        // first friend. With neither, the hidden player marker is tried, and its middle must not
        // react.
        qx::Sprite* tested =
            c.playerShown ? stage->getPlayerMarker() : (c.friends ? marker(stage, 0) : stage->getPlayerMarker());
        const qx::Size size = tested->getContentSize();
        // The point goes through the marker's own transform, so a tilted or scaled marker is
        // tapped at the right place.
        const qx::Vec2 point = tested->convertToWorldSpace(qx::Vec2(0.5f * size.width, c.y * size.height));
        EXPECT_EQ(stage->isPlayerMarkerPressed(point), c.pressed);
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, FriendsNamesAreCutAfterFiveCharacters) {
    // The limit is five characters, not bytes, and a dot marks the cut; a name of exactly five
    // stays whole. The accented names have two-byte letters and the last one three-byte letters,
    // so a cut by bytes would split one. One literal is written in two pieces because the b after
    // \xAB is a hex digit and would be read as part of the escape.
    const struct {
        const char* first;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"Ann", "Ann"},
        {"Marco", "Marco"},
        {"Alexander", "Alexa."},
        {"Zo\xC3\xAB"
         "bella",
         "Zo\xC3\xAB"
         "be."},
        {"\xC3\x89milie", "\xC3\x89mili."},
        {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE5\xA4\xA7\xE4\xBA\xBA\xE7\x89\xA9",
         "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE5\xA4\xA7\xE4\xBA\xBA."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdventureMapStage::shortFriendName(c.first), c.shown) << c.first;
    }
}

TEST_F(AdventureMapStageTest, AnEasterStageShowsOnlyTheBunnyOfItsFirstChallenge) {
    const struct {
        const char* name;
        // Only the first state counts here. The open row has its second and third challenges won,
        // yet the stage is not complete and the bunny is drawn as locked.
        std::vector<int> states;
        bool locked;
        bool complete;
        bool bunnyShown;
        bool bunnyWon;
    } cases[] = {
        {"won", {kWon}, false, true, true, true},
        {"open", {kOpen, kWon, kWon}, false, false, true, false},
        {"locked", {kLocked}, true, false, false, false},
        {"no challenges", {}, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* stage = stageOnScene<AdventureMapEasterStage>(c.states, "adventure_easter");
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->isLocked(), c.locked);
        EXPECT_EQ(stage->isComplete(), c.complete);
        qx::Sprite* bunny = stage->getMedal(kGold);
        EXPECT_EQ(bunny->isVisible(), c.bunnyShown);
        EXPECT_EQ(bunny->getPosition(), qx::Vec2(0.f, 0.5f * kBunnyHeight)) << "a locked medal takes the bunny's place";
        EXPECT_EQ(stage->getBunnyMedalPositionGlobal(), stage->convertToWorldSpace(bunny->getPosition()));
        if (!c.states.empty()) {
            EXPECT_TRUE(shows(bunny, c.bunnyWon ? "stage_medal_gold" : "stage_medal_locked"));
        }
        EXPECT_FALSE(stage->getMedal(kBronze)->isVisible());
        EXPECT_FALSE(stage->getMedal(kSilver)->isVisible());
        EXPECT_EQ(stage->getStageNumberLabel(), nullptr) << "Easter stages show no number";
        // Draws the finished look whatever the challenges say: the locked row and the one without
        // challenges must also show an active icon and the won bunny.
        stage->showCompletedState();
        EXPECT_TRUE(shows(stage->getStageIcon(), "stage_location_icon_active"));
        // The pointer from before the call is checked: in the won row the old sprite must have
        // left its parent, while for the other rows this line asks nothing. The new sprite is then
        // fetched through getMedal.
        EXPECT_TRUE(bunny->getParent() == nullptr || !c.bunnyWon) << "the won bunny is drawn again";
        EXPECT_TRUE(stage->getMedal(kGold)->isVisible());
        EXPECT_TRUE(shows(stage->getMedal(kGold), "stage_medal_gold"));
        EXPECT_NE(picture(stage->getMedal(kGold)).find("_adventure_easter-hd.png"), std::string::npos);
        EXPECT_EQ(stage->getStageNumberLabel(), nullptr);
        stage->removeFromParentAndCleanup(true);
    }
}

TEST_F(AdventureMapStageTest, AFakeFriendHoldsItsPictureWhileItLives) {
    qx::Sprite* picture = friendPicture();
    ASSERT_NE(picture, nullptr);
    // The test's own reference. With the pool cleared after it, the count taken next holds no
    // pending release and can be compared exactly.
    picture->retain();
    qx::AutoreleasePool::getInstance()->clear();
    const unsigned int before = picture->getReferenceCount();
    AdventureMapNpc* npc = AdventureMapNpc::createWithSprite(picture, "Leo");
    ASSERT_NE(npc, nullptr);
    // Holds the record through the clearing below, so that the test decides when it goes.
    npc->retain();
    qx::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(npc->getName(), "Leo");
    EXPECT_EQ(npc->getSprite(), picture);
    EXPECT_EQ(picture->getReferenceCount(), before + 1);
    // The scene owns this stage, so it outlives the later clearing of the pool without a retain.
    AdventureMapStage* stage = stageOnScene({kOpen});
    stage->addFriendImageSprite(npc->getSprite(), npc->getName());
    stage->showFriendPlayersMarkerImages();
    // The count stays the same across this release because one owner takes over from another: the
    // record's reference goes and the marker's, as the picture's parent, stays.
    npc->release();
    qx::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(picture->getReferenceCount(), before + 1) << "the record let go, the marker holds it";
    EXPECT_EQ(picture->getParent(), marker(stage, 0));
    stage->removeFromParentAndCleanup(true);
    // Given up last, after the stage is gone, so the picture stays valid for every check above.
    picture->release();
}

}  // namespace
