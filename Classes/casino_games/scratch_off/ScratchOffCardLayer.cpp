/*
 * Deals a scratch card from symbols in groups of three and posts kWonEvent once three scratched
 * squares match. Creation does the dealing: one draw decides on a jackpot group, the other groups
 * come from the pool without repeats, and the bag is emptied at random onto the board. After that
 * the reveal event drives checkIfCardWon, while the optional auto scratch uncovers one square per
 * step until getWinningSymbol reports a win. Matches are counted from the squares' own state each
 * time, so no tally has to be kept in step.
 */
#include "casino_games/scratch_off/ScratchOffCardLayer.h"

#include <new>
#include <utility>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = "scratch_off_card";
// The package's sizes, for a card whose pictures are missing: it still lays out and plays.
const Size kFallbackCell(100.f, 100.f);
const Size kFallbackBoard(430.f, 440.f);

}  // namespace

// Draws one entry at random and removes it from the caller's list, so repeated calls deal the list
// out in random order. Equal entries count separately: a symbol held three times is three times as
// likely as one held once. An empty list returns early, before a modulo of 0 could be asked for.
std::string ScratchOffCardLayer::takeFrom(std::vector<std::string>& entries) {
    if (entries.empty()) return std::string();
    const uint32_t index = RandomSource::nextModulo(static_cast<uint32_t>(entries.size()));
    std::string taken = std::move(entries[index]);
    entries.erase(entries.begin() + index);
    return taken;
}

const std::vector<std::string>& ScratchOffCardLayer::symbolPool() {
    static const std::vector<std::string> pool = {
        "scratch_off_card_symbol_7",          "scratch_off_card_symbol_cards", "scratch_off_card_symbol_cherry",
        "scratch_off_card_symbol_clover",     "scratch_off_card_symbol_coin",  "scratch_off_card_symbol_crown",
        "scratch_off_card_symbol_drink",      "scratch_off_card_symbol_heart", "scratch_off_card_symbol_grapes",
        "scratch_off_card_symbol_horse_shoe",
    };
    return pool;
}

