/*
 * Lays out a board of covered cells with a colour drawn for each, lets the player uncover them one
 * by one, and pays the base prize times a multiplier for the first colour found kToWin times. A
 * pick updates m_foundByType at once, and the animations follow; the deciding pick locks the board
 * and opens the win popup after a delay. The popup's button first completes the running count-up
 * and on the next press fades the screen into endBonus, which posts the prize as a notification.
 * The colours have to be drawn before the cells are built, since each cell's sprite is made for
 * its colour.
 */
#include "bonus/common/PhoenixSynergyBonus.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kStage = PhoenixSynergyBonus::kStageTag;
// The index is the type used throughout: in m_types, m_foundByType, the icons' tags and
// multiplierOfType.
const char* const kColours[PhoenixSynergyBonus::kTypes] = {"blue", "golden", "purple"};

// The sizes of the machine package's pictures (design points), by the start of their names, the longer first.
Size standInSize(const std::string& name) {
    struct Entry {
        const char* prefix;
        float width;
        float height;
    };
    static const Entry kSizes[] = {
        {"bonus_ui_bg", 1664.f, 640.f},          {"bonus_ui_collection_", 220.f, 120.f},
        {"bonus_ui_bullet_", 28.f, 28.f},        {"bonus_game_item_gray", 150.f, 150.f},
        {"bonus_game_item_", 140.f, 140.f},      {"bonus_title_go_button_", 220.f, 90.f},
        {"bonus_title", 700.f, 400.f},           {"bonus_game_win_screen", 800.f, 300.f},
        {"bonus_game_collect_btn", 240.f, 80.f},
    };
    // The first match wins, so "bonus_game_item_gray" gets 150 by 150 although "bonus_game_item_"
    // further down fits it too. A new entry has to stand before any shorter prefix of its own
    // name.
    for (const Entry& entry : kSizes) {
        // A search that may only match at position 0, which makes it a test for the prefix.
        if (name.rfind(entry.prefix, 0) == 0) return Size(entry.width, entry.height);
    }
    return Size(100.f, 100.f);
}

// A picture of the given machine; while its package is not on the device a stand-in of the picture's size, so
// the player sees the board, picks its phoenixes and collects the win.
Sprite* picture(const std::string& name, const std::string& stage = kStage) {
    const std::string path = Tools::imageNameByStageWithStage(name, stage);
    if (Sprite* sprite = StandInPicture::create(path, standInSize(name), "PhoenixSynergyBonus")) return sprite;
    SmartLogger::log("PhoenixSynergyBonus::picture - %s is missing", path.c_str());
    // An empty sprite and not null, because the callers place and add the result without a test.
    return Sprite::create();
}

// The pattern must hold exactly one %s: "bonus_game_item_%s" with type 1 gives
// "bonus_game_item_golden". A type out of range becomes purple through colourOfType.
std::string colourName(const char* pattern, int type) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, PhoenixSynergyBonus::colourOfType(type));
    return name;
}

void playStageEffect(const std::string& name, const std::string& stage = kStage) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, stage);
}

