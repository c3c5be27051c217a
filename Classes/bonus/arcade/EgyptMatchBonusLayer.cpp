/*
 * Runs a pick-and-match game: an opened scroll draws a symbol that adds a gem to its row, or to
 * all rows for a wild, and the first pick to fill a row ends the game. The state goes from Intro
 * to Waiting, alternates between Picking and Waiting, and stops at Ended. The counters settle the
 * result as the symbol is drawn; gems, particles and fades merely show it. Pick timers run on the
 * layer, where endGame() cancels them, while the flights run on scrolls, gems and emitters and so
 * carry on past the end.
 */
#include "bonus/arcade/EgyptMatchBonusLayer.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/arcade/EgyptMatchBigSymbol.h"
#include "bonus/arcade/EgyptMatchBonusIntro.h"
#include "bonus/arcade/EgyptMatchSymbolMenuItem.h"
#include "bonus/common/BonusArt.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

struct Prize {
    int win;
    int gemsNeeded;
};
// Indexed by symbol kind. The rarer a symbol is in the draw below, the fewer gems its row needs
// and the less it pays.
const Prize kPrizes[EgyptMatchBonusLayer::kSymbols] = {{200, 2}, {250, 3}, {300, 4}, {400, 5}};
// The draw's upper bounds (r below the bound) for the four symbols; the rest is the wild.
const uint32_t kDrawBounds[EgyptMatchBonusLayer::kSymbols] = {20, 65, 120, 200};

constexpr float kPlayingAreaHeight = 0.892f;
// In points per second: a flight of 600 points takes 1.5 seconds.
constexpr float kGemFlightSpeed = 400.f;
constexpr float kGemShowTime = 0.7f;
// Time for the particles still alive to die out between stopping an emitter and removing it.
constexpr float kEmitterLinger = 2.f;
constexpr float kScrollFadeDelay = 1.f;
constexpr float kFadeTime = 1.f;
constexpr float kRevealFadeTime = 2.f;
// About half of 255, so symbols the player did not open look fainter than the opened ones.
constexpr float kRevealShownOpacity = 127.f;
// Counted from the reveal, whose own fade takes 2 seconds, so the revealed symbols stand for about
// 2 seconds before the grid goes.
constexpr float kGridFadeDelay = 4.f;

// The art sizes the layout leans on, for a machine that lacks the pictures.
const Size kScrollStandIn(170.f, 130.f);
const Size kRodStandIn(24.f, 150.f);
const Size kSymbolStandIn(110.f, 110.f);
const Size kBackgroundStandIn(1664.f, 640.f);

constexpr const char* kBackground = "egypt_match_screen_bg";
constexpr const char* kScroll = "egypt_match_scroll1";
constexpr const char* kRod = "egypt_match_scroll2";

std::string machinePicture(const std::string& name) {
    return Tools::imageNameByStage(name);
}

Sprite* picture(const std::string& name, const Size& standIn) {
    return BonusArt::spriteOrStandIn(machinePicture(name), "EgyptMatchBonusLayer", name, standIn);
}

// The result is in the node's own coordinates: good for placing its children, but to be converted
// before use under another parent.
Vec2 centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return Vec2(0.5f * size.width, 0.5f * size.height);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

std::vector<std::string> EgyptMatchBonusLayer::pictures() {
    // These are the pictures of the opening screen and the popup. The small symbols and the gems
    // are decoded by init() instead.
    std::vector<std::string> names = {kBackground, kScroll, kRod};
    for (const std::vector<std::string>& more :
         {EgyptMatchBigSymbol::symbolPictureNames(), EgyptMatchBonusIntro::pictureNames()})
        names.insert(names.end(), more.begin(), more.end());
    for (std::string& name : names) name = machinePicture(name);
    return names;
}

