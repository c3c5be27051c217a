/*
 * Runs a tower-stacking game: a crane carries blocks, a touch drops one, a physics world lets it
 * fall, and each landing raises the tower, the score and the view. The play button starts the
 * ticks and the countdown. From then on play goes round in a circle: a landing sends the crane off
 * the screen, the crane's event hangs a new block, and a touch turns that block into a physics
 * body. The ids of the top block and of the last landed one keep the steps in order, so no new
 * block comes while one is falling. The end comes when time runs out, the tower fails or the count
 * is reached; the score bar then moves to the middle and hands over the score.
 */
#include "bonus/action/VelloraBlocksBonus.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/action/BlocksBonusWorldListener.h"
#include "bonus/action/VelloraBlocksCrane.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/Layer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = VelloraBlocksBonus::kFeature;
// A block whose picture is missing still needs a box for the physics.
const Size kMissingBlockSize(150.f, 60.f);
const Size kMissingButtonSize(260.f, 100.f);
constexpr const char* kPlay = "btn_play";
constexpr const char* kPlayPressed = "btn_play_pressed";
constexpr const char* kFont = "LobbyFontBig";
constexpr float kBlockHang = 0.6f;     // of the block's height, under the crane
constexpr float kArrowClimb = 0.085f;  // of the ruler's height, per block

// Takes a pattern with one %d. The longest used here, "Block_0%d", needs at most 19 characters
// with its terminator, and snprintf cuts anything longer than the buffer.
std::string format(const char* pattern, int value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Returns null when the label can't be made, so callers check before placing it. The texture is
// smoothed because the labels are drawn scaled.
LabelBMFont* gameLabel(const std::string& text, float scale) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(kFont));
    if (!label) return nullptr;
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    label->setScale(scale);
    return label;
}

unsigned int playEffect(const char* name) {
    SoundHelper* sound = getSharedSoundHelper();
    return sound ? sound->playFeatureEffect(name, kFeature) : 0;
}

}  // namespace

Sprite* VelloraBlocksBonus::featureSprite(const std::string& name) {
    const std::string path = Tools::imageNameByFeatureTag(name, kFeature);
    return BonusArt::existingSpriteOrEmpty(path, "VelloraBlocksBonus::featureSprite");
}

// The bare names are turned into paths in one pass, and the font's page pictures are added only
// afterwards, so that pass doesn't touch them.
std::vector<std::string> VelloraBlocksBonus::pictures() {
    std::vector<std::string> names = VelloraBlocksCrane::pictureNames();
    for (const char* name : {"background", "sky", "timebar", "scorebar", "ruller", "arrow", "tower_height",
                             "info_screen", kPlay, kPlayPressed})
        names.push_back(name);
    for (std::string& name : names) name = Tools::imageNameByFeatureTag(name, kFeature);
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kFont));
    return names;
}

