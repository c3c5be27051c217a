/*
 * Draws one stage of the adventure map and keeps its icon, number, three medals and markers in
 * line with the stage's challenges. Creation builds every sprite with a stand-by look;
 * setStageNumber then fetches the challenges, and the lock and completion flags and the pictures
 * follow from them. Changing a picture replaces the sprite node, so the member pointers must be
 * read afresh after any state change. Friends' pictures are first queued, then turned into markers
 * in one go, fanned out behind the player's marker. Taps on the markers spread or regroup that
 * fan, and a busy flag, cleared by the animations' last steps, holds off further taps meanwhile.
 */
#include "adventure/AdventureMapStage.h"

#include <new>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kStageNumberFont = "adventure_map_stage_number_font";
constexpr const char* kIconActive = "stage_location_icon_active";
constexpr const char* kIconLocked = "stage_location_icon_locked";
constexpr const char* kIconSelected = "stage_location_icon_selected_active";
constexpr const char* kMedalLocked = "stage_medal_locked";
constexpr const char* kShatterName = "adventure_map_lock_shatter";
// Seconds for the whole shatter, shared among the frames that were found: 8 frames last 0.1 s
// each, 4 frames 0.2 s each.
constexpr float kUnlockDuration = 0.8f;
constexpr GLubyte kMedalNotWonOpacity = 220;
// Degrees between neighbouring markers in the closed fan. With the player's marker upright in
// front, the friends lean by 4, 8, 12 and so on.
constexpr float kMarkerFanStep = 4.f;
constexpr const char* kPlayerDefaultPicture = "stage_player_default_pic";
constexpr const char* kPlayerLocation = "stage_player_location";
constexpr const char* kMedalHalo = "popup-medal_halo";

// The map's own picture when it has one, else the main map's.
std::string stagePicturePath(const std::string& name, const std::string& mapTag) {
    std::string path = Tools::imageNameByStageWithStage(name, mapTag);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        // The fallback path is returned unchecked, so it may name a picture that does not exist
        // either; code that makes a sprite from it has to allow for a null result.
        path = Tools::imageNameByStageWithStage(name, AdventureMapStage::kFallbackMapTag);
    }
    return path;
}

// The map's own font when it has one, else the main map's.
std::string stageFontPath(const std::string& fontName, const std::string& mapTag) {
    std::string font = Tools::fontNameByStageWithStageWithNoCache(fontName, mapTag);
    if (!FileUtils::getInstance()->isFileExist(font)) {
        font = Tools::fontNameByStageWithStageWithNoCache(fontName, AdventureMapStage::kFallbackMapTag);
    }
    return font;
}

// One naming rule for both the picture files and the sprite frame cache keys: the base name plus
// _0, _1 and so on up to kShatterFrames - 1.
std::string shatterFrame(int i) {
    return std::string(kShatterName) + "_" + std::to_string(i);
}

