// The adventure map's chapters (a part of AdventureMapLayer; its header lists the other files): the map's pictures,
// fonts and particle systems as found, a chapter's picture with its effects, gate and stages, the preloading one
// chapter ahead, and the removal of the chapters out of view.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {
// Turns a vector counter-clockwise for positive angles. loadChapterBG passes negative ones: (0, R)
// turned by -40 degrees gives about (0.64 R, 0.77 R), a point further right on the rim.
qx::Vec2 rotated(const qx::Vec2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return qx::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// A missing entry gives 0, so a gate or stage without layout data is placed at the corner of its
// chapter's picture instead of stopping the build.
float layoutFloat(qx::Dictionary* entry, const char* key) {
    return entry ? entry->valueForKey(key)->floatValue() : 0.f;
}
}  // namespace

// ---- chapters ----------------------------------------------------------------------------------------

std::string AdventureMapLayer::getMapImageFullPathWithName(const std::string& name) {
    // Found once a visit: chapters built again ask for the same pictures.
    auto known = _picturePaths.find(name);
    // The key is the bare name, so the stored paths hold for one map tag only.
    if (known != _picturePaths.end()) return known->second;
    std::string path = Tools::imageNameByStageWithStage(name, s_MapTag);
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // The map's own picture wins, and the shared one under kStage stands in for it. If neither
    // exists, the map's own path is kept and remembered all the same; createMapSpriteWithName then
    // logs the failure.
    if (!files->isFileExist(path)) {
        std::string shared = Tools::imageNameByStageWithStage(name, kStage);
        if (files->isFileExist(shared)) path = std::move(shared);
    }
    _picturePaths.emplace(name, path);
    return path;
}

// May return null; the chapter builders test for it and leave out the part concerned.
qx::Sprite* AdventureMapLayer::createMapSpriteWithName(const std::string& name) {
    qx::Sprite* sprite = qx::Sprite::create(getMapImageFullPathWithName(name));
    if (!sprite) SmartLogger::log("AdventureMapLayer - no picture %s for %s", name.c_str(), s_MapTag.c_str());
    return sprite;
}

std::vector<std::string> AdventureMapLayer::mapPicturePaths(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(getMapImageFullPathWithName(name));
    return paths;
}

// Passes on only the pictures not asked for before. Each is entered in the list as soon as it is
// met, so a path that occurs twice in one call is decoded once. With A held, a call with A, B, B
// decodes B alone.
void AdventureMapLayer::holdPicturesWhileUp(const std::vector<std::string>& pictures) {
    std::vector<std::string> fresh;
    for (const std::string& picture : pictures) {
        if (std::find(_heldPictures.begin(), _heldPictures.end(), picture) != _heldPictures.end()) continue;
        _heldPictures.push_back(picture);
        fresh.push_back(picture);
    }
    if (!fresh.empty()) _picturesAhead.decode(fresh);
}

// The same fallback as for pictures, from the map's own font to the shared one, but looked up anew
// on each call.
qx::LabelBMFont* AdventureMapLayer::createMapFontWithName(const std::string& font, const std::string& text) {
    std::string path = Tools::fontNameByStageWithStageWithNoCache(font, s_MapTag);
    if (!qx::FileUtils::getInstance()->isFileExist(path))
        path = Tools::fontNameByStageWithStageWithNoCache(font, kStage);
    return qx::LabelBMFont::create(text, path);
}

qx::ParticleSystemQuad* AdventureMapLayer::createMapParticleSystem(const std::string& name) {
    if (qx::ParticleSystemQuad* particles = Tools::emitterByStageWithStage(name, s_MapTag)) return particles;
    return Tools::emitterByStageWithStage(name, kStage);
}

// Each key of the dictionary is an effect's name and its value holds the place in the chapter's
// picture. An entry without a place is logged and skipped, and the remaining effects are still
// added.
void AdventureMapLayer::addEffects(qx::Dictionary* effects, int chapter, qx::Sprite* chapterBg) {
    if (!effects || !chapterBg) return;
    for (const std::string& name : effects->keys()) {
        auto* place = dynamic_cast<qx::Dictionary*>(effects->objectForKey(name));
        if (!place) {
            SmartLogger::log("AdventureMapLayer::addEffects - %s of chapter %d has no place", name.c_str(), chapter);
            continue;
        }
        const qx::Vec2 point(static_cast<float>(place->valueForKey("x_position")->intValue()),
                             static_cast<float>(place->valueForKey("y_position")->intValue()));
        addSpecialEffectForChapter(chapter, chapterBg, name, point);
    }
}

