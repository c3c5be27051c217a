/*
 * Builds the match machine when its scene opens, keeps its board of cells and answers where things
 * stand on the screen. init settles the bet currency and the bets first, then the grid, the
 * screen, the odds and the side experiences. After a spin's last explosion the side experiences
 * are walked by a shared index: one that fires halts the walk until its completion callback
 * resumes it, and the end-of-spin check runs when the list is used up. The cells lie in one vector
 * in row order, and lookups hand out pointers into it.
 */
#include "machines/grid/MatchAnyMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "features/FlyingDiamond.h"
#include "features/JackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineRewards.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/CascadeBarExperience.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/ExperienceFactorService.h"
#include "stage/FlyingSack.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Not owned: init sets it and the destructor clears it, so it never keeps a machine alive.
MatchAnyMachine* s_pInstance = nullptr;

}  // namespace

MatchAnyMachine* MatchAnyMachine::create() {
    auto* machine = new (std::nothrow) MatchAnyMachine();
    if (machine && machine->init()) {
        machine->autorelease();
        return machine;
    }
    // Reached with a null pointer when the allocation failed, which delete accepts, or with a
    // machine whose init returned false.
    delete machine;
    return nullptr;
}

MatchAnyMachine* MatchAnyMachine::Instance() {
    return s_pInstance;
}

// A machine that cannot be built still leaves a scene, only an empty one; nullptr means that the
// scene itself failed.
Scene* MatchAnyMachine::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (MatchAnyMachine* machine = create()) scene->addChild(machine);
    return scene;
}

bool MatchAnyMachine::init() {
    if (!Layer::init()) return false;
    // Promotions and the features' analytics tell the match machine's screen by the page state.
    g_nPageState = kPageState;
    // The machine is its own touch delegate (registerWithTouchDispatcher), registered when it enters.
    setTouchEnabled(true);
    s_pInstance = this;
    m_vWildOdds = defaultWildOdds();
    m_bSpecialSymbolsAllowedOnCascade = true;
    // The currency must be known before initBets, which reads the bet stored for it, and before
    // the jackpot weight is decided below.
    m_nBetCurrency = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme);
    setCurrentBetCurrencyType(m_nBetCurrency);
    initBets();
    initBalances();
    // Jackpot items never drop for black diamonds, for the rest of the process.
    if (m_nBetCurrency == 2) overrideSpecificOddsWithOddsDictionary({{MATCH_ITEM_JACKPOT, 0}});
    m_windowSize = Director::getInstance()->getWinSize();
    m_fResolutionScale = Tools::isHighRes() ? 1.f : 0.5f;
    // The cells must exist before loadLogic, which empties them and deals the first content.
    buildGrid();
    calculateLevelPointNeededForNextLevel();
    calculateMaxBetIndex();
    loadLogic();
    loadUI();
    preloadAssets();
    m_celebrationPictures.decode(GridMachineRewards::celebrationPictures());
    // Observed before the odds are requested below, so a reply finds its listener. The destructor
    // takes the observer off.
    NotificationCenter::getInstance()->addObserver(this, notification_selector(MatchAnyMachine::getGameOddsResponse),
                                                   kOddsNotification);
    initSymbolRatesService();
    loadSymbolRatesFromServer();
    registerSideExperiences();
    PromotionsHook::get().getPromoByPlacement("entered_machine");
    showEntryPopups();
    scheduleUpdate();
    manageSpecialEvents();
    if (isChristmasCollectionTheme()) addChristmasSpecialAddons();
    setKeypadEnabled(true);
    return true;
}

void MatchAnyMachine::onExit() {
    // Done while the machine is still on the stage, before the base class handles the exit.
    unregisterSideExperiences();
    Layer::onExit();
}

void MatchAnyMachine::registerSideExperiences() {
    // A null experience is logged and left out, so the list holds no null entry and the loops over
    // it need no check.
    const auto add = [this](SideExperience* experience) {
        if (!experience) {
            SmartLogger::log("MatchAnyMachine::registerSideExperiences - a side experience of %s did not initialise",
                             g_sCurrentTheme.c_str());
            return;
        }
        // Every experience gets the same completion callback, which is what moves the walk on to
        // the next one.
        experience->registerSideExperience(this,
                                           callfunc_selector(MatchAnyMachine::onNextPostExplosionSideExperienceOver));
        m_vSideExperiences.push_back(experience);
    };
    if (BombExperienceLayer::doesSideExperienceAppearsOnTheme(g_sCurrentTheme)) add(BombExperienceLayer::create());
    if (CascadeBarExperience::doesSideExperienceAppearsOnTheme(g_sCurrentTheme)) add(CascadeBarExperience::create());
}