// Accepts null and sprites without a texture, such as the empty ones buildSprites puts in for
// missing pictures. The setting belongs to the texture, so it reaches every sprite sharing it.
void smooth(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

void smooth(LabelBMFont* label) {
    if (label && label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
}

// Anything that is neither bronze nor silver gives the gold picture, so callers must keep the
// value in range themselves.
const char* medalImage(int medal) {
    switch (medal) {
        case ADVENTURE_MAP_STAGE_MEDAL_BRONZE:
            return "stage_medal_bronze";
        case ADVENTURE_MAP_STAGE_MEDAL_SILVER:
            return "stage_medal_silver";
        default:
            return "stage_medal_gold";
    }
}

// Gives null for a missing array or an index past the end. The cast is unchecked, so the array may
// hold sprites only.
Sprite* at(Array* markers, size_t index) {
    return markers && index < markers->count() ? static_cast<Sprite*>(markers->objectAtIndex(index)) : nullptr;
}

// A missing challenge counts as not completed, which lets callers pass the result of
// getChallengeForMedal without a check.
bool completed(const AdventureModeChallenge* challenge) {
    return challenge && challenge->isCompletedSuccessfully();
}

// The number of whole UTF-8 characters' bytes among the first `characters` characters of the text.
size_t bytesOfCharacters(const std::string& text, size_t characters) {
    size_t bytes = 0;
    for (size_t seen = 0; bytes < text.size() && seen < characters; ++seen) {
        // Takes the lead byte, then the continuation bytes of the form 10xxxxxx, so a cut never
        // lands inside a character. For "Zoë" two characters give 2 bytes and three give 4, as the
        // last letter takes two bytes.
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    return bytes;
}

}  // namespace

// The dot is added only when something was cut off. With a limit of 3 characters, "Anna" would
// become "Ann." while "Ann" stays as it is.
std::string AdventureMapStage::shortFriendName(const std::string& firstName) {
    const size_t bytes = bytesOfCharacters(firstName, kFriendNameCharacters);
    if (bytes >= firstName.size()) return firstName;
    return firstName.substr(0, bytes) + ".";
}

// Resolves the names by the same fallback rule as the sprites, so the paths listed are those the
// stage opens later for these names.
std::vector<std::string> AdventureMapStage::pictures(const std::string& mapTag) {
    std::vector<std::string> names = {kIconActive, kIconLocked,     kIconSelected,        kMedalLocked,
                                      kMedalHalo,  kPlayerLocation, kPlayerDefaultPicture};
    // Relies on the medal constants being consecutive from bronze to gold, as do the other loops
    // over medals.
    for (int medal = ADVENTURE_MAP_STAGE_MEDAL_BRONZE; medal <= ADVENTURE_MAP_STAGE_MEDAL_GOLD; ++medal) {
        names.push_back(medalImage(medal));
    }
    for (int i = 0; i < kShatterFrames; ++i) names.push_back(shatterFrame(i));
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(stagePicturePath(name, mapTag));
    // The number font draws from page pictures of its own; they are appended to the same list.
    BMFontConfiguration::addPagePicturesOf(paths, stageFontPath(kStageNumberFont, mapTag));
    return paths;
}

// The stage comes back autoreleased, so the caller must add it to a parent or retain it. Null
// means that allocation or initialisation failed.
AdventureMapStage* AdventureMapStage::createWithMapTag(const std::string& mapTag) {
    auto* stage = new (std::nothrow) AdventureMapStage();
    if (stage && stage->initWithMapTag(mapTag)) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

// The order counts: the map tag must be set before any sprite is made, because every picture path
// is built from it, and the friend marker array must exist before the marker methods run, as they
// read its count without a null check.
bool AdventureMapStage::initWithMapTag(const std::string& mapTag) {
    if (!Node::init()) return false;
    f_ScaleFactor = Tools::isHighRes() ? 1.f : 0.5f;
    s_MapTag = mapTag;
    g_isInChallenge = true;
    // Released before being replaced, so that running the initialisation again does not leak the
    // earlier array. The new one is retained here and let go in the destructor.
    QX_SAFE_RELEASE(p_FriendMarkers);
    p_FriendMarkers = Array::create();
    p_FriendMarkers->retain();
    QX_SAFE_RELEASE(p_PendingFriendPictures);
    p_PendingFriendPictures = Array::create();
    p_PendingFriendPictures->retain();
    if (!p_FriendNameLabels) {
        p_FriendNameLabels = Array::create();
        p_FriendNameLabels->retain();
    }
    b_MarkersSpread = false;
    // A placeholder until the map places it (setIsInView).
    b_IsInView = false;
    b_MarkerAnimationBusy = false;
    // Only the size is kept, for fitting friends' names to the picture's width; the sprite itself
    // is never added to the stage. Without the picture the size stays as it was, and the fitting
    // copes with a zero width.
    if (Sprite* picture = createStageSpriteWithName(kPlayerDefaultPicture)) {
        m_DefaultPictureSize = picture->getContentSize();
    }
    buildSprites();
    preloadAnimations();
    return true;
}

// Only the arrays held by an explicit retain are released here. The sprites and labels shown are
// children, and the node lets go of those itself.
AdventureMapStage::~AdventureMapStage() {
    QX_SAFE_RELEASE_NULL(p_Challenges);
    QX_SAFE_RELEASE_NULL(p_FriendMarkers);
    QX_SAFE_RELEASE_NULL(p_PendingFriendPictures);
    QX_SAFE_RELEASE_NULL(p_FriendNameLabels);
}

// Places everything relative to the icon's height, so the icon has to be made first. With an icon
// 100 high, its centre is at y 20, the gold and bronze medals at -50 and the silver one slightly
// lower at -60.
void AdventureMapStage::buildSprites() {
    // A picture missing from both sets leaves an empty sprite in its place, so the layout still holds.
    auto make = [this](const char* name) {
        Sprite* sprite = createStageSpriteWithName(name);
        if (!sprite) sprite = Sprite::create();
        smooth(sprite);
        return sprite;
    };
    p_StageIcon = make(kIconActive);
    const Size icon = p_StageIcon->getContentSize();
    p_StageIcon->setPosition(Vec2(0.f, 0.2f * icon.height));
    addChild(p_StageIcon, 0);
    const Vec2 iconAt = p_StageIcon->getPosition();

    p_GoldMedal = make(medalImage(ADVENTURE_MAP_STAGE_MEDAL_GOLD));
    // The side medals are shifted by 0.8 of their own width, gold to the right and bronze to the
    // left. changeMedalState later carries these positions over to the new sprites.
    p_GoldMedal->setPosition(Vec2(0.8f * p_GoldMedal->getContentSize().width, iconAt.y - 0.7f * icon.height));
    addChild(p_GoldMedal, 1);
    p_SilverMedal = make(medalImage(ADVENTURE_MAP_STAGE_MEDAL_SILVER));
    p_SilverMedal->setPosition(Vec2(0.f, iconAt.y - 0.8f * icon.height));
    addChild(p_SilverMedal, 1);
    p_BronzeMedal = make(medalImage(ADVENTURE_MAP_STAGE_MEDAL_BRONZE));
    p_BronzeMedal->setPosition(Vec2(-0.8f * p_BronzeMedal->getContentSize().width, iconAt.y - 0.7f * icon.height));
    addChild(p_BronzeMedal, 1);

    p_PlayerMarker = make(kPlayerLocation);
    // Anchored at the bottom middle, so rotation fans the marker around its foot and scaling makes
    // it grow out of that point.
    p_PlayerMarker->setAnchorPoint(Vec2(0.5f, 0.f));
    p_PlayerMarker->setPosition(markerRestingPosition(p_PlayerMarker));
    // Stays hidden until showPlayerMarker is called. Several marker methods read this visibility
    // to decide whether the player takes part in the fan.
    p_PlayerMarker->setVisible(false);
    addChild(p_PlayerMarker, 1);
    f_AngleOnWorldMap = 0.f;
}

// Registers each shatter picture as a frame covering the whole picture. Pictures that cannot be
// loaded are skipped, and playUnlockAnimation then makes do with the frames it finds.
void AdventureMapStage::preloadAnimations() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < kShatterFrames; ++i) {
        const std::string name = shatterFrame(i);
        Sprite* sprite = Sprite::create(getStageImageFullPathWithName(name)->getCString());
        if (!sprite || !sprite->getTexture()) continue;
        const Size size = sprite->getContentSize();
        cache->addSpriteFrame(
            SpriteFrame::createWithTexture(sprite->getTexture(), Rect(0.f, 0.f, size.width, size.height)), name);
    }
}

// ---- assets ---------------------------------------------------------------------------------------------

Sprite* AdventureMapStage::createStageSpriteWithName(const std::string& name) {
    // The map's own picture when it has one, else the main map's (asked for only where it is).
    const std::string path = getStageImageFullPathWithName(name)->getString();
    // A path other than the map's own means the fallback was taken. When the stage already uses
    // the fallback tag the two are equal and nothing is logged.
    if (path != Tools::imageNameByStageWithStage(name, s_MapTag)) {
        SmartLogger::log("createStageSpriteWithName - file not found, falling back to %s directory", kFallbackMapTag);
    }
    return Sprite::create(path);
}

LabelBMFont* AdventureMapStage::createStageFontWithName(const std::string& fontName, const std::string& text) {
    return LabelBMFont::create(text, stageFontPath(fontName, s_MapTag));
}

String* AdventureMapStage::getStageImageFullPathWithName(const std::string& name) {
    return String::create(stagePicturePath(name, s_MapTag));
}

// Tries the map's own particle first. The second attempt may give null as well, which playParticle
// checks for.
ParticleSystemQuad* AdventureMapStage::createStageParticleSystem(const std::string& name) {
    if (ParticleSystemQuad* particle = Tools::emitterByStageWithStage(name, s_MapTag)) return particle;
    return Tools::emitterByStageWithStage(name, kFallbackMapTag);
}

// ---- stage and challenges -------------------------------------------------------------------------------

void AdventureMapStage::setStageNumber(int number) {
    // Numbers shown count from 1 while the manager counts from 0, so stage 5 asks for index 4. The
    // number must be stored before setChallenges, which may build the label that prints it.
    n_StageNumber = number;
    setChallenges(AdventureModeChallengeManager::sharedManager()->getChallengesForStage(number - 1));
}

void AdventureMapStage::replaceChallenges(Array* challenges) {
    // Retained before the old array is released, so that passing in the array already held cannot
    // destroy it.
    QX_SAFE_RETAIN(challenges);
    QX_SAFE_RELEASE(p_Challenges);
    p_Challenges = challenges;
    // Both flags described the previous challenges; setChallenges works them out again from the
    // new ones.
    b_IsComplete = false;
    b_IsLocked = false;
}

// Rebuilds the whole look from the challenges, so it can be called again whenever their state has
// changed. The first challenge alone decides whether the stage is locked.
void AdventureMapStage::setChallenges(Array* challenges) {
    replaceChallenges(challenges);
    AdventureModeChallenge* first = getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_BRONZE);
    AdventureModeChallenge* second = getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_SILVER);
    AdventureModeChallenge* third = getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_GOLD);
    // Without a first challenge there is nothing to play, so the stage is shown as locked, with no
    // medals and no number.
    if (!first) {
        for (int medal = ADVENTURE_MAP_STAGE_MEDAL_BRONZE; medal <= ADVENTURE_MAP_STAGE_MEDAL_GOLD; ++medal) {
            if (Sprite* sprite = getMedal(medal)) sprite->setVisible(false);
        }
        b_IsLocked = true;
        changeStageState(false);
        return;
    }
    // The medals are replaced before changeStageState because new sprites start out visible. In
    // the reverse order a locked stage would show its medals.
    changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_BRONZE, completed(first));
    changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_SILVER, completed(second));
    changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_GOLD, completed(third));
    b_IsLocked = first->isLocked();
    changeStageState(!b_IsLocked);
    // All three must be completed. A stage with only two challenges therefore never counts as
    // complete.
    b_IsComplete = completed(first) && completed(second) && completed(third);
}

