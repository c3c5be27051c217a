// The adventure maps' living decorations: the catalogue's dispatch by map, chapter and name, the frame loop,
// the blink, the turn toward the world's centre, the candle glow and the float, the llama, the butterflies,
// the comets, the random values each decoration draws once, and the layer's timers of a chapter stopping
// when the chapter leaves memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adventure/AdventureMapDecorations.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "data/Plist.h"
#include "data/String.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using Bounds = std::pair<float, float>;
// A scripted value that makes randomFloatBetween(a, b) answer a + (b - a) / 2 (and is even).
constexpr uint32_t kHalf = 0x40000000u;

// A map that records the bounds of every random value its decorations draw.
class RecordingMap : public AdventureMapLayer {
public:
    // Two-step creation: the object is built, then init() decides whether it lives. A map that
    // passes is autoreleased, so the caller does not own it and must give it a parent soon, as
    // openMap does with the scene. If init() fails the map is deleted here and the caller gets
    // nullptr.
    static RecordingMap* create(const std::string& mapTag) {
        auto* map = new (std::nothrow) RecordingMap(mapTag);
        if (map && map->init()) {
            map->autorelease();
            return map;
        }
        delete map;
        return nullptr;
    }
    // Notes the bounds first and then lets the base class draw, so the values still come from
    // RandomSource and a scripted sequence keeps its effect. Equal bounds such as 0 and 0 are
    // noted too, and so are bounds given in falling order such as 4.4 and 4.
    float randomFloatBetween(float a, float b) override {
        draws.emplace_back(a, b);
        return AdventureMapLayer::randomFloatBetween(a, b);
    }
    size_t timersOf(int chapter) const { return timerKeysOf(chapter).size(); }
    // Reads the layer's own record of (chapter, key) pairs and returns copies of the keys. A test
    // can therefore take the list before a chapter is removed and ask the scheduler about the same
    // keys afterwards, when the record has been emptied.
    std::vector<std::string> timerKeysOf(int chapter) const {
        std::vector<std::string> keys;
        for (const auto& timer : v_ChapterTimers) {
            if (timer.first == chapter) keys.push_back(timer.second);
        }
        return keys;
    }

    // Bounds in the order they were asked for. The tests compare the whole vector, so order and
    // repeats count as well as the values. openMap empties it after the entry; a test that wants
    // the draws of the entry itself has to create the map without openMap.
    std::vector<Bounds> draws;

private:
    // Private, so a map can be made only through create(), which runs init() and hands over the
    // autoreleased object.
    explicit RecordingMap(const std::string& mapTag) : AdventureMapLayer(mapTag) {}
};

// The pictures on the node made from the named picture of the map's package (frames included when a loop
// shows them).
std::vector<qx::Sprite*> picturesOf(qx::Node* parent, const std::string& image) {
    // The name is matched from a "/" up to "_adventure_", so both ends are fixed: "candle_glow"
    // would not find "candle_glow_small". Only direct children are searched, and the result keeps
    // their child order.
    std::vector<qx::Sprite*> found;
    for (qx::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<qx::Sprite*>(child);
        // Children of other kinds, such as particle systems, fail the cast, and a sprite without a
        // texture has no name to read; both are passed over.
        if (sprite && sprite->getTexture() &&
            sprite->getTexture()->getName().find("/" + image + "_adventure_") != std::string::npos) {
            found.push_back(sprite);
        }
    }
    return found;
}

// Pictures of a loop whatever frame they show: those whose picture's name starts with the prefix.
size_t countStartingWith(qx::Node* parent, const std::string& prefix) {
    // Unlike picturesOf, the end of the name is left open, so a butterfly is counted whichever
    // wing frame its loop shows at that moment. The prefix should run up to the frame number, for
    // example "adventure_map_chapter_0_effect_butterfly_".
    size_t n = 0;
    for (qx::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<qx::Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getTexture()->getName().find("/" + prefix) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

// The first match in child order, or nullptr when there is none, which the tests use both to find
// a piece and to prove that it was not built.
qx::Sprite* pictureOf(qx::Node* parent, const std::string& image) {
    const std::vector<qx::Sprite*> found = picturesOf(parent, image);
    return found.empty() ? nullptr : found.front();
}

std::vector<qx::ParticleSystemQuad*> particlesOn(qx::Node* parent) {
    std::vector<qx::ParticleSystemQuad*> found;
    for (qx::Node* child : parent->getChildren()) {
        if (auto* system = dynamic_cast<qx::ParticleSystemQuad*>(child)) found.push_back(system);
    }
    return found;
}

// The picture the sprite shows now: its texture's file name, from the last "/" on.
std::string shownPicture(const qx::Sprite* sprite) {
    // Needs a sprite with a texture. A name without any "/" comes back whole: find_last_of then
    // gives npos, and npos + 1 wraps round to 0.
    const std::string& name = sprite->getTexture()->getName();
    return name.substr(name.find_last_of('/') + 1);
}

class AdventureMapDecorationsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        // The writable path is listed ahead of the two resource folders, which hold the big
        // variants of the images and fonts.
        qx::FileUtils::getInstance()->setSearchPaths({writablePath(), "Images/Big", "Fonts/Big"});
        for (const char* map : {"adventure_world", "adventure_halloween", "adventure_space"}) {
            std::string folder = map;
            // The resource folder is spelled with a capital and the map's tag without:
            // "adventure_world" is installed from "Adventure_world". The tag is copied into a
            // string first because the literal itself cannot be written to.
            folder[0] = 'A';
            viptest::installPackage("Images/Big/Stage/" + folder, Tools::getAssetsPathByStage(map));
        }
    }
    void TearDown() override {
        // Done here as well as in the tests, because a failed ASSERT leaves a test early and would
        // otherwise hand its scripted values on to the next one. The progress manager is shared
        // between tests too, so it goes back to the default map. The base class tears down last.
        RandomSource::clearScriptedSequence();
        AdventureModeChallengeManager::sharedManager()->loadProgressForCurrentMap(
            AdventureModeChallengeManager::kDefaultMap);
        qxtest::GameTest::TearDown();
    }

    // The map of the tag on a layout of one chapter without decorations, entered, its draws forgotten.
    RecordingMap* openMap(const std::string& mapTag) {
        // The layout has to be written before the map is created. Its one chapter has no
        // "effects", so the decorations a test finds later are those it asked for, apart from what
        // the map builds by itself, such as the skies of the space map.
        writeBareLayout(mapTag);
        RecordingMap* map = RecordingMap::create(mapTag);
        if (!map) return nullptr;
        scene->addChild(map);
        // Lets the first second of the map pass before the count begins. The draws made up to here
        // are dropped and the clock is set to 0, so the times given to at() count from the end of
        // this wait and not from the moment the map was added.
        advanceSeconds(1.1);
        map->draws.clear();
        clock = 0.0;
        return map;
    }

    // Builds the smallest layout the tests need: a root with "chapters", one chapter in it, and
    // one stage in that chapter at 300, 700. Positions are texts, not numbers, as in the "effects"
    // of a chapter. Tests of higher chapters get their picture from chapterPicture, since the
    // layout describes chapter 0 alone.
    void writeBareLayout(const std::string& mapTag) {
        qx::Dictionary* at = qx::Dictionary::create();
        at->setObject(qx::String::create("300"), "x_position");
        at->setObject(qx::String::create("700"), "y_position");
        qx::Array* stages = qx::Array::create();
        stages->addObject(at);
        qx::Dictionary* chapter = qx::Dictionary::create();
        chapter->setObject(stages, "stages");
        qx::Array* chapters = qx::Array::create();
        chapters->addObject(chapter);
        qx::Dictionary* root = qx::Dictionary::create();
        root->setObject(chapters, "chapters");
        writeFile("StageInfo/" + mapTag + "_info.plist", qx::Plist::toXml(root));
    }

    // The clock moved on to that many seconds after the map was entered (or the last reset).
    void at(double seconds) {
        // Moves by the difference to the last time asked for: at(0.98) followed by at(1.01)
        // advances 0.03 s. Times must therefore not go backwards within a test. Plain advance()
        // and advanceSeconds() calls do not move this clock, so a test that mixes them with at()
        // would shift its later times.
        advanceSeconds(seconds - clock);
        clock = seconds;
    }

    // A picture of the map's package on the map's chapter 0.
    static qx::Sprite* pieceOnChapter0(AdventureMapLayer* map, const std::string& image) {
        // Gives nullptr when the map cannot make the picture, so callers assert on the result
        // before they use it. The chapter picture becomes the parent and keeps the sprite alive.
        qx::Sprite* piece = map->createMapSpriteWithName(image);
        if (piece) map->getChapterBg(0)->addChild(piece);
        return piece;
    }

    // The picture of the chapter: the map's own while it is built, else a stand-in the size of a chapter.
    static qx::Sprite* chapterPicture(AdventureMapLayer* map, int chapter) {
        if (qx::Sprite* bg = map->getChapterBg(chapter)) return bg;
        qx::Sprite* bg = qx::Sprite::create();
        bg->setContentSize(qx::Size(1480.f, 1120.f));
        map->getWorld()->addChild(bg, 0, chapter);
        return bg;
    }

    qx::Scene* scene = nullptr;
    // Seconds already played since openMap or the last reset, kept up by at() alone.
    double clock = 0.0;
};