// Reads the number initScene attached to a node: the cell for a cover, the type for a phoenix. A
// null node, or one without an Integer, gives -1, which the callers' range checks catch.
int numberOf(Node* node) {
    auto* number = node ? dynamic_cast<Integer*>(node->getUserObject()) : nullptr;
    return number ? number->getValue() : -1;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

PhoenixSynergyBonus::PhoenixSynergyBonus() {
    m_sizeWin = Director::getInstance()->getWinSize();
    m_pPhoenixSprites = Array::create();
    // The array comes autoreleased, so it is retained for the life of the bonus and released in
    // the destructor.
    m_pPhoenixSprites->retain();
}

PhoenixSynergyBonus* PhoenixSynergyBonus::createWithBasePrize(double basePrize) {
    auto* bonus = new (std::nothrow) PhoenixSynergyBonus();
    if (bonus && bonus->initWithBasePrize(basePrize)) {
        bonus->autorelease();
        return bonus;
    }
    delete bonus;
    return nullptr;
}

bool PhoenixSynergyBonus::initWithBasePrize(double basePrize) {
    // Checked before the base is set up, so a refused prize leaves nothing built and the caller
    // gets null. The test for finite values is needed because a NaN would pass both comparisons.
    if (!std::isfinite(basePrize) || basePrize < 0.0 || basePrize > kMaxBasePrize) {
        SmartLogger::log("PhoenixSynergyBonus::initWithBasePrize - refused base prize %f", basePrize);
        return false;
    }
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    m_dBasePrize = basePrize;
    initScene();
    initInfoScreen();
    initSounds();
    return true;
}

PhoenixSynergyBonus::~PhoenixSynergyBonus() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    if (m_pBackdropLayer) m_pBackdropLayer->removeFromParentAndCleanup(true);
    if (m_pPhoenixSprites) m_pPhoenixSprites->release();
    m_pPhoenixSprites = nullptr;
}

// The rarer the colour, the more it pays: golden is drawn 1 time in 8 and pays 20, blue 3 in 8 and
// pays 10, purple 4 in 8 and pays 5. Any other type counts as purple, as in colourOfType.
int PhoenixSynergyBonus::multiplierOfType(int type) {
    if (type == 0) return 10;
    if (type == 1) return 20;
    return 5;
}

std::vector<std::string> PhoenixSynergyBonus::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"bonus_ui_bg", "bonus_ui_bullet_empty", "bonus_ui_bullet_full", "bonus_game_item_gray",
                             "bonus_title", "bonus_title_go_button_static", "bonus_title_go_button_pressed"}) {
        names.push_back(Tools::imageNameByStageWithStage(name, kStage));
    }
    for (int t = 0; t < kTypes; ++t) {
        for (const char* pattern : {"bonus_ui_collection_%s", "bonus_game_item_%s"})
            names.push_back(Tools::imageNameByStageWithStage(colourName(pattern, t), kStage));
    }
    // The win popup is the machine's own.
    for (const char* name : {"bonus_game_win_screen", "bonus_game_collect_btn"})
        names.push_back(Tools::imageNameByStageWithStage(name, g_sCurrentTheme));
    return names;
}

const char* PhoenixSynergyBonus::colourOfType(int type) {
    return type >= 0 && type < kTypes ? kColours[type] : kColours[kTypes - 1];
}

Node* PhoenixSynergyBonus::getIcon(int type) const {
    // Null when there is no such icon; the callers test for it.
    return const_cast<PhoenixSynergyBonus*>(this)->getChildByTag(kIconTagBase + type);
}

