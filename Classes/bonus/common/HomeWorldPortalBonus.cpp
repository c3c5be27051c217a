/*
 * Builds and runs the portal game. A table of where the portals lead is drawn first, the scene
 * turns its entries into the tags of sixteen touch areas, and a start screen holds play back until
 * its button is tapped. A tap on a portal runs one chain of actions on the ship; its last step
 * hands the destination's tag to the landing code, which pays the jump and then either waits for
 * the next tap or adds the final prize and closes. The flags started and moving gate the taps, and
 * picksLeft is spent at the tap, so the landing code reads it already reduced.
 */
#include "bonus/common/HomeWorldPortalBonus.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "actions/Actions.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Used both to draw a portal's look and to list the pictures to decode, so the two stay in step
// when it changes.
constexpr int kPortalLooks = 5;
// The screen's pictures (a portal's look is kPortalLook numbered from 1).
constexpr const char* kBackground = "space_bg";
constexpr const char* kPlanet = "planet";
constexpr const char* kSpaceship = "spaceship";
constexpr const char* kPickIndicator = "pick_indicator";
constexpr const char* kPickSlot = "pick_planet_slot";
constexpr const char* kScoreBox = "score_box";
constexpr const char* kInfoScreen = "info_screen";
constexpr const char* kPlayStatic = "play_btn_static";
constexpr const char* kPlayPressed = "play_btn_pressed";
constexpr const char* kPortalLook = "portal_%u";
constexpr const char* kScoreFont = "font_score";
// Spent twice in a jump, shrinking into the portal and growing back out; with the pause between
// them the teleport takes 0.25 + 1.5 + 0.25 = 2 s on top of the flight.
constexpr float kShrinkTime = 0.25f;

std::string image(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, HomeWorldPortalBonus::kFeatureTag);
}

// The package's picture, or an empty sprite in its place: a missing picture costs its look, not the game.
Sprite* featureSprite(const std::string& name) {
    return BonusArt::spriteOrEmpty(image(name), "HomeWorldPortalBonus::initScene", name);
}

// Gives null, after logging, when no emitter is made; unlike featureSprite it has no empty
// substitute, so callers test the result.
ParticleSystemQuad* featureParticles(const std::string& name) {
    ParticleSystemQuad* particles = Tools::emitterByFeatureWithFeature(name, HomeWorldPortalBonus::kFeatureTag);
    if (!particles) SmartLogger::log("HomeWorldPortalBonus - missing particles %s", name.c_str());
    return particles;
}

void playSound(const char* name) {
    getSharedSoundHelper()->playFeatureEffect(name, HomeWorldPortalBonus::kFeatureTag);
}

// The teleport's burst on a node, at its centre.
void teleportBurst(Node* node) {
    if (!node) return;
    ParticleSystemQuad* burst = featureParticles("teleport_particle");
    if (!burst) return;
    // Portals stay in play after a jump, so a finished burst takes itself off; otherwise bursts
    // would pile up on the node.
    burst->setAutoRemoveOnFinish(true);
    burst->setPositionType(ParticleSystem::PositionType::GROUPED);
    burst->setPosition(Vec2(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    node->addChild(burst);
}

}  // namespace

// The game comes back autoreleased, or null when allocation or init fails; a caller that wants to
// keep it adds it to a parent or retains it.
HomeWorldPortalBonus* HomeWorldPortalBonus::create() {
    auto* game = new (std::nothrow) HomeWorldPortalBonus();
    if (!game) return nullptr;
    game->infoLayer = nullptr;
    game->jetEmitter = nullptr;
    game->destinations.clear();
    game->started = false;
    game->moving = false;
    if (game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

Scene* HomeWorldPortalBonus::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (HomeWorldPortalBonus* game = HomeWorldPortalBonus::create()) scene->addChild(game);
    }
    return scene;
}

HomeWorldPortalBonus::~HomeWorldPortalBonus() {
    // endBonus stops the music before it closes; stopping it here as well covers a game removed
    // before it got that far.
    getSharedSoundHelper()->stopBackgroundMusic();
    destinations.clear();
}

// Names go through the same image() that featureSprite uses, so the pictures decoded ahead are the
// ones asked for later. The score font's page pictures are appended last.
std::vector<std::string> HomeWorldPortalBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kBackground, kPlanet, kSpaceship, kPickIndicator, kPickSlot, kScoreBox, kInfoScreen,
                             kPlayStatic, kPlayPressed})
        names.push_back(image(name));
    char name[32];
    for (int look = 1; look <= kPortalLooks; ++look) {
        std::snprintf(name, sizeof name, kPortalLook, static_cast<unsigned>(look));
        names.push_back(image(name));
    }
    BMFontConfiguration::addPagePicturesOf(names,
                                           Tools::fontNameByFeatureWithFeatureWithNoCache(kScoreFont, kFeatureTag));
    return names;
}