int AdventureMapStage::getNumberOfChallenges() const {
    return p_Challenges ? static_cast<int>(p_Challenges->count()) : 0;
}

// The medal's value doubles as the index into the challenges. Null comes back for a value outside
// bronze to gold, for a stage with too few challenges, and for an entry of another type.
AdventureModeChallenge* AdventureMapStage::getChallengeForMedal(int medal) const {
    if (medal < ADVENTURE_MAP_STAGE_MEDAL_BRONZE || medal > ADVENTURE_MAP_STAGE_MEDAL_GOLD) return nullptr;
    if (getNumberOfChallenges() <= medal) return nullptr;
    return dynamic_cast<AdventureModeChallenge*>(p_Challenges->objectAtIndex(static_cast<size_t>(medal)));
}

// True when the challenge the manager calls active is one of this stage's; false when none is
// active or no challenges are set.
bool AdventureMapStage::isLastStageVisited() const {
    AdventureModeChallenge* active = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
    return active && p_Challenges && p_Challenges->containsObject(active);
}

// Returns a reference to the member itself, so changeMedalState can put a new sprite in its place.
// Values other than bronze and silver lead to the gold slot.
Sprite*& AdventureMapStage::medalSlot(int medal) {
    switch (medal) {
        case ADVENTURE_MAP_STAGE_MEDAL_BRONZE:
            return p_BronzeMedal;
        case ADVENTURE_MAP_STAGE_MEDAL_SILVER:
            return p_SilverMedal;
        default:
            return p_GoldMedal;
    }
}

// The cast lets one switch serve both reading and replacing; nothing is modified through it here.
Sprite* AdventureMapStage::getMedal(int medal) const {
    return const_cast<AdventureMapStage*>(this)->medalSlot(medal);
}

// ---- display --------------------------------------------------------------------------------------------

void AdventureMapStage::changeStageState(bool enabled) {
    // The icon is replaced first, because the number takes its position and z order from the icon.
    // When disabled, the number is only hidden; the next enabling removes it and builds a new one.
    changeBtnStageToEnabled(enabled);
    if (enabled) {
        showStageNumber();
    } else if (p_StageNumberLabel) {
        p_StageNumberLabel->setVisible(false);
    }
    for (int medal = ADVENTURE_MAP_STAGE_MEDAL_BRONZE; medal <= ADVENTURE_MAP_STAGE_MEDAL_GOLD; ++medal) {
        if (Sprite* sprite = getMedal(medal)) sprite->setVisible(enabled);
    }
}