// The levels from back to front are: backdrop 0, background 1, phoenixes 2, covers 3, icons 4,
// title 7, flying particles 9, win popup 10. A phoenix therefore lies under its cover, and the
// particles fly above the icons.
void PhoenixSynergyBonus::initScene() {
    const float W = m_sizeWin.width;
    const float H = m_sizeWin.height;

    m_pBackdropLayer = ModalLayer::create();
    if (m_pBackdropLayer) addChild(m_pBackdropLayer, 0);
    Sprite* background = picture("bonus_ui_bg");
    background->setPosition(Vec2(0.5f * W, 0.5f * H));
    addChild(background, 1);
    // The layers below are transparent colour layers: a fade to full opacity would blacken them.
    background->setOpacity(0);
    Tools::runActionRecursively(background, FadeIn::create(0.8f));

    // This sprite is never added to the scene; it is made only to measure an icon.
    const Size collection = picture("bonus_ui_collection_blue")->getContentSize();
    // Fractions of the icon's size, measured from its lower left corner. A negative y lies below
    // the icon, so the row of bullets forms a shallow bow. There is one entry for each bullet, so
    // the list has to change along with kToWin.
    const Vec2 bulletPlaces[kToWin] = {Vec2(0.38f, 0.02f), Vec2(0.455f, -0.07f), Vec2(0.545f, -0.07f),
                                       Vec2(0.62f, 0.02f)};
    for (int t = 0; t < kTypes; ++t) {
        // Blue stands left, golden in the middle and purple right. On a screen 1000 wide with
        // icons 220 wide the centres are at 335, 500 and 665. The place is kept because a pick's
        // particles fly to it.
        m_collectionPositions[t] =
            Vec2(0.5f * W + (t - 1) * 0.75f * collection.width, 0.98f * H - 0.5f * collection.height);
        Sprite* icon = picture(colourName("bonus_ui_collection_%s", t));
        const Size size = icon->getContentSize();
        icon->setTag(kIconTagBase + t);
        icon->setAnchorPoint(Vec2(0.5f, 0.5f));
        icon->setPosition(Vec2(m_collectionPositions[t].x, 0.98f * H - 0.5f * size.height));
        addChild(icon, 4);
        for (int k = 0; k < kToWin; ++k) {
            const Vec2 at(bulletPlaces[k].x * size.width, bulletPlaces[k].y * size.height);
            Sprite* empty = picture("bonus_ui_bullet_empty");
            empty->setAnchorPoint(Vec2(0.5f, 0.5f));
            empty->setPosition(at);
            icon->addChild(empty, 5);
            Sprite* full = picture("bonus_ui_bullet_full");
            full->setAnchorPoint(Vec2(0.5f, 0.5f));
            full->setPosition(at);
            // The tags run from kBulletTagBase + 1, so the bullet to fill is found by adding the
            // number of phoenixes found so far, this pick included.
            full->setTag(kBulletTagBase + 1 + k);
            // Full bullets lie over the empty ones at scale 0 and hidden, until fillEmptyBullet
            // brings them out.
            full->setScale(0.f);
            full->setVisible(false);
            icon->addChild(full, 6);
        }
    }

    getPhoenixesTypes();
    m_foundByType.fill(0);

    const Size cell = picture("bonus_game_item_gray")->getContentSize();
    m_pPhoenixMenu = Menu::create();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            // Cells are numbered row by row. The phoenixes are added to the array in the same
            // order, so a cover's number is also the index of its phoenix.
            const int n = kColumns * i + j;
            // Columns stand at -1.5, -0.5, 0.5 and 1.5 steps of 1.25 cell widths around the
            // middle, which centres four of them. Rows stand at 0.5, -0.5 and -1.5 cell heights,
            // so the middle row lies half a cell below the screen's centre.
            const Vec2 at(0.5f * W + (j - 1.5f) * 1.25f * cell.width, 0.5f * H + (0.5f - i) * cell.height);
            MenuItemSprite* cover =
                MenuItemSprite::create(picture("bonus_game_item_gray"), picture("bonus_game_item_gray"), this,
                                       menu_selector(PhoenixSynergyBonus::onPhoenixPressed));
            cover->setUserObject(Integer::create(n));
            cover->setTag(kCoverTagBase + n);
            // Closed with the menu until Go, so that a player (or a script) looking for a button finds Go first.
            cover->setEnabled(false);
            cover->setPosition(at);
            m_pPhoenixMenu->addChild(cover);
            m_covers[n] = cover;
            Sprite* phoenix = picture(colourName("bonus_game_item_%s", m_types[n]));
            phoenix->setUserObject(Integer::create(m_types[n]));
            phoenix->setAnchorPoint(Vec2(0.5f, 0.5f));
            phoenix->setPosition(at);
            // At scale 0 the phoenix cannot be seen beside or through its cover before it is
            // picked.
            phoenix->setScale(0.f);
            addChild(phoenix, 2);
            m_pPhoenixSprites->addObject(phoenix);
        }
    }
    m_pPhoenixMenu->setPosition(Vec2::ZERO);
    m_pPhoenixMenu->setEnabled(false);
    m_pPhoenixMenu->setTouchPriority(kTouchPriority);
    addChild(m_pPhoenixMenu, 3);
    // From here a pick is accepted as soon as Go has opened the covers.
    m_bTapsArmed = true;
}