// ---- the catalogue ----

TEST_F(AdventureMapDecorationsTest, EachSetBuildsItsNamesAndNothingElse) {
    // A row with a picture expects that sprite, a row with a particle count expects that many new
    // systems, and a row with neither expects nothing at all. The number inside a picture's name
    // need not be the chapter's index: right_pumpkin of chapter 6 shows a chapter_7 picture.
    const struct {
        const char* map;
        int chapter;
        const char* name;
        const char* picture;  // nullptr: particle systems
        int z;
        qx::Vec2 offset;  // from the entry's point
        size_t particles;
    } cases[] = {
        {"adventure_world", 0, "growling_toad", "adventure_map_chapter_0_effect_toad_0", 1, {0, 0}, 0},
        {"adventure_world", 1, "licking_lizard", "adventure_map_chapter_1_effect_lizard_0", 1, {0, 0}, 0},
        {"adventure_world", 4, "well_cover", "adventure_map_chapter_4_well_cover", 3, {0, 0}, 0},
        {"adventure_world", 4, "fire", nullptr, 1, {0, 0}, 2},
        {"adventure_world", 6, "right_pumpkin", "adventure_map_chapter_7_effect_pumpkin_0", 0, {0, 0}, 0},
        {"adventure_world", 7, "lava_steam_3", nullptr, 3, {0, 0}, 1},
        {"adventure_world", 8, "rocks", "Prehistoric_Rocks", 3, {0, 0}, 0},
        {"adventure_world", 10, "ship", "adventure_map_chapter_10_effect_ship_0", 0, {0, 0}, 0},
        {"adventure_halloween", 0, "candles", "candles", 3, {130, 0}, 0},
        {"adventure_halloween", 0, "candle_2", "candle_glow_small", 3, {0, 0}, 0},
        {"adventure_halloween", 0, "candle_7", "candle_glow_big", 3, {130, 0}, 0},
        {"adventure_halloween", 0, "pot_ooze", nullptr, 1, {100, 0}, 1},
        {"adventure_space", 0, "cable", "adventure_space_cable", 0, {0, 0}, 0},
        {"adventure_space", 0, "planet3", "adventure_space_planet3", 1, {0, 0}, 0},
        {"adventure_space", 0, "planet6", "adventure_space_planet6", 1, {0, 100}, 0},
        // Names outside their set, chapters outside the catalogue, another case: nothing.
        {"adventure_world", 2, "growling_toad", nullptr, 0, {0, 0}, 0},
        {"adventure_world", 0, "Growling_toad", nullptr, 0, {0, 0}, 0},
        {"adventure_world", 11, "fire", nullptr, 0, {0, 0}, 0},
        {"adventure_world", 0, "ghost", nullptr, 0, {0, 0}, 0},
        {"adventure_halloween", 1, "ghost", nullptr, 0, {0, 0}, 0},
        {"adventure_space", 1, "planet3", nullptr, 0, {0, 0}, 0},
    };
    // The offset column is added to this point: the candles with an offset of 130, 0 are expected
    // at 530, 500, and planet6 with 0, 100 at 400, 600.
    const qx::Vec2 point(400.f, 500.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.chapter) + " " + c.name);
        RecordingMap* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        qx::Sprite* bg = chapterPicture(map, c.chapter);
        // Both counts are taken before the call because a chapter picture need not be empty.
        // Chapter 0 of the space map, for one, already carries two sky systems from its entry.
        const size_t before = bg->getChildrenCount();
        const size_t particlesBefore = particlesOn(bg).size();
        map->addSpecialEffectForChapter(c.chapter, bg, c.name, point);
        if (c.picture) {
            qx::Sprite* piece = pictureOf(bg, c.picture);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->getZOrder(), c.z);
            EXPECT_EQ(piece->getPosition(), point + c.offset);
            EXPECT_TRUE(piece->getTexture()->isAntiAlias());
        } else if (c.particles > 0) {
            const std::vector<qx::ParticleSystemQuad*> systems = particlesOn(bg);
            ASSERT_EQ(systems.size(), particlesBefore + c.particles);
            EXPECT_EQ(systems.back()->getZOrder(), c.z);
            EXPECT_EQ(systems.back()->getPosition(), point + c.offset);
            EXPECT_TRUE(systems.back()->isAutoRemoveOnFinish());
            EXPECT_EQ(systems.back()->getPositionType(), qx::ParticleSystem::PositionType::GROUPED);
        } else {
            EXPECT_EQ(bg->getChildrenCount(), before);
            // A name that is not known must leave no trace: neither a child now nor a timer that
            // would build something later, as the llama's does.
            EXPECT_EQ(map->timersOf(c.chapter), 0u);
        }
        // Removal with cleanup ends the map's actions and timers, and one frame passes before the
        // next row opens its own map. Without this the maps of earlier rows would go on running
        // beside it.
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// How a piece looks when built: the lids of chapter 0 show and those of chapter 1 do not, the glows start dark
// or half dark, the smaller animals are scaled down, the chapter-10 fire is squeezed to 0.6 of its width.
TEST_F(AdventureMapDecorationsTest, PiecesStartWithTheirCataloguesLook) {
    // The opacity column is read for pictures only. The fire rows leave it at 0 and are judged by
    // the scales of their two systems, where the height must stay at 1 while the width follows the
    // table.
    const struct {
        const char* map;
        int chapter;
        const char* name;
        const char* picture;  // nullptr: its particle systems
        int opacity;
        float scaleX;
    } cases[] = {
        {"adventure_world", 0, "blinking_eyes", "adventure_map_chapter_0_effect_blinking_eyes_cover", 255, 1.f},
        {"adventure_world", 1, "blinking_eyes", "adventure_map_chapter_1_effect_blinking_eyes_cover", 0, 1.f},
        {"adventure_world", 5, "shadow", "adventure_map_chapter_5_shadow", 128, 1.f},
        {"adventure_world", 5, "trees_glow", "adventure_map_chapter_5_trees_glow", 0, 1.f},
        {"adventure_world", 3, "penguin_medium", "adventure_map_chapter_3_penguin_0", 255, 0.8f},
        {"adventure_world", 2, "shark_small", "adventure_map_shark_fin_0", 255, 0.65f},
        {"adventure_halloween", 0, "ghost", "ghost_hover", 0, 1.f},
        {"adventure_world", 4, "fire", nullptr, 0, 1.f},
        {"adventure_world", 10, "fire", nullptr, 0, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.chapter) + " " + c.name);
        RecordingMap* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        qx::Sprite* bg = chapterPicture(map, c.chapter);
        map->addSpecialEffectForChapter(c.chapter, bg, c.name, qx::Vec2(300.f, 300.f));
        if (c.picture) {
            qx::Sprite* piece = pictureOf(bg, c.picture);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->getOpacity(), c.opacity);
            EXPECT_FLOAT_EQ(piece->getScaleX(), c.scaleX);
        } else {
            const std::vector<qx::ParticleSystemQuad*> systems = particlesOn(bg);
            ASSERT_EQ(systems.size(), 2u);
            for (qx::ParticleSystemQuad* system : systems) {
                EXPECT_FLOAT_EQ(system->getScaleX(), c.scaleX);
                EXPECT_FLOAT_EQ(system->getScaleY(), 1.f);
            }
        }
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// Every name of the catalogue builds something with the package's pictures and particle lists (a missing
// frame or list would build nothing or leave a loop still), and the names list the layouts' check reads
// is the catalogue's.
TEST_F(AdventureMapDecorationsTest, EveryNameOfTheCatalogueBuildsFromThePackage) {
    // The list is read from the source tree, not from the installed package. It is the file the
    // layouts' check uses, so a name added to the catalogue has to be added there as well or this
    // test fails.
    std::ifstream file(qxtest::sourceDir() + "/scripts/adventure_decoration_names.json");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    qx::Dictionary* listed = qx::JsonConverter::parseDictionary(text.str());
    ASSERT_NE(listed, nullptr);
    listed->retain();  // past the frames of the maps opened below
    // Pairs the map's tag with the shorter name its set has in the catalogue and in the list. The
    // last column is a count: 11 chapters for the world means indices 0 to 10.
    const struct {
        const char* map;
        const char* set;
        int chapters;
    } sets[] = {
        {"adventure_world", "world", 11}, {"adventure_halloween", "halloween", 1}, {"adventure_space", "space", 1}};
    for (const auto& s : sets) {
        RecordingMap* map = openMap(s.map);
        ASSERT_NE(map, nullptr);
        auto* chapters = dynamic_cast<qx::Dictionary*>(listed->objectForKey(s.set));
        ASSERT_NE(chapters, nullptr) << s.set;
        for (int chapter = 0; chapter < s.chapters; ++chapter) {
            const std::vector<std::string> names = AdventureMapDecorations::namesOf(s.set, chapter);
            std::vector<std::string> inFile;
            // A chapter absent from the list leaves inFile empty and so differs from the
            // catalogue's names. The comparison is between vectors, so the order of the names has
            // to agree too. If both sides were empty they would match, which is why the names are
            // also required not to be empty.
            if (auto* list = dynamic_cast<qx::Array*>(chapters->objectForKey(std::to_string(chapter)))) {
                for (qx::Ref* name : *list) inFile.push_back(static_cast<qx::String*>(name)->getString());
            }
            EXPECT_EQ(inFile, names) << s.set << " chapter " << chapter;
            EXPECT_FALSE(names.empty());
            qx::Sprite* bg = chapterPicture(map, chapter);
            for (const std::string& name : names) {
                SCOPED_TRACE(std::string(s.set) + " " + std::to_string(chapter) + " " + name);
                const size_t children = bg->getChildrenCount();
                const size_t timers = map->timersOf(chapter);
                map->addSpecialEffectForChapter(chapter, bg, name, qx::Vec2(600.f, 600.f));
                // A new child or a new timer is enough. The llama shows why: it puts nothing on
                // the chapter for its first second, and until then its pending call is the only
                // sign that it was built.
                EXPECT_TRUE(bg->getChildrenCount() > children || map->timersOf(chapter) > timers);
            }
        }
        // This is the text a frame loop logs when a frame is missing. The picture itself would
        // still appear in that case, so counting children would not notice the loop standing
        // still.
        EXPECT_FALSE(logged("ERROR: Sprite ["));
        map->removeFromParentAndCleanup(true);
        advance();
    }
    listed->release();
}