// A failed init deletes the half-built game at once, so the destructor has to cope with members
// that were never set.
VelloraBlocksBonus* VelloraBlocksBonus::create(Node* parentNode) {
    auto* game = new (std::nothrow) VelloraBlocksBonus();
    if (game && game->init(parentNode)) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

VelloraBlocksBonus::~VelloraBlocksBonus() {
    // Pairs with the addObserver in init: no crane event may reach a game that is gone.
    NotificationCenter::getInstance()->removeAllObservers(this);
    unschedule(schedule_selector(VelloraBlocksBonus::tick));
    // The end has stopped them already; later the machine's own music may be playing.
    if (!m_bEnded) {
        if (SoundHelper* sound = getSharedSoundHelper()) {
            sound->stopBackgroundMusic();
            // siteSoundId gets its value in startGame, so before the start there is no loop to
            // stop.
            if (m_bStarted) sound->stopLoopedEffect(static_cast<int>(siteSoundId));
        }
    }
    if (droppedBlocks) droppedBlocks->release();
    droppedBlocks = nullptr;
    if (hud) {
        // The display's actions capture the game, so it is removed with cleanup before the game's
        // own reference to it is dropped.
        hud->removeFromParentAndCleanup(true);
        hud->release();
    }
    hud = nullptr;
    // The world goes before its listener.
    m_physics.reset();
    contactListener.reset();
}

bool VelloraBlocksBonus::init(Node* parent) {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    setTouchEnabled(true);
    screenSize = Director::getInstance()->getWinSize();
    // The blocks the crane brings, each of a drawn picture, come in play: decoded ahead.
    std::vector<std::string> later;
    for (int n = 1; n <= kBlockPictures; ++n)
        later.push_back(Tools::imageNameByFeatureTag(format("Block_0%d", n), kFeature));
    m_picturesAhead.decode(later);
    // The crane's exit, not a timer, asks for each further block during play.
    NotificationCenter::getInstance()->addObserver(this, notification_selector(VelloraBlocksBonus::onCraneOutOfScreen),
                                                   VelloraBlocksCrane::kOutOfScreenEvent);
    parentNode = parent;
    setPriority(kTouchPriorityAhead);
    // Comes after screenSize and parentNode are set, since the layout is measured from the screen
    // size.
    initScene();
    return true;
}

void VelloraBlocksBonus::onEnter() {
    // The display is attached only here because, without a parentNode, it goes on the game's own
    // parent, which isn't known while init runs.
    Bonus::onEnter();
    attachHud();
}

void VelloraBlocksBonus::onExit() {
    // The display leaves with the game: its play button calls the game.
    if (hud) hud->removeFromParentAndCleanup(true);
    Bonus::onExit();
}

void VelloraBlocksBonus::attachHud() {
    // Does nothing when the display already has a parent, so entering again can't add it twice.
    if (!hud || hud->getParent()) return;
    Node* holder = parentNode ? parentNode : getParent();
    if (!holder) {
        SmartLogger::log("VelloraBlocksBonus::attachHud - no node to show the display on");
        return;
    }
    holder->addChild(hud, kHudZOrder);
}

// Unregisters before registering, so a repeated call moves the game to its priority and doesn't
// add a second handler.
void VelloraBlocksBonus::registerTouchDispatcher() {
    setPriority(kTouchPriorityAhead);
    ModalLayer::unregisterTouchDispatcher();
    ModalLayer::registerWithTouchDispatcher();
}

void VelloraBlocksBonus::unregisterTouchDispatcher() {
    ModalLayer::unregisterTouchDispatcher();
}

// ---- set-up ------------------------------------------------------------------------------------------

void VelloraBlocksBonus::initScene() {
    const float W = screenSize.width;
    const float H = screenSize.height;
    droppedBlocks = Array::create();
    droppedBlocks->retain();
    // Block ids start at 0, so -1 matches no block here and in lastLandingId.
    landedBlockId = -1;
    // One ahead of the height on the plate: it holds the number the next landing will show.
    towerCount = 1;
    firstDrop = true;
    towerHeight = 0.f;
    nextBlockId = 0;
    gameOver = false;
    cameraCentre = Vec3();
    cameraEye = Vec3();
    score = 0;
    timeLeft = kStartTime;
    cameraTargetY = 0.f;
    lastLandingId = -1;

    background = featureSprite("background");
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background, 1);
    // Stacks the skies above the background, each overlapping the picture below by 2 % so no gap
    // shows. With a background 1000 high and skies 500 high they start at 980, 1470 and 1960.
    float skyY = 0.98f * background->getContentSize().height;
    Sprite** skies[] = {&sky1, &sky2, &sky3};
    for (Sprite** sky : skies) {
        *sky = featureSprite("sky");
        (*sky)->setAnchorPoint(Vec2::ZERO);
        (*sky)->setPosition(Vec2(0.f, skyY));
        background->addChild(*sky);
        skyY += 0.98f * (*sky)->getContentSize().height;
    }

    m_physics = std::make_unique<BonusPhysics>(b2Vec2(0.f, kGravity));
    contactListener = std::make_unique<BlocksBonusWorldListener>();
    m_physics->setContactListener(contactListener.get());
    b2BodyDef groundDef;
    groundDef.type = b2_staticBody;
    groundDef.position = BonusPhysics::toMetres(Vec2(W / 2, 0.01f * H));
    groundBody = m_physics->createBody(groundDef);
    b2PolygonShape groundBox;
    // SetAsBox takes half sizes: the ground is two screens wide around the middle of the screen,
    // and its top lies at 0.01 + 0.1 = 0.11 of the screen height.
    groundBox.SetAsBox(W / BonusPhysics::kPointsPerMetre, 0.1f * H / BonusPhysics::kPointsPerMetre);
    BonusPhysics::addFixture(groundBody, groundBox, 30.f, 0.4f, 0.f);

    hud = Node::create();
    hud->retain();
    // Puts a plate on the display and, when asked, a label on it. The label's place is a share of
    // the plate's size: 0.62 of a plate 200 wide is 124. Without a font the label stays null, so
    // every later use checks it.
    auto plate = [&](const char* name, const Vec2& at, LabelBMFont** label, const std::string& text,
                     const Vec2& labelAt) {
        Sprite* bar = featureSprite(name);
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(at);
        hud->addChild(bar, 5);
        if (label) {
            *label = gameLabel(text, 0.9f);
            const Size size = bar->getContentSize();
            if (*label) {
                (*label)->setPosition(Vec2(labelAt.x * size.width, labelAt.y * size.height));
                bar->addChild(*label, 5);
            }
        }
        return bar;
    };
    timeBar = plate("timebar", Vec2(0.03f * W, 0.85f * H), &timeLabel, format("00:%d", kStartTime), Vec2(0.62f, 0.43f));
    scoreBar = plate("scorebar", Vec2(0.72f * W, 0.85f * H), &scoreLabel, "0", Vec2(0.65f, 0.43f));
    ruler = plate("ruller", Vec2(0.03f * W, 0.05f * H), nullptr, "", Vec2::ZERO);
    arrow = featureSprite("arrow");
    arrow->setAnchorPoint(Vec2::ZERO);
    arrow->setPosition(Vec2::ZERO);
    ruler->addChild(arrow, 5);
    towerPlate = plate("tower_height", Vec2(0.03f * W, 0.56f * H), &towerLabel, "0", Vec2(0.52f, 0.43f));

    crane = VelloraBlocksCrane::create();
    if (crane) {
        crane->setPosition(Vec2(W / 2, 0.98f * H));
        addChild(crane, 3);
    }
    // Read once here so both members hold the real view before the first tick, which reads them
    // again.
    cameraCentre = getCameraCenter();
    cameraEye = getCameraEye();
    showInstructions();
}