void PhoenixSynergyBonus::getPhoenixesTypes() {
    std::array<int, kTypes> counts{};
    for (int i = 0; i < kCells; ++i) {
        // Draws 0 to 7 for each cell: 0 to 3 is purple, 4 to 6 blue and 7 golden. The draws are
        // independent, so a win is certain only if the board has more than kTypes * (kToWin - 1)
        // cells: with three colours and four to win, nine cells could hold three of each, and the
        // tenth decides it.
        const uint32_t v = RandomSource::nextModulo(8);
        if (v <= 3) {
            ++counts[2];
        } else if (v <= 6) {
            ++counts[0];
        } else {
            ++counts[1];
        }
    }
    getPhoenixesTypesByDefinitionArray(counts);
}

void PhoenixSynergyBonus::getPhoenixesTypesByDefinitionArray(const std::array<int, kTypes>& counts) {
    int filled = 0;
    for (int type = 0; type < kTypes; ++type) {
        // Counts that add up to more than the board are cut off at kCells. If they add up to less,
        // the cells left over keep the types they had.
        for (int i = 0; i < counts[type] && filled < kCells; ++i) m_types[filled++] = type;
    }
    for (int i = 0; i < kCells; ++i) {
        // Picks a partner from cell i to the last one, so a cell already settled is not moved
        // again. The loop above leaves the colours in blocks, and this is what mixes them; on the
        // last pass the only choice is the cell itself.
        const int k = i + static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(kCells - i)));
        std::swap(m_types[i], m_types[k]);
    }
}

void PhoenixSynergyBonus::initInfoScreen() {
    Sprite* title = picture("bonus_title");
    title->setTag(kTitleTag);
    title->setPosition(Vec2(0.5f * m_sizeWin.width, 0.5f * m_sizeWin.height));
    addChild(title, 7);
    const Size size = title->getContentSize();
    MenuItemSprite* go =
        MenuItemSprite::create(picture("bonus_title_go_button_static"), picture("bonus_title_go_button_pressed"), this,
                               menu_selector(PhoenixSynergyBonus::onGoPressed));
    // The position is in the title's coordinates, as the menu hangs from the title and disappears
    // with it.
    go->setPosition(Vec2(0.5f * size.width, 0.01f * size.height));
    go->setTag(kGoButtonTag);
    m_pGoButton = go;
    Menu* menu = Menu::create(go, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    title->addChild(menu, 8);
}

void PhoenixSynergyBonus::initSounds() {
    playStageEffect("bonus_ui_start.mp3");
    startBgMusic();
}

void PhoenixSynergyBonus::startBgMusic() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // Ends whatever music was playing before the bonus starts its own.
    sound->stopBackgroundMusic();
    sound->fadeInMusic(3.f, this, true);
    sound->playStageBackgroundMusic("bonus_game_bg_music.mp3", kStage, true);
}

// ---- the picking ---------------------------------------------------------------------------------------------

void PhoenixSynergyBonus::onGoPressed(Ref*) {
    // Once: a second Go would open the covers already lifted.
    if (!m_pGoButton) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (Node* title = getChildByTag(kTitleTag)) title->removeFromParentAndCleanup(true);
    // The button was removed along with the title, so the pointer would be dead. Clearing it is
    // also what makes the test at the top hold back a second press.
    m_pGoButton = nullptr;
    // The Go button's menu goes with the title; a tap after the win must not open the covers again.
    if (m_bWon) return;
    m_pPhoenixMenu->setEnabled(true);
    for (MenuItem* cover : m_covers) {
        if (cover) cover->setEnabled(true);
    }
}