Sprite* AdventureMapStage::replaceIcon(const std::string& name) {
    Sprite* icon = createStageSpriteWithName(name);
    if (!icon) return p_StageIcon;  // the old picture stays rather than leaving the stage without a button
    const Vec2 at = p_StageIcon ? p_StageIcon->getPosition() : Vec2::ZERO;
    // Cleanup also ends actions on the old icon, such as a press bounce in progress. The new icon
    // begins at its normal scale, and only the position is carried over.
    if (p_StageIcon) p_StageIcon->removeFromParentAndCleanup(true);
    smooth(icon);
    icon->setPosition(at);
    addChild(icon, 0);
    p_StageIcon = icon;
    return icon;
}

void AdventureMapStage::changeBtnStageToEnabled(bool enabled) {
    replaceIcon(enabled ? kIconActive : kIconLocked);
}

// Letting go shows the active icon without looking at b_IsLocked, so this is meant for unlocked
// stages; on a locked one it would replace the locked picture.
void AdventureMapStage::changeToPressedState(bool pressed) {
    replaceIcon(pressed ? kIconSelected : kIconActive);
}

// Swaps the medal in place through the slot reference. If the new picture cannot be made, the old
// medal stays. The new sprite is visible whatever the old one was, so the caller settles
// visibility afterwards.
void AdventureMapStage::changeMedalState(int medal, bool achieved) {
    Sprite*& slot = medalSlot(medal);
    Sprite* sprite = createStageSpriteWithName(achieved ? medalImage(medal) : kMedalLocked);
    if (!sprite) return;
    const Vec2 at = slot ? slot->getPosition() : Vec2::ZERO;
    if (slot) slot->removeFromParentAndCleanup(true);
    smooth(sprite);
    sprite->setPosition(at);
    if (!achieved) sprite->setOpacity(kMedalNotWonOpacity);
    addChild(sprite, 1);
    slot = sprite;
}

void AdventureMapStage::showStageNumber() {
    // One label at a time: each call replaces the one shown before.
    if (p_StageNumberLabel) p_StageNumberLabel->removeFromParentAndCleanup(true);
    p_StageNumberLabel = createStageFontWithName(kStageNumberFont, std::to_string(n_StageNumber));
    // On failure the member is now null rather than pointing at the removed label, which is what
    // changeStageState tests before hiding it.
    if (!p_StageNumberLabel) return;
    smooth(p_StageNumberLabel);
    p_StageNumberLabel->setPosition(p_StageIcon->getPosition());
    addChild(p_StageNumberLabel, p_StageIcon->getZOrder() + 1);
    // The number pops up within 0.5 s, going slightly past its final size. With a scale factor of
    // 0.5 it runs from 0 to 0.6 and settles at 0.5.
    p_StageNumberLabel->setScale(0.f);
    p_StageNumberLabel->runAction(
        Sequence::create(ScaleTo::create(0.3f, 1.2f * f_ScaleFactor), ScaleTo::create(0.2f, f_ScaleFactor), nullptr));
}

// A locked stage gives no response. Otherwise the icon bounces and ends at scale 1, its normal
// size.
void AdventureMapStage::onStagePressed() {
    if (b_IsLocked) return;
    p_StageIcon->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.1f, 1.1f),
                                            ScaleTo::create(0.05f, 1.f), nullptr));
}

// Tested in the icon's own space, so scrolling or scaling of the map needs no extra handling. The
// area reaches half a height above the icon: for one 100 high, local y from 0 to 150 counts as a
// hit.
bool AdventureMapStage::isStagePressed(const Vec2& worldPoint) const {
    const Vec2 local = p_StageIcon->convertToNodeSpace(worldPoint);
    const Size size = p_StageIcon->getContentSize();
    return Rect(0.f, 0.f, size.width, 1.5f * size.height).containsPoint(local);
}

// Changes the icon and plays the shatter only. b_IsLocked, the medals and the number are left
// alone; those are settled by setChallenges.
void AdventureMapStage::playUnlockAnimation() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < kShatterFrames; ++i) {
        if (SpriteFrame* frame = cache->spriteFrameByName(std::string(kShatterName) + "_" + std::to_string(i))) {
            frames.push_back(frame);
        }
    }
    changeBtnStageToEnabled(true);
    if (Sprite* shatter = createStageSpriteWithName(std::string(kShatterName) + "_0")) {
        shatter->setPosition(p_StageIcon->getPosition());
        shatter->setTag(kShatterTag);
        addChild(shatter);
        // Used when no frame was cached: the first picture then simply stands for the same 0.8 s,
        // so the timing does not change.
        FiniteTimeAction* play = DelayTime::create(kUnlockDuration);
        if (!frames.empty()) {
            Animation* animation =
                Animation::createWithSpriteFrames(frames, kUnlockDuration / static_cast<float>(frames.size()));
            play = Animate::create(animation);
        }
        // The shatter removes itself after 0.9 s in all, so no pointer to it has to be kept.
        shatter->runAction(Sequence::create(play, DelayTime::create(0.1f), RemoveSelf::create(true), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(0.1f), TZFuncHelper::create([this] { changeBtnStageToEnabled(true); }),
                               nullptr));
}

void AdventureMapStage::playParticle(const std::string& name, int zOrder) {
    ParticleSystemQuad* particle = createStageParticleSystem(name);
    if (!particle) return;
    // The particle node leaves the stage on its own when it has finished, so nothing here keeps
    // track of it.
    particle->setAutoRemoveOnFinish(true);
    // Grouped particles move along with their emitter, so the effect stays on the stage while the
    // map scrolls.
    particle->setPositionType(ParticleSystem::PositionType::GROUPED);
    particle->setPosition(p_StageIcon->getPosition());
    addChild(particle, zOrder);
}

// The sound tied to this flash is the breaking lock. The build-up sound is started separately,
// through playBuildUpSound.
void AdventureMapStage::playBuildUpParticle() {
    playParticle("adventure_map_build_up_flash", 0);
    playBreakingSound();
}