// Everything shown here hangs on the display, and the physics stands still: the world is stepped
// only in tick, which startGame schedules.
void VelloraBlocksBonus::showInstructions() {
    const float W = screenSize.width;
    const float H = screenSize.height;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureBackgroundMusic("theme.mp3", kFeature, true);
    Layer* layer = Layer::create();
    overlay = Tools::initOpaqueBGEffect(layer, 0.2f, 180.f, true);
    infoRemoved = false;
    hud->addChild(layer, 5);
    infoScreen = featureSprite("info_screen");
    infoScreen->setPosition(Vec2(W / 2, H / 2));
    hud->addChild(infoScreen, 5);

    MenuItem* play = PictureButton::create(
        Tools::imageNameByFeatureTag(kPlay, kFeature), Tools::imageNameByFeatureTag(kPlayPressed, kFeature), this,
        menu_selector(VelloraBlocksBonus::startGame), kMissingButtonSize, "VelloraBlocksBonus::showInstructions");
    if (!play) return;
    play->setTag(kPlayButtonTag);
    const Size info = infoScreen->getContentSize();
    play->setPosition(Vec2(0.5f * info.width, 0.15f * info.height));
    infoMenu = Menu::create(play, nullptr);
    if (!infoMenu) return;
    infoMenu->setPosition(Vec2::ZERO);
    infoMenu->setTag(kInfoMenuTag);
    infoMenu->setTouchPriority(kTouchPriorityAhead);
    infoScreen->addChild(infoMenu);
}