// The order matters: addPortals, called from initScene, copies the table into tags, so the table
// comes first, and the start screen goes on a layer above the finished scene. winSize has to be
// read before anything is placed.
bool HomeWorldPortalBonus::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    winSize = Director::getInstance()->getWinSize();
    initPortals();
    initScene();
    showInfoScreen();
    return true;
}

// Shuffles the table 0..15 in place. The result is a permutation, so overwriting one entry with
// the home-world tag leaves one grid index that no portal leads to: if entry 5 held 9 and is
// overwritten, portal 5 leads to the planet and the ship can no longer come out at portal 9.
void HomeWorldPortalBonus::initPortals() {
    destinations.clear();
    for (int i = 0; i < kPortalCount; ++i) destinations.push_back(i);
    // Sattolo's shuffle: a step of 0 is drawn again, so the result is one cycle through all sixteen and no
    // portal leads to itself. The redraws are bounded; past them the step comes from 1..left at once.
    for (int i = 0; i < kPortalCount; ++i) {
        // Entries i..15 are still open. At i = 3 the span is 13, and a step of 1..12 swaps entry 3
        // with one of 4..15. At i = 15 the span is 1 and the step can only be 0, which is why the
        // redraw loop leaves out the last entry.
        const uint32_t span = static_cast<uint32_t>(kPortalCount - i);
        uint32_t d = RandomSource::nextModulo(span);
        for (int redraw = 0; d == 0 && i < kPortalCount - 1; ++redraw) {
            if (redraw == kMaxRedraws) {
                SmartLogger::log("HomeWorldPortalBonus::initPortals - %d zero steps in a row, stepping from 1",
                                 kMaxRedraws);
                // At least two entries are open here, so span - 1 is 1 or more; a span of 2 gives
                // a step of 1.
                d = 1 + RandomSource::nextModulo(span - 1);
                break;
            }
            d = RandomSource::nextModulo(span);
        }
        std::swap(destinations[i], destinations[i + d]);
    }
    destinations[RandomSource::nextModulo(kPortalCount)] = kHomeWorldTag;
}

