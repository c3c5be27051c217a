/*
 * Runs a game of one swipe: four chests swing on ropes, the first one cut falls and opens, and a
 * drawn prize is shown and paid. The steps form a chain in which each ends by starting the next
 * through a delayed callback: ccTouchMoved, cutChest, spawnWinningChest, animateWinningChest,
 * showTreasure, gameOver. From cut to close it takes about 7.5 s. m_bCut is the shared switch:
 * once set it ends the hints, the glow tracking, the bush's return and further cutting. Chests and
 * glows are paired by equal tags from 1 to 4.
 */
#include "bonus/action/CutTheRopeLayer.h"

#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kImageFolder = "Others/CutTheRope/";
// Listing, caching and playing the opening all count from 1 to this number, so changing it needs
// picture files to match.
constexpr int kOpeningFrames = 5;
// The screen's pictures (the chest's opening frames are kOpeningChest numbered from 1).
constexpr const char* kBackground = "CutTheRope-bg";
constexpr const char* kBush = "CutTheRope-bush";
constexpr const char* kInstructions = "CutTheRope-text";
constexpr const char* kChest = "CutTheRope-chest";
constexpr const char* kGlowingChest = "CutTheRope-chestGlowing";
constexpr const char* kOpeningChest = "CutTheRope-chest%d";
constexpr const char* kScore = "CutTheRope-score";
constexpr const char* kScoreFont = "LobbyFontBig";

void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

// The pattern must hold exactly one %d: the chest pattern with 3 gives "CutTheRope-chest3". Text
// beyond 63 characters is cut off.
std::string numbered(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void antiAlias(Sprite* sprite) {
    if (Texture2D* texture = sprite ? sprite->getTexture() : nullptr) texture->setAntiAliasTexParameters();
}

}  // namespace

// Gives six still pictures, five opening frames and the pages of the score font. The paths are
// built as in picture(), so the names decoded ahead are the ones asked for later.
std::vector<std::string> CutTheRopeLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kBackground, kBush, kInstructions, kChest, kGlowingChest, kScore})
        names.push_back(Tools::imageNameForName(std::string(kImageFolder) + name));
    for (int i = 1; i <= kOpeningFrames; ++i)
        names.push_back(Tools::imageNameForName(kImageFolder + numbered(kOpeningChest, i)));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kScoreFont));
    return names;
}

// ---- creation ------------------------------------------------------------------------------------------------

CutTheRopeLayer* CutTheRopeLayer::create() {
    return createWith(new (std::nothrow) CutTheRopeLayer());
}

Scene* CutTheRopeLayer::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        // If the game cannot be made, the scene is still returned, only empty.
        if (CutTheRopeLayer* game = CutTheRopeLayer::create()) scene->addChild(game);
    }
    return scene;
}

CutTheRopeLayer::~CutTheRopeLayer() {
    // Balances the retains in initObjects. The arrays are still null when init failed before
    // reaching it, hence the checks.
    if (m_pChests) m_pChests->release();
    if (m_pGlows) m_pGlows->release();
    m_pChests = nullptr;
    m_pGlows = nullptr;
    setTouchEnabled(false);
}

bool CutTheRopeLayer::init() {
    if (!Bonus::init()) return false;
    // Its own play, not the shared tap-to-collect.
    m_bSharedPlay = false;
    // Window size and folder must be set before the calls below: initObjects lays everything out
    // from the size, and both preloading and picture() build their paths from the folder.
    m_winSize = Director::getInstance()->getWinSize();
    m_imageFolder = kImageFolder;
    m_bCut = false;
    // Its pictures are held while it lives: those it shows later in its play come after the cache may have let
    // go of what the opener had decoded.
    m_picturesAhead.decode(pictures());
    preloadAnimationsInCache();
    initObjects();
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBackgroundMusic("Sound/AllSound/cuttherope_background.mp3", true);
    return true;
}

// Callers use the result without a null check, so this must give a sprite even when the picture is
// missing.
Sprite* CutTheRopeLayer::picture(const std::string& name) const {
    const std::string path = Tools::imageNameForName(m_imageFolder + name);
    return BonusArt::spriteOrEmpty(path, "CutTheRopeLayer::picture");
}