// The layouts of the package name only decorations their map's catalogue knows for that chapter.
TEST_F(AdventureMapDecorationsTest, ThePackagesLayoutsNameOnlyCatalogueDecorations) {
    for (const char* map : {"adventure_world", "adventure_halloween", "adventure_space"}) {
        // Reads the layout that comes with the package, not the bare one the other tests write.
        qx::Dictionary* layout = qx::Plist::readDictionary(qxtest::packageDir() + "/StageInfo/" + map + "_info.plist");
        auto* chapters = dynamic_cast<qx::Array*>(layout->objectForKey("chapters"));
        ASSERT_NE(chapters, nullptr) << map;
        size_t named = 0;
        for (size_t c = 0; c < chapters->count(); ++c) {
            auto* chapter = dynamic_cast<qx::Dictionary*>(chapters->objectAtIndex(c));
            auto* effects = chapter ? dynamic_cast<qx::Dictionary*>(chapter->objectForKey("effects")) : nullptr;
            // A chapter may do without "effects"; it is skipped and the others are still checked.
            if (!effects) continue;
            const int index = static_cast<int>(c);
            const std::vector<std::string> known =
                AdventureMapDecorations::namesOf(AdventureMapDecorations::setFor(map, index), index);
            for (const std::string& name : effects->keys()) {
                // The set is chosen from the map's tag and the chapter's index, then the name must
                // appear in it letter for letter. A name outside the set would build nothing and
                // say nothing, so a misspelt entry shows up here and not on the map.
                EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << map << " " << c << " " << name;
                ++named;
            }
        }
        // Guards against passing on nothing: if the "effects" key were read wrongly, each chapter
        // would be skipped and the loop above would check no name.
        EXPECT_GT(named, 0u) << map;
    }
}