void MatchAnyMachine::unregisterSideExperiences() {
    // Unregistering may free a side experience: the list is emptied first.
    std::vector<SideExperience*> registered;
    // The swap also keeps this loop sound if an unregistering experience calls back into the
    // machine: it then meets an empty list.
    registered.swap(m_vSideExperiences);
    m_bFiringSideExperiences = false;
    for (SideExperience* experience : registered) experience->unregisterSideExperience();
}

void MatchAnyMachine::onPostExplosions() {
    if (m_vSideExperiences.empty()) {
        checkIfPreEndOfSpinEventShouldFire();
        return;
    }
    m_bFiringSideExperiences = true;
    m_nSideExperienceIndex = 0;
    fireNextPostExplosionsSideExperience();
}

// The index stays on the experience that fired; only its completion moves it on. With two
// registered, the first fires at index 0 and the walk returns; its completion sets index 1; if the
// second declines, index 2 ends the loop and the end-of-spin check runs.
void MatchAnyMachine::fireNextPostExplosionsSideExperience() {
    while (m_nSideExperienceIndex < static_cast<int>(m_vSideExperiences.size())) {
        SideExperience* experience = m_vSideExperiences[static_cast<size_t>(m_nSideExperienceIndex)];
        if (experience->shouldFireNow(ENTRY_POINT_MATCH_POST_EXPLOSIONS)) {
            experience->fireExperience(ENTRY_POINT_MATCH_POST_EXPLOSIONS);
            // Nothing may follow the call above: an experience that completes at once has already
            // run the rest of the walk, and perhaps the end of the spin, inside it.
            return;
        }
        ++m_nSideExperienceIndex;
    }
    // Cleared before the check, so that a completion arriving during or after the end of the spin
    // is refused.
    m_bFiringSideExperiences = false;
    checkIfPreEndOfSpinEventShouldFire();
}

void MatchAnyMachine::onNextPostExplosionSideExperienceOver() {
    // A completion with no loop running would run the end of the spin twice.
    if (!m_bFiringSideExperiences) {
        SmartLogger::log("MatchAnyMachine::onNextPostExplosionSideExperienceOver - no side experience is running");
        return;
    }
    ++m_nSideExperienceIndex;
    fireNextPostExplosionsSideExperience();
}

MatchAnyMachine::MatchAnyMachine() : GridMachine("MatchAnyMachine", kLineCount) {}

MatchAnyMachine::~MatchAnyMachine() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    if (m_pBuyButtonShine) m_pBuyButtonShine->release();
    // A machine built later may have taken the pointer over; the older one must not clear it when
    // it goes.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Writes the two amounts and nothing else: the bet index, the labels and the jackpot factor stay
// as they were.
void MatchAnyMachine::setBets(double bet, double totalBet) {
    m_dBet = bet;
    m_dTotalBet = totalBet;
}

Vec2 MatchAnyMachine::balanceTarget() const {
    return labelTarget(m_pBalanceLabel ? m_pBalanceLabel : m_pLblBalance, 0.f);
}

// A label's position is in its parent's space, so the parent converts it. Without a placed label
// the point is 100 right of the left margin and 60 plus belowBalance under the top edge: 60 for
// the balance, 100 for gems, 140 for black diamonds.
Vec2 MatchAnyMachine::labelTarget(Node* label, float belowBalance) const {
    if (label && label->getParent()) return label->getParent()->convertToWorldSpace(label->getPosition());
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(Tools::getLeftMargin() + 100.f, win.height - 60.f - belowBalance);
}

Vec2 MatchAnyMachine::getGemBalanceLabelGlobalPosition() {
    return labelTarget(m_pGemBalanceLabel ? m_pGemBalanceLabel : m_pLblGems, 40.f);
}