void CutTheRopeLayer::addEmitter(Node* parent, const char* name, const Vec2& at) {
    ParticleSystemQuad* emitter = Tools::emitterForName(name);
    if (!emitter || !parent) {
        SmartLogger::log("CutTheRopeLayer::addEmitter - no %s", name);
        return;
    }
    // Hints and swipe trails add new emitters again and again; without the automatic removal,
    // finished ones would pile up under the layer.
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    emitter->setPosition(at);
    parent->addChild(emitter, 0);
}

void CutTheRopeLayer::preloadAnimationsInCache() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kOpeningFrames; ++i) {
        const std::string name = numbered(kOpeningChest, i);
        Sprite* sprite = Sprite::create(Tools::imageNameForName(m_imageFolder + name));
        SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
        if (!frame) {
            SmartLogger::log("CutTheRopeLayer::preloadAnimationsInCache - %s is missing", name.c_str());
            continue;
        }
        // The key is the bare name without folder, such as "CutTheRope-chest1";
        // animateWinningChest looks the frames up by the same key. A missing picture only shortens
        // the animation.
        cache->addSpriteFrame(frame, name);
    }
}

// ---- the screen and the swinging -----------------------------------------------------------------------------

void CutTheRopeLayer::initObjects() {
    const float W = m_winSize.width;
    const float H = m_winSize.height;
    Sprite* background = picture(kBackground);
    background->setPosition(Vec2(W / 2, H / 2));
    addChild(background, 0);
    addEmitter(this, "BackgroundFog", Vec2(1.05f * W, H / 2));

    Sprite* bush = picture(kBush);
    // Half its own height puts the bush's centre where its lower edge touches the bottom of the
    // screen.
    const float bushY = bush->getContentSize().height / 2;
    bush->setPosition(Vec2(0.f, bushY));
    antiAlias(bush);
    addChild(bush, 0);
    bush->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
    // It rolls across again and again until the cut; then it rolls off to the right for good.
    bush->runAction(RepeatForever::create(Sequence::create(MoveTo::create(5.f, Vec2(1.5f * W, bushY)),
                                                           TZFuncHelper::create([this, bush, W, bushY] {
                                                               // The jump back to half a screen left of the edge
                                                               // happens out of sight. After the cut it is skipped,
                                                               // so the next MoveTo has no distance to cover and
                                                               // the bush stays at 1.5 W. Only the first crossing
                                                               // starts at x 0.
                                                               if (!m_bCut) bush->setPosition(Vec2(-0.5f * W, bushY));
                                                           }),
                                                           nullptr)));

    m_pInstructionText = picture(kInstructions);
    m_pInstructionText->setPosition(Vec2(W / 2, m_pInstructionText->getContentSize().height / 2));
    antiAlias(m_pInstructionText);
    addChild(m_pInstructionText, 0);

    m_pChests = Array::create();
    m_pGlows = Array::create();
    // The arrays must outlive this call, as touches and update read them later; the destructor
    // releases them.
    m_pChests->retain();
    m_pGlows->retain();
    // Holds the addresses of the chest and glow members, so that one loop can fill both the named
    // members and the arrays.
    struct Hanging {
        Sprite** chest;
        Sprite** glow;
        float widths;
        float rotation;
    };
    // Offsets are in chest widths from the screen's middle. With W 800 and a chest 100 wide,
    // chests 1 to 4 hang at x 455, 345, 220 and 580. The starting angle is also the reach of the
    // swing, so the inner pair swings wider.
    const Hanging hangings[kChests] = {{&m_pChest1, &m_pGlow1, 0.55f, 1.5f},
                                       {&m_pChest2, &m_pGlow2, -0.55f, 1.5f},
                                       {&m_pChest3, &m_pGlow3, -1.8f, 0.7f},
                                       {&m_pChest4, &m_pGlow4, 1.8f, 0.7f}};
    for (int i = 0; i < kChests; ++i) {
        Sprite* chest = picture(kChest);
        const Size size = chest->getContentSize();
        chest->setTag(i + 1);
        // An anchor at twice the height puts the pivot one chest height above the picture, so
        // turning the sprite swings it as if on a rope. With H 600 and a chest 100 high the pivot
        // is at y 470 and the chest hangs from 370 down to 270.
        chest->setAnchorPoint(Vec2(0.5f, 2.f));
        chest->setPosition(Vec2(W / 2 + hangings[i].widths * size.width, H / 2 + 1.7f * size.height));
        chest->setRotation(hangings[i].rotation);
        antiAlias(chest);
        addChild(chest, 0);
        *hangings[i].chest = chest;
        m_pChests->addObject(chest);
    }
    for (int i = 0; i < kChests; ++i) {
        Sprite* glow = picture(kGlowingChest);
        Sprite* chest = *hangings[i].chest;
        glow->setTag(i + 1);
        glow->setAnchorPoint(Vec2(0.5f, 2.f));
        // Same pivot and angle as the chest, so the glow lies exactly over it. The pivot never
        // moves, which is why update copies only the rotation.
        glow->setPosition(chest->getPosition());
        glow->setRotation(chest->getRotation());
        antiAlias(glow);
        addChild(glow, 0);
        glow->runAction(RepeatForever::create(Sequence::create(FadeIn::create(1.5f), FadeOut::create(1.f), nullptr)));
        *hangings[i].glow = glow;
        m_pGlows->addObject(glow);
    }
    for (int i = 0; i < kChests; ++i) rotateChestToRandomPositionInRange(*hangings[i].chest, nullptr);

    showInstructionSparks();
    scheduleUpdate();
}