// A map opened without its package on the device (past the entry's download) asks for its own pictures; only
// those the world map has come from the world's package, so no world picture that never was is asked for.
TEST_F(AdventureMapDecorationsTest, AMapWithoutItsPackageAsksTheWorldOnlyForPicturesTheWorldHas) {
    // The folder SetUp installed is deleted, then the file cache is emptied so that lookups cannot
    // answer from paths found earlier. The list of missing images is cleared last before the map
    // opens, so what it holds afterwards comes from this map.
    std::filesystem::remove_all(Tools::getAssetsPathByStage("adventure_halloween"));
    qx::FileUtils::getInstance()->purgeCachedEntries();
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    manifest->clearMissingImages();
    RecordingMap* map = openMap("adventure_halloween");
    ASSERT_NE(map, nullptr);
    qx::Sprite* bg = chapterPicture(map, 0);
    for (const char* name : {"ghost", "candles", "candle_1", "candle_5", "lightning"}) {
        map->addSpecialEffectForChapter(0, bg, name, qx::Vec2(600.f, 600.f));
    }
    // Asking the world's package for a ghost or a candle would leave an entry here. The two paths
    // below show the rule: ghost_hover keeps the Halloween map's path even though the file is
    // gone, while top_bar, which the world has, is taken from the world.
    EXPECT_EQ(manifest->missingImages(), std::vector<std::string>{});
    EXPECT_EQ(map->getMapImageFullPathWithName("ghost_hover"),
              Tools::imageNameByStageWithStage("ghost_hover", "adventure_halloween"));
    EXPECT_EQ(map->getMapImageFullPathWithName("top_bar"),
              Tools::imageNameByStageWithStage("top_bar", "adventure_world"));
}

// The world's set follows the map on show, not the theme of the last machine played.
TEST_F(AdventureMapDecorationsTest, TheWorldSetFollowsTheMapNotTheLastMachine) {
    // Set before the map opens, so that both the entry and the decoration run while the global
    // theme names something other than the map.
    g_sCurrentTheme = "casino";
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* bg = chapterPicture(map, 3);
    map->addSpecialEffectForChapter(3, bg, "life_boat", qx::Vec2(100.f, 100.f));
    EXPECT_NE(pictureOf(bg, "adventure_map_chapter_3_life_boat"), nullptr);
}

// A chapter's "effects" place each decoration at its whole-number point; an entry without a place is skipped.
TEST_F(AdventureMapDecorationsTest, TheChaptersEffectsArePlacedFromTheirTexts) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* bg = chapterPicture(map, 4);
    // The two entries differ in kind: front_cover has a dictionary with both coordinates as texts,
    // "250" and "75", while well_cover has a plain string where the dictionary should be. The
    // second must be logged and skipped without stopping the first.
    qx::Dictionary* effects = qx::Dictionary::create();
    qx::Dictionary* at = qx::Dictionary::create();
    at->setObject(qx::String::create("250"), "x_position");
    at->setObject(qx::String::create("75"), "y_position");
    effects->setObject(at, "front_cover");
    effects->setObject(qx::String::create("nowhere"), "well_cover");
    map->addEffects(effects, 4, bg);
    qx::Sprite* cover = pictureOf(bg, "adventure_map_chapter_4_front_cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getPosition(), qx::Vec2(250.f, 75.f));
    EXPECT_EQ(pictureOf(bg, "adventure_map_chapter_4_well_cover"), nullptr);
    EXPECT_TRUE(logged("AdventureMapLayer::addEffects - well_cover of chapter 4 has no place"));
    // A chapter without effects hands over nullptr. Nothing is expected except that the call
    // returns.
    map->addEffects(nullptr, 4, bg);
}

// ---- random values ----