void PhoenixSynergyBonus::onPhoenixPressed(Ref* sender) {
    auto* cover = dynamic_cast<MenuItem*>(sender);
    const int cell = numberOf(cover);
    // A sender that is not a menu item gives cell -1, so the chain of tests ends before cover is
    // used. The order of the conditions matters for that.
    if (!m_bTapsArmed || m_bWon || cell < 0 || cell >= kCells || !cover->isEnabled()) return;
    // Holds back the next pick until the phoenix's sequence arms it again after kTapSpacing.
    m_bTapsArmed = false;
    cover->setEnabled(false);

    playStageEffect("bonus_game_item_reveal.mp3");
    auto* phoenix = static_cast<Sprite*>(m_pPhoenixSprites->objectAtIndex(static_cast<size_t>(cell)));
    int type = numberOf(phoenix);
    if (type < 0 || type >= kTypes) type = kTypes - 1;
    // Holds the number found before this one: with four to win, the pick that finds 3 already
    // there decides the game. The win is settled at the tap and not after the flight, so no other
    // colour can catch up meanwhile.
    const int before = m_foundByType[type]++;
    if (before == kToWin - 1) onUserWonWithWinningPhoenixType(type);
    Node* icon = getIcon(type);
    // Uses the count already raised, so the first phoenix of a colour fills the bullet tagged
    // kBulletTagBase + 1.
    Node* bullet = icon ? icon->getChildByTag(kBulletTagBase + m_foundByType[type]) : nullptr;

    // The flight's carrier: the colour's particles, or a bare node when the package lacks them, so the bullet
    // still fills.
    Node* carrier = Tools::emitterByStageWithStage(colourName("bonus_game_item_collected_particles_%s", type), kStage);
    if (auto* particles = dynamic_cast<ParticleSystemQuad*>(carrier)) {
        particles->setPositionType(ParticleSystem::PositionType::FREE);
        // The emitter removes itself once its last particles have died, which is why the end of
        // the flight only stops it. The bare node has no such rule and is removed by hand.
        particles->setAutoRemoveOnFinish(true);
    } else {
        carrier = Node::create();
    }
    carrier->setPosition(phoenix->getPosition());
    // The carrier has no parent until the phoenix has appeared, so the reference held by the step
    // below keeps it alive during the wait.
    RefPtr<Node> flight(carrier);
    RefPtr<Node> target(bullet);

    cover->runAction(EaseBackIn::create(ScaleTo::create(0.35f, 0.f)));
    const Vec2 at = phoenix->getPosition();
    const Size size = phoenix->getContentSize();
    const Vec2 end = m_collectionPositions[type];
    // The cover shrinks at once, while the phoenix waits for kTapSpacing and another 0.2 s before
    // it grows. The flight to the icon starts only when the phoenix has its full size.
    phoenix->runAction(Sequence::create(
        DelayTime::create(kTapSpacing), TZFuncHelper::create([this] { m_bTapsArmed = true; }), DelayTime::create(0.2f),
        EaseBackOut::create(ScaleTo::create(0.35f, 1.f)), TZFuncHelper::create([this, flight, target, at, size, end] {
            Node* node = flight.get();
            addChild(node, 9);
            playStageEffect("bonus_game_particles_woosh.mp3");
            // Each control point goes left or right by chance, so the path is a plain arc or an S.
            // Both points lie below the cell, so the particles dip before they rise to the icon.
            const float s1 = (RandomSource::next() % 2) ? -1.f : 1.f;
            const float s2 = (RandomSource::next() % 2) ? -1.f : 1.f;
            BezierConfig curve;
            curve.controlPoint_1 = Vec2(at.x + s1 * 0.7f * size.width, at.y - 0.7f * size.height);
            curve.controlPoint_2 = Vec2(at.x + s2 * size.width, at.y - size.height);
            curve.endPosition = end;
            Node* bulletNode = target.get();
            node->runAction(Sequence::create(BezierTo::create(0.7f, curve),
                                             TZFuncHelper::create([this, node, bulletNode] {
                                                 fillEmptyBullet(bulletNode);
                                                 if (auto* particles = dynamic_cast<ParticleSystemQuad*>(node)) {
                                                     particles->stopSystem();
                                                 } else {
                                                     node->removeFromParentAndCleanup(true);
                                                 }
                                             }),
                                             nullptr));
        }),
        nullptr));
}