// These timers run on the layer, not on the chapter's picture, so removing the picture would not
// stop them and they would go on working on nodes that are gone. That is why
// removeChapterFromMemory calls this first.
void AdventureMapLayer::stopAllScheduleEffectsForChapter(int chapter) {
    // The decorations' own calls on the layer, then the signs' blinks of the chapter's special areas.
    for (auto it = v_ChapterTimers.begin(); it != v_ChapterTimers.end();) {
        if (it->first != chapter) {
            ++it;
            continue;
        }
        unschedule(it->second);
        // erase returns the entry after the removed one, so the loop must not advance again here.
        it = v_ChapterTimers.erase(it);
    }
    // The blinks have fixed keys and are not recorded in v_ChapterTimers, hence this table.
    // Chapters count from 0, so the entry for chapter 5 belongs to the picture world_6. A new sign
    // with a timer of this kind needs a row here.
    static constexpr struct {
        const char* map;
        int chapter;
        const char* key;
    } kSignBlinks[] = {
        {kStage, 0, kEasterSignBlinkKey},
        {kStage, 5, kHalloweenSignBlinkKey},
        {kStage, 7, kDragonLairSignBlinkKey},
        {"adventure_halloween", 0, kBackToMapSignBlinkKey},
    };
    for (const auto& blink : kSignBlinks) {
        if (s_MapTag == blink.map && chapter == blink.chapter) unschedule(blink.key);
    }
}

// A chapter's picture carries its index as its tag in the world node; loadChapterBG sets it. Null
// means that the chapter is not built at present.
qx::Sprite* AdventureMapLayer::getChapterBg(int chapter) const {
    return p_World ? dynamic_cast<qx::Sprite*>(p_World->getChildByTag(chapter)) : nullptr;
}

// Builds one chapter from its picture upwards. Without a picture nothing else is built and the
// chapter is not counted, which matches removeChapterFromMemory: it lowers the count only when it
// finds a picture.
void AdventureMapLayer::loadChapter(int chapter) {
    qx::Sprite* bg = loadChapterBG(chapter);
    if (!bg) return;
    ++n_LoadedChapterCount;
    qx::Array* chapters = readLayoutChapters();
    const int count = static_cast<int>(chapters->count());
    if (chapter >= count) return;  // the under-construction end: its picture alone
    auto* entry = dynamic_cast<qx::Dictionary*>(chapters->objectAtIndex(static_cast<size_t>(chapter)));
    if (!entry) {
        SmartLogger::log("AdventureMapLayer::loadChapter - chapter %d of %s is no dictionary", chapter,
                         s_MapTag.c_str());
        return;
    }
    // A gate leads to the next chapter, so the last one of the layout has none. With 8 chapters in
    // the layout, 0 to 6 get a gate, 7 gets stages only, and 8 is the picture alone.
    if (chapter < count - 1) loadChapterGate(dynamic_cast<qx::Dictionary*>(entry->objectForKey("gate")), bg, chapter);
    loadChapterStages(dynamic_cast<qx::Array*>(entry->objectForKey("stages")), bg, chapter);
    addEffects(dynamic_cast<qx::Dictionary*>(entry->objectForKey("effects")), chapter, bg);
    addSpecialAreasForChapter(chapter, bg);
    refreshFBFriendsForChapter(chapter);
    if (shouldAddFakeFriends()) refreshNpcForChapter(chapter);
}