TEST_F(AdventureMapDecorationsTest, ADecorationDrawsItsRandomValuesOnceWhenBuilt) {
    // The floats are the bounds in the order they are drawn, and the pauses of lightning are those
    // of blinking_eyes. Choices do not pass through randomFloatBetween, so they appear in the
    // scripted count alone: shark_small has two floats and one choice, three numbers in all.
    // Bounds of 0 and 0 still use up a number, as frozen_fish shows.
    const struct {
        const char* map;
        int chapter;
        const char* name;
        std::vector<Bounds> floats;
        size_t choices;  // random numbers taken modulo a count
    } cases[] = {
        {"adventure_world", 0, "blinking_eyes", {{3.f, 6.f}, {2.f, 4.5f}, {0.1f, 0.5f}, {1.f, 3.f}}, 0},
        {"adventure_world", 0, "growling_toad", {{2.f, 4.f}}, 0},
        {"adventure_world",
         0,
         "rotating_flower_2",
         {{1.f, 6.f}, {720.f, 1440.f}, {1.f, 2.f}, {3.f, 7.f}, {720.f, 1440.f}, {1.f, 2.f}},
         0},
        {"adventure_world", 2, "shark_small", {{2.f, 2.5f}, {0.f, 0.f}}, 1},
        {"adventure_world", 2, "pirate_ship", {{1.5f, 2.f}, {0.f, 0.f}}, 0},
        {"adventure_world", 3, "seal", {{1.f, 2.f}}, 0},
        {"adventure_world", 3, "ice_pecker", {{1.f, 3.f}, {1.f, 3.f}}, 0},
        {"adventure_world", 3, "frozen_fish", {{0.f, 0.f}}, 0},
        {"adventure_world", 3, "penguin_small", {{0.5f, 0.75f}, {1.f, 2.f}}, 0},
        {"adventure_world", 3, "popping_penguin", {{2.f, 4.f}}, 0},
        {"adventure_world", 4, "toad", {{2.f, 4.f}}, 0},
        {"adventure_world", 5, "shadow", {}, 0},
        {"adventure_world", 6, "right_pumpkin", {{4.4f, 4.f}}, 0},
        {"adventure_world", 7, "magma_burst", {{1.5f, 3.f}}, 0},
        {"adventure_world", 7, "flying_dragon", {{0.f, 0.01f}, {4.f, 8.f}}, 0},
        {"adventure_world", 8, "Green_Trex", {}, 0},
        {"adventure_halloween", 0, "ghost", {{7.f, 10.f}}, 0},
        {"adventure_halloween", 0, "candle_5", {{0.1f, 2.f}}, 0},
        {"adventure_halloween", 0, "lightning", {{3.f, 6.f}, {2.f, 4.5f}, {0.1f, 0.5f}, {1.f, 3.f}}, 0},
        {"adventure_space", 0, "planet6", {{0.1f, 5.f}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.chapter) + " " + c.name);
        RecordingMap* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        qx::Sprite* bg = chapterPicture(map, c.chapter);
        // Scripted after openMap, so the numbers used during the entry are not counted. The one
        // value answers each draw that follows.
        RandomSource::setScriptedSequence({kHalf});
        map->addSpecialEffectForChapter(c.chapter, bg, c.name, qx::Vec2(500.f, 500.f));
        EXPECT_EQ(map->draws, c.floats);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.floats.size() + c.choices);
        // Their loops reuse the values: a minute of cycles draws nothing more (the space map's comets aside).
        advanceSeconds(60.0);
        // Compares the bounds again but not the scripted count, because the comets of the space
        // map take numbers of their own during this minute. The llama and the butterflies are not
        // in the table, since they draw anew for each appearance.
        EXPECT_EQ(map->draws, c.floats);
        RandomSource::clearScriptedSequence();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// ---- the building blocks ----

TEST_F(AdventureMapDecorationsTest, TheFrameLoopWaitsItsOnePauseThenPlaysTheFramesAndShowsItsPictureAgain) {
    // The second row has its bounds in falling order, as right_pumpkin does: 4.4 + (4 - 4.4) / 2
    // gives 4.2, so the order is kept and not corrected. The third row has no pause, so its cycles
    // follow each other directly.
    const struct {
        float minPause, maxPause;
        float pause;  // with the scripted value: the middle
    } cases[] = {{2.f, 4.f, 3.f}, {4.4f, 4.f, 4.2f}, {0.f, 0.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minPause);
        RecordingMap* map = openMap("adventure_world");
        ASSERT_NE(map, nullptr);
        // A flower is given the lizard's frames on purpose: the two names differ, so the picture
        // shown tells whether the loop is resting or playing.
        qx::Sprite* sprite = pieceOnChapter0(map, "adventure_map_chapter_0_effect_flower");
        ASSERT_NE(sprite, nullptr);
        const std::string still = shownPicture(sprite);
        RandomSource::setScriptedSequence({kHalf});
        // Four frames over 0.2 s: one every 0.05 s (the loop's first step comes with the next frame).
        map->addAnimationToEffect(sprite, "adventure_map_chapter_1_effect_lizard", 4, 0.2f, c.minPause, c.maxPause);
        ASSERT_EQ(map->draws, (std::vector<Bounds>{{c.minPause, c.maxPause}}));
        const double first = 1.0 / 60;
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(cycle);
            // The moment the frames of this cycle begin. With a pause of 3 s the first begins at
            // 3.017 s and the second, one cycle of 3.2 s later, at 6.217 s. If the pause were
            // drawn again for each cycle these times would not hold.
            const double frames = first + cycle * (c.pause + 0.2) + c.pause;
            if (c.pause > 0.f) {
                at(frames - 0.02);
                EXPECT_EQ(shownPicture(sprite), still);
            }
            // The checks fall in the middle of a frame's 0.05 s: 0.025 lies in frame 0 (0 to 0.05)
            // and 0.125 in frame 2 (0.10 to 0.15). A time on the border between two frames could
            // show either.
            at(frames + 0.025);
            EXPECT_NE(shownPicture(sprite).find("lizard_0_"), std::string::npos);
            at(frames + 0.125);
            EXPECT_NE(shownPicture(sprite).find("lizard_2_"), std::string::npos);
            // Without a pause the next cycle starts as soon as the last frame ends, so there is no
            // moment at which the still picture could be checked.
            if (c.pause > 0.f) {
                at(frames + 0.22);
                EXPECT_EQ(shownPicture(sprite), still);
            }
        }
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u);
        RandomSource::clearScriptedSequence();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapDecorationsTest, AFrameLoopMissingAFrameLeavesItsPictureStill) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* sprite = pieceOnChapter0(map, "adventure_map_chapter_0_effect_flower");
    ASSERT_NE(sprite, nullptr);
    // The ripples have seven frames: an eighth is asked for.
    map->addAnimationToEffect(sprite, "adventure_map_chapter_3_ripples", 8, 1.f, 0.f, 0.f);
    // Frames are numbered from 0, so the eighth is number 7. The loop gives up before it draws its
    // pause and before it starts an action, which the two checks below confirm; the sprite keeps
    // the picture it had.
    EXPECT_TRUE(logged("ERROR: Sprite [adventure_map_chapter_3_ripples_7] was not found in cache! aborting..."));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(map->draws.empty());
}

// The cover flashes three times a cycle; with keepVisible it shows until its first fade-out.
TEST_F(AdventureMapDecorationsTest, TheBlinkFlashesThreeTimesACycleAfterItsPauses) {
    // A rise is a step to full opacity from anything below it. With keepVisible the cover is full
    // from the start, so the first of its three flashes brings no rise and the first cycle counts
    // two.
    const struct {
        bool keepVisible;
        int opacityAtFirst;
        int flashesInFirstCycle;  // rises to full opacity
    } cases[] = {{false, 0, 3}, {true, 255, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keepVisible);
        RecordingMap* map = openMap("adventure_world");
        ASSERT_NE(map, nullptr);
        qx::Sprite* cover = pieceOnChapter0(map, "adventure_map_chapter_1_effect_blinking_eyes_cover");
        ASSERT_NE(cover, nullptr);
        // Every pause at its lowest: 3, 2, 0.1 and 1 s; a cycle lasts 3 + 2 + 0.1 + 1 + 3 x 0.12 = 6.46 s.
        RandomSource::setScriptedSequence({0});
        map->addBlinkingEffect(cover, c.keepVisible);
        EXPECT_EQ(map->draws, (std::vector<Bounds>{{3.f, 6.f}, {2.f, 4.5f}, {0.1f, 0.5f}, {1.f, 3.f}}));
        int rises = 0;
        int risesInFirstCycle = 0;
        int firstChange = -1;
        int last = cover->getOpacity();
        EXPECT_EQ(last, c.opacityAtFirst);
        // 9.6 s reach just past the start of the second cycle's first flash, which comes at 6.46 +
        // 3 = 9.46 s. The next flash is a further 2 s away, so exactly one more rise falls inside
        // the window.
        const int frames = static_cast<int>(9.6 * 60);
        for (int f = 1; f <= frames; ++f) {
            advance();
            const int now = cover->getOpacity();
            if (now != last && firstChange < 0) firstChange = f;
            if (now == 255 && last < 255) ++rises;
            // Follows the running count until 6.4 s, shortly before the cycle ends at 6.46 s, and
            // then keeps its value while rises goes on counting.
            if (f <= static_cast<int>(6.4 * 60)) risesInFirstCycle = rises;
            last = now;
        }
        EXPECT_EQ(risesInFirstCycle, c.flashesInFirstCycle);
        // The next cycle starts with the same 3 s pause.
        EXPECT_EQ(rises, c.flashesInFirstCycle + 1);
        // A hidden cover changes as the first flash begins, at 3 s. One that is already full
        // changes only when it fades out, about 0.07 s later. The tolerance of 0.04 s is a little
        // over two frames.
        EXPECT_NEAR(firstChange / 60.0, c.keepVisible ? 3.07 : 3.0, 0.04);
        RandomSource::clearScriptedSequence();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapDecorationsTest, ParticlesFaceTheCentreWhateverTheWorldsRotation) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Node* world = map->getWorld();
    qx::Sprite* bg = map->getChapterBg(0);
    // Straight above the world's centre on screen: the centre lies straight down (-90 degrees).
    const qx::Vec2 centre = world->getParent()->convertToWorldSpace(world->getPosition());
    // Converted once, before the loop turns the world, so the point is fixed to the chapter and
    // swings round with it. The angle from the point to the centre, seen within the chapter, is
    // then the same for each rotation, and so is the turn expected below.
    const qx::Vec2 above = bg->convertToNodeSpace(centre + qx::Vec2(0.f, 1500.f));
    for (float rotation : {0.f, -25.f, 17.f}) {
        SCOPED_TRACE(rotation);
        world->setRotation(rotation);
        qx::ParticleSystemQuad* system = qx::ParticleSystemQuad::create();
        system->setPosition(above);
        bg->addChild(system);
        map->turnToFaceCentre(system, bg, 1.6f, 2.f);
        // Compared as a plain number: 0 would look the same on screen but would not pass.
        EXPECT_NEAR(system->getRotation(), 360.f, 0.01f);
        EXPECT_FLOAT_EQ(system->getScaleX(), 1.6f);
        EXPECT_FLOAT_EQ(system->getScaleY(), 2.f);
        // The world's rotation is the map's own state, so working out the angle must leave it as
        // it was.
        EXPECT_FLOAT_EQ(world->getRotation(), rotation);
    }
}