void PhoenixSynergyBonus::fillEmptyBullet(Node* bullet) {
    // Without a bullet to fill, the pick still counts; only the picture is skipped.
    if (!bullet) return;
    bullet->setVisible(true);
    // FadeIn needs a transparent start, and scale 0 was set in initScene. The easing makes the
    // bullet grow slightly past its size before it settles.
    if (auto* rgba = dynamic_cast<Sprite*>(bullet)) rgba->setOpacity(0);
    bullet->runAction(FadeIn::create(0.2f));
    bullet->runAction(EaseBackOut::create(ScaleTo::create(0.6f, 1.f)));
}

void PhoenixSynergyBonus::onUserWonWithWinningPhoenixType(int type) {
    if (m_bWon) return;
    m_bWon = true;
    // Closes the menu and every cover, so that opening one of them again would not let a pick
    // through.
    m_pPhoenixMenu->setEnabled(false);
    for (MenuItem* cover : m_covers) {
        if (cover) cover->setEnabled(false);
    }
    Node* icon = getIcon(type);
    // The icon begins to pulse after 1.5 s, when the last flight has had time to play. The second
    // wait is shortened by the same 1.5 s, so the popup opens kWinPopupDelay after the pick; that
    // constant must not be less than 1.5.
    runAction(Sequence::create(DelayTime::create(1.5f), TZFuncHelper::create([icon] {
                                   if (!icon) return;
                                   icon->runAction(RepeatForever::create(
                                       Sequence::create(EaseOut::create(ScaleTo::create(0.6f, 1.2f), 2.f),
                                                        EaseIn::create(ScaleTo::create(0.8f, 1.f), 2.f), nullptr)));
                               }),
                               DelayTime::create(kWinPopupDelay - 1.5f),
                               TZFuncHelper::create([this, type] { openWinPopupWithWinType(type); }), nullptr));
}

// ---- the win popup -------------------------------------------------------------------------------------------

std::string PhoenixSynergyBonus::winText(double value) const {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
}