void AdventureMapStage::playTeleportParticle() {
    playParticle("adventure_map_teleport_flash", 1);
}

void AdventureMapStage::playParticleGlowOnce() {
    playParticle("adventure_map_stage_glow", p_PlayerMarker->getZOrder());
}

void AdventureMapStage::playTeleportFromSound() {
    // The stage's sounds are asked for under the fallback tag whatever the map, unlike pictures,
    // fonts and particles.
    getSharedSoundHelper()->playStageEffect("adventure_map_teleport_from_stage.mp3", kFallbackMapTag);
}

void AdventureMapStage::playTeleportToSound() {
    getSharedSoundHelper()->playStageEffect("adventure_map_teleport_to_stage.mp3", kFallbackMapTag);
}

void AdventureMapStage::playBreakingSound() {
    getSharedSoundHelper()->playStageEffect("adventure_map_lock_break.mp3", kFallbackMapTag);
}

void AdventureMapStage::playBuildUpSound() {
    getSharedSoundHelper()->playStageEffect("adventure_map_build_up_before_lock_destroyed.mp3", kFallbackMapTag);
}

// Puts the halo on the medal to be won next: bronze when nothing is completed, silver after
// bronze, gold once silver is completed. With all three completed it stays on gold.
void AdventureMapStage::markCurrentChallenge() {
    if (p_CurrentChallengeHalo) p_CurrentChallengeHalo->removeFromParentAndCleanup(true);
    // Assigned straight after the old halo is removed, so the member is either the halo now shown
    // or null, never the removed one.
    p_CurrentChallengeHalo = createStageSpriteWithName(kMedalHalo);
    if (!p_CurrentChallengeHalo) return;
    int medal = ADVENTURE_MAP_STAGE_MEDAL_BRONZE;
    if (completed(getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_SILVER)) ||
        completed(getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_GOLD))) {
        medal = ADVENTURE_MAP_STAGE_MEDAL_GOLD;
    } else if (completed(getChallengeForMedal(ADVENTURE_MAP_STAGE_MEDAL_BRONZE))) {
        medal = ADVENTURE_MAP_STAGE_MEDAL_SILVER;
    }
    p_CurrentChallengeHalo->setPosition(getMedal(medal)->getPosition());
    p_CurrentChallengeHalo->setTag(kMedalHaloTag);
    addChild(p_CurrentChallengeHalo, 3);
}

// ---- the current challenge ------------------------------------------------------------------------------

AdventureModeChallenge* AdventureMapStage::currentChallenge() const {
    // Asked for anew on each call and never stored, since the answer changes as challenges are
    // completed. The stage number must have been set before.
    return AdventureModeChallengeManager::sharedManager()->getCurrentChallengeForStage(n_StageNumber - 1);
}

Vec2 AdventureMapStage::iconWorldPosition() const {
    // The icon's position is given in the stage's space, so the stage does the conversion, not the
    // icon.
    return convertToWorldSpace(p_StageIcon->getPosition());
}

void AdventureMapStage::startCurrentChallenge() {
    if (AdventureModeChallenge* challenge = currentChallenge()) {
        AdventureModeChallengeManager::sharedManager()->openChallenge(challenge);
    }
}

void AdventureMapStage::showCurrentChallenge() {
    // Checked here to avoid a pointless wait, and again after the delay, because the current
    // challenge may have changed by then. The wait runs on this node, so removing the stage with
    // cleanup cancels it.
    if (!currentChallenge()) return;
    runAction(Sequence::create(DelayTime::create(kShowChallengeDelay), TZFuncHelper::create([this] {
                                   AdventureModeChallenge* challenge = currentChallenge();
                                   if (!challenge) return;
                                   AdventureModeChallengeManager::sharedManager()->showChallengeScreenOnAdventureMap(
                                       challenge, iconWorldPosition());
                               }),
                               nullptr));
}

void AdventureMapStage::showCurrentChallengeForFirstExperience() {
    AdventureModeChallenge* challenge = currentChallenge();
    if (!challenge) return;
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // Shown at once, without the delay of showCurrentChallenge, so that the call for the popup's
    // buttons can follow directly.
    manager->showChallengeScreenOnAdventureMap(challenge, iconWorldPosition());
    manager->disableProgressPopupButtonsForFirstExperience();
}

std::string AdventureMapStage::getCurrentChallengeThemeTag() const {
    AdventureModeChallenge* challenge = currentChallenge();
    // The tag is empty when the stage has no current challenge, so callers must allow for that.
    return challenge ? challenge->getThemeTag() : "";
}

// ---- the player's and the friends' markers --------------------------------------------------------------

Vec2 AdventureMapStage::markerRestingPosition(const Node* marker) const {
    // The marker's foot stands half its own height above the icon's centre: with the icon at y 20
    // and a marker 80 high, at y 60. The result is in the stage's space, where the friends'
    // markers live too.
    const Vec2 icon = p_StageIcon->getPosition();
    return Vec2(icon.x, icon.y + 0.5f * marker->getContentSize().height);
}

void AdventureMapStage::setPlayerMarkerImage(Sprite* picture) {
    if (!picture) return;
    const Size marker = p_PlayerMarker->getContentSize();
    picture->setPosition(Vec2(0.5f * marker.width, 0.55f * marker.height));
    smooth(picture);
    // Held across the move, because the old parent may own the only reference and removal would
    // then destroy the picture.
    picture->retain();
    picture->removeFromParentAndCleanup(true);
    // A negative z order draws the picture behind the marker, whose own image forms the frame
    // around it.
    p_PlayerMarker->addChild(picture, -1);
    picture->release();
}