EgyptMatchBonusLayer* EgyptMatchBonusLayer::create() {
    auto* game = new (std::nothrow) EgyptMatchBonusLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

bool EgyptMatchBonusLayer::init() {
    if (!BonusGameLayer::init()) return false;
    m_bSharedPlay = false;
    total = 0;
    // Has to be set before displayIntro(), which can go straight to startGame(), and that does
    // nothing in another state.
    state = State::Intro;
    // Indexed by symbol kind: the four row symbols first, then the wild's picture. Draws and
    // reveal both look names up here, so the order must match the kinds.
    symbolNames = {"egypt_match_symbol_1", "egypt_match_symbol_2", "egypt_match_symbol_3", "egypt_match_symbol_4",
                   "egypt_match_4"};
    // The symbols a match reveals and the gems that fly to the progress come in play: decoded ahead.
    std::vector<std::string> later;
    for (const std::string& name : symbolNames) later.push_back(machinePicture(name));
    for (const std::string& name : EgyptMatchBigSymbol::gemPictureNames()) later.push_back(machinePicture(name));
    // And the picture the gems' trail of particles is drawn with.
    later.push_back("Particles/cascade_machine_hit.png");
    m_picturesAhead.decode(later);
    // The grid has to exist before the intro is shown, because startGame() is what enables it.
    initImages();
    displayIntro();
    return true;
}

EgyptMatchBonusLayer::~EgyptMatchBonusLayer() {
    for (EgyptMatchBigSymbol*& big : bigSymbols) {
        // Balances the retain() in init4LargeSymbolImages(), which is separate from the hold the
        // layer has on its children.
        if (big) big->release();
        big = nullptr;
    }
    symbolNames.clear();
}

int EgyptMatchBonusLayer::symbolForDraw(uint32_t r) {
    // The first bound above r decides, so the bounds must rise. A draw of 0 to 19 gives kind 0, 20
    // to 64 gives 1, 65 to 119 gives 2, 120 to 199 gives 3, and 200 or more the wild.
    for (int kind = 0; kind < kSymbols; ++kind) {
        if (r < kDrawBounds[kind]) return kind;
    }
    return SYMBOL_WILD;
}

const std::vector<int>& EgyptMatchBonusLayer::revealPool() {
    // Sixteen entries: five 3s, four 2s, three 1s, two 0s and two 4s. For kinds 0 to 3 the copies
    // equal gemsNeeded in kPrizes, which lets revealSymbols() take the player's picks out of the
    // pool; change the two together.
    static const std::vector<int> pool = {3, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 0, 0, 4, 4};
    return pool;
}

int EgyptMatchBonusLayer::getRandomSymbol() {
    return symbolForDraw(RandomSource::nextModulo(kDrawRange));
}

Size EgyptMatchBonusLayer::getPlayingArea() const {
    const Size window = Director::getInstance()->getWinSize();
    return Size(window.width, kPlayingAreaHeight * window.height);
}

EgyptMatchBigSymbol* EgyptMatchBonusLayer::getBigSymbol(int type) const {
    // Covers a type without a row of its own; the stored pointer can also be null if that symbol
    // could not be created.
    if (type < 0 || type >= kSymbols) return nullptr;
    return bigSymbols[type];
}

// ---- the screen ----------------------------------------------------------------------------------------------

void EgyptMatchBonusLayer::initImages() {
    const Size window = Director::getInstance()->getWinSize();
    background = picture(kBackground, kBackgroundStandIn);
    background->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(background);
    initDownSymbolsByGridSize(kRows, kColumns);
    init4LargeSymbolImages();
}

void EgyptMatchBonusLayer::initDownSymbolsByGridSize(int rows, int columns) {
    const Size window = Director::getInstance()->getWinSize();
    grid = Menu::create();
    grid->setPosition(Vec2::ZERO);
    grid->setTouchPriority(kGameTouchPriority);
    // Stays shut until startGame(), so no scroll can be picked while the intro is up.
    grid->setEnabled(false);
    addChild(grid);
    scrolls.clear();
    const std::string scroll = machinePicture(kScroll);
    const std::string rodPicture = machinePicture(kRod);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            EgyptMatchSymbolMenuItem* item = EgyptMatchSymbolMenuItem::create(
                scroll, scroll, std::string(), this, menu_selector(EgyptMatchBonusLayer::downImageSelected),
                kScrollStandIn);
            if (!item) continue;
            const float w = item->getContentSize().width;
            // Row 0 is the lowest. In a window of 1000 by 600 with scrolls 170 wide, the first
            // lies at x = 500 - 195.5 = 304.5 and y = 102, the next to its right at 494.5 and the
            // one above it at y = 252.
            item->setPosition(Vec2(c * 190.f + 0.5f * window.width - 1.15f * w, r * 150.f + 0.17f * window.height));
            item->setSymbolType(SYMBOL_NONE);
            item->setTag(kScrollTag);
            grid->addChild(item);
            // The list holds plain pointers; the grid keeps the items alive as its children.
            scrolls.push_back(item);

            // Two sprites of the same picture, because the normal and the pressed state each need
            // a node of their own.
            Sprite* rodNormal = BonusArt::spriteOrStandIn(rodPicture, "EgyptMatchBonusLayer", kRod, kRodStandIn);
            Sprite* rodPressed = BonusArt::spriteOrStandIn(rodPicture, "EgyptMatchBonusLayer", kRod, kRodStandIn);
            if (MenuItemSprite* rod = MenuItemSprite::create(rodNormal, rodPressed)) {
                // The rod lies on the scroll's right edge as a sibling in the grid, not as its
                // child, so it has to be faded separately. The link set below is how fadeScroll()
                // finds it.
                rod->setPosition(Vec2(item->getPositionX() + 0.5f * w, item->getPositionY()));
                grid->addChild(rod);
                item->setScrollSprite(rod);
            }
        }
    }
}

