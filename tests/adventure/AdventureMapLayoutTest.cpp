// The package's map layouts of the four adventure maps ("chapters" of each map's machine-info list), read
// through the engine's property lists as the map reads them: the chapter count of each map, seven stage places
// on every chapter, a gate at the end of every chapter but the last, decorations placed by whole numbers, every
// place on its chapter's picture (the wheel's extra end chapter has its picture too), and a place for every
// stage the map's challenge definitions hold. The decorations' and the space map's particle lists build
// particle systems with their texture, and the chapter-complete banner's skeleton plays its animation.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChapter.h"
#include "adventure/AdventureModeStage.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/PackageManifest.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

constexpr int kStagesPerChapter = 7;
// Seconds from the chapter-complete banner's start to its removal.
constexpr float kChapterCompleteBannerSeconds = 12.6f;

const struct LayoutCase {
    const char* tag;
    int chapters;
} kLayouts[] = {
    {"adventure_world", 9},
    {"adventure_easter", 1},
    {"adventure_halloween", 3},
    {"adventure_space", 3},
};

// The particle lists the maps' decorations and the space map's sky name, by map folder.
const struct ParticleCase {
    const char* map;
    const char* name;
} kParticles[] = {
    {"adventure_world", "adventure_map_chapter_0_effect_flower_powder"},
    {"adventure_world", "adventure_map_chapter_0_effect_falling_leaves_green"},
    {"adventure_world", "adventure_map_chapter_0_effect_falling_leaves_purple"},
    {"adventure_world", "adventure_map_chapter_1_effect_sand_storm"},
    {"adventure_world", "adventure_map_chapter_2_effect_particle_waterfall_foam_up"},
    {"adventure_world", "adventure_map_chapter_2_effect_particle_waterfall_foam_down"},
    {"adventure_world", "adventure_map_chapter_3_efeect_snow_storm"},
    {"adventure_world", "adventure_map_chapter_4_effect_fire"},
    {"adventure_world", "adventure_map_chapter_4_effect_smoke"},
    {"adventure_world", "adventure_map_chapter_5_effect_sparkels"},
    {"adventure_world", "adventure_map_chapter_7_effect_corn_field"},
    {"adventure_world", "adventure_map_chapter_8_effect_magma_burst"},
    {"adventure_world", "adventure_map_chapter_8_effect_magma_smoke"},
    {"adventure_world", "adventure_map_chapter_8_effect_lava_steam_1"},
    {"adventure_world", "adventure_map_chapter_8_effect_lava_steam_2"},
    {"adventure_world", "adventure_map_chapter_8_effect_lava_steam_3"},
    {"adventure_world", "adventure_map_chapter_8_effect_lava_steam_4"},
    {"adventure_halloween", "green_bubble_burst_up"},
    {"adventure_space", "adventure_space_galaxy"},
    {"adventure_space", "adventure_space_stars"},
};

// A map's package folder in the app package ("adventure_world" -> "Images/Big/Stage/Adventure_world/").
std::string packageFolder(std::string map) {
    map[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(map[0])));
    return "Images/Big/Stage/" + map + "/";
}

// A coordinate as the map reads it: text (or a number) converted whole, nothing left over.
bool readsAsNumber(const qx::Dictionary* place, const char* key, bool whole, float* value) {
    const qx::String* text = place ? place->valueForKey(key) : nullptr;
    if (!text || text->length() == 0) return false;
    char* end = nullptr;
    const std::string s = text->getString();
    *value = whole ? static_cast<float>(std::strtol(s.c_str(), &end, 10)) : std::strtof(s.c_str(), &end);
    return end && *end == '\0';
}

class AdventureMapLayoutTest : public qxtest::GameTest {
protected:
    // The map's "chapters", as the map layer reads them.
    static qx::Array* chapters(const std::string& tag) {
        qx::Dictionary* layout = qx::Plist::readDictionary(Tools::getMachineInfoPlistByStage(tag));
        return layout ? dynamic_cast<qx::Array*>(layout->objectForKey("chapters")) : nullptr;
    }

    static qx::Dictionary* entry(const qx::Array* array, size_t index) {
        return array && index < array->count() ? dynamic_cast<qx::Dictionary*>(array->objectAtIndex(index)) : nullptr;
    }

    // The size in points of chapter c's picture as the package lists it (its high-resolution file halved),
    // taken from the world map when the map has none; empty when neither lists it.
    static qx::Size pictureSize(const std::string& tag, int chapter) {
        for (const std::string& map : {tag, std::string("adventure_world")}) {
            int width = 0, height = 0;
            if (qx::PackageManifest::getInstance()->findImage(
                    packageFolder(map) + "world_" + std::to_string(chapter + 1) + "_" + map + "-hd.png", &width,
                    &height)) {
                return qx::Size(width * 0.5f, height * 0.5f);
            }
        }
        return qx::Size();
    }

    // The place lies on the chapter picture.
    static void expectOnPicture(const qx::Dictionary* place, bool whole, const qx::Size& picture,
                                const std::string& what) {
        SCOPED_TRACE(what);
        float x = 0, y = 0;
        ASSERT_TRUE(readsAsNumber(place, "x_position", whole, &x));
        ASSERT_TRUE(readsAsNumber(place, "y_position", whole, &y));
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, picture.width);
        EXPECT_GE(y, 0.0f);
        EXPECT_LE(y, picture.height);
    }
};