TEST_F(AdventureMapDecorationsTest, CandlesGlowAndPiecesFloat) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* flame = qx::Sprite::create();
    qx::Sprite* planet = qx::Sprite::create();
    // The sprite has no picture, so its size is set by hand. The float depends on the height: a
    // tenth of 200 is 20, which takes the planet from 60 up to 80.
    planet->setContentSize(qx::Size(100.f, 200.f));
    planet->setPosition(qx::Vec2(50.f, 60.f));
    map->getChapterBg(0)->addChild(flame);
    map->getChapterBg(0)->addChild(planet);
    map->startCandleGlow(flame);
    map->startFloating(planet);
    // The two effects run side by side with different periods. The candle is dimmest and smallest
    // at 1 s and back to full at 2 s; the planet is at its top at 8 s and back at its start at 16
    // s.
    advanceSeconds(1.0);
    EXPECT_NEAR(flame->getOpacity(), 200, 2);
    EXPECT_NEAR(flame->getScale(), 0.95f, 0.002f);
    advanceSeconds(1.0);
    EXPECT_NEAR(flame->getOpacity(), 255, 2);
    EXPECT_NEAR(flame->getScale(), 1.f, 0.002f);
    advanceSeconds(6.0);
    EXPECT_NEAR(planet->getPositionY(), 80.f, 0.1f);  // up by a tenth of its height in 8 s
    advanceSeconds(8.0);
    EXPECT_NEAR(planet->getPositionY(), 60.f, 0.1f);
    EXPECT_TRUE(map->draws.empty());
}

// ---- the llama, the butterflies, the comets ----

// Every flight of the chapter-7 dragon starts again at its point, in full view.
TEST_F(AdventureMapDecorationsTest, TheFlyingDragonStartsEveryFlightAtItsPoint) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* bg = chapterPicture(map, 7);
    // The wait after the fade is the middle of 4-8 s.
    RandomSource::setScriptedSequence({kHalf});
    const qx::Vec2 point(100.f, 200.f);
    map->addSpecialEffectForChapter(7, bg, "flying_dragon", point);
    qx::Sprite* dragon = pictureOf(bg, "adventure_map_chapter_8_effect_flying_dragon_0");
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->getZOrder(), 0);
    // Actions take their first step with the frame after they were started, so the times below are
    // counted from one frame in.
    const double start = 1.0 / 60;
    at(start + 5.0 + 0.01);
    EXPECT_NEAR(dragon->getPositionX(), 400.f, 0.5f);
    EXPECT_NEAR(dragon->getPositionY(), 800.f, 0.5f);
    // One whole round: the parts of the flight, the fade of 0.5 s and the wait, which the script
    // sets to 6 s, the middle of 4 and 8. Together they make 21.2 s. Shortly before that the
    // dragon rests unseen at its last point, which is why its position can be compared exactly
    // there.
    const double flight = 5.0 + 3.2 + 6.5 + 0.5 + 6.0;
    at(start + flight - 0.05);
    EXPECT_EQ(dragon->getOpacity(), 0);
    EXPECT_EQ(dragon->getPosition(), qx::Vec2(860.f, 840.f));
    at(start + flight + 0.005);
    EXPECT_EQ(dragon->getOpacity(), 255);
    // The new flight may already be a frame under way, so the dragon has to be near its point and
    // not exactly on it. A flight that went on from the last place would be several hundred units
    // off.
    EXPECT_LT(std::hypot(dragon->getPositionX() - point.x, dragon->getPositionY() - point.y), 20.f);
    RandomSource::clearScriptedSequence();
}