// Puts the chapter's picture on the rim of the wheel and tags it with its index. The caller must
// have made sure that p_World exists.
qx::Sprite* AdventureMapLayer::loadChapterBG(int chapter) {
    // RGB565 takes 16 bits a pixel instead of 32, which matters for pictures of this size. The
    // setting is global, so it is put back right after the load and before the null test;
    // otherwise a missing picture would leave later ones without their alpha.
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGB565);
    qx::Sprite* bg = createMapSpriteWithName(qx::String::createWithFormat("world_%d", chapter + 1)->getString());
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA8888);
    if (!bg) return nullptr;
    // On a special map the first chapter is drawn above its neighbours, whatever order they were
    // built in.
    const bool raised = chapter == 0 && isSpecialChapter(s_MapTag);
    p_World->addChild(bg, raised ? 1 : 0, chapter);
    const qx::Size size = bg->getContentSize();
    // The anchor is a fixed point in the picture's own units, turned into a fraction of its size:
    // a point at 300 in a picture 1200 wide gives 0.25. A size of zero falls back to the middle
    // and avoids the division.
    bg->setAnchorPoint(qx::Vec2(size.width > 0.f ? kChapterAnchorX / size.width : 0.5f,
                                size.height > 0.f ? kChapterAnchorY / size.height : 0.5f));
    // Moves the wheel's centre to the left on windows wider than the design. With a window 1200
    // wide and an anchor at 500 the shift is -(600 - 500) = -100; on narrower windows it is 0.
    const float b = sz_WinSize.width > kDesignWidth ? -(sz_WinSize.width * 0.5f - kChapterAnchorX) : 0.f;
    const qx::Vec2 pivot(b, 0.f);
    if (chapter > 0) {
        // One step is 40 degrees in radians, negative because later chapters follow clockwise, so
        // nine steps make a full turn. setRotation below counts clockwise as positive and in
        // degrees; both must describe the same step, or the pictures would tilt against the rim.
        const float radians = -0.6981317f * static_cast<float>(chapter);
        bg->setPosition(pivot + rotated(qx::Vec2(0.f, kWorldRadius), radians));
        bg->setRotation(kChapterDegrees * static_cast<float>(chapter));
    } else {
        bg->setPosition(qx::Vec2(b, kWorldRadius));
    }
    return bg;
}

// Places the gate, its three medal counters and the locked door. The gate itself stays visible
// once the way is open; only the counters and the door with its lock are hidden. A chapter without
// a slot in p_Gates gets no gate.
void AdventureMapLayer::loadChapterGate(qx::Dictionary* gateInfo, qx::Sprite* bg, int chapter) {
    qx::Sprite* gate = createMapSpriteWithName("adventure_map_chapter_gate");
    if (!gate || chapter < 0 || chapter >= static_cast<int>(p_Gates->count())) return;
    gate->setPosition(qx::Vec2(layoutFloat(gateInfo, "x_position"), layoutFloat(gateInfo, "y_position")));
    bg->addChild(gate, 2, kGateTag);
    // Removing and inserting at the same index swaps the old entry for the new gate and leaves the
    // other chapters' gates at their indices.
    p_Gates->removeObjectAtIndex(static_cast<size_t>(chapter));
    p_Gates->insertObject(gate, static_cast<size_t>(chapter));

    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const AdventureModeMedals required = manager->getRequiredProgressToNextChapter(chapter);
    const AdventureModeMedals progress = manager->getProgressToNextChapter(chapter);
    const qx::Size g = gate->getContentSize();
    const struct {
        const char* picture;
        int tag;
        float x, y;
        int held, needed;
    } counters[] = {
        {"adventure_map_chapter_gate_challenge_count_indicator_bronze", 1, 0.2f, 1.3f, progress.bronze,
         required.bronze},
        {"adventure_map_chapter_gate_challenge_count_indicator_silver", 2, 0.5f, 1.35f, progress.silver,
         required.silver},
        {"adventure_map_chapter_gate_challenge_count_indicator_gold", 3, 0.8f, 1.3f, progress.gold, required.gold},
    };
    // The gate of a chapter is open when the chapter after it is unlocked.
    const bool open = !manager->isChapterLocked(chapter + 1);
    for (const auto& c : counters) {
        qx::Sprite* counter = createMapSpriteWithName(c.picture);
        if (!counter) continue;
        counter->setPosition(qx::Vec2(g.width * c.x, g.height * c.y));
        gate->addChild(counter, 1, c.tag);
        // The held medals are capped at the number needed: 7 held of 5 reads "5/5", not "7/5".
        const std::string text =
            qx::String::createWithFormat("%d/%d", std::min(c.held, c.needed), c.needed)->getString();
        if (qx::LabelBMFont* label = createMapFontWithName("adventure_map_stage_number_font", text)) {
            const qx::Size cs = counter->getContentSize();
            label->setScale(f_ResolutionScale);
            label->setPosition(qx::Vec2(cs.width * 0.5f, cs.height * 0.67f));
            counter->addChild(label, 0, 0);
        }
        counter->setVisible(!open);
    }
    if (qx::Sprite* door = createMapSpriteWithName("adventure_map_chapter_gate_1")) {
        door->setPosition(qx::Vec2(g.width * 0.37f, g.height * 0.5f));
        gate->addChild(door, 0, 0);
        // Two locks: the plain one while the gate's own chapter is still locked, the gem one when
        // the player has reached this chapter but not the next.
        qx::Sprite* lock = createMapSpriteWithName(
            manager->isChapterLocked(chapter) ? "adventure_map_chapter_gate_lock_1" : "gem_locked_chapter_icon");
        if (lock) {
            const qx::Size d = door->getContentSize();
            lock->setPosition(qx::Vec2(d.width * 0.5f, d.height * 0.45f));
            door->addChild(lock, 0, 0);
            lock->setVisible(!open);
        }
        door->setVisible(!open);
    }
    standUpright(gate);
}