void PhoenixSynergyBonus::openWinPopupWithWinType(int type) {
    if (m_pWinScreen) return;
    const float W = m_sizeWin.width;
    const float H = m_sizeWin.height;
    // The popup takes its pictures, font and sound from the current machine, while the board uses
    // kStage. pictures() makes the same split.
    const std::string theme = g_sCurrentTheme;
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    Tools::initOpaqueBGEffect(popup, 0.3f, 150.f, false);

    m_pWinScreen = picture("bonus_game_win_screen", theme);
    m_pWinScreen->setPosition(Vec2(0.5f * W, 0.5f * H));
    popup->addChild(m_pWinScreen);
    Sprite* collectPicture = picture("bonus_game_collect_btn", theme);
    MenuItemSprite* collect = MenuItemSprite::create(collectPicture, picture("bonus_game_collect_btn", theme), this,
                                                     menu_selector(PhoenixSynergyBonus::onCollect));
    collect->setPosition(Vec2(0.5f * W, 0.5f * H - 3.f * collect->getContentSize().height));
    collect->setTag(kCollectButtonTag);
    m_pCollectButton = collect;
    Menu* menu = Menu::create(collect, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    popup->addChild(menu, 101);

    m_bCollected = false;
    m_bCountUpDone = false;
    m_nMultiplier = multiplierOfType(type);
    // A base prize of 2,500 with golden (20) wins 50,000. The amount is fixed here, before the
    // count-up, so a press that cuts the count short does not change it.
    m_dWin = m_dBasePrize * m_nMultiplier;

    const std::string font = Tools::fontNameByStageWithStageWithNoCache("font_bonus", theme);
    const Size screen = m_pWinScreen->getContentSize();
    // From ten digits on, the amounts are drawn smaller to fit their fields.
    const bool big = m_dBasePrize > 999999999.0;
    char multiplier[16];
    std::snprintf(multiplier, sizeof multiplier, "X%d", m_nMultiplier);
    const struct {
        std::string text;
        float x;
        float scale;
        bool isWin;
    } labels[] = {
        {winText(m_dBasePrize), 0.205f, big ? 0.6f : 0.7f, false},
        {multiplier, 0.43f, 1.f, false},
        {winText(0.0), 0.778f, big ? 0.6f : 0.7f, true},
    };
    for (const auto& line : labels) {
        LabelBMFont* label = LabelBMFont::create(line.text, font);
        if (!label) {
            SmartLogger::log("PhoenixSynergyBonus::openWinPopupWithWinType - no font %s", font.c_str());
            // One label less does not stop the popup: m_pWinLabel stays null, which the count-up
            // and onCollect allow for, and the win can still be collected.
            continue;
        }
        label->setPosition(Vec2(line.x * screen.width, 0.18f * screen.height));
        label->setScale(line.scale);
        m_pWinScreen->addChild(label);
        if (line.isWin) m_pWinLabel = label;
    }

    m_nCountUpStep = 0;
    std::vector<FiniteTimeAction*> steps;
    // A call and a wait for each step, and one closing call.
    steps.reserve(2 * kCountUpSteps + 1);
    for (int i = 0; i < kCountUpSteps; ++i) {
        steps.push_back(TZFuncHelper::create([this] { showCountUpStep(); }));
        steps.push_back(DelayTime::create(kCountUpStepTime));
    }
    // The steps stop one short of the win, so this last one writes the exact amount.
    steps.push_back(TZFuncHelper::create([this] {
        if (m_pWinLabel) m_pWinLabel->setString(winText(m_dWin));
        m_bCountUpDone = true;
    }));
    // Run on the win screen and not on the bonus, so that onCollect can stop the count without
    // touching any other action.
    m_pWinScreen->runAction(Sequence::create(steps));

    addChild(popup, 10);
    playStageEffect("totalbonuswin.mp3", theme);
}

void PhoenixSynergyBonus::showCountUpStep() {
    // The number shown starts at 0: a win of 1,000 in 20 steps would run 0, 50, 100 up to 950.
    if (m_pWinLabel) m_pWinLabel->setString(winText(m_dWin / kCountUpSteps * m_nCountUpStep));
    ++m_nCountUpStep;
}

void PhoenixSynergyBonus::onCollect(Ref*) {
    // Only the popup's button collects; before it opens there is no win to hand on.
    if (!m_pWinScreen || m_bCollected) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // A press during the count-up only completes it and shows the full win; the next press
    // collects.
    if (!m_bCountUpDone) {
        m_pWinScreen->stopAllActions();
        if (m_pWinLabel) m_pWinLabel->setString(winText(m_dWin));
        m_bCountUpDone = true;
        return;
    }
    // Set before the fade, so that further presses while the screen fades cannot run endBonus a
    // second time.
    m_bCollected = true;
    Tools::runActionRecursively(this, FadeOut::create(kFadeOutTime));
    runAction(Sequence::create(DelayTime::create(kFadeOutTime), TZFuncHelper::create([this] { endBonus(); }), nullptr));
}

void PhoenixSynergyBonus::endBonus() {
    // The win never goes through onClose: the promotion display the base switched off comes back here.
    m_bClosed = true;
    PromotionsHook::get().enableDisplay();
    // The observer may remove this bonus's stage; this one stays alive until it has removed itself.
    RefPtr<PhoenixSynergyBonus> keep(this);
    Dictionary* result = Dictionary::create();
    // Observers read the result by these two keys: the whole win, already multiplied, as a Double,
    // and the multiplier as an Integer.
    result->setObject(Double::create(m_dWin), "prize");
    result->setObject(Integer::create(m_nMultiplier), "multiplier");
    SmartLogger::log("PhoenixSynergyBonus::endBonus - prize %f (x%d)", m_dWin, m_nMultiplier);
    NotificationCenter::getInstance()->postNotification(kEndedEvent, result);
    // The observer may already have taken the bonus out of the scene, and then there is no parent
    // left to remove it from.
    if (getParent()) removeFromParentAndCleanup(true);
}