TEST_F(AdventureMapDecorationsTest, TheLlamaPopsOutOfTheHoleItDrawsAndComesAgain) {
    // Each row scripts one number, which picks the hole. The three rows cover both ways the llama
    // can face: unmirrored it is anchored at its right edge, mirrored at its left. Rise time,
    // scale and squashed scale differ from hole to hole.
    const struct {
        uint32_t script;
        qx::Vec2 hidden, raised;
        float anchorX;
        bool mirrored;
        float rise, scale, squash;
    } holes[] = {
        {0, {1130, 171}, {1036, 335}, 1.f, false, 0.5f, 0.9f, 0.85f},
        {1, {0, 121}, {0, 366}, 0.f, true, 1.f, 0.65f, 0.6f},
        {5, {190, 499}, {204, 551}, 0.f, true, 0.25f, 0.35f, 0.325f},
    };
    const std::string image = "adventure_map_chapter_4_llama";
    for (const auto& h : holes) {
        SCOPED_TRACE(h.script);
        RecordingMap* map = openMap("adventure_world");
        ASSERT_NE(map, nullptr);
        qx::Sprite* bg = chapterPicture(map, 4);
        // The same number answers the later draws, so the second appearance comes out of the same
        // hole and can be checked against the same row.
        RandomSource::setScriptedSequence({h.script});
        map->addSpecialEffectForChapter(4, bg, "llama", qx::Vec2::ZERO);
        at(0.98);
        EXPECT_TRUE(picturesOf(bg, image).empty()) << "it comes 1 s after the entry";
        at(1.01);
        ASSERT_EQ(picturesOf(bg, image).size(), 1u);
        qx::Sprite* llama = pictureOf(bg, image);
        EXPECT_EQ(llama->getZOrder(), 1);
        EXPECT_EQ(llama->isFlippedX(), h.mirrored);
        EXPECT_EQ(llama->getAnchorPoint(), qx::Vec2(h.anchorX, 0.f));
        EXPECT_EQ(llama->getPosition(), h.hidden);
        EXPECT_FLOAT_EQ(llama->getScale(), h.scale);
        // Its moves start with the frame after it came (1 s + one frame).
        const double start = 1.0 + 1.0 / 60;
        at(start + h.rise + 0.05);
        EXPECT_NEAR(llama->getPositionX(), h.raised.x, 0.5f);
        EXPECT_NEAR(llama->getPositionY(), h.raised.y, 0.5f);
        at(start + h.rise + 0.2);
        EXPECT_NEAR(llama->getScale(), h.squash, 0.005f);
        // Up, three turns with their waits (2.5 s), down in half the rise, 2.5 s: gone, and back at once.
        const double end = start + 1.5 * h.rise + 5.0;
        at(end - 0.02);
        EXPECT_EQ(picturesOf(bg, image).size(), 1u);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u);
        at(end + 0.05);
        ASSERT_EQ(picturesOf(bg, image).size(), 1u);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 2u) << "the next appearance draws its hole";
        qx::Sprite* next = pictureOf(bg, image);
        EXPECT_NEAR(next->getPositionX(), h.hidden.x, 3.f);
        EXPECT_NEAR(next->getPositionY(), h.hidden.y, 3.f);
        RandomSource::clearScriptedSequence();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapDecorationsTest, TheChapter0ButterflyFliesItsCurvesAndComesBackOnItsTimer) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* bg = map->getChapterBg(0);
    const std::string frames = "adventure_map_chapter_0_effect_butterfly_";
    // Every value at its lowest: flights of 2 s with a 1 s rest; the timer starts after 8 s, every 12 s.
    RandomSource::setScriptedSequence({0});
    map->runButterflyWithStopForChapter0();
    // The first four pairs belong to the butterfly's own flight and the last two to the timer: how
    // long until it starts, and how long between its calls.
    EXPECT_EQ(map->draws,
              (std::vector<Bounds>{{0.f, 0.f}, {2.f, 3.f}, {1.f, 4.f}, {2.f, 3.f}, {8.f, 12.f}, {12.f, 16.f}}));
    qx::Sprite* butterfly = pictureOf(bg, frames + "0");
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(butterfly->getPosition(), qx::Vec2(1358.f, 1112.f));
    EXPECT_EQ(butterfly->getZOrder(), 5);
    EXPECT_FLOAT_EQ(butterfly->getScale(), 0.8f);
    // The first flight lasts 2 s with the lowest values, so at 2.1 s the butterfly sits still at
    // its resting place.
    at(2.1);
    EXPECT_NEAR(butterfly->getPositionX(), 609.f, 0.5f);
    EXPECT_NEAR(butterfly->getPositionY(), 597.f, 0.5f);
    // Flight, rest and flight take 2 + 1 + 2 = 5 s, so the first butterfly is gone at 5.1 s. The
    // timer starts at 8 s and first fires one interval later, at 20 s; that butterfly is gone by
    // 25.2 s, and the next comes at 32 s.
    const struct {
        double at;
        size_t shown;
    } timeline[] = {{4.95, 1}, {5.1, 0}, {19.9, 0}, {20.1, 1}, {25.2, 0}, {32.1, 1}};
    for (const auto& step : timeline) {
        at(step.at);
        EXPECT_EQ(countStartingWith(bg, frames), step.shown) << step.at;
    }
    // Six for the first butterfly and its timer, then four for each of the two the timer has built
    // by 32.1 s, 14 in all. The timer's own two values are not drawn again.
    EXPECT_EQ(map->draws.size(), 6u + 2 * 4u) << "each butterfly draws its own flight";
    RandomSource::clearScriptedSequence();
}

TEST_F(AdventureMapDecorationsTest, TheChapter5ButterfliesSetOutInTurnAndEachIsBuiltAgain) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    qx::Sprite* bg = chapterPicture(map, 5);
    // Lowest values: 2 s between the butterflies, flights and rests of 8 s.
    RandomSource::setScriptedSequence({0});
    map->addSpecialEffectForChapter(5, bg, "butterfly", qx::Vec2::ZERO);
    const std::string frames = "adventure_map_chapter_5_effect_butterfly_";
    // The butterfly near a point, whatever frame it shows.
    auto near = [&](const qx::Vec2& point, float within) -> qx::Sprite* {
        for (qx::Node* child : bg->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getName().find("/" + frames) != std::string::npos &&
                std::fabs(sprite->getPositionX() - point.x) <= within &&
                std::fabs(sprite->getPositionY() - point.y) <= within) {
                return sprite;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(countStartingWith(bg, frames), 1u);
    // With a tolerance of 0 the butterfly must stand exactly on its start, as no frame has passed
    // since it was built. The later searches allow 20 or 30 units for the short way flown by then.
    qx::Sprite* first = near(qx::Vec2(0.f, 1000.f), 0.f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 3);
    at(2.05);
    EXPECT_EQ(countStartingWith(bg, frames), 2u);
    EXPECT_NE(near(qx::Vec2(0.f, 1185.f), 20.f), nullptr);
    at(4.05);
    EXPECT_EQ(countStartingWith(bg, frames), 3u);
    EXPECT_NE(near(qx::Vec2(777.f, 23.f), 20.f), nullptr);
    at(8.1);
    // Eight seconds bring the first butterfly to the end of its flight. The pointer is used for
    // the last time here: after the rest of 8 s that sprite is replaced, so the check at 16.1 s
    // searches by position instead.
    EXPECT_NEAR(first->getPositionX(), 1178.f, 0.5f);
    EXPECT_NEAR(first->getPositionY(), 1200.f, 0.5f);
    at(16.1);
    EXPECT_EQ(countStartingWith(bg, frames), 3u);
    EXPECT_NE(near(qx::Vec2(0.f, 1000.f), 30.f), nullptr) << "built again at its start";
    RandomSource::clearScriptedSequence();
}

TEST_F(AdventureMapDecorationsTest, TheSpaceMapSendsThirtyCometsAtItsOneInterval) {
    // The interval at its lowest (5 s); the comets' bits alternate, the first one 1.
    writeBareLayout("adventure_space");
    // The script and the layout must be ready before the map exists, because the interval is drawn
    // while it is built and entered. openMap would be of no use here, since it forgets those
    // draws. The first number, 0, goes to the interval; the comets then get 1, 0, 1 and so on.
    RandomSource::setScriptedSequence({0, 1});
    RecordingMap* map = RecordingMap::create("adventure_space");
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    EXPECT_EQ(map->draws, (std::vector<Bounds>{{5.f, 15.f}}));
    qx::Sprite* bg = map->getChapterBg(0);
    ASSERT_NE(bg, nullptr);
    const std::vector<qx::ParticleSystemQuad*> skies = particlesOn(bg);
    ASSERT_EQ(skies.size(), 2u);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    for (qx::ParticleSystemQuad* sky : skies) {
        EXPECT_EQ(sky->getPosition(), qx::Vec2(win.width * 0.52f, win.height * 0.8f));
        EXPECT_EQ(sky->getZOrder(), 0);
    }
    // The first comet gets the bit 1 and the second the bit 0, so the rows stand in the order of
    // appearance: commet2 passes in front at z 3, commet1 behind at z 0.
    const struct {
        const char* image;
        qx::Vec2 start;
        int z;
    } comets[] = {{"adventure_space_commet2", {1300, 600}, 3}, {"adventure_space_commet1", {1300, 800}, 0}};
    clock = 0.0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The first comet comes one whole interval after the entry, not with it: at 5 s, the
        // second at 10 s.
        const double due = 5.0 * (i + 1);
        at(due - 0.02);
        EXPECT_EQ(picturesOf(bg, comets[i].image).size(), 0u);
        at(due + 0.01);
        ASSERT_EQ(picturesOf(bg, comets[i].image).size(), 1u);
        qx::Sprite* comet = picturesOf(bg, comets[i].image).front();
        EXPECT_EQ(comet->getZOrder(), comets[i].z);
        EXPECT_EQ(comet->getPosition(), comets[i].start);
        at(due + 3.1);
        // After 3.1 s the comet has ended its flight, 1.2 window widths to the left and 0.7 window
        // heights down from where it began.
        EXPECT_NEAR(comet->getPositionX(), comets[i].start.x - 1.2f * win.width, 0.5f);
        EXPECT_NEAR(comet->getPositionY(), comets[i].start.y - 0.7f * win.height, 0.5f);
    }
    // The thirtieth comet sets out at 150 s, and this is one interval later, at 155 s. Comets stay
    // on the chapter after their flight, so counting both pictures gives the number sent so far,
    // and that must stop at kCometCount.
    at(5.0 * 31);
    EXPECT_EQ(picturesOf(bg, "adventure_space_commet1").size() + picturesOf(bg, "adventure_space_commet2").size(),
              static_cast<size_t>(AdventureMapLayer::kCometCount));
    RandomSource::clearScriptedSequence();
}