// ---- start -------------------------------------------------------------------------------------------

void VelloraBlocksBonus::startGame(Ref*) {
    // A second press (one queued with the first) starts nothing twice.
    if (m_bStarted || m_bEnded) return;
    m_bStarted = true;
    // Ticks begin only now; until then no block can fall and the tower isn't checked.
    schedule(schedule_selector(VelloraBlocksBonus::tick));
    if (SoundHelper* sound = getSharedSoundHelper())
        siteSoundId = sound->playFeatureEffectLooped("city_construction.mp3", kFeature);
    removeInstructions();
    if (crane) crane->startCraneMovement(true);
    // Must come before the delayed spawn: spawnNewBlock refuses to work without a top block that
    // has landed.
    placeFirstBlock();
    startTimer();
    // A second way to the first hanging block besides the crane's event. Whichever comes later
    // finds a block already hanging and does nothing.
    scheduleOnce(schedule_selector(VelloraBlocksBonus::spawnNewBlockLater), kFirstSpawnDelay);
}

void VelloraBlocksBonus::startTimer() {
    schedule(schedule_selector(VelloraBlocksBonus::timerTick), 1.f);
}

void VelloraBlocksBonus::removeInstructions() {
    if (infoRemoved) return;
    infoRemoved = true;
    if (infoScreen) {
        // The action keeps its own copy of the pointer, as the member is cleared right away while
        // the picture still fades for 0.5 s.
        Sprite* info = infoScreen;
        info->runAction(Sequence::create(FadeOut::create(0.5f), TZFuncHelper::create([info] {
                                             info->stopAllActions();
                                             info->removeFromParentAndCleanup(true);
                                         }),
                                         nullptr));
        infoScreen = nullptr;
    }
    if (infoMenu) {
        // The button stays in the scene during the fade, so it is disabled to take no more
        // presses.
        if (MenuItem* play = dynamic_cast<MenuItem*>(infoMenu->getChildByTag(kPlayButtonTag))) play->setEnabled(false);
        infoMenu->runAction(FadeOut::create(0.3f));
    }
    if (overlay) overlay->removeFromParentAndCleanup(true);
    overlay = nullptr;
}

// Gives the block its id and its owner. The id order is the order of creation, and m_blocks holds
// each block by pointer, so the addresses kept by the bodies and by topBlock stay valid as the
// vector grows.
TowerBlock* VelloraBlocksBonus::newBlock(Sprite* sprite) {
    if (sprite->getContentSize().width <= 0.f || sprite->getContentSize().height <= 0.f) {
        SmartLogger::log("VelloraBlocksBonus::newBlock - block %d has no picture", nextBlockId);
        // Done before anything reads the size: the hanging place, the tower height, the score and
        // the physics box all come from it.
        sprite->setContentSize(kMissingBlockSize);
    }
    m_blocks.push_back(std::make_unique<TowerBlock>());
    TowerBlock* block = m_blocks.back().get();
    block->sprite = sprite;
    block->id = nextBlockId++;
    return block;
}