// Builds the chapter's stages and enters them in the map's slots. Stages beyond kStagesPerChapter
// are ignored, since their numbers would run into the next chapter's.
void AdventureMapLayer::loadChapterStages(qx::Array* stages, qx::Sprite* bg, int chapter) {
    if (!stages) return;
    const int count = std::min(static_cast<int>(stages->count()), kStagesPerChapter);
    for (int k = 0; k < count; ++k) {
        auto* info = dynamic_cast<qx::Dictionary*>(stages->objectAtIndex(static_cast<size_t>(k)));
        AdventureMapStage* stage = createStage();
        if (!stage) continue;
        stage->setIsInView(true);
        stage->setPosition(qx::Vec2(layoutFloat(info, "x_position"), layoutFloat(info, "y_position")));
        stage->setTag(k);
        // Numbers run through the whole map from 1. If a chapter had 10 stages, the one at k = 3
        // in chapter 2 would be number 24 and go into slot 23, while its tag stays 3.
        const int number = kStagesPerChapter * chapter + k + 1;
        stage->setStageNumber(number);
        bg->addChild(stage, 2);
        // Only ever raised here, so building an earlier chapter again does not lower it. The
        // number has to be set before isLocked is asked.
        if (!stage->isLocked()) n_LastUnlockedStageNumber = std::max(n_LastUnlockedStageNumber, number);
        rotateStageToFaceCenter(stage, bg);
        setStageSlot(number - 1, stage);
    }
}

// Loads the chapter's pictures into the texture cache in the background, so that loadChapter has
// less to read when it builds. The list should follow what the builders use; a picture left out is
// simply loaded during the build.
void AdventureMapLayer::asyncLoadChapter(int chapter) {
    const bool locked = AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter);
    const std::string names[] = {
        qx::String::createWithFormat("world_%d", chapter + 1)->getString(),
        "adventure_map_chapter_gate",
        "adventure_map_chapter_gate_challenge_count_indicator_gold",
        "adventure_map_chapter_gate_challenge_count_indicator_silver",
        "adventure_map_chapter_gate_challenge_count_indicator_bronze",
        "adventure_map_chapter_gate_1",
        locked ? "adventure_map_chapter_gate_lock_1" : "gem_locked_chapter_icon",
        "stage_player_default_pic",
        "stage_location_icon_active",
        "stage_medal_gold",
        "stage_medal_silver",
        "stage_medal_bronze",
        "stage_player_location",
        "stage_medal_locked",
        "stage_location_icon_selected_active",
    };
    // Uses the same lookup as the sprites, because the cache is keyed by path: a different path
    // would load the picture twice.
    for (const std::string& name : names) loadAsyncSprite(getMapImageFullPathWithName(name));
}

void AdventureMapLayer::loadAsyncSprite(const std::string& path) {
    // The outcome is not needed: the build makes its sprites either way, and the map may be gone by then.
    qx::TextureCache::getInstance()->addImageAsync(path, [](qx::Texture2D*) {});
}

