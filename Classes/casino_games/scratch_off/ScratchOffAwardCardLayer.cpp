/*
 * Lays out three covered squares over a shuffled set of awards and turns the first reveal into a
 * single win notice. The shuffle at creation fixes what lies under each square, so nothing is
 * drawn at win time. From then on the squares' reveal event drives checkIfCardWon, which finds the
 * scratched square, records the award's name, starts the pulse and posts kWonEvent. Each square is
 * retained for the squares list, and the destructor hands that list to
 * ScratchSquare::tearDownCard.
 */
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"

#include <new>
#include <utility>

#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/SmartLogger.h"
#include "sprites/Sprite.h"

using namespace qx;

namespace {

// The package's sizes, for a card whose pictures are missing: it still lays out and plays.
constexpr float kFallbackCellWidth = 120.f;
const Size kFallbackBoard(520.f, 300.f);

}  // namespace

const std::vector<std::string>& ScratchOffAwardCardLayer::awardSymbols() {
    static const std::vector<std::string> names = {kFreeCardSymbol, kCoinsSymbol, kGemsSymbol};
    return names;
}

std::vector<std::string> ScratchOffAwardCardLayer::pictures() {
    std::vector<std::string> names = {ScratchOffCardLayer::imagePath(kBoardImage),
                                      ScratchOffCardLayer::imagePath(kCoverImage)};
    for (const std::string& symbol : awardSymbols()) names.push_back(ScratchOffCardLayer::imagePath(symbol));
    return names;
}

Vec2 ScratchOffAwardCardLayer::squarePlace(int index, const Size& board, float cellWidth) {
    // On the fallback board of 520 by 300 with cells 120 wide, the squares stand at x 135.2, 260.2
    // and 385.2, all at y 97.5.
    return Vec2(0.26f * board.width + index * (cellWidth + kSquareGap), 0.325f * board.height);
}

ScratchOffAwardCardLayer* ScratchOffAwardCardLayer::create() {
    ScratchOffAwardCardLayer* card = new (std::nothrow) ScratchOffAwardCardLayer();
    if (card && card->init()) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool ScratchOffAwardCardLayer::init() {
    if (!ModalLayer::init()) return false;
    wonSymbolType.clear();
    // The order counts twice: the squares are measured by the front name's picture, and
    // getWinningCardType returns the first name that matches.
    awardSymbolNames = awardSymbols();
    initUiItems();
    return true;
}

ScratchOffAwardCardLayer::~ScratchOffAwardCardLayer() {
    // Left registered, the observer could still be called for a reveal after this card is gone.
    NotificationCenter::getInstance()->removeObserver(this, ScratchSquare::kRevealBeganEvent);
    ScratchSquare::tearDownCard(squares, boardSprite);
}

void ScratchOffAwardCardLayer::initUiItems() {
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ScratchOffAwardCardLayer::checkIfCardWon), ScratchSquare::kRevealBeganEvent);
    // takeFrom removes what it returns, so a copy is emptied here; awardSymbolNames must stay
    // whole for the measuring below and for naming the award later.
    std::vector<std::string> names = awardSymbolNames;
    std::vector<std::string> bag;
    while (!names.empty()) bag.push_back(ScratchOffCardLayer::takeFrom(names));

    float cellWidth = kFallbackCellWidth;
    if (Sprite* measure = Sprite::create(ScratchOffCardLayer::imagePath(awardSymbolNames.front()))) {
        cellWidth = measure->getContentSize().width;
    } else {
        SmartLogger::log("ScratchOffAwardCardLayer - no %s to measure the squares by",
                         awardSymbolNames.front().c_str());
    }

    boardSprite = Sprite::create(ScratchOffCardLayer::imagePath(kBoardImage));
    if (!boardSprite) {
        SmartLogger::log("ScratchOffAwardCardLayer - board picture %s missing", kBoardImage);
        boardSprite = Sprite::create();
        boardSprite->setContentSize(kFallbackBoard);
    }
    boardSprite->setPosition(getPosition());
    addChild(boardSprite, 0);
    const Size board = boardSprite->getContentSize();

    const std::string cover = ScratchOffCardLayer::imagePath(kCoverImage);
    for (int j = 0; j < kSquares && !bag.empty(); ++j) {
        const std::string symbol = ScratchOffCardLayer::takeFrom(bag);
        ScratchSquare* square = ScratchSquare::createScratchableSquareWithSymbol(
            ScratchOffCardLayer::imagePath(symbol), cover, squarePlace(j, board, cellWidth));
        // A square that cannot be built still uses up its symbol and its place, so the others keep
        // their positions and no award is dealt twice.
        if (!square) {
            SmartLogger::log("ScratchOffAwardCardLayer - square %d cannot be built", j);
            continue;
        }
        // The list holds raw pointers, so this reference keeps each square valid independently of
        // the board.
        square->retain();
        squares.push_back(square);
        boardSprite->addChild(square, 1);
    }
}

void ScratchOffAwardCardLayer::setEnable(bool enable) {
    for (ScratchSquare* square : squares) square->setEnable(enable);
}

bool ScratchOffAwardCardLayer::isAnySquareScratched() const {
    for (const ScratchSquare* square : squares) {
        if (square->isScratched()) return true;
    }
    return false;
}

std::string ScratchOffAwardCardLayer::getWinningSymbol() const {
    for (const ScratchSquare* square : squares) {
        if (square->isScratched()) return square->getSymbolPath();
    }
    return "";
}

std::string ScratchOffAwardCardLayer::getWinningCardType(const std::string& symbolPath) const {
    for (const std::string& name : awardSymbolNames) {
        // The path contains the bare name, hence the search inside it. A new award name that
        // contained an earlier one would be reported as that earlier one.
        if (symbolPath.find(name) != std::string::npos) return name;
    }
    return "";
}

void ScratchOffAwardCardLayer::checkIfCardWon(Ref*) {
    // The event's object is ignored and the card's own squares are searched afresh, so a reveal
    // that leaves none of them scratched changes nothing.
    const std::string symbol = getWinningSymbol();
    if (symbol.empty()) return;
    if (won) {
        // The won square revealed again lost its pulse to that reveal: it pulses on. The win was told once.
        for (ScratchSquare* square : squares) {
            if (square->isScratched() && square->getSymbolPath() == symbol && !square->isPulsing()) {
                square->pumpAndFadeoutSymbol(0);
            }
        }
        return;
    }
    // Set before the pulse and the notice, so that a reveal arriving during either takes the
    // branch above and cannot post a second win.
    won = true;
    wonSymbolType = getWinningCardType(symbol);
    if (wonSymbolType.empty()) SmartLogger::log("ScratchOffAwardCardLayer - %s is no award", symbol.c_str());
    pumpWinningSquares(symbol);
    // An observer may drop the card while handling the notice; this reference keeps it alive until
    // the post returns.
    RefPtr<Ref> keep(this);
    NotificationCenter::getInstance()->postNotification(kWonEvent, this);
}

void ScratchOffAwardCardLayer::pumpWinningSquares(const std::string& symbolPath) {
    for (ScratchSquare* square : squares) {
        if (square->isScratched() && square->getSymbolPath() == symbolPath) square->pumpAndFadeoutSymbol(0);
    }
}