// The background comes first because the portals, the planet and the ship are its children, placed
// by fractions of its size. Sharing that parent lets a flight compare and copy their positions
// without conversion.
void HomeWorldPortalBonus::initScene() {
    score = 0.0;
    picksLeft = kJumps;
    const float w = winSize.width;
    const float h = winSize.height;

    background = featureSprite(kBackground);
    background->setPosition(Vec2(w * 0.5f, h * 0.5f));
    addChild(background, 0);
    const Size bg = background->getContentSize();

    addPortals();

    planet = featureSprite(kPlanet);
    planet->setPosition(Vec2(0.5f * bg.width, 0.855f * bg.height));
    background->addChild(planet);

    spaceship = featureSprite(kSpaceship);
    // 0.5 - 0.32 puts the ship at 0.18 of the background's height; layer 2 draws it over the
    // portal menu on layer 1.
    spaceship->setPosition(Vec2(0.5f * bg.width, 0.5f * bg.height - 0.32f * bg.height));
    background->addChild(spaceship, 2);
    jetEmitter = featureParticles("spaceship_jet_particle");
    if (jetEmitter) {
        const Size ship = spaceship->getContentSize();
        jetEmitter->setPosition(Vec2(0.5f * ship.width, 0.1f * ship.height));
        jetEmitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        spaceship->addChild(jetEmitter, -1);
    }

    pickIndicator = featureSprite(kPickIndicator);
    // The indicator and the score box hang on the game itself, so they are placed from the
    // window's centre by fractions of the background's size, which lines them up with the centred
    // background.
    pickIndicator->setPosition(Vec2(w * 0.5f - 0.2f * bg.width, h * 0.5f + 0.35f * bg.height));
    addChild(pickIndicator, 0);
    setPlanetSlots();

    scoreBox = featureSprite(kScoreBox);
    scoreBox->setPosition(Vec2(w * 0.5f + 0.19f * bg.width, h * 0.5f + 0.355f * bg.height));
    addChild(scoreBox, 0);
    const std::string font = Tools::fontNameByFeatureWithFeatureWithNoCache(kScoreFont, kFeatureTag);
    scoreLabel = LabelBMFont::create("0", font);
    if (scoreLabel) {
        const Size box = scoreBox->getContentSize();
        scoreLabel->setPosition(Vec2(0.68f * box.width, 0.45f * box.height));
        if (scoreLabel->getTexture()) scoreLabel->getTexture()->setAntiAliasTexParameters();
        scoreLabel->setScale(0.8f);
        scoreBox->addChild(scoreLabel);
    } else {
        SmartLogger::log("HomeWorldPortalBonus::initScene - no font %s", font.c_str());
    }

    playSpaceshipIdleAnimation();
    getSharedSoundHelper()->playFeatureBackgroundMusic("theme.mp3", kFeatureTag, true);
}

// A portal is two nodes at one place: a sprite with a random look, and a menu item without a
// picture, of the same size, that takes the tap and carries the glow. The item's tag tells where
// the portal leads; its own grid index is its position in portalItems.
void HomeWorldPortalBonus::addPortals() {
    const Size bg = background->getContentSize();
    // Formed in double and kept as floats, as the layout was drawn.
    const float columnStep = static_cast<float>(bg.width * 0.19 * 0.682);
    const float rowStep = static_cast<float>(bg.width * 0.09 * 0.682);
    // The first column lies 1.5 column steps left of the middle (1.5 x 0.19 = 0.285), so the grid
    // is centred: on a background 1000 wide the columns stand near 306, 435, 565 and 694.
    const float left = static_cast<float>(0.5 * bg.width - 0.285 * bg.width * 0.682);
    const float top = static_cast<float>(0.5 * bg.height + 0.205 * bg.height);

    portalMenu = Menu::create();
    portalMenu->setTouchPriority(kTouchPriority);
    // With the menu at the origin, item positions read as background coordinates, like those of
    // the ship and the planet.
    portalMenu->setPosition(Vec2::ZERO);
    background->addChild(portalMenu, 1);
    portalItems.clear();
    char name[32];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const Vec2 place(left + c * columnStep, top - r * rowStep);
            std::snprintf(name, sizeof name, kPortalLook, RandomSource::nextModulo(kPortalLooks) + 1);
            Sprite* look = featureSprite(name);
            look->setPosition(place);
            background->addChild(look);

            MenuItem* item = MenuItem::create(this, menu_selector(HomeWorldPortalBonus::onPortalClicked));
            item->setContentSize(look->getContentSize());
            item->setPosition(place);
            // Row 1, column 2 takes entry 6. The push_back below follows the same order, so
            // getPortalAt(6) finds this item.
            item->setTag(destinations[4 * r + c]);
            // Off until play is pressed, so the start screen's button is the game's only button.
            item->setEnabled(false);
            portalMenu->addChild(item);
            portalItems.push_back(item);
            if (ParticleSystemQuad* glow = featureParticles("portal_particle")) {
                glow->setPosition(Vec2(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f));
                glow->setScale(0.8f);
                glow->setPositionType(ParticleSystem::PositionType::GROUPED);
                item->addChild(glow);
            }
        }
    }
}

