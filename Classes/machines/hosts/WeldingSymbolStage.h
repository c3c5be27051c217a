#pragma once
// The exploding-reels machine ("reel_sweet", "Africa", "American", "medieval", "treasure"): a tumbling-reels
// machine whose cascades come from jokers, not from line wins. At the start of a spin, one time in two, one to
// three jokers land on ordinary symbols of the new result; at the evaluation each joker bursts its own cell
// and its neighbours (on "reel_sweet" its whole row and column), those symbols vanish with the theme's
// animations, new ones fall in column by column and the window is evaluated again. Line wins pay as on any
// machine but their symbols stay. On "reel_sweet" every burst wave may bring new jokers (one time in two),
// so the chain runs until a wave brings none; elsewhere a spin has one burst wave at most.
//
// Since a winning line's symbols stay, the evaluation after a wave finds it again: within one spin a line
// pays again only when a cell of its win holds another symbol than when it was paid (a burst or the fall
// re-formed it). The others are dropped from that evaluation's wins, so the win display, the spin's win and
// its big-win total show what was paid.
//
// Cells are grid indices 0 to 14, top row first (as CascadingSymbolsStage numbers them). A cell that holds a
// scatter, bonus, jackpot, mystery box or wild never gets a joker and never bursts.
//
// Every draw (the one-in-two, the count, the cells) goes through RandomSource. The animations are actions on
// the stage or on nodes it owns, so leaving the machine cancels them.

#include <array>
#include <string>
#include <vector>

#include "machines/hosts/CascadingSymbolsStage.h"

namespace qx {
class Node;
class Scene;
class Sprite;
}  // namespace qx

struct WeldingThemeSettings;

class WeldingSymbolStage : public CascadingSymbolsStage {
public:
    static constexpr const char* kJokerEffect = "from_center_circles_to_all_direction";
    static constexpr int kJelloFrameCount = 50;
    static constexpr int kPaytableZOrder = 21;
    static constexpr int kFlashZOrder = 17;
    // The tag of every burst, flash, drop and arrow picture of a joker (the host's scripted player waits
    // for it).
    static constexpr int kJokerAnimationTag = 5650001;

    static qx::Scene* scene();
    static WeldingSymbolStage* create();
    ~WeldingSymbolStage() override;

    // ==== the spin and the jokers (WeldingSymbolStage.cpp) ====
    bool init() override;
    void initSymbolRatesService() override;
    void processSpin() override;
    bool isWinningSpin() override;
    void onMatchDisp(float dt) override;
    void playWinSound() override;
    void dispSymbolLayer() override;
    float dropSymbols() override;
    void gatherCascadingSymbols() override;
    void collapseSymbols() override;
    float getMovementDurationForCascadingSymbol(float distance) override;
    void spawnDisappearEffect(qx::Node* node) override;
    // With the spin start's pictures, the jokers' flash, drop and arrows: each wave shows them a moment, so
    // without a hold on them the cache would let them go between two waves and decode them again in the next.
    void preloadSpinStartPictures() override;
    static std::vector<std::string> jokerPictures();
    void displaySpecialWin() override;
    void processMatchingSymbols() override;
    void calcWinScore() override;

    // The joker roll of a spin start: one time in two, 1 to 3 jokers over the window.
    void processJokerInsertion();
    virtual bool isShowJokers();
    virtual int calculateNumberOfJokers();
    // `count` draws over the ordinary cells; a draw that hits a joker already placed is lost.
    void insertNumberOfJokersOverSpinResult(int count);
    void addJokerEffectAtIndex(int cell);
    void collapeSymbolsAroundJokers();
    void gatherSymbolsAroundJokerWithJokerIndex(int cell, int rowReach, int columnReach);
    void addSymbolToCollapsableSymbols(int cell);
    void testAndAddSymbolToCollapsableSymbols(int type, int cell);

    static int getColumnIndexFromSymbolIndex(int cell);
    static int getRowIndexFromSymbolIndex(int cell);
    SymbolSprite* getSymbolFromTableWithIndex(int cell) const;
    static const char* decideAnimationShapeAndReturnProperName(int shape);
    static void rotateAnimationAccordingly(qx::Node* sprite, int shape);

    // ==== animations and sounds (WeldingSymbolStageEffects.cpp) ====
    void animateAllBursts();
    void performAnimationOnJokerOn(SymbolSprite* symbol, int jokerNumber);
    void animateBurstAt(SymbolSprite* symbol, const std::string& name);
    void animateFlashAt(const qx::Vec2& point, int shape);
    void animateDropDownSymbolAt(SymbolSprite* symbol);
    void shootArrowsFromSymbol(SymbolSprite* symbol);
    void playJokerEffect();
    void animateAllVortexes();
    void animateSpecialReelSweetVortexAt(int cell);
    void spawnVortexEffectAt(const qx::Vec2& point);
    // The wave's animations have played: the cells go and new symbols fall in.
    virtual void afterAnimation();
    void removeAnimationSprite(qx::Node* node);
    void showDisappearEffect(qx::Node* node);

    const std::vector<int>& getJokerCells() const { return m_vJokerCells; }
    const std::vector<int>& getJokerShapes() const { return m_vJokerShapes; }
    int getJokerCount() const { return m_nJokerCount; }
    bool isBursting() const { return m_bBurst; }
    const WeldingThemeSettings& settings() const;
    // The burst reach of the theme along the row and along the column.
    int getBurstRowReach() const;
    int getBurstColumnReach() const;
    float getAnimationLength() const;
    float getVortexAnimationLength() const;
    qx::Node* getPaytableLayer() const { return m_pPaytableLayer; }

protected:
    WeldingSymbolStage() = default;

    void onPaytableClosed(qx::Ref* sender = nullptr);
    void cacheJelloAnimationFrames();
    // Whether the current evaluation has a win of a normal symbol.
    bool hasLineWins() const;
    // The joker, burst and flash pictures sit just above the symbol they play on.
    int zOrderAbove(SymbolSprite* symbol, int above) const;
    // The symbols on the five cells of a payline (1-based), left to right; nullptr where none stands.
    std::array<SymbolSprite*, 5> lineSymbols(int line) const;
    // Drops the line wins of the current evaluation that were paid in this spin with the same symbols.
    void removeLinesAlreadyPaid();
    void rememberPaidLines();
    void forgetPaidLines();

    bool m_bBurst = false;
    bool m_bCollapseAnimationGuard = false;
    int m_nJokerCount = 0;
    qx::Node* m_pPaytableLayer = nullptr;
    std::vector<int> m_vJokerCells;
    std::vector<int> m_vJokerShapes;
    bool m_bDisappearSoundPlayed = false;
    // Each line paid in this spin with the symbols its cells held then. They are retained, so a symbol made
    // later never stands at a freed one's address and passes for it.
    struct PaidLine {
        int line = 0;
        std::array<SymbolSprite*, 5> symbols{};
    };
    std::vector<PaidLine> m_vPaidLines;
};