void EgyptMatchBonusLayer::init4LargeSymbolImages() {
    const Size window = Director::getInstance()->getWinSize();
    const float area = getPlayingArea().height;
    for (int kind = 0; kind < kSymbols; ++kind) {
        EgyptMatchBigSymbol* big = EgyptMatchBigSymbol::create();
        if (!big) continue;
        big->retain();
        // Has to come before the layout below, which measures the first symbol's picture; without
        // one its width would be zero.
        big->setBigSymbol(kind, kPrizes[kind].win, kPrizes[kind].gemsNeeded);
        bigSymbols[kind] = big;
    }
    const float x =
        bigSymbols[0] ? 0.5f * window.width - 3.17f * bigSymbols[0]->getBoundingSize().width : 0.25f * window.width;
    const float e = 0.198f * area;
    const float d = 0.252f * area;
    // Heights from the bottom up, by kind. For a playing area 500 high, e is 99 and d is 126,
    // which puts the symbols at about 99, 220, 350.5 and 477.
    const float heights[kSymbols] = {e, d + 0.949f * e, 2.f * d + 0.995f * e, 3.f * d + e};
    for (int kind = 0; kind < kSymbols; ++kind) {
        if (!bigSymbols[kind]) continue;
        bigSymbols[kind]->setPosition(Vec2(x, heights[kind]));
        addChild(bigSymbols[kind]);
    }
}

void EgyptMatchBonusLayer::displayIntro() {
    if (EgyptMatchBonusIntro* intro = EgyptMatchBonusIntro::create()) {
        addChild(intro, kIntroZOrder);
        return;
    }
    // Without its popup the game starts at once rather than waiting for a button that is not there.
    SmartLogger::log("EgyptMatchBonusLayer::displayIntro - no intro, the game starts");
    startGame();
}

void EgyptMatchBonusLayer::notifyIntroRemoval() {
    startGame();
}

void EgyptMatchBonusLayer::startGame() {
    // Lets the game start once: a second call would restart the music, or reopen the grid of a
    // game that is over.
    if (state != State::Intro) return;
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playBonusBackgroundMusic("egypt_bonus_background_music.mp3", g_sCurrentTheme, true);
    state = State::Waiting;
    if (grid) grid->setEnabled(true);
}

// ---- a pick --------------------------------------------------------------------------------------------------

void EgyptMatchBonusLayer::downImageSelected(Ref* sender) {
    auto* item = dynamic_cast<EgyptMatchSymbolMenuItem*>(sender);
    // Drops a tap that comes during another pick or after the end, and one on a scroll already
    // opened.
    if (!item || state != State::Waiting || item->getWasSelected()) return;
    item->markPicked();
    // A scripted player's next tap finds a scroll still closed.
    item->setTag(Node::INVALID_TAG);
    // Set at once, so that a second tap arriving before the delay has passed is refused by the
    // check above.
    state = State::Picking;
    playOpenMachineEffect("egypt_bonus_scroll_magic.mp3");
    item->startAnimation();
    if (grid) grid->setEnabled(false);
    // The symbol is not drawn yet: that happens when this delay runs out. The timer belongs to the
    // layer, so endGame() can cancel it.
    runAction(Sequence::create(DelayTime::create(kPickDelay),
                               TZFuncHelper::create([this, item] { animateGemFlyingToProgress(item, item); }),
                               nullptr));
    // Has the same delay as the gem but is started after it. If the gem ends the game, the state
    // is Ended and the grid stays shut.
    runAction(Sequence::create(DelayTime::create(kPickDelay), TZFuncHelper::create([this] { doneWaitingAfterPress(); }),
                               nullptr));
}