MenuItem* HomeWorldPortalBonus::getPortalAt(int gridIndex) const {
    if (gridIndex < 0 || gridIndex >= static_cast<int>(portalItems.size())) return nullptr;
    return portalItems[gridIndex];
}

// Rebuilds the slots from picksLeft. They run right to left at 0.77, 0.50 and 0.23 of the width,
// so the leftmost goes first.
void HomeWorldPortalBonus::setPlanetSlots() {
    if (!pickIndicator) return;
    pickIndicator->removeAllChildrenWithCleanup(true);
    const Size indicator = pickIndicator->getContentSize();
    for (int i = 0; i < picksLeft; ++i) {
        Sprite* slot = featureSprite(kPickSlot);
        slot->setPosition(Vec2((0.77f - 0.27f * i) * indicator.width, 0.5f * indicator.height));
        pickIndicator->addChild(slot);
    }
}

// Bobs the ship by 12% of its height, one second up and one down. The moves are relative and
// cancel out, so the ship returns to its place; an earlier bob has to be stopped first, or the two
// would add up.
void HomeWorldPortalBonus::playSpaceshipIdleAnimation() {
    const float lift = 0.12f * spaceship->getContentSize().height;
    spaceship->runAction(RepeatForever::create(
        Sequence::create(EaseInOut::create(MoveBy::create(1.0f, Vec2(0.f, lift)), 2.f),
                         EaseInOut::create(MoveBy::create(1.0f, Vec2(0.f, -lift)), 2.f), nullptr)));
}