Vec2 MatchAnyMachine::getBlackDiamondsBalanceLabelGlobalPosition() {
    return labelTarget(m_pBlackDiamondsBalanceLabel ? m_pBlackDiamondsBalanceLabel : m_pLblBlackDiamonds, 80.f);
}

void MatchAnyMachine::setButtonsEnabled(bool enabled) {
    if (enabled) {
        enableTouch();
    } else {
        disableTouch();
    }
}

// ---- the grid ------------------------------------------------------------------------------------------------

Vec2 MatchAnyMachine::getZeroPosition() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    if (g_sCurrentTheme == "christmas_2015_match") return centre + Vec2(65.f, 180.f);
    if (g_sCurrentTheme == "dragon_match") return centre + Vec2(40.f, 190.f);
    if (g_sCurrentTheme == "casino_match") return centre + Vec2(40.f, 200.f);
    return centre;
}

void MatchAnyMachine::buildGrid() {
    m_pGrid = Node::create();
    if (!m_pGrid) return;
    // The grid node stands at the board's centre: the top-left cell at the theme's zero position.
    const float half = kCellWidth * (kGridSize - 1) * 0.5f;
    // Half the span between the outer cell centres is 48 x 5 / 2 = 120, so the node stands 120
    // right of and 120 below the top-left cell's centre.
    m_pGrid->setPosition(getZeroPosition() + Vec2(half, -half));
    addChild(m_pGrid, 1);
    m_vCells.clear();
    // getCell and the searches return pointers into this vector: changing its size while such a
    // pointer is held would leave it dangling.
    m_vCells.reserve(kGridSize * kGridSize);
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) m_vCells.emplace_back(row, column);
    }
    // A fixed opening board with no three alike in a row or column; the spins draw theirs.
    for (MatchGridCell& cell : m_vCells) showItem(cell, (cell.getRow() * 2 + cell.getColumn()) % 6);
}

// The old sprite leaves the grid before the cell forgets it; otherwise it would stay drawn under
// the new one.
void MatchAnyMachine::showItem(MatchGridCell& cell, int item) {
    if (Sprite* old = cell.getSprite()) old->removeFromParentAndCleanup(true);
    Sprite* sprite = StandInPicture::create(
        Tools::imageNameByStageWithStage(MatchGridCell::getSpriteNameForItem(item), g_sCurrentTheme),
        Size(kItemSize, kItemSize), "MatchAnyMachine");
    // A package of the other resolution draws its items at another size: each is fitted to its cell.
    if (sprite && sprite->getContentSize().width > 0.f && sprite->getContentSize().width != kItemSize) {
        // A picture 92 points wide gets the scale 0.5 and so shows at 46.
        sprite->setScale(kItemSize / sprite->getContentSize().width);
    }
    if (sprite && m_pGrid) {
        sprite->setPosition(getItemPositionAtGridwithIndex(cell.getCoordinate()));
        m_pGrid->addChild(sprite);
    }
    // The kind is recorded even when no picture could be made: the cell then counts in play but
    // has no sprite.
    cell.setItem(item, sprite);
}

void MatchAnyMachine::setGridItems(const std::vector<int>& items) {
    const size_t count = std::min(items.size(), m_vCells.size());
    for (size_t i = 0; i < count; ++i) {
        if (items[i] < MATCH_ITEM_1 || items[i] > MATCH_ITEM_JACKPOT) {
            SmartLogger::log("MatchAnyMachine::setGridItems - item %d of cell %zu is not an item", items[i], i);
            continue;
        }
        showItem(m_vCells[i], items[i]);
    }
}

MatchGridCell* MatchAnyMachine::getCell(int row, int column) {
    if (row < 0 || column < 0 || row >= kGridSize || column >= kGridSize) return nullptr;
    // Row 2, column 3 is index 15. The size check on the next line covers a grid that was never
    // built.
    const size_t index = static_cast<size_t>(row * kGridSize + column);
    return index < m_vCells.size() ? &m_vCells[index] : nullptr;
}