void EgyptMatchBonusLayer::doneWaitingAfterPress() {
    if (state != State::Picking) return;
    state = State::Waiting;
    if (grid) grid->setEnabled(true);
}

void EgyptMatchBonusLayer::animateGemFlyingToProgress(Ref*, EgyptMatchSymbolMenuItem* item) {
    // No symbol may be drawn or counted once the game has ended, as the total is fixed by then.
    if (!item || state == State::Ended) return;
    const int kind = getRandomSymbol();
    SmartLogger::log("EgyptMatchBonusLayer::animateGemFlyingToProgress - symbol %d", kind);
    item->setSymbolType(kind);
    Sprite* symbol = picture(symbolNames[static_cast<size_t>(kind)], kSymbolStandIn);
    symbol->setPosition(centreOf(item));
    item->addChild(symbol);
    item->setEnabled(false);
    // A wild counts for all the rows at once, so a single pick can fill more than one.
    if (kind == SYMBOL_WILD) {
        for (EgyptMatchBigSymbol* big : bigSymbols) shootParticleAtMatch(big, item);
    } else {
        shootParticleAtMatch(bigSymbols[kind], item);
    }
    // The rows were counted in the calls above, ahead of their animations, so the check can be
    // made now without waiting for a gem to land.
    EndIfMatch();
}

// Hangs a particle trail in the symbol's colour under parent. With a move the emitter travels and
// stops on arrival, and stopAfter is not used; without one it stands still for stopAfter seconds.
// Either way it lingers before it is removed. The symbol must not be null.
void EgyptMatchBonusLayer::addEmitter(Node* parent, const Vec2& at, EgyptMatchBigSymbol* big, ActionInterval* move,
                                      float stopAfter) {
    ParticleSystemQuad* emitter = Tools::emitterByStage("egypt_match_particle");
    if (!emitter) {
        SmartLogger::log("EgyptMatchBonusLayer - no particle egypt_match_particle");
        return;
    }
    Color4F colour = big->getColorOfSymbol();
    emitter->setStartColor(colour);
    // The end colour is the same with no opacity, so the particles fade out instead of changing
    // colour.
    colour.a = 0.f;
    emitter->setEndColor(colour);
    emitter->setPosition(at);
    parent->addChild(emitter);
    ActionInterval* wait = move ? move : DelayTime::create(stopAfter);
    emitter->runAction(Sequence::create(
        wait, TZFuncHelper::create([this, emitter] { stopParticleSystem(emitter); }), DelayTime::create(kEmitterLinger),
        TZFuncHelper::create([this, emitter] { removeParticleSystemAtTarget(emitter); }), nullptr));
}

void EgyptMatchBonusLayer::shootParticleAtMatch(EgyptMatchBigSymbol* big, EgyptMatchSymbolMenuItem* item) {
    if (!big || !item) return;
    big->addMatch(1);
    // The slot is fixed now and handed along with the flight; by the time the gem sets off,
    // another pick may have raised the count.
    const int slot = big->getGemsCollected();
    const Vec2 centre = centreOf(item);
    addEmitter(item, centre, big, nullptr, kGemShowTime);
    Sprite* gem = picture(big->getGemImageString(), Size(22.f, 22.f));
    gem->setPosition(centre);
    item->addChild(gem);
    gem->runAction(Sequence::create(DelayTime::create(kGemShowTime), RemoveSelf::create(), nullptr));
    // Runs on the scroll and not on the layer, so the stopAllActions() in endGame() leaves it
    // alone and the winning gem still flies to its row.
    item->runAction(Sequence::create(DelayTime::create(kGemShowTime),
                                     TZFuncHelper::create([this, item, big, slot] { switchToTop(item, big, slot); }),
                                     nullptr));
}

