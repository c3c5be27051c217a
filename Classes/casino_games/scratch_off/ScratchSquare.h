#pragma once
// A square of the scratch-off card: a symbol under a cover. Scratching it (a tap, or the card's automatic
// scratching) takes the cover off once and tells the card through its selector, so the card counts
// the symbol; a scratched square stays uncovered and calls nothing again.
//
// The table below holds the card's ten symbols, each at 0: the counts a fresh card starts from. Every card
// keeps its own copy of it, so that two cards open at once never count each other's squares.

#include <cstdint>
#include <map>
#include <string>

#include "menus/MenuItem.h"

namespace qx {
class Sprite;
}  // namespace qx

class ScratchSquare : public qx::MenuItem {
public:
    // Symbol name -> squares scratched, for the card's ten symbols.
    static std::map<std::string, int32_t> numberOfSquaresScratched_;

    // The square of the symbol (a picture of the "scratch_off_card" feature); the target's selector runs
    // once, when the square is scratched, with the square as sender.
    static ScratchSquare* createWithSymbol(const std::string& symbol, qx::Ref* target, qx::SEL_MenuHandler scratched);
    bool initWithSymbol(const std::string& symbol, qx::Ref* target, qx::SEL_MenuHandler scratched);

    const std::string& getSymbol() const { return _symbol; }
    bool isScratched() const { return _scratched; }
    // Takes the cover off and tells the card, whether or not taps are enabled; false (nothing told) when it
    // was scratched before.
    bool scratch();
    // A tap: scratches the square while it is enabled.
    void activate() override;
    // The winning squares beat until the card goes.
    void pulse();

private:
    ScratchSquare() = default;

    std::string _symbol;
    qx::Sprite* _cover = nullptr;
    // The card, not retained: it owns the square.
    qx::Ref* _card = nullptr;
    qx::SEL_MenuHandler _onScratched = nullptr;
    bool _scratched = false;
};