MatchGridCell* MatchAnyMachine::getClosestItemToPoint(const Vec2& point, bool excludeSpecial) {
    MatchGridCell* closest = nullptr;
    float best = 0.f;
    for (MatchGridCell& cell : m_vCells) {
        Sprite* sprite = cell.getSprite();
        // A cell without a placed sprite has no world position to measure, so it cannot be the
        // closest.
        if (!sprite || !sprite->getParent()) continue;
        if (excludeSpecial && cell.holdsSpecialItem()) continue;
        const Vec2 place = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        const float dx = place.x - point.x;
        const float dy = place.y - point.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Strictly nearer only: the first found keeps a tie.
        if (!closest || distance < best) {
            closest = &cell;
            best = distance;
        }
    }
    return closest;
}

std::vector<MatchGridCell*> MatchAnyMachine::getNeighboringItemsAroundCell(MatchGridCell* cell, int radius,
                                                                           bool excludeSpecial) {
    std::vector<MatchGridCell*> found;
    if (!cell) return found;
    // Each pair is a row step and a column step; a negative row step goes up.
    static const int kDirections[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& direction : kDirections) {
        for (int k = 1; k <= radius; ++k) {
            MatchGridCell* next = getCell(cell->getRow() + direction[0] * k, cell->getColumn() + direction[1] * k);
            // Once a step leaves the grid, all further ones in that direction do too. From the
            // top-left corner with radius 2 this leaves six cells: two right, two down, two
            // down-right.
            if (!next) break;
            // A special item is passed over without ending its direction: the cells behind it are
            // still taken.
            if (excludeSpecial && next->holdsSpecialItem()) continue;
            found.push_back(next);
        }
    }
    return found;
}

// Row and column swap into y and x, and y falls as the row grows: row 1, column 2 gives (-120 +
// 96, 120 - 48) = (-24, 72).
Vec2 MatchAnyMachine::getItemPositionAtGridwithIndex(const Vec2& coordinate) {
    // The grid node's origin is the grid's centre; the zero position is the top-left cell's centre.
    const float half = kCellWidth * (kGridSize - 1) * 0.5f;
    return Vec2(-half + coordinate.y * kCellWidth, half - coordinate.x * kCellWidth);
}

// The sprite comes back without a parent and its position is a world point, so it matches the
// board only under a parent whose space coincides with the world's. Without a grid it stands at
// (0, 0).
Sprite* MatchAnyMachine::getBoardSizeObjectRepresentation() {
    Sprite* board = Sprite::create();
    if (!board) return nullptr;
    board->setContentSize(Size(kBoardSize, kBoardSize));
    board->setVisible(false);
    Vec2 centre(0.f, 0.f);
    if (m_pGrid) {
        centre = m_pGrid->getParent() ? m_pGrid->getParent()->convertToWorldSpace(m_pGrid->getPosition())
                                      : m_pGrid->getPosition();
    }
    board->setPosition(centre);
    return board;
}

Vec2 MatchAnyMachine::getBtnSpinGlobalPosition() {
    if (m_pSpinButton && m_pSpinButton->getParent()) {
        return m_pSpinButton->getParent()->convertToWorldSpace(m_pSpinButton->getPosition());
    }
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width * 0.85f, win.height * 0.12f);
}

Vec2 MatchAnyMachine::getWinLabelGlobalPosition() {
    if (m_pWinLabel && m_pWinLabel->getParent()) {
        return m_pWinLabel->getParent()->convertToWorldSpace(m_pWinLabel->getPosition());
    }
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width * 0.5f, win.height * 0.1f);
}

// True from the count that already wins: the third bonus or scatter, the fourth jackpot. The three
// counters are held in that order of kinds.
bool MatchAnyMachine::isAboutToWinSpecialSymbol(int item) {
    switch (item) {
        case MATCH_ITEM_BONUS:
            return m_nCollectedSpecial[0] > 2;
        case MATCH_ITEM_SCATTER:
            return m_nCollectedSpecial[1] > 2;
        case MATCH_ITEM_JACKPOT:
            return m_nCollectedSpecial[2] > 3;
        default:
            return false;
    }
}

void MatchAnyMachine::setCollectedSpecialItems(int item, int count) {
    if (!MatchGridCell::isSpecialItem(item)) return;
    // The count replaces the old one. The check above keeps regular kinds out, whose index here
    // would be negative.
    m_nCollectedSpecial[static_cast<size_t>(item - MATCH_ITEM_BONUS)] = count;
}