void EgyptMatchBonusLayer::switchToTop(Ref* sender, EgyptMatchBigSymbol* big, int slot) {
    auto* item = dynamic_cast<EgyptMatchSymbolMenuItem*>(sender);
    if (!item || !big) return;
    // The scroll and the row lie under different parents, so both ends go through world
    // coordinates before they are turned into the layer's.
    const Vec2 from = item->convertToWorldSpace(centreOf(item));
    const Vec2 to = big->getProgressGemPosition(slot);
    item->runAction(Sequence::create(DelayTime::create(kScrollFadeDelay),
                                     TZFuncHelper::create([this, item] { fadeScroll(item); }), nullptr));
    const float time = from.distance(to) / kGemFlightSpeed;
    const Vec2 start = convertToNodeSpace(from);
    const Vec2 end = convertToNodeSpace(to);
    // The trail and the gem get separate actions with the same time, ends and easing, which keeps
    // them together along the way.
    addEmitter(this, start, big, EaseInOut::create(MoveTo::create(time, end), 2.f), 0.f);
    Sprite* gem = picture(big->getGemImageString(), Size(22.f, 22.f));
    gem->setPosition(start);
    addChild(gem);
    // It stays where it lands: the row's filled place.
    gem->runAction(EaseInOut::create(MoveTo::create(time, end), 2.f));
}

void EgyptMatchBonusLayer::fadeScroll(Ref* sender) {
    auto* item = dynamic_cast<EgyptMatchSymbolMenuItem*>(sender);
    // A wild's four flights fade the scroll once.
    if (!item || !grid || item->isShownOpen()) return;
    // Marked before the fade starts, so the other calls a wild has scheduled turn back at the
    // check above.
    item->markShownOpen();
    const int kind = item->getType();
    if (kind >= 0 && kind < static_cast<int>(symbolNames.size())) {
        const std::string name = symbolNames[static_cast<size_t>(kind)];
        // The opened symbol joins the grid beside the scroll, at the same position, and so stays
        // visible while the scroll fades.
        if (MenuItemSprite* opened =
                MenuItemSprite::create(picture(name, kSymbolStandIn), picture(name, kSymbolStandIn))) {
            opened->setPosition(item->getPosition());
            grid->addChild(opened);
        }
    }
    item->runAction(FadeOut::create(kFadeTime));
    if (Node* rod = item->getScrollSprite()) rod->runAction(FadeOut::create(kFadeTime));
}

// ---- the end -------------------------------------------------------------------------------------------------

void EgyptMatchBonusLayer::EndIfMatch() {
    // Adds up all the full rows before ending. If a wild completes rows 0 and 1 together, the
    // total is 200 + 250 = 450. As the first full row ends the game, none is paid twice.
    bool won = false;
    for (EgyptMatchBigSymbol* big : bigSymbols) {
        if (!big || !big->isSymbolWon()) continue;
        total += big->getWinValue();
        won = true;
    }
    if (!won) return;
    SmartLogger::log("EgyptMatchBonusLayer::EndIfMatch - total %d", total);
    endGame();
}

void EgyptMatchBonusLayer::endGame() {
    if (state == State::Ended) return;
    state = State::Ended;
    // The pick that filled a row makes the total final: owed from here, before the reveal and the close.
    oweScore(static_cast<double>(total));
    if (grid) grid->setEnabled(false);
    // Clears the timers of the last pick. This and the unscheduling must come before the calls
    // below, which start the grid's fade and schedule the win display and the close; done later,
    // they would cancel those too.
    stopAllActions();
    unscheduleAllSelectors();
    revealSymbols();
    showWonSymbols();
    scheduleOnce(schedule_selector(EgyptMatchBonusLayer::removeBonusLayer), kCloseDelay);
}

void EgyptMatchBonusLayer::showWonSymbols() {
    scheduleOnce(schedule_selector(EgyptMatchBonusLayer::animateWonSymbols), kWonSymbolsDelay);
}