// The sprite must already stand at its place in the game's coordinates, since the body starts from
// there. From then on tick moves the sprite after the body.
b2Body* VelloraBlocksBonus::makeBlockBody(TowerBlock* block) {
    if (!m_physics) return nullptr;
    const Size size = block->sprite->getContentSize();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BonusPhysics::toMetres(block->sprite->getPosition());
    // This pointer is how contacts and the sprite update find the block; the ground has none and
    // is skipped by both.
    def.userData.pointer = reinterpret_cast<uintptr_t>(block);
    b2Body* body = m_physics->createBody(def);
    b2PolygonShape box;
    // Half sizes again: a block 150 by 60 points gives half sizes of 75 and 30, turned into
    // metres.
    box.SetAsBox(size.width / 2 / BonusPhysics::kPointsPerMetre, size.height / 2 / BonusPhysics::kPointsPerMetre);
    BonusPhysics::addFixture(body, box, 0.2f, 0.2f, 0.f);
    return body;
}

// The first block is let go without a touch and counts as landed at once. It isn't added to
// droppedBlocks, which is why the score is still set to the floor value here.
void VelloraBlocksBonus::placeFirstBlock() {
    Sprite* sprite = featureSprite("Block_01");
    TowerBlock* block = newBlock(sprite);
    const float height = sprite->getContentSize().height;
    const Vec2 at = crane ? crane->getPosition() : Vec2(screenSize.width / 2, 0.98f * screenSize.height);
    sprite->setPosition(Vec2(at.x, at.y - kBlockHang * height));
    addChild(sprite, 2);
    // The view climbs by this first block's height at every landing, whatever the later blocks
    // measure.
    stepHeight = height;
    towerHeight += height;
    // Called while firstDrop is still true, so the plate shows 1 but the arrow stays at the bottom
    // of the ruler.
    increaseTowerHeight();
    calcAndUpdateScoreLabel();
    makeBlockBody(block);
    topBlock = block;
    // Marks the block as landed without a contact; otherwise spawnNewBlock would wait for a
    // landing that is never reported, as contacts with the ground are ignored.
    landedBlockId = block->id;
    if (crane) crane->sendCraneOutOfScreen();
}

// ---- play --------------------------------------------------------------------------------------------

void VelloraBlocksBonus::onCraneOutOfScreen(Ref*) {
    spawnNewBlock();
}

void VelloraBlocksBonus::spawnNewBlockLater(float) {
    spawnNewBlock();
}

// Called by the crane's event and by the delayed first spawn, so it has to be harmless when called
// too often. It works only when nothing hangs and the last dropped block has landed.
void VelloraBlocksBonus::spawnNewBlock() {
    if (hangingBlock || !topBlock || landedBlockId != topBlock->id || gameOver || !crane) return;
    const int n = static_cast<int>(RandomSource::nextModulo(kBlockPictures));
    Sprite* sprite = featureSprite(format("Block_0%d", n + 1));
    // The draw gives 0 to kBlockPictures - 1 and the pictures count from 1; the last picture is
    // the bonus block, known later by its tag alone.
    if (n == kBlockPictures - 1) sprite->setTag(kBonusBlockTag);
    TowerBlock* block = newBlock(sprite);
    // The place is relative to the crane, which carries the block along. The block's centre hangs
    // 0.6 of its height below: for a block 100 high the centre is 60 down and the top edge 10
    // down.
    sprite->setPosition(Vec2(0.f, -kBlockHang * sprite->getContentSize().height));
    crane->addChild(sprite, 2);
    hangingBlock = block;
    crane->increaseCraneSpeed();
}

bool VelloraBlocksBonus::ccTouchBegan(Touch*, Event*) {
    // A touch is refused while no block hangs, after the end, and while the crane is too far to
    // the right, past kDropLimit of the screen width.
    if (!hangingBlock || gameOver || !crane || crane->getPositionX() > kDropLimit * screenSize.width) return false;
    TowerBlock* block = hangingBlock;
    // The crane may hold the only reference, so without this the sprite could be freed between
    // leaving the crane and joining the game.
    RefPtr<Sprite> keep(block->sprite);
    const float height = block->sprite->getContentSize().height;
    const Vec2 at = crane->getPosition();
    block->sprite->removeFromParentAndCleanup(false);
    // The same spot as under the crane, now in the game's coordinates, so the block doesn't jump
    // when it is let go.
    block->sprite->setPosition(Vec2(at.x, at.y - kBlockHang * height));
    addChild(block->sprite, 2);
    makeBlockBody(block);
    droppedBlocks->addObject(block->sprite);
    // Counted at the drop, not at the landing: checkTowerCondition measures the falling block
    // against the tower it should complete.
    towerHeight += height;
    // From here topBlock and landedBlockId differ, which holds back the next spawn until
    // onBlockHitTower makes them equal.
    topBlock = block;
    firstDrop = false;
    hangingBlock = nullptr;
    return true;
}

