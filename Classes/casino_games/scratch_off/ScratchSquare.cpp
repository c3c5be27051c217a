#include "casino_games/scratch_off/ScratchSquare.h"

#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

std::map<std::string, int32_t> ScratchSquare::numberOfSquaresScratched_ = {
    {"scratch_off_card_symbol_7", 0},      {"scratch_off_card_symbol_cards", 0},
    {"scratch_off_card_symbol_cherry", 0}, {"scratch_off_card_symbol_clover", 0},
    {"scratch_off_card_symbol_coin", 0},   {"scratch_off_card_symbol_crown", 0},
    {"scratch_off_card_symbol_drink", 0},  {"scratch_off_card_symbol_heart", 0},
    {"scratch_off_card_symbol_grapes", 0}, {"scratch_off_card_symbol_horse_shoe", 0},
};

namespace {

constexpr float kSide = 110.f;

}  // namespace

ScratchSquare* ScratchSquare::createWithSymbol(const std::string& symbol, Ref* target, SEL_MenuHandler scratched) {
    ScratchSquare* square = new (std::nothrow) ScratchSquare();
    if (square && square->initWithSymbol(symbol, target, scratched)) {
        square->autorelease();
        return square;
    }
    delete square;
    return nullptr;
}

bool ScratchSquare::initWithSymbol(const std::string& symbol, Ref* target, SEL_MenuHandler scratched) {
    if (!MenuItem::init()) return false;
    _card = target;
    _onScratched = scratched;
    _symbol = symbol;
    setContentSize(Size(kSide, kSide));
    const std::string feature = ScratchOffManager::kFeatureTag;
    if (Sprite* picture = Sprite::create(Tools::imageNameByFeatureTag(symbol, feature))) {
        picture->setPosition(Vec2(kSide / 2.f, kSide / 2.f));
        addChild(picture, 0);
    }
    _cover = Sprite::create(Tools::imageNameByFeatureTag("scratch_off_card_square_cover", feature));
    if (_cover) {
        _cover->setPosition(Vec2(kSide / 2.f, kSide / 2.f));
        addChild(_cover, 1);
    }
    return true;
}

bool ScratchSquare::scratch() {
    if (_scratched) return false;
    _scratched = true;
    if (_cover) _cover->setVisible(false);
    // The card may close itself on its win and the square go with it.
    RefPtr<Ref> keepSelf(this);
    if (_card && _onScratched) {
        RefPtr<Ref> keepCard(_card);
        (_card->*_onScratched)(this);
    }
    return true;
}

void ScratchSquare::activate() {
    if (_enabled) scratch();
}

void ScratchSquare::pulse() {
    runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.12f), ScaleTo::create(0.3f, 1.f))));
}