// Queues a friend's picture with a hidden name label attached. Nothing appears until
// showFriendPlayersMarkerImages turns the queue into markers. A picture that already carries a
// label keeps it.
void AdventureMapStage::addFriendImageSprite(Sprite* picture, const std::string& name) {
    if (!picture) return;
    if (!picture->getChildByTag(kFriendNameTag)) {
        if (LabelBMFont* label = createStageFontWithName(kStageNumberFont, name)) {
            smooth(label);
            label->setTag(kFriendNameTag);
            label->setVisible(false);
            // Fitted to the default picture's width; the move onto the marker sets the lasting scale.
            const float w = m_DefaultPictureSize.width;
            const float l = label->getContentSize().width;
            // Long names shrink to 95% of the picture's width, others get 0.85. For a picture 100
            // wide, a name 190 wide is scaled by 0.5 and one 80 wide by 0.85, both times the scale
            // factor. The zero checks guard the division.
            const bool tooWide = w > 0.f && l > 0.f && l / w > 0.95f;
            label->setScale(tooWide ? 0.95f * w / l * f_ScaleFactor : 0.85f * f_ScaleFactor);
            p_FriendNameLabels->addObject(label);
            picture->addChild(label);
        }
    }
    // The queue is gone once the markers have been built, and pictures handed in after that are
    // not shown; friends must be added first.
    if (p_PendingFriendPictures) p_PendingFriendPictures->addObject(picture);
}

// Works once: the queue is released at the end, and later calls return at once. A call with an
// empty queue leaves it in place, so friends can still be added afterwards.
void AdventureMapStage::showFriendPlayersMarkerImages() {
    if (!p_PendingFriendPictures || p_PendingFriendPictures->count() == 0) return;
    QX_SAFE_RELEASE(p_FriendMarkers);
    p_FriendMarkers = Array::create();
    p_FriendMarkers->retain();
    const bool playerShown = p_PlayerMarker->isVisible();
    // With the player shown, the friends start one step over and one layer behind; otherwise the
    // first friend takes the upright place in front.
    const float baseRotation = playerShown ? kMarkerFanStep : 0.f;
    int zOffset = playerShown ? -1 : 0;
    Node* parent = p_PlayerMarker->getParent();
    for (size_t i = 0; i < p_PendingFriendPictures->count(); ++i) {
        auto* picture = static_cast<Sprite*>(p_PendingFriendPictures->objectAtIndex(i));
        Sprite* marker = createStageSpriteWithName("stage_friend_location");
        if (!marker) marker = Sprite::create();
        marker->setAnchorPoint(Vec2(0.5f, 0.f));
        marker->setPosition(p_PlayerMarker->getPosition());
        marker->setTag(kFriendMarkerTag + static_cast<int>(i));
        smooth(marker);
        const Size size = marker->getContentSize();
        smooth(picture);
        // Kept alive while it changes parents, as in setPlayerMarkerImage.
        picture->retain();
        picture->removeFromParentAndCleanup(true);
        picture->setPosition(Vec2(0.5f * size.width, 0.55f * size.height));
        marker->addChild(picture, -1);
        picture->release();
        if (Node* label = picture->getChildByTag(kFriendNameTag)) {
            // The name moves from the picture to the marker, where the other methods look for it
            // by tag. Removal does not destroy it, because p_FriendNameLabels still holds it.
            label->removeFromParentAndCleanup(true);
            label->setPosition(Vec2(0.5f * size.width, size.height));
            label->setScale(f_ScaleFactor);
            marker->addChild(label, picture->getZOrder());
        }
        // Three friends lean by 4, 8 and 12 degrees with the player shown, by 0, 4 and 8 without.
        // Each is also drawn one layer behind the one before.
        marker->setRotation(marker->getRotation() + baseRotation + kMarkerFanStep * static_cast<float>(i));
        if (parent) parent->addChild(marker, p_PlayerMarker->getZOrder() + zOffset);
        --zOffset;
        p_FriendMarkers->addObject(marker);
        // Friends beyond the limit get no marker; their pictures go when the queue is released
        // below.
        if (p_FriendMarkers->count() == kMaxFriendMarkers) break;
    }
    processVisibilityOfFriendsNames();
    startMovementForAGroupOfMarkers();
    QX_SAFE_RELEASE_NULL(p_PendingFriendPictures);
}

// Only ever hides the names. They vanish at once, while the fade brings their opacity to zero, the
// state a later fade-in starts from.
void AdventureMapStage::processVisibilityOfFriendsNames() {
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
        if (Node* label = at(p_FriendMarkers, i)->getChildByTag(kFriendNameTag)) {
            label->setVisible(false);
            label->runAction(FadeOut::create(0.1f));
        }
    }
}

void AdventureMapStage::addRepeatForeverForMarker(Node* marker, float duration, float pause) {
    if (!marker) return;
    // One bobbing at a time: two would add up and drift the marker.
    marker->stopActionByTag(kBobbingActionTag);
    // Down and up by a tenth of the height, so each full cycle ends where it began. Stopped
    // halfway, the marker is left a little low, which is why the callers move it back to its
    // resting place.
    const float drop = 0.1f * marker->getContentSize().height;
    Action* bobbing = RepeatForever::create(Sequence::create(
        EaseInOut::create(MoveBy::create(duration, Vec2(0.f, -drop)), 2.f), DelayTime::create(pause),
        EaseInOut::create(MoveBy::create(duration, Vec2(0.f, drop)), 2.f), DelayTime::create(pause), nullptr));
    // The tag lets other methods stop the bobbing alone, without ending a rotation or a scaling on
    // the same marker.
    bobbing->setTag(kBobbingActionTag);
    marker->runAction(bobbing);
}

void AdventureMapStage::startMovementForAGroupOfMarkers() {
    // All markers start together with the same timing, so the whole fan bobs as one.
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) addRepeatForeverForMarker(at(p_FriendMarkers, i), 1.f, 0.f);
    p_PlayerMarker->stopActionByTag(kBobbingActionTag);
    addRepeatForeverForMarker(p_PlayerMarker, 1.f, 0.f);
}