const TowerBlock* VelloraBlocksBonus::blockOf(b2Body* body) {
    return BonusPhysics::userDataOf<TowerBlock>(body);
}

// Called for contacts, possibly inside a world step, so it must not destroy bodies or the world. A
// landing counts once: bodies without a block, contacts between lower blocks and repeated contacts
// of the same top block are dropped.
void VelloraBlocksBonus::onBlockHitTower(b2Body* bodyA, b2Body* bodyB) {
    const TowerBlock* a = blockOf(bodyA);
    const TowerBlock* b = blockOf(bodyB);
    if (!a || !b || !topBlock) return;
    const int c = topBlock->id;
    // Box2D may report the falling block as either fixture: the landing is the top block meeting another.
    const TowerBlock* landed = nullptr;
    if (b->id == c && a->id != c) landed = b;
    if (a->id == c && b->id != c) landed = a;
    if (!landed || c == lastLandingId) return;
    lastLandingId = c;
    showDust(landed);
    landedBlockId = c;
    if (landed->sprite->getTag() == kBonusBlockTag) {
        // Added even when the game has just ended, so a bonus block landing at the last moment
        // still raises the score that is owed.
        score += kBonusBlockScore;
        showBonusBlockScore(landed);
        if (gameOver) oweScore(score);
    }
    if (gameOver) return;
    if (crane) crane->sendCraneOutOfScreen();
    // This may end the game by reaching the count. calcAndUpdateScoreLabel then takes its
    // game-over branch, and the last block adds no points for its width.
    increaseTowerHeight();
    calcAndUpdateScoreLabel();
    playEffect("block_fall.mp3");
    // Only sets the goal; tick moves the view there in small steps.
    cameraTargetY += stepHeight;
}

void VelloraBlocksBonus::showDust(const TowerBlock* block) {
    ParticleSystemQuad* dust = Tools::emitterByFeatureWithFeature("dust_particles", kFeature);
    if (!dust) return;
    const Sprite* sprite = block->sprite;
    const Size size = sprite->getContentSize();
    // Dust rises from the block's lower edge. The spread counts to both sides, so half the width
    // covers the whole block: 100 either way for a width of 200.
    dust->setPosition(Vec2(sprite->getPositionX(), sprite->getPositionY() - size.height / 2));
    dust->setSpeed(dust->getSpeed() / 2);
    dust->setSpeedVar(dust->getSpeedVar() / 2);
    dust->setPosVar(Vec2(size.width / 2, dust->getPosVar().y));
    dust->setAutoRemoveOnFinish(true);
    addChild(dust, sprite->getZOrder());
}

void VelloraBlocksBonus::showBonusBlockScore(const TowerBlock* block) {
    if (!hud) return;
    // The text is fixed, so a change of kBonusBlockScore needs a change here too.
    LabelBMFont* label = gameLabel("+50", 1.f);
    if (!label) return;
    label->setColor(Color3B(255, 255, 0));
    const float H = screenSize.height;
    label->setPosition(Vec2(screenSize.width / 2 - 1.2f * block->sprite->getContentSize().width, H / 2));
    hud->addChild(label, 5);
    label->runAction(Spawn::create(MoveBy::create(5.f, Vec2(0.f, H / 2)), FadeOut::create(2.5f), nullptr));
    // The label is invisible after 2.5 s and is removed at 4.5 s, before its 5 s climb is over.
    label->runAction(Sequence::create(DelayTime::create(4.5f), RemoveSelf::create(), nullptr));
}