// Keeps two ranges of chapters around the visible one: the preloaded range grows as soon as the
// view reaches its edge, the built range only once the view has passed the middle of the edge
// chapter. Decoding thus gets a head start on building. Each range grows by at most one chapter a
// call.
void AdventureMapLayer::updateChaptersBackgroundAsyncLoading(float) {
    if (b_IsBusy || !p_World) return;
    const int c = getCurrentVisibleChapter(p_World->getRotation());
    if (c >= n_LastPreloadedChapter && n_LastPreloadedChapter < n_ChapterCount - 1) {
        asyncLoadChapter(++n_LastPreloadedChapter);
    } else if (c <= n_FirstPreloadedChapter && n_FirstPreloadedChapter >= 1) {
        asyncLoadChapter(--n_FirstPreloadedChapter);
    }
    const bool pastMiddle = isCurrentVisibleChapterViewIsToTheRightFromCenter();
    if (pastMiddle && c >= n_LastLoadedChapter && n_LastLoadedChapter < n_ChapterCount - 1) {
        // The order matters: the range grows first, then the far end is removed, then the new
        // chapter is built, so that the limit is not exceeded in between. fixVisibleChaptersZOrder
        // comes last because it needs the new picture.
        ++n_LastLoadedChapter;
        manageChaptersBackgroundRemoval(true);
        loadChapter(n_LastLoadedChapter);
        fixVisibleChaptersZOrder();
    } else if (!pastMiddle && c <= n_FirstLoadedChapter && n_FirstLoadedChapter >= 1) {
        --n_FirstLoadedChapter;
        manageChaptersBackgroundRemoval(false);
        loadChapter(n_FirstLoadedChapter);
        fixVisibleChaptersZOrder();
    }
}

// Frees the chapter at the end the view is moving away from. The new chapter is not in
// n_LoadedChapterCount yet. With a limit of 3 and chapters 0 to 2 built, moving forward removes 0,
// leaves 1 to 3 as the range, and the count goes from 3 to 2 and back to 3.
void AdventureMapLayer::manageChaptersBackgroundRemoval(bool forward) {
    // Called with the window already grown by the chapter about to be built.
    if (n_LoadedChapterCount < kMaxLoadedChapters) return;
    if (forward) {
        removeChapterFromMemory(n_FirstLoadedChapter);
        // The preloaded range shrinks along with the built one, so the removed chapter is
        // preloaded again when the view returns to it.
        ++n_FirstPreloadedChapter;
        ++n_FirstLoadedChapter;
    } else {
        removeChapterFromMemory(n_LastLoadedChapter);
        --n_LastLoadedChapter;
        --n_LastPreloadedChapter;
    }
}

// Takes a chapter off the wheel with its timers, gate and stages, and leaves its slots filled for
// code that looks stages up by index.
void AdventureMapLayer::removeChapterFromMemory(int chapter) {
    stopAllScheduleEffectsForChapter(chapter);
    qx::Sprite* bg = getChapterBg(chapter);
    if (!bg) return;
    // The selected stage is not held: it must not outlive its chapter here.
    if (p_SelectedStage && p_SelectedStage->getParent() == bg) p_SelectedStage = nullptr;
    bg->removeFromParentAndCleanup(true);
    --n_LoadedChapterCount;
    // The last chapter is the under-construction end, which has no stages and so no slots to
    // refill.
    if (chapter >= n_ChapterCount - 1) return;
    for (int k = 0; k < kStagesPerChapter; ++k) {
        // The new stage has no parent and replaces the one that went with the picture. The slot
        // index is the one loadChapterStages uses, stage number minus 1, so building the chapter
        // again overwrites it.
        if (AdventureMapStage* stage = createStage()) setStageSlot(kStagesPerChapter * chapter + k, stage);
    }
}

// Setting a child's order to its present value moves it behind its equals in the drawing sequence.
// Done from the first chapter to the last, this makes later chapters overlap earlier ones. Without
// it, a chapter 0 built after 1 and 2 would be drawn over chapter 1.
void AdventureMapLayer::fixVisibleChaptersZOrder() {
    for (int i = n_FirstLoadedChapter; i <= n_LastLoadedChapter; ++i) {
        if (qx::Sprite* bg = getChapterBg(i)) p_World->reorderChild(bg, bg->getZOrder());
    }
}
