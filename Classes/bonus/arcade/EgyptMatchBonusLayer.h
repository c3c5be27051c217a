#pragma once
// The Egyptian match, the bonus game of the "egytian" machine (bonus number 18): a 4 x 4 grid of closed
// scrolls beside four big prize symbols, each over a row of 2, 3, 4 or 5 gem places. Each pick opens a
// scroll on a symbol drawn by weight (r = a draw modulo 230: below 20 the first, below 65 the second,
// below 120 the third, below 200 the fourth, else the wild), whose gem flies to its row (the wild's to every
// row). The pick that fills a row ends the game, and every row full then pays (200, 250, 300, 400; a wild
// can fill several). The scrolls left closed then show the rest of a fixed pool of sixteen (five of the
// fourth symbol, four of the third, three of the second, two of the first, two wilds), the grid fades, the
// won symbols gather and grow, and 8 s after the end the total goes back through the bonus base; it is owed
// as the machine's win from that pick on.
//
// How it is played: tap the intro's OK button (EgyptMatchBonusIntro::kOkButtonTag), then tap a scroll
// (EgyptMatchSymbolMenuItem, tag kScrollTag, which a scroll loses once picked, so the first found is still
// closed) and wait 0.8 s before the next: the grid takes no taps while a pick runs. Without wilds the 11th
// pick ends the game at the latest; there is no clock, and the game closes 8 s after the pick that ends it.
//
// A scroll counts as picked only when its pick has run, so the reveal's pool always covers what was
// picked. Every draw goes through RandomSource; every picture is the machine's (Tools::imageNameByStage)
// and a missing one stands as an empty sprite of the art's size.

#include <cstdint>
#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"

namespace qx {
class ActionInterval;
class Menu;
class Sprite;
}  // namespace qx

class EgyptMatchBigSymbol;
class EgyptMatchSymbolMenuItem;

class EgyptMatchBonusLayer : public BonusGameLayer {
public:
    enum EGYPT_MATCH_SYMBOL_TYPE : int {
        SYMBOL_NONE = -1,
        SYMBOL_1 = 0,
        SYMBOL_2 = 1,
        SYMBOL_3 = 2,
        SYMBOL_4 = 3,
        SYMBOL_WILD = 4,
    };
    enum class State { Intro, Waiting, Picking, Ended };

    static constexpr int kScrollTag = 311710202;
    static constexpr int kRows = 4;
    static constexpr int kColumns = 4;
    static constexpr int kSymbols = 4;
    static constexpr uint32_t kDrawRange = 230;
    static constexpr float kPickDelay = 0.8f;
    static constexpr float kWonSymbolsDelay = 4.f;
    static constexpr float kCloseDelay = 8.f;
    static constexpr int kIntroZOrder = 20;

    static EgyptMatchBonusLayer* create();
    // The pictures the game and its intro popup make sprites of as it opens, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~EgyptMatchBonusLayer() override;

    // The kind the draw r (below 230) gives.
    static int symbolForDraw(uint32_t r);
    // The pool the reveal deals from, in its order.
    static const std::vector<int>& revealPool();

    void initImages();
    void initDownSymbolsByGridSize(int rows, int columns);
    void init4LargeSymbolImages();
    void displayIntro();
    void notifyIntroRemoval();
    void startGame();

    void downImageSelected(qx::Ref* sender);
    void animateGemFlyingToProgress(qx::Ref* sender, EgyptMatchSymbolMenuItem* item);
    void doneWaitingAfterPress();
    void shootParticleAtMatch(EgyptMatchBigSymbol* big, EgyptMatchSymbolMenuItem* item);
    void switchToTop(qx::Ref* sender, EgyptMatchBigSymbol* big, int slot);
    void fadeScroll(qx::Ref* sender);
    // Counts the full rows into the total and, when there is one, ends the game.
    void EndIfMatch();
    // The end: the grid shut, the pending steps dropped, the reveal, the won symbols in 4 s, the close in 8 s.
    void endGame();
    void showWonSymbols();
    void revealSymbols();
    void fadeGrid();
    void animateWonSymbols(float dt = 0.f);
    void removeBonusLayer(float dt = 0.f);
    void stopParticleSystem(qx::Ref* system);
    void removeParticleSystemAtTarget(qx::Ref* node);
    int getRandomSymbol();
    qx::Size getPlayingArea() const;

    // ---- state, for the machine and tests -----------------------------------------------------------------
    State getState() const { return state; }
    int getTotal() const { return total; }
    qx::Menu* getGrid() const { return grid; }
    const std::vector<EgyptMatchSymbolMenuItem*>& getScrolls() const { return scrolls; }
    EgyptMatchBigSymbol* getBigSymbol(int type) const;
    qx::Sprite* getBackground() const { return background; }
    const std::vector<std::string>& getSymbolNames() const { return symbolNames; }

protected:
    EgyptMatchBonusLayer() = default;
    void addEmitter(qx::Node* parent, const qx::Vec2& at, EgyptMatchBigSymbol* big, qx::ActionInterval* move,
                    float stopAfter);

    std::vector<std::string> symbolNames;
    EgyptMatchBigSymbol* bigSymbols[kSymbols] = {};
    std::vector<EgyptMatchSymbolMenuItem*> scrolls;
    qx::Sprite* background = nullptr;
    qx::Menu* grid = nullptr;
    int total = 0;
    State state = State::Intro;
};