void VelloraBlocksBonus::increaseTowerHeight() {
    // Shows the count before raising it: the first block shows 1 and leaves 2.
    if (towerLabel) towerLabel->setString(format("%d", towerCount));
    ++towerCount;
    if (!firstDrop && arrow && ruler) {
        arrow->runAction(MoveBy::create(0.6f, Vec2(0.f, kArrowClimb * ruler->getContentSize().height)));
    }
    // The count is already one ahead of the plate: with an end count of 21 the game would end as
    // the plate shows 20.
    if (towerCount >= kEndCount) endGame();
}

// Works out the score in one of three ways: lifted to the floor value after the end, set to the
// floor value until a block has been dropped, and otherwise raised by the top block's width.
void VelloraBlocksBonus::calcAndUpdateScoreLabel() {
    if (gameOver) {
        score = std::max(score, static_cast<int>(kFloorScore));
        oweScore(score);
    } else if (droppedBlocks->count() == 0 || !topBlock) {
        score = kFloorScore;
    } else {
        const float width = topBlock->sprite->getContentSize().width;
        // Narrow blocks pay more: half the points by which the block is narrower than kFullWidth.
        // One 41 narrower on a score of 100 gives 120.5, cut to 120; one wider than kFullWidth
        // lowers the score.
        score = static_cast<int>((static_cast<float>(kFullWidth) - width) * 0.5f + static_cast<float>(score));
    }
    if (scoreLabel) scoreLabel->setString(format("%d", score));
}

// Example: with the ground's top at 100 and three blocks 60 high, the third block's top belongs at
// 280 and the limit is 250. Lying on the ground its top is at 160, and the game ends.
void VelloraBlocksBonus::checkTowerCondition() {
    if (gameOver || !topBlock) return;
    const Sprite* sprite = topBlock->sprite;
    const float height = sprite->getContentSize().height;
    const float top = sprite->getPositionY() + height / 2;
    // The tower stands on the ground: a block whose top lies more than half its height below where the
    // tower's top should be missed the tower, or the tower fell.
    if (top < getGroundTop() + towerHeight - height / 2) endGame();
}

// One frame of play: check the tower, step the world, put the sprites where their bodies are, then
// move the view. The view comes after the step, so a landing in this step starts the climb in the
// same frame.
void VelloraBlocksBonus::tick(float dt) {
    checkTowerCondition();
    if (m_physics) {
        cameraCentre = getCameraCenter();
        cameraEye = getCameraEye();
        m_physics->step(dt, kIterations, kIterations);
        if (m_physics) {
            m_physics->forEachBody([](b2Body* body) {
                if (const TowerBlock* block = blockOf(body)) BonusPhysics::syncNode(block->sprite, body);
            });
        }
    }
    if (cameraCentre.y < cameraTargetY) {
        const float before = cameraCentre.y;
        // The clamp stops the view exactly at the goal. The crane is moved by the real difference
        // and not by kScrollStep, or the shorter last step would shift it on the screen.
        cameraCentre.y = std::min(cameraCentre.y + kScrollStep, cameraTargetY);
        // The eye climbs with the centre, so the view keeps its direction.
        cameraEye.y = std::min(cameraEye.y + kScrollStep, cameraTargetY);
        // The crane climbs as far as the view, so it keeps its place on the screen.
        if (crane) crane->setPositionY(crane->getPositionY() + (cameraCentre.y - before));
        setCameraCenter(cameraCentre.x, cameraCentre.y, cameraCentre.z);
        setCameraEye(cameraEye.x, cameraEye.y, cameraEye.z);
    }
}