void AdventureMapStage::showPlayerMarker(bool instant) {
    p_PlayerMarker->stopActionByTag(kBobbingActionTag);
    // The z order does not change; the call renews the marker's place among siblings of equal z
    // order, which include the medals and the number.
    if (Node* parent = p_PlayerMarker->getParent()) parent->reorderChild(p_PlayerMarker, p_PlayerMarker->getZOrder());
    p_PlayerMarker->setPosition(markerRestingPosition(p_PlayerMarker));
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
        Sprite* marker = at(p_FriendMarkers, i);
        // The bobbing moves by relative steps and would pull against the move to the player's
        // position, so it ends first.
        marker->stopActionByTag(kBobbingActionTag);
        marker->runAction(MoveTo::create(0.2f, p_PlayerMarker->getPosition()));
    }
    animatePlayerMarkerAppearance(instant);
}

void AdventureMapStage::animatePlayerMarkerAppearance(bool instant) {
    p_PlayerMarker->setVisible(true);
    processVisibilityOfFriendsNames();
    // Runs last in both cases: the bobbing starts, and the friends make room if they have not yet
    // done so.
    FiniteTimeAction* finish = TZFuncHelper::create([this] {
        addRepeatForeverForMarker(p_PlayerMarker, 1.f, 0.f);
        for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
            addRepeatForeverForMarker(at(p_FriendMarkers, i), 1.f, 0.f);
        }
        Sprite* first = at(p_FriendMarkers, 0);
        // An upright first friend means the fan was built without the player. Turning every friend
        // by one step takes 0, 4, 8 degrees to 4, 8, 12 and frees the front place; a fan that
        // already leaves room is not turned again.
        if (first && first->getRotation() == 0.f) {
            for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
                at(p_FriendMarkers, i)->runAction(RotateBy::create(0.2f, kMarkerFanStep));
            }
        }
    });
    if (instant) {
        p_PlayerMarker->runAction(finish);
        return;
    }
    // Grows from nothing in 0.5 s, overshooting to 1.2 and dipping to 0.85 before settling at 1.
    // Flash and sound come first, so they coincide with the growth.
    p_PlayerMarker->setScale(0.f);
    p_PlayerMarker->runAction(Sequence::create(TZFuncHelper::create([this] { playTeleportParticle(); }),
                                               TZFuncHelper::create([this] { playTeleportToSound(); }),
                                               ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.1f, 0.85f),
                                               ScaleTo::create(0.1f, 1.f), finish, nullptr));
}

// Undoes the room made for the player: friends at 4, 8 and 12 degrees turn back to 0, 4 and 8. It
// expects the player to be shown, since it turns them without checking.
void AdventureMapStage::hidePlayerMarker() {
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
        at(p_FriendMarkers, i)->runAction(RotateBy::create(0.2f, -kMarkerFanStep));
    }
    animatePlayerMarkerDisappearance();
}

void AdventureMapStage::animatePlayerMarkerDisappearance() {
    p_PlayerMarker->setVisible(true);
    p_PlayerMarker->runAction(Sequence::create(TZFuncHelper::create([this] { playTeleportFromSound(); }),
                                               ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0.2f, 0.f),
                                               TZFuncHelper::create([this] { playTeleportParticle(); }),
                                               TZFuncHelper::create([this] {
                                                   p_PlayerMarker->stopActionByTag(kBobbingActionTag);
                                                   // Hidden only after the shrinking, so for about a
                                                   // quarter of a second the marker still counts as
                                                   // shown to the methods that ask for its visibility.
                                                   p_PlayerMarker->setVisible(false);
                                                   processVisibilityOfFriendsNames();
                                               }),
                                               nullptr));
}

// Turns the friends back and hides the marker at once, with neither animation nor sound. Like
// hidePlayerMarker, it expects the fan to have room for the player.
void AdventureMapStage::hardHidePlayerMarker() {
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
        Sprite* marker = at(p_FriendMarkers, i);
        marker->setRotation(marker->getRotation() - kMarkerFanStep);
    }
    p_PlayerMarker->setScale(0.f);
    p_PlayerMarker->setVisible(false);
}

bool AdventureMapStage::isPlayerMarkerPressed(const Vec2& worldPoint) const {
    const bool playerShown = p_PlayerMarker->isVisible();
    if (!playerShown && p_FriendMarkers->count() == 0) return false;
    // With the player hidden, the first friend stands in front and is tested for the whole group.
    // The early return above makes sure that friend exists.
    const Sprite* tested = playerShown ? p_PlayerMarker : at(p_FriendMarkers, 0);
    const Vec2 local = tested->convertToNodeSpace(worldPoint);
    const Size size = tested->getContentSize();
    // The area is shifted downwards to take in the marker's foot: for a marker 100 high, local y
    // from -25 to 95 counts as a hit.
    return Rect(0.f, -0.25f * size.height, size.width, 1.2f * size.height).containsPoint(local);
}

void AdventureMapStage::onPlayerMarkerPressed() {
    // Taps are dropped while an earlier animation runs; two overlapping ones would leave the
    // markers between the spread and grouped places.
    if (p_FriendMarkers->count() == 0 || b_MarkerAnimationBusy) return;
    // A lone friend has nobody to move away from, so a tap only toggles the name.
    if (!p_PlayerMarker->isVisible() && p_FriendMarkers->count() == 1) {
        handleSingleFriendMarkerPressed();
        return;
    }
    b_MarkerAnimationBusy = true;
    if (b_MarkersSpread) {
        groupPlayerMarkers();
    } else {
        spreadPlayerMarkers();
    }
}