// Swings the node to the mirrored angle, 1.5 to -1.5 degrees and back, and starts itself again at
// the end of each swing. Only the duration is random, not the reach: draws of 0, 1 and 2 give 0.5,
// 0.67 and 0.83 s. The chain ends when the node's actions are stopped.
void CutTheRopeLayer::rotateChestToRandomPositionInRange(Node* node, void*) {
    if (!node) return;
    const float d = static_cast<float>(RandomSource::nextModulo(3) + 3) / 6.f;
    node->runAction(Sequence::create(
        EaseInOut::create(RotateTo::create(d, -node->getRotation()), 2.f),
        TZFuncHelper::create([this](Node* swung) { rotateChestToRandomPositionInRange(swung, nullptr); }), nullptr));
}

// Repeats every 2 s by scheduling itself; the check on entry ends the chain after the cut.
void CutTheRopeLayer::showInstructionSparks() {
    if (m_bCut || !m_pChest1) return;
    ++m_nHintRounds;
    const Rect box = m_pChest1->getBoundingBox();
    // Four spots near the four chests: with W 800 and a box 100 wide they lie at x 560, 450, 350
    // and 240.
    for (float f : {1.6f, 0.5f, -0.5f, -1.6f})
        addEmitter(this, "InstructionEffect",
                   Vec2(m_winSize.width / 2 + f * box.size.width, m_winSize.height / 2 + 0.3f * box.size.height));
    runAction(
        Sequence::create(DelayTime::create(2.f), TZFuncHelper::create([this] { showInstructionSparks(); }), nullptr));
}

Sprite* CutTheRopeLayer::getChest(int number) const {
    // Numbers run from 1 to kChests while the array counts from 0; any other number gives null.
    return number >= 1 && number <= kChests ? static_cast<Sprite*>(m_pChests->objectAtIndex(number - 1)) : nullptr;
}

Sprite* CutTheRopeLayer::getGlow(int number) const {
    return number >= 1 && number <= kChests ? static_cast<Sprite*>(m_pGlows->objectAtIndex(number - 1)) : nullptr;
}

// Matches by tag rather than by place in the array, so both sprites of a pair must keep the same
// tag. Gives null when there is no partner.
Sprite* CutTheRopeLayer::getChestForGlowingChest(Sprite* glow) const {
    if (!glow || !m_pChests) return nullptr;
    for (Ref* object : *m_pChests) {
        auto* chest = static_cast<Sprite*>(object);
        if (chest->getTag() == glow->getTag()) return chest;
    }
    return nullptr;
}

Sprite* CutTheRopeLayer::getGlowingChestForChest(Sprite* chest) const {
    if (!chest || !m_pGlows) return nullptr;
    for (Ref* object : *m_pGlows) {
        auto* glow = static_cast<Sprite*>(object);
        if (glow->getTag() == chest->getTag()) return glow;
    }
    return nullptr;
}