void VelloraBlocksBonus::timerTick(float) {
    if (gameOver) return;
    const int before = timeLeft;
    timeLeft = std::max(timeLeft - 1, 0);
    if (timeLabel) {
        // The choice uses the time before the second was taken off: from 11 to 10 needs no extra
        // zero, from 10 to 9 gives "00:09".
        timeLabel->setString(format(before > 10 ? "00:%d" : "00:0%d", timeLeft));
        // Met once on the way down; the flash of one second repeats five times.
        if (timeLeft == kFlashAt) {
            LabelBMFont* label = timeLabel;
            auto* flash = Sequence::create(TZFuncHelper::create([label] { label->setColor(Color3B(255, 0, 0)); }),
                                           DelayTime::create(0.5f),
                                           TZFuncHelper::create([label] { label->setColor(Color3B(255, 255, 255)); }),
                                           DelayTime::create(0.5f), nullptr);
            label->runAction(Repeat::create(flash, 5));
        }
    }
    if (timeLeft == 0) endGame();
}

// ---- end ---------------------------------------------------------------------------------------------

void VelloraBlocksBonus::endGame() {
    // Time, the tower check and the count can all lead here, even within one frame; only the first
    // call does anything.
    if (m_bEnded) return;
    m_bEnded = true;
    unregisterTouchDispatcher();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        if (m_bStarted) sound->stopLoopedEffect(static_cast<int>(siteSoundId));
        sound->stopAllEffects();
    }
    // Set before the code that follows: a landing still reported in the same step reads it and
    // only adds its bonus.
    gameOver = true;
    if (crane) crane->stopCraneMovement();
    setTouchEnabled(false);
    unschedule(schedule_selector(VelloraBlocksBonus::timerTick));
    unschedule(schedule_selector(VelloraBlocksBonus::spawnNewBlockLater));
    // After stopAllEffects, which would cut it off.
    playEffect("win.mp3");
    // Play is over: the score is owed from here (and again if the landing that ended it still raises it).
    oweScore(score);

    // The end may come from inside a world step (a landing): the world goes in an action, after the step.
    runAction(Sequence::create(TZFuncHelper::create([this] {
                                   // No tick may run once the views and the world are taken down.
                                   unschedule(schedule_selector(VelloraBlocksBonus::tick));
                                   if (crane) crane->stopCraneMovement();
                                   removeSceneViews();
                               }),
                               DelayTime::create(4.f), TZFuncHelper::create([this] { stopAllActions(); }), nullptr));

    if (!scoreBar) return;
    const float W = screenSize.width;
    const float H = screenSize.height;
    // With its anchor in the centre the bar grows around its middle and ends up centred on the
    // screen.
    scoreBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    auto* pulse = Sequence::create(ScaleBy::create(0.5f, 0.9f), ScaleBy::create(0.5f, 1.1f), nullptr);
    // Runs on the bar, so the game's stopAllActions at 4 s doesn't stop it. The score is handed
    // over after 1.5 s of moving and three pulses of 1 s, 4.5 s in all, and is read only then, so
    // late bonus points are included.
    scoreBar->runAction(
        Sequence::create(Spawn::create(MoveTo::create(1.5f, Vec2(W / 2, H / 2)), ScaleBy::create(1.5f, 2.8f), nullptr),
                         Repeat::create(pulse, 3), TZFuncHelper::create([this] {
                             // The responder removes (and may free) the game as it takes the score.
                             RefPtr<VelloraBlocksBonus> keep(this);
                             onClose(score);
                         }),
                         nullptr));
}

// Drops the physics but leaves the block sprites as children of the game, so the tower stays in
// sight behind the score. A second call finds no world and returns early.
void VelloraBlocksBonus::removeSceneViews() {
    if (droppedBlocks) droppedBlocks->removeAllObjects();
    if (!m_physics) return;
    m_physics->forEachBody([this](b2Body* body) {
        if (blockOf(body)) m_physics->destroyBody(body);
    });
    m_physics.reset();
    contactListener.reset();
    // The ground's body belonged to the world and went with it.
    groundBody = nullptr;
}
