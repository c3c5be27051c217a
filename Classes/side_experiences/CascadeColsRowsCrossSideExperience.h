#pragma once
// The element crosses of "elemental", a cascading machine that bets gems. Whenever the board settles (the drop,
// point 2, and every cascade, point 3) three neighbouring symbols of one element in a row (middle on reels 1 to
// 3) or in a reel (middle on the middle row) form a line; lines never wrap over a row's end. A wild stands for
// the element of the other two wherever it is in the line; three wilds, or any three equal types, form a line
// too. Elements: 0 and 4 fire, 1 and 5 water, 2 and 6 earth, 3 and 7 air; the other types have none.
//
// When fired it hands every symbol of a line (once, the reel lines' first) to the host's next cascade, plays
// the element's row or column effect on each line's middle symbol (a wild middle takes the element of the symbol
// to its right, or below it), now and then a large area effect, and calls the host back once, 0.12 s later
// (0.08 s at the quick and turbo speeds). Each marked symbol pays as it vanishes (the host's poof
// notification): line bet x float(total bet x its three-symbol score) x 0.0045 for its row line, and the running
// sum again for its reel line, so a crossing symbol is paid three times the amount. Gem and coin machines credit
// the balance, a black-diamond machine the truncated amount in black diamonds; the shown win grows by the
// unrounded award in every case.
//
// Attaches only to the cascading host; on any other target it builds nothing, answers no and pays nothing.
// The marked symbols are held (retained) until they vanish or the next spin starts, so a symbol that left the
// window is never paid or confused with one that fell into its cell.

#include <new>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "side_experiences/SideExperience.h"

class BaseStage;
class SymbolSprite;

class CascadeColsRowsCrossSideExperience : public SideExperience {
public:
    enum Element { FIRE = 0, WATER = 1, EARTH = 2, AIR = 3, NO_ELEMENT = -1 };
    static constexpr int kWild = 15;
    static constexpr float kAwardFactor = 0.0045f;
    static constexpr float kEndDelay = 0.12f;
    static constexpr float kFastEndDelay = 0.08f;
    static constexpr float kLineEffectDuration = 0.5f;
    static constexpr float kAreaEffectDuration = 7.f;
    static constexpr int kAreaEffectDepth = 4;
    static constexpr const char* kTheme = "elemental";

    static CascadeColsRowsCrossSideExperience* create() {
        return qx::createWith(new (std::nothrow) CascadeColsRowsCrossSideExperience());
    }
    // Exact, case-sensitive match of "elemental".
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The element of a symbol type.
    static Element elementOf(int type);
    // Equal types, or the two types of one element.
    static bool areSymbolsFromTheSameElement(const std::vector<int>& types, int i, int j);

    ~CascadeColsRowsCrossSideExperience() override;

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // Calls the host back, once per firing.
    void endCurrentExperience(float dt = 0.f);

    // ---- notifications ----
    // The payload is a qx::Integer, the grid index of the symbol about to vanish.
    void onSymbolAboutToExplodeExternally(qx::Ref* object);
    void onSpinStarts(qx::Ref* object = nullptr);

    // Finds the lines of the 15 window types (grid order) into the lists; true when a line was found.
    bool doesBoardHaveSymbolsToExplode(const std::vector<int>& types);
    void explodeMarkedSymbols(const std::vector<SymbolSprite*>& symbols);
    void playElementalEffects();
    void playEffectByNameWithSprite(const std::string& name, SymbolSprite* symbol, float duration);
    void playEffectByNameWithPosition(const std::string& name, const qx::Vec2& point, float duration);
    int getSpinSpeedState();
    bool isListenerOfCascadingMachineType() const;

    const std::vector<qx::RefPtr<SymbolSprite>>& getRowSymbols() const { return rowSymbols; }
    const std::vector<qx::RefPtr<SymbolSprite>>& getColumnSymbols() const { return columnSymbols; }
    // The middle symbols of the lines of an element and orientation, one per line.
    const std::vector<qx::RefPtr<SymbolSprite>>& getEffectSymbols(Element element, bool column) const {
        return effectSymbols[element][column ? 1 : 0];
    }
    bool isRunning() const { return m_bAwaitingEnd; }

protected:
    CascadeColsRowsCrossSideExperience() = default;

    void registerOnCascadingMachine();
    // The open cascading host this one is registered with; nullptr on any other target.
    BaseStage* cascadingHost() const;
    // Appends the symbol unless the list holds it.
    static void addSymbolToArray(std::vector<qx::RefPtr<SymbolSprite>>& list, SymbolSprite* symbol);
    // The line's effect on its middle symbol, by the element of the symbol (of its right or lower neighbour
    // when the middle is wild).
    void addSymbolToParticleArray(SymbolSprite* symbol, bool isColumn, int index);
    // Tests the line (a, m, b) plain and wild; each test that holds adds the line.
    void testLine(const std::vector<int>& types, const std::vector<SymbolSprite*>& sprites, int a, int m, int b,
                  bool isColumn);
    void clearLists();

    std::vector<qx::RefPtr<SymbolSprite>> rowSymbols;
    std::vector<qx::RefPtr<SymbolSprite>> columnSymbols;
    // [element][0 row, 1 column]
    std::vector<qx::RefPtr<SymbolSprite>> effectSymbols[4][2];
    // The window types the lines were found in (for the effects' wild middles).
    std::vector<int> m_vTypes;
    bool m_bOnCascadingHost = false;
    bool m_bAwaitingEnd = false;
};