// The glows have no swing of their own; each frame they take their chest's angle. After the cut
// they stay at their last angle while they fade.
void CutTheRopeLayer::update(float) {
    if (m_bCut || !m_pGlows) return;
    for (Ref* object : *m_pGlows) {
        auto* glow = static_cast<Sprite*>(object);
        if (Sprite* chest = getChestForGlowingChest(glow)) glow->setRotation(chest->getRotation());
    }
}

// ---- the cut -------------------------------------------------------------------------------------------------

void CutTheRopeLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claiming the touch is what makes the dispatcher send its moves to ccTouchMoved. A tap without
// movement cuts nothing.
bool CutTheRopeLayer::ccTouchBegan(Touch*, Event*) {
    return true;
}

void CutTheRopeLayer::ccTouchEnded(Touch*, Event*) {}

// A strip one fifth of the box wide, starting at the pivot's x and reaching from two box heights
// below the pivot up by 0.8 of a height. Pivot (455, 470) and a box of 100 by 100 give x 455 to
// 475 and y 270 to 350. As the pivot is fixed, the strip does not follow the swing.
Rect CutTheRopeLayer::ropeArea(const Sprite* chest) {
    const Rect box = chest->getBoundingBox();
    return Rect(chest->getPositionX(), chest->getPositionY() - 2.f * box.size.height, box.size.width / 5.f,
                0.8f * box.size.height);
}

void CutTheRopeLayer::ccTouchMoved(Touch* touch, Event*) {
    if (m_bCut || !touch || !m_pChests) return;
    const Vec2 point = convertTouchToNodeSpace(touch);
    // The trail of the swipe.
    addEmitter(this, "CutEffect", point);
    for (Ref* object : *m_pChests) {
        auto* chest = static_cast<Sprite*>(object);
        if (!ropeArea(chest).containsPoint(point)) continue;
        // Set before the cut is played, so later moves of the same swipe return at the top and
        // only one chest can ever be cut.
        m_bCut = true;
        cutChest(chest);
        if (m_pInstructionText) m_pInstructionText->runAction(FadeOut::create(0.5f));
        playEffect("Sound/AllSound/cuttherope_cut.mp3");
        return;
    }
}

void CutTheRopeLayer::cutChest(Sprite* chest) {
    if (!chest) return;
    // Stopping comes before the fade, which it would otherwise cancel too. It also freezes the
    // angle that spawnWinningChest reads.
    chest->stopAllActions();
    chest->runAction(FadeOut::create(0.5f));
    // All four glows go, not just that of the cut chest. Their endless pulse must be stopped
    // first, or it would keep changing the opacity during the fade. The other three chests swing
    // on.
    for (Ref* object : *m_pGlows) {
        auto* glow = static_cast<Sprite*>(object);
        glow->stopAllActions();
        glow->runAction(FadeOut::create(0.5f));
    }
    spawnWinningChest(chest);
}

void CutTheRopeLayer::spawnWinningChest(Sprite* chest) {
    if (!chest) return;
    m_pWinningChest = picture(numbered(kOpeningChest, 1));
    const float rotation = chest->getRotation();
    const float fallenHalf = 0.5f * m_pWinningChest->getBoundingBox().size.height;
    // Places the falling picture's lower edge where the hanging chest's was: pivot y 470, box
    // height 100 and a new picture 120 high give a centre at 470 - 200 + 60 = 330, so its bottom
    // is at 270.
    m_pWinningChest->setPosition(
        Vec2(chest->getPositionX(), chest->getPositionY() - 2.f * chest->getBoundingBox().size.height + fallenHalf));
    // Enlarges the slight swing into a visible tilt: 1.5 degrees becomes 30, and the fall adds
    // another 2.25 before the chest rights itself.
    m_pWinningChest->setRotation(20.f * rotation);
    addChild(m_pWinningChest, 0);
    // Measured again after the rotation, because the tilted box is taller. With the upright height
    // the lower corner would land below the screen's edge.
    const float groundHalf = 0.5f * m_pWinningChest->getBoundingBox().size.height;
    m_pWinningChest->runAction(Sequence::create(
        Spawn::create(EaseIn::create(MoveTo::create(0.5f, Vec2(m_pWinningChest->getPositionX(), groundHalf)), 2.f),
                      EaseIn::create(RotateBy::create(0.5f, 1.5f * rotation), 2.f), nullptr),
        EaseIn::create(RotateTo::create(0.5f, 0.f), 2.f), TZFuncHelper::create([this] { winningChestAnimation(); }),
        nullptr));
}