void AdventureMapStage::handleSingleFriendMarkerPressed() {
    Node* label = at(p_FriendMarkers, 0) ? at(p_FriendMarkers, 0)->getChildByTag(kFriendNameTag) : nullptr;
    // Left before the busy flag is set, because without a label no animation would come to clear
    // it.
    if (!label) return;
    b_MarkerAnimationBusy = true;
    FiniteTimeAction* fade = nullptr;
    if (label->isVisible()) {
        b_FriendNamesVisible = false;
        fade = FadeOut::create(0.3f);
    } else {
        b_FriendNamesVisible = true;
        label->setVisible(true);
        fade = FadeIn::create(0.3f);
    }
    label->runAction(Sequence::create(fade, TZFuncHelper::create([this, label] {
                                          // When fading out, the label stays visible until the
                                          // fade has ended and is hidden only here. The action
                                          // runs on the label itself, so the captured pointer is
                                          // valid while this step runs.
                                          label->setVisible(b_FriendNamesVisible);
                                          b_MarkerAnimationBusy = false;
                                      }),
                                      nullptr));
}

void AdventureMapStage::spreadPlayerMarkers() {
    struct Slot {
        float rotation;
        float shift;  // in marker widths
    };
    // Places alternate right and left, moving outwards. With the player in slot 0 and markers 100
    // wide, the first friend turns 10 degrees and moves 40 right, the second mirrors that to the
    // left, and the third goes 80 right.
    static const Slot kSlots[] = {{0.f, 0.f}, {10.f, 0.4f}, {-10.f, -0.4f}, {20.f, 0.8f}, {-20.f, -0.8f}, {30.f, 1.2f}};
    b_MarkersSpread = true;
    const bool playerShown = p_PlayerMarker->isVisible();
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
        Sprite* marker = at(p_FriendMarkers, i);
        const size_t k = playerShown ? i + 1 : i;
        // Keeps the index inside the table. Its six places take six friends, or five beside the
        // player; further ones stay where they are.
        if (k >= sizeof(kSlots) / sizeof(kSlots[0])) break;
        marker->stopActionByTag(kBobbingActionTag);
        const Vec2 rest = markerRestingPosition(marker);
        FiniteTimeAction* settle = nullptr;
        // Slot 0 falls to a friend only when the player is hidden. That friend stays in the middle
        // and clears the busy flag; otherwise the player's own sequence below does it. The 0.3 s
        // wait matches the others' sideways move, so all start bobbing together.
        if (k == 0) {
            settle = Sequence::create(MoveTo::create(0.2f, rest), DelayTime::create(0.3f),
                                      TZFuncHelper::create([this, marker] {
                                          addRepeatForeverForMarker(marker, 1.f, 0.f);
                                          b_MarkerAnimationBusy = false;
                                      }),
                                      nullptr);
        } else {
            marker->runAction(RotateTo::create(0.5f, kSlots[k].rotation));
            const float shift = kSlots[k].shift * marker->getContentSize().width;
            // Goes to the resting place first, so that the relative sideways step starts from a
            // known point, wherever the bobbing was stopped.
            settle = Sequence::create(
                MoveTo::create(0.2f, rest), MoveBy::create(0.3f, Vec2(shift, 0.f)),
                TZFuncHelper::create([this, marker] { addRepeatForeverForMarker(marker, 1.f, 0.f); }), nullptr);
        }
        marker->runAction(settle);
        if (Node* label = marker->getChildByTag(kFriendNameTag)) {
            label->setVisible(true);
            label->runAction(FadeIn::create(0.5f));
        }
    }
    if (playerShown) {
        p_PlayerMarker->stopActionByTag(kBobbingActionTag);
        p_PlayerMarker->runAction(Sequence::create(MoveTo::create(0.2f, markerRestingPosition(p_PlayerMarker)),
                                                   DelayTime::create(0.3f), TZFuncHelper::create([this] {
                                                       addRepeatForeverForMarker(p_PlayerMarker, 1.f, 0.f);
                                                       b_MarkerAnimationBusy = false;
                                                   }),
                                                   nullptr));
    }
}

void AdventureMapStage::groupPlayerMarkers() {
    if (p_FriendMarkers->count() == 0) return;
    b_MarkersSpread = false;
    const bool playerShown = p_PlayerMarker->isVisible();
    // One step of offset when the player holds the upright place, so the angles come out as
    // showFriendPlayersMarkerImages first set them: 4, 8, 12 with the player, 0, 4, 8 without.
    const float v = playerShown ? 1.f : 0.f;
    for (size_t i = 0; i < p_FriendMarkers->count(); ++i) {
        Sprite* marker = at(p_FriendMarkers, i);
        marker->stopActionByTag(kBobbingActionTag);
        marker->runAction(RotateTo::create(0.5f, (v + static_cast<float>(i)) * kMarkerFanStep));
        // Every move here takes 0.5 s, as do the rotations and fades. Each marker's last step
        // clears the busy flag, and since they end together it does not matter which comes first.
        marker->runAction(Sequence::create(MoveTo::create(0.5f, markerRestingPosition(marker)),
                                           TZFuncHelper::create([this, marker] {
                                               addRepeatForeverForMarker(marker, 1.f, 0.f);
                                               b_MarkerAnimationBusy = false;
                                           }),
                                           nullptr));
        if (Node* label = marker->getChildByTag(kFriendNameTag)) {
            // Hidden after the fade, not merely transparent, because
            // handleSingleFriendMarkerPressed reads the visibility to choose between showing and
            // hiding the name.
            label->runAction(Sequence::create(FadeOut::create(0.5f), Hide::create(), nullptr));
        }
    }
    if (playerShown) {
        // The player's marker moves back in the same 0.5 s without rotating, since it stands
        // upright in both arrangements.
        p_PlayerMarker->stopActionByTag(kBobbingActionTag);
        p_PlayerMarker->runAction(Sequence::create(MoveTo::create(0.5f, markerRestingPosition(p_PlayerMarker)),
                                                   TZFuncHelper::create([this] {
                                                       addRepeatForeverForMarker(p_PlayerMarker, 1.f, 0.f);
                                                       b_MarkerAnimationBusy = false;
                                                   }),
                                                   nullptr));
    }
}
