#include "casino_games/scratch_off/ScratchOffCardLayer.h"

#include <new>
#include <utility>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "menus/Menu.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A symbol three times is a win, so a symbol that must not win may stand at most twice.
constexpr int kMostOfALosingSymbol = 2;
constexpr int kToWin = 3;

std::string drawFrom(std::vector<std::string>& pool) {
    const uint32_t index = RandomSource::nextModulo(static_cast<uint32_t>(pool.size()));
    std::string symbol = std::move(pool[index]);
    pool.erase(pool.begin() + index);
    return symbol;
}

}  // namespace

ScratchOffCardLayer* ScratchOffCardLayer::createWithJackpotOddsRate(int rate) {
    ScratchOffCardLayer* card = new (std::nothrow) ScratchOffCardLayer();
    if (card && card->initWithJackpotOddsRate(rate)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

std::vector<std::string> ScratchOffCardLayer::drawSymbols(bool jackpot) {
    std::vector<std::string> symbols;
    std::vector<std::string> pool;
    for (const auto& entry : ScratchSquare::numberOfSquaresScratched_) {
        const bool isJackpot = entry.first == kJackpotSymbol;
        if (jackpot && isJackpot) continue;
        for (int i = 0; i < kMostOfALosingSymbol; ++i) pool.push_back(entry.first);
    }
    if (jackpot) symbols.assign(kToWin, kJackpotSymbol);
    while (symbols.size() < static_cast<size_t>(kSquares) && !pool.empty()) symbols.push_back(drawFrom(pool));
    for (size_t i = symbols.size(); i > 1; --i) {
        std::swap(symbols[i - 1], symbols[RandomSource::nextModulo(static_cast<uint32_t>(i))]);
    }
    return symbols;
}

bool ScratchOffCardLayer::initWithJackpotOddsRate(int rate) {
    if (!ModalLayer::init()) return false;
    if (rate < 1) {
        SmartLogger::log("ScratchOffCardLayer - jackpot odds rate %d below 1, taken as 1", rate);
        rate = 1;
    }
    _scratchedBySymbol = ScratchSquare::numberOfSquaresScratched_;
    const std::vector<std::string> symbols = drawSymbols(RandomSource::oneChanceIn(rate));

    if (Sprite* background =
            Sprite::create(Tools::imageNameByFeatureTag("scratch_off_card_card_bg", ScratchOffManager::kFeatureTag))) {
        addChild(background, 1);
    }
    Menu* menu = Menu::create();
    for (size_t i = 0; i < symbols.size(); ++i) {
        ScratchSquare* square =
            ScratchSquare::createWithSymbol(symbols[i], this, menu_selector(ScratchOffCardLayer::onSquareScratched));
        if (!square) continue;
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        square->setPosition(Vec2((column - 1) * kSquarePitch, (1 - row) * kSquarePitch));
        square->setTag(kSquareTagBase + static_cast<int>(i));
        _squares.push_back(square);
        if (menu) menu->addChild(square);
    }
    if (menu) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 2);
    }
    return true;
}

void ScratchOffCardLayer::setEnable(bool enabled) {
    for (ScratchSquare* square : _squares) square->setEnabled(enabled);
}

void ScratchOffCardLayer::startAutoScratchAnimation() {
    if (_autoScratching) return;
    _autoScratching = true;
    std::vector<FiniteTimeAction*> steps;
    for (ScratchSquare* square : _squares) {
        if (square->isScratched()) continue;
        steps.push_back(DelayTime::create(kAutoScratchInterval));
        steps.push_back(TZFuncHelper::create([this] { scratchNextCoveredSquare(); }));
    }
    if (!steps.empty()) runAction(Sequence::create(steps));
}

void ScratchOffCardLayer::scratchNextCoveredSquare() {
    for (ScratchSquare* square : _squares) {
        if (square->scratch()) return;
    }
}

void ScratchOffCardLayer::onSquareScratched(Ref* sender) {
    ScratchSquare* square = dynamic_cast<ScratchSquare*>(sender);
    if (!square || _won) return;
    const std::string& symbol = square->getSymbol();
    if (++_scratchedBySymbol[symbol] < kToWin) return;
    _won = true;
    for (ScratchSquare* other : _squares) {
        if (other->isScratched() && other->getSymbol() == symbol) other->pulse();
    }
    NotificationCenter::getInstance()->postNotification(kWonEvent, this);
}