void CutTheRopeLayer::winningChestAnimation() {
    playEffect("Sound/AllSound/cuttherope_fall.mp3");
    animateWinningChest();
}

void CutTheRopeLayer::animateWinningChest() {
    if (!m_pWinningChest) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    for (int i = 1; i <= kOpeningFrames; ++i) {
        if (SpriteFrame* frame = cache->findSpriteFrame(numbered(kOpeningChest, i))) frames.push_back(frame);
    }
    // Five frames of 0.07 s take 0.35 s, which fits into the 0.5 s wait below.
    if (!frames.empty()) m_pWinningChest->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 0.07f)));
    // The wait runs on the layer and not on the animation, so the treasure comes even when no
    // frame was found.
    runAction(
        Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this] { showTreasureAnimation(); }), nullptr));
}

void CutTheRopeLayer::showTreasureAnimation() {
    playEffect("Sound/AllSound/cuttherope_angels.mp3");
    showTreasure();
}

void CutTheRopeLayer::showTreasure() {
    // The prize is drawn only now and does not depend on which chest was cut. It runs from
    // kMinPrize to kMinPrize + kPrizeRange - 1.
    m_nPrize = static_cast<int>(RandomSource::nextModulo(kPrizeRange)) + kMinPrize;
    SmartLogger::log("CutTheRopeLayer::showTreasure - prize %d", m_nPrize);
    // Owed from the draw that shows it, before the plate's show and the close.
    oweScore(static_cast<double>(m_nPrize));
    const Vec2 at = m_pWinningChest ? m_pWinningChest->getPosition() : Vec2(m_winSize.width / 2, 0.f);
    const float chestHeight = m_pWinningChest ? m_pWinningChest->getBoundingBox().size.height : 0.f;
    addEmitter(this, "GoldEffect", Vec2(at.x, at.y + chestHeight / 5.f));

    Sprite* plate = picture(kScore);
    plate->setPosition(at);
    plate->setScale(0.1f);
    addChild(plate, 0);
    const Size size = plate->getContentSize();
    // The number is a child of the plate, so it grows and travels with it. Without a label the
    // plate stays blank, but the prize is the same.
    if (LabelBMFont* label = LabelBMFont::create(numbered("%d", m_nPrize), Tools::fontNameForName(kScoreFont))) {
        label->setScale(0.9f);
        label->setColor(Color3B(255, 255, 0));
        label->setPosition(Vec2(0.72f * size.width, 0.48f * size.height));
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
        plate->addChild(label);
    }
    plate->runAction(Spawn::create(ScaleTo::create(1.f, 1.f),
                                   MoveTo::create(1.f, Vec2(m_winSize.width / 2, m_winSize.height / 2)), nullptr));
    // The first wait equals the plate's 1 s move, so the sparks are placed where the plate has
    // come to rest; a longer move needs a longer wait. The game closes 5 s later. The plate
    // remains valid as a child of this layer.
    runAction(Sequence::create(DelayTime::create(1.f),
                               TZFuncHelper::create([this, plate] { createScoreShowSparks(plate); }),
                               DelayTime::create(5.f), TZFuncHelper::create([this] { gameOver(); }), nullptr));
}

void CutTheRopeLayer::createScoreShowSparks(Node* node) {
    if (node) addEmitter(this, "ScoreShowSparks", node->getPosition());
}

void CutTheRopeLayer::gameOver() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    // The responder usually removes this game while it takes the prize.
    RefPtr<CutTheRopeLayer> keep(this);
    // Reports the same m_nPrize that showTreasure recorded as owed, so both amounts must stay
    // equal.
    onClose(static_cast<double>(m_nPrize));
}