// ---- timers of a chapter ----

TEST_F(AdventureMapDecorationsTest, AChaptersTimersAndPendingCallsStopWhenItLeavesMemory) {
    const char* signs[] = {AdventureMapLayer::kEasterSignBlinkKey, AdventureMapLayer::kHalloweenSignBlinkKey,
                           AdventureMapLayer::kDragonLairSignBlinkKey, AdventureMapLayer::kBackToMapSignBlinkKey};
    // Each world chapter but the fourth is tied to one sign, and chapter 0 of the Halloween map to
    // the sign that leads back. The last row is a chapter with neither decoration nor sign, whose
    // removal must stop none of them.
    const struct {
        const char* map;
        int chapter;
        const char* entry;    // a decoration with calls of its own on the layer, or ""
        const char* stopped;  // the sign's blink stopped with the chapter, or ""
    } cases[] = {
        {"adventure_world", 0, "flying_butterfly_with_stop", AdventureMapLayer::kEasterSignBlinkKey},
        {"adventure_world", 4, "llama", ""},
        {"adventure_world", 5, "butterfly", AdventureMapLayer::kHalloweenSignBlinkKey},
        {"adventure_world", 7, "", AdventureMapLayer::kDragonLairSignBlinkKey},
        {"adventure_halloween", 0, "", AdventureMapLayer::kBackToMapSignBlinkKey},
        {"adventure_space", 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.chapter));
        RecordingMap* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        qx::Sprite* bg = chapterPicture(map, c.chapter);
        // Idle timers stand in for the blinks under all four keys, whichever map is open, so the
        // removal shows both that it stops its own sign and that it leaves the others running.
        for (const char* sign : signs) map->schedule([](float) {}, 0.7f, sign);
        map->addSpecialEffectForChapter(c.chapter, bg, c.entry, qx::Vec2::ZERO);
        if (std::string(c.entry) == "flying_butterfly_with_stop") {
            // Its run and the timer it starts are both the chapter's.
            advanceSeconds(9.1);
            EXPECT_TRUE(map->isScheduled(AdventureMapLayer::chapterTimerKey(0, "buildButterflyWithStopForChapter0")));
        }
        // Taken before the removal, which empties the layer's record. The record and the scheduler
        // are then checked apart: a timer struck from the record could still be running.
        const std::vector<std::string> keys = map->timerKeysOf(c.chapter);
        if (*c.entry) {
            EXPECT_FALSE(keys.empty());
        }
        map->removeChapterFromMemory(c.chapter);
        EXPECT_EQ(map->timersOf(c.chapter), 0u);
        for (const std::string& key : keys) EXPECT_FALSE(map->isScheduled(key)) << key;
        for (const char* sign : signs) {
            // The names are compared as strings, since comparing the pointers would not compare
            // the text. An empty stopped column equals no key, so all four signs must then still
            // be scheduled.
            EXPECT_EQ(map->isScheduled(sign), std::string(sign) != c.stopped) << sign;
        }
        const size_t draws = map->draws.size();
        // Longer than a chapter 0 butterfly could stay away: its timer starts after at most 12 s
        // and fires at most 16 s later, 28 s in all. A timer that had survived would have drawn
        // the values of a new flight by then.
        advanceSeconds(40.0);
        EXPECT_EQ(map->draws.size(), draws) << "nothing of the chapter is built any more";
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// Dropping chapter 4 ends the llama's cycle; loading it again starts one llama, 1 s after the load.
TEST_F(AdventureMapDecorationsTest, AChapterLoadedAgainStartsItsDecorationsAfresh) {
    RecordingMap* map = openMap("adventure_world");
    ASSERT_NE(map, nullptr);
    // The first load asks for a llama at 1 s. The chapter goes at 0.5 s and is loaded again at 0.8
    // s, so a call left over from the first load would come 0.2 s after the second.
    map->addSpecialEffectForChapter(4, chapterPicture(map, 4), "llama", qx::Vec2::ZERO);
    advanceSeconds(0.5);
    map->removeChapterFromMemory(4);
    advanceSeconds(0.3);
    qx::Sprite* again = chapterPicture(map, 4);
    map->addSpecialEffectForChapter(4, again, "llama", qx::Vec2::ZERO);
    // 0.9 s after the second load the old call would long have fired and the new one is not yet
    // due. With the 0.15 s below it is 1.05 s, and the one llama of the new load must be there.
    advanceSeconds(0.9);
    EXPECT_TRUE(picturesOf(again, "adventure_map_chapter_4_llama").empty()) << "the old pending call is gone";
    advanceSeconds(0.15);
    EXPECT_EQ(picturesOf(again, "adventure_map_chapter_4_llama").size(), 1u);
}

}  // namespace