// The start screen has its own layer so that startGame can drop picture, menu and button in one
// removal. infoLayer and playButton are plain pointers, cleared at that moment.
void HomeWorldPortalBonus::showInfoScreen() {
    infoLayer = Layer::create();
    addChild(infoLayer, 1);
    Sprite* info = featureSprite(kInfoScreen);
    info->setPosition(Vec2(winSize.width * 0.5f, winSize.height * 0.5f));
    infoLayer->addChild(info);
    Tools::initOpaqueBGEffect(infoLayer, 0.5f, 230.f, false);

    playButton = MenuItemImage::create(image(kPlayStatic), image(kPlayPressed), this,
                                       menu_selector(HomeWorldPortalBonus::startGame));
    if (!playButton) {
        // Without the button's pictures a bare item keeps the game startable.
        SmartLogger::log("HomeWorldPortalBonus::showInfoScreen - missing picture play_btn_static");
        playButton = MenuItem::create(this, menu_selector(HomeWorldPortalBonus::startGame));
        playButton->setContentSize(Size(200.f, 80.f));
    }
    const Size size = info->getContentSize();
    playButton->setPosition(Vec2(0.5f * size.width, 0.2f * size.height));
    playButton->setTag(kPlayButtonTag);
    Menu* menu = Menu::create(playButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    info->addChild(menu);
}

void HomeWorldPortalBonus::startGame(Ref*) {
    if (started || !infoLayer) return;
    playSound("play_button.mp3");
    infoLayer->removeFromParentAndCleanup(true);
    infoLayer = nullptr;
    playButton = nullptr;
    started = true;
    for (MenuItem* portal : portalItems) portal->setEnabled(true);
}

void HomeWorldPortalBonus::onPortalClicked(Ref* sender) {
    auto* portal = dynamic_cast<MenuItem*>(sender);
    if (moving || !started || !portal) return;
    // Set before the chain starts, so taps during the jump are ignored; onLanded clears it.
    moving = true;
    picksLeft -= 1;
    setPlanetSlots();

    const int tag = portal->getTag();
    Node* destination = tag == kHomeWorldTag ? static_cast<Node*>(planet) : getPortalAt(tag);
    if (!destination) {
        SmartLogger::log("HomeWorldPortalBonus::onPortalClicked - portal tag %d leads nowhere", tag);
        destination = planet;
    }
    const Vec2 target = destination->getPosition();
    // Time grows with distance, which keeps the average speed the same for near and far portals:
    // 400 points take 400 x 0.0025 = 1 s.
    const float flight = spaceship->getPosition().distance(portal->getPosition()) * kSecondsPerPoint;

    // Ends the endless bob, which would otherwise go on shifting the ship during the flight;
    // onLanded starts it again.
    spaceship->stopAllActions();
    playSound("cruising.mp3");
    Sprite* ship = spaceship;
    // The callbacks run after this method has returned, so they hold copies of the pointers, the
    // target and the tag. The ship changes place while its scale is 0, so the move between portals
    // isn't seen.
    spaceship->runAction(Sequence::create(MoveTo::create(flight, portal->getPosition()), TZFuncHelper::create([portal] {
                                              teleportBurst(portal);
                                              playSound("teleport_in.mp3");
                                          }),
                                          EaseBackIn::create(ScaleTo::create(kShrinkTime, 0.f)),
                                          TZFuncHelper::create([destination] { teleportBurst(destination); }),
                                          DelayTime::create(kTeleportPause), TZFuncHelper::create([ship, target] {
                                              ship->setPosition(target);
                                              playSound("teleport_out.mp3");
                                          }),
                                          EaseBackOut::create(ScaleTo::create(kShrinkTime, 1.f)),
                                          TZFuncHelper::create([this, tag] { onLanded(tag); }), nullptr));
}

// Pays the jump, then ends the game when no jumps are left or the home world was reached. Home
// world on the first jump gives 50 + 600 + 2 x 50 = 750; three jumps ending in the second row give
// 3 x 50 + 350 = 500.
void HomeWorldPortalBonus::onLanded(int tag) {
    moving = false;
    score += kPointsPerJump;
    writeScore();
    playSpaceshipIdleAnimation();
    if (picksLeft > 0 && tag != kHomeWorldTag) return;
    started = false;
    for (MenuItem* portal : portalItems) portal->setEnabled(false);
    score += calculateBonusOfFinalDestination(tag);
    writeScore();
    // The last jump: the score is final and owed from here.
    oweScore(score);
    endBonus();
}

// The tag is where the ship came out, not the portal that was picked. Integer division turns a
// grid index into its row: 6 / 4 = 1, the second row, 350.
int HomeWorldPortalBonus::calculateBonusOfFinalDestination(int tag) const {
    if (tag == kHomeWorldTag) return static_cast<int>(600.f + 50.f * static_cast<float>(picksLeft));
    switch (tag / 4) {
        case 0:
            return 450;
        case 1:
            return 350;
        case 2:
            return 250;
        case 3:
            return 150;
        default:
            return 0;
    }
}

void HomeWorldPortalBonus::updateScore() {
    writeScore();
}

void HomeWorldPortalBonus::writeScore() {
    if (!scoreLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::round(score)));
    scoreLabel->setString(text);
}

// The box takes 1.5 s to reach the middle and rests there for 2 s before the game closes.
void HomeWorldPortalBonus::endBonus() {
    playSound("game_ended.mp3");
    scoreBox->runAction(Sequence::create(MoveTo::create(1.5f, Vec2(winSize.width * 0.5f, winSize.height * 0.5f)),
                                         DelayTime::create(2.0f), TZFuncHelper::create([this] {
                                             getSharedSoundHelper()->stopBackgroundMusic();
                                             // The responder removes (and may free) this game.
                                             RefPtr<Bonus> keep(this);
                                             onClose(score);
                                         }),
                                         nullptr));
}