void EgyptMatchBonusLayer::revealSymbols() {
    // A copy to draw from without putting back; the shared pool stays whole for the next game.
    std::vector<int> pool = revealPool();
    for (EgyptMatchSymbolMenuItem* item : scrolls) {
        if (!item->getWasSelected()) continue;
        // Takes out what the player already found, so that the closed scrolls show the rest. The
        // picks fit the pool because a full row ends the game: two wilds, for example, already
        // fill row 0, which needs 2 gems.
        auto same = std::find(pool.begin(), pool.end(), item->getType());
        if (same == pool.end()) {
            SmartLogger::log("EgyptMatchBonusLayer::revealSymbols - the pool holds no symbol %d", item->getType());
            // An entry goes even without a match, so the pool shrinks by one for each picked
            // scroll while it lasts.
            same = pool.begin();
        }
        if (same != pool.end()) pool.erase(same);
    }
    for (EgyptMatchSymbolMenuItem* item : scrolls) {
        if (item->getWasSelected()) continue;
        // Has to be checked before the draw, which takes its number modulo the pool's size.
        if (pool.empty()) {
            SmartLogger::log("EgyptMatchBonusLayer::revealSymbols - the pool is used up");
            break;
        }
        const size_t i = RandomSource::nextModulo(static_cast<uint32_t>(pool.size()));
        const int kind = pool[i];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        item->setSymbolType(kind);
        Sprite* symbol = picture(symbolNames[static_cast<size_t>(kind)], kSymbolStandIn);
        symbol->setPosition(centreOf(item));
        // Starts all but invisible and rises to 127 over 2 seconds.
        symbol->setOpacity(1);
        item->addChild(symbol);
        symbol->runAction(FadeTo::create(kRevealFadeTime, static_cast<GLubyte>(kRevealShownOpacity)));
    }
    runAction(
        Sequence::create(DelayTime::create(kGridFadeDelay), TZFuncHelper::create([this] { fadeGrid(); }), nullptr));
}

void EgyptMatchBonusLayer::fadeGrid() {
    if (!grid) return;
    // Works on a copy of the list, so the loop does not depend on the grid's own list staying
    // unchanged.
    const std::vector<Node*> children = grid->getChildren();
    for (Node* child : children) {
        // The revealed symbols are children of the scrolls and get a fade of their own beside the
        // scroll's. Rods and opened symbols are direct children of the grid, so the fade below
        // covers them.
        if (auto* item = dynamic_cast<EgyptMatchSymbolMenuItem*>(child)) item->fadeOutChildren(0.f, kFadeTime);
        child->runAction(FadeTo::create(kFadeTime, 0));
    }
}

void EgyptMatchBonusLayer::animateWonSymbols(float) {
    std::vector<EgyptMatchBigSymbol*> won;
    for (EgyptMatchBigSymbol* big : bigSymbols) {
        if (big && big->isSymbolWon()) won.push_back(big);
    }
    if (won.empty()) return;
    const Size window = Director::getInstance()->getWinSize();
    const int n = static_cast<int>(won.size());
    // Two symbols go in a row, and the height is split into one part more than there are rows.
    // Three winners make two rows: an area 500 high gives a step of 166 and rows at y = 166 and
    // 332.
    const int rowStep = static_cast<int>(getPlayingArea().height / static_cast<float>((n - 1) / 2 + 2));
    int placed = 0;
    for (int row = 1; placed < n; ++row) {
        const int inRow = std::min(2, n - placed);
        // Spreads the row over the right 0.8 of the window. At a width of 1000, two symbols land
        // at x = 466 and 732, and a single one at 600.
        const int step = static_cast<int>(0.8f * window.width / static_cast<float>(inRow + 1));
        for (int j = 0; j < inRow; ++j, ++placed) {
            EgyptMatchBigSymbol* big = won[static_cast<size_t>(placed)];
            Sprite* symbol = big->getSymbol();
            // The loop still counts this symbol as placed, so its spot stays empty and the outer
            // loop comes to an end.
            if (!symbol) continue;
            const Vec2 to(0.2f * window.width + step + j * step, static_cast<float>(row * rowStep));
            // The target is a point of the window, but the picture moves inside its own big
            // symbol, hence the conversion. The scaling beside it brings the picture from half to
            // full size.
            symbol->runAction(MoveTo::create(kFadeTime, big->convertToNodeSpace(to)));
            symbol->runAction(ScaleTo::create(kFadeTime, 1.f));
        }
    }
}

void EgyptMatchBonusLayer::removeBonusLayer(float) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    // Holds the layer until onClose() has returned, in case closing takes it off the screen. The
    // total passed on is the one endGame() has already recorded as owed.
    RefPtr<EgyptMatchBonusLayer> keep(this);
    onClose(static_cast<double>(total));
}

void EgyptMatchBonusLayer::stopParticleSystem(Ref* system) {
    // Stops new particles while those in the air live on; addEmitter() removes the node after
    // kEmitterLinger.
    if (auto* particles = dynamic_cast<ParticleSystem*>(system)) particles->stopSystem();
}

void EgyptMatchBonusLayer::removeParticleSystemAtTarget(Ref* node) {
    if (auto* target = dynamic_cast<Node*>(node)) target->removeFromParentAndCleanup(true);
}