std::string ScratchOffCardLayer::imagePath(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

std::vector<std::string> ScratchOffCardLayer::pictures() {
    std::vector<std::string> names = {imagePath(kBoardImage), imagePath(kCoverImage), imagePath(kJackpotSymbol)};
    for (const std::string& symbol : symbolPool()) names.push_back(imagePath(symbol));
    return names;
}

std::vector<std::string> ScratchOffCardLayer::revealPictures() {
    return ScratchSquare::revealPictures();
}

Vec2 ScratchOffCardLayer::squarePlace(int index, const Size& board, const Size& cell) {
    // Indexes fill one column of kRows squares before the next column starts. On the fallback
    // board of 430 by 440, index 0 lands at (103.2, 92.4); with 100-point cells, each further row
    // adds 100 plus the gap to y.
    const int column = index / kRows;
    const int row = index % kRows;
    return Vec2(0.24f * board.width + column * (cell.width + kSquareGap),
                0.21f * board.height + row * (cell.height + kSquareGap));
}

ScratchOffCardLayer* ScratchOffCardLayer::createWithJackpotOddsRate(int rate) {
    ScratchOffCardLayer* card = new (std::nothrow) ScratchOffCardLayer();
    if (card && card->initWithJackpotOddsRate(rate)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool ScratchOffCardLayer::initWithJackpotOddsRate(int rate) {
    if (!ModalLayer::init()) return false;
    if (rate < 1) SmartLogger::log("ScratchOffCardLayer - jackpot odds rate %d below 1", rate);
    // Must be set before initUiItems, which makes the jackpot draw from it. A rate below 1 is
    // logged but still used.
    jackpotOddsRate = rate;
    jackpotSymbol = false;
    winningSymbolJackpot = false;
    symbolNames = symbolPool();
    initUiItems();
    return true;
}

ScratchOffCardLayer::~ScratchOffCardLayer() {
    removeSceneCache();
}

bool ScratchOffCardLayer::shouldAddDiamondJackpotSymbolToCard() {
    // The rate as the unsigned number it is: 0 would divide by nothing, so only a draw of 0 passes then.
    const uint32_t rate = static_cast<uint32_t>(jackpotOddsRate);
    if (rate == 0) return RandomSource::next() == 0;
    // A rate of 50 passes on one result out of 50, and a rate of 1 passes each time. A negative
    // rate becomes a huge unsigned one, -1 turning into 4294967295, so the jackpot then almost
    // never comes.
    return RandomSource::nextModulo(rate) == 0;
}

void ScratchOffCardLayer::initUiItems() {
    NotificationCenter::getInstance()->addObserver(this, notification_selector(ScratchOffCardLayer::checkIfCardWon),
                                                   ScratchSquare::kRevealBeganEvent);
    // The pool is drawn down, so it is a copy; symbolNames stays whole because its front entry
    // measures the cell below.
    std::vector<std::string> pool = symbolNames;
    std::vector<std::string> bag;
    if (shouldAddDiamondJackpotSymbolToCard()) {
        jackpotSymbol = true;
        bag.assign(3, kJackpotSymbol);
    }
    // The bag grows by whole groups up to kSquares, so a jackpot group takes the place of an
    // ordinary one instead of enlarging the card. A drawn symbol leaves the pool and cannot form a
    // second group.
    while (bag.size() < static_cast<size_t>(kSquares) && !pool.empty()) {
        const std::string symbol = takeFrom(pool);
        bag.insert(bag.end(), 3, symbol);
    }

    Size cell = kFallbackCell;
    // One picture sets the spacing for the whole grid, whichever symbols were dealt.
    if (Sprite* measure = Sprite::create(imagePath(symbolNames.front()))) {
        cell = measure->getContentSize();
    } else {
        SmartLogger::log("ScratchOffCardLayer - no %s to measure the squares by", symbolNames.front().c_str());
    }

    boardSprite = Sprite::create(imagePath(kBoardImage));
    if (!boardSprite) {
        SmartLogger::log("ScratchOffCardLayer - board picture %s missing", kBoardImage);
        boardSprite = Sprite::create();
        boardSprite->setContentSize(kFallbackBoard);
    }
    boardSprite->setPosition(getPosition());
    addChild(boardSprite, 0);
    const Size board = boardSprite->getContentSize();

    const std::string cover = imagePath(kCoverImage);
    for (int j = 0; j < kSquares && !bag.empty(); ++j) {
        const std::string symbol = takeFrom(bag);
        ScratchSquare* square =
            ScratchSquare::createScratchableSquareWithSymbol(imagePath(symbol), cover, squarePlace(j, board, cell));
        if (!square) {
            SmartLogger::log("ScratchOffCardLayer - square %d cannot be built", j);
            continue;
        }
        // The tag is the place on the board, which autoScratchStep looks for. The position in the
        // squares list would not do, since a square that could not be built leaves no entry there.
        square->setTag(j);
        square->retain();
        squares.push_back(square);
        boardSprite->addChild(square, 1);
    }
}

void ScratchOffCardLayer::setEnable(bool enable) {
    for (ScratchSquare* square : squares) square->setEnable(enable);
}

void ScratchOffCardLayer::startAutoScratchAnimation() {
    // A repeated call must not refill the list of places or start a second run beside the first.
    if (autoScratchStarted) return;
    autoScratchStarted = true;
    autoScratchLeft.clear();
    for (int j = 0; j < kSquares; ++j) autoScratchLeft.push_back(j);
    // Each round scratches first and waits afterwards, so the first square does not have to sit
    // out an interval. There is one round per place, just enough to draw each index once.
    Action* scratching = Repeat::create(
        Sequence::create(TZFuncHelper::create([this] { autoScratchStep(); }), DelayTime::create(kAutoScratchInterval)),
        kSquares);
    scratching->setTag(kAutoScratchActionTag);
    runAction(scratching);
}

void ScratchOffCardLayer::autoScratchStep() {
    // Checked ahead of each scratch, because the player may have completed a group by touch since
    // the last step. The run then stops and leaves the remaining squares as they are.
    if (!getWinningSymbol().empty()) {
        stopActionByTag(kAutoScratchActionTag);
        return;
    }
    if (autoScratchLeft.empty()) return;
    const uint32_t at = RandomSource::nextModulo(static_cast<uint32_t>(autoScratchLeft.size()));
    const int index = autoScratchLeft[at];
    autoScratchLeft.erase(autoScratchLeft.begin() + at);
    // An index whose square could not be built matches no tag, and that step passes without a
    // scratch.
    for (ScratchSquare* square : squares) {
        if (square->getTag() == index)
            square->startAutoScratchAnimationWithDuration(ScratchSquare::kTouchRevealDuration);
    }
}

std::string ScratchOffCardLayer::getWinningSymbol() const {
    // Each scratched square is compared with all scratched ones, itself included. With cherry,
    // coin, cherry, coin and cherry scratched, cherry reaches 3 and wins while coin stays at 2. If
    // two symbols had three each, the one standing first in the list would be returned, not the
    // one scratched first.
    for (const ScratchSquare* square : squares) {
        if (!square->isScratched()) continue;
        const std::string path = square->getSymbolPath();
        int count = 0;
        for (const ScratchSquare* other : squares) {
            if (other->isScratched() && other->getSymbolPath() == path) ++count;
        }
        if (count >= 3) return path;
    }
    return "";
}

void ScratchOffCardLayer::checkIfCardWon(Ref*) {
    if (won) {
        // A winning square revealed again after the win (touched just before it) lost its pulse to that
        // reveal: it gets it back. The win itself was told once.
        for (ScratchSquare* square : squares) {
            // A square that has run through its pulses is left alone, otherwise a later reveal
            // would start them again.
            if (square->getSymbolPath() == winningSymbol && square->isScratched() && !square->isPulsing() &&
                !square->hasFinishedPulsing()) {
                square->pumpAndFadeoutSymbol(kWinningPulses);
            }
        }
        return;
    }
    const std::string symbol = getWinningSymbol();
    if (symbol.empty()) return;
    // The result is complete before the pulse and the notice, so an observer reads the final state
    // and a nested reveal takes the branch above.
    won = true;
    winningSymbol = symbol;
    // Squares carry image paths, so the bare jackpot name has to go through imagePath before the
    // two can be equal.
    winningSymbolJackpot = symbol == imagePath(kJackpotSymbol);
    pumpWinningSquares(symbol);
    // An observer may take the card away.
    RefPtr<Ref> keep(this);
    NotificationCenter::getInstance()->postNotification(kWonEvent, this);
}

void ScratchOffCardLayer::pumpWinningSquares(const std::string& symbolPath) {
    for (ScratchSquare* square : squares) {
        if (square->isScratched() && square->getSymbolPath() == symbolPath) {
            square->pumpAndFadeoutSymbol(kWinningPulses);
        }
    }
}

void ScratchOffCardLayer::removeSceneCache() {
    // The observer goes first, so that no reveal reaches checkIfCardWon while the squares are
    // being taken down.
    NotificationCenter::getInstance()->removeObserver(this, ScratchSquare::kRevealBeganEvent);
    ScratchSquare::tearDownCard(squares, boardSprite);
    // A later call, such as the destructor's after an explicit one, then passes nullptr instead of
    // a board already torn down.
    boardSprite = nullptr;
}