TEST_F(AdventureMapLayoutTest, EveryChapterHasSevenStagePlacesAndAGateButTheLast) {
    for (const LayoutCase& map : kLayouts) {
        SCOPED_TRACE(map.tag);
        qx::Array* list = chapters(map.tag);
        ASSERT_NE(list, nullptr) << Tools::getMachineInfoPlistByStage(map.tag);
        ASSERT_EQ(static_cast<int>(list->count()), map.chapters);
        for (int c = 0; c < map.chapters; ++c) {
            SCOPED_TRACE("chapter " + std::to_string(c));
            qx::Dictionary* chapter = entry(list, c);
            ASSERT_NE(chapter, nullptr);
            const qx::Size picture = pictureSize(map.tag, c);
            ASSERT_GT(picture.width, 0.0f) << "the chapter has a picture";
            auto* stages = dynamic_cast<qx::Array*>(chapter->objectForKey("stages"));
            ASSERT_NE(stages, nullptr);
            ASSERT_EQ(static_cast<int>(stages->count()), kStagesPerChapter);
            for (int k = 0; k < kStagesPerChapter; ++k) {
                expectOnPicture(entry(stages, k), false, picture, "stage " + std::to_string(k));
            }
            auto* gate = dynamic_cast<qx::Dictionary*>(chapter->objectForKey("gate"));
            if (c < map.chapters - 1) {
                ASSERT_NE(gate, nullptr) << "a gate closes every chapter but the last";
                expectOnPicture(gate, false, picture, "gate");
            } else {
                EXPECT_EQ(chapter->objectForKey("gate"), nullptr) << "the last chapter opens onto nothing";
            }
            auto* effects = dynamic_cast<qx::Dictionary*>(chapter->objectForKey("effects"));
            ASSERT_NE(effects, nullptr);
            for (const qx::DictElement& effect : *effects) {
                expectOnPicture(dynamic_cast<qx::Dictionary*>(effect.getObject()), true, picture, effect.getStrKey());
            }
        }
        if (map.chapters > 1) {
            EXPECT_GT(pictureSize(map.tag, map.chapters).width, 0.0f) << "the wheel's end, still being built";
        }
    }
}

TEST_F(AdventureMapLayoutTest, EveryDefinedStageHasAPlaceOnItsChapter) {
    for (const LayoutCase& map : kLayouts) {
        SCOPED_TRACE(map.tag);
        qx::Array* list = chapters(map.tag);
        ASSERT_NE(list, nullptr);
        AdventureModeChallengeCollection* collection = AdventureModeChallengeCollection::create();
        ASSERT_NE(collection, nullptr);
        collection->parseChallengeDefinitionsFileForMap(map.tag);
        ASSERT_GT(collection->getNumOfStages(), 0);
        for (int c = 0; c < collection->getNumOfChapters(); ++c) {
            const AdventureModeChapter* chapter = collection->getChapterFromChapterIndex(c);
            ASSERT_NE(chapter, nullptr);
            for (qx::Ref* stageRef : *chapter->getStages()) {
                const int index = static_cast<AdventureModeStage*>(stageRef)->getStageIndex();
                SCOPED_TRACE("stage " + std::to_string(index));
                qx::Dictionary* layoutChapter = entry(list, index / kStagesPerChapter);
                ASSERT_NE(layoutChapter, nullptr);
                auto* stages = dynamic_cast<qx::Array*>(layoutChapter->objectForKey("stages"));
                EXPECT_NE(entry(stages, index % kStagesPerChapter), nullptr);
            }
        }
    }
}

TEST_F(AdventureMapLayoutTest, EveryParticleListBuildsASystemWithItsTexture) {
    for (const ParticleCase& particles : kParticles) {
        for (const char* resolution : {"", "-hd"}) {
            const std::string path = qxtest::packageDir() + "/" + packageFolder(particles.map) + particles.name + "_" +
                                     particles.map + resolution + ".plist";
            SCOPED_TRACE(path);
            qx::ParticleSystemQuad* system = qx::ParticleSystemQuad::create(path);
            ASSERT_NE(system, nullptr);
            EXPECT_GT(system->getTotalParticles(), 0u);
            EXPECT_NE(system->getTexture(), nullptr);
        }
    }
}

TEST_F(AdventureMapLayoutTest, TheChapterCompleteSkeletonPlaysItsAnimationWithinTheBanner) {
    for (const char* resolution : {"", "-hd"}) {
        const std::string base = qxtest::packageDir() + "/" + packageFolder("adventure_world") +
                                 "adventure_map_chapter_complete_adventure_world" + resolution;
        SCOPED_TRACE(base);
        qx::SkeletonAnimation* banner = qx::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->isDefaultSkeleton()) << "the export reads as a skeleton";
        ASSERT_TRUE(banner->hasAnimation("anim_chapter_complete"));
        EXPECT_GT(banner->getAnimationDuration("anim_chapter_complete"), 0.0f);
        EXPECT_LT(banner->getAnimationDuration("anim_chapter_complete"), kChapterCompleteBannerSeconds);
    }
}

}  // namespace
