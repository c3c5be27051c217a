#pragma once
// The knights of the cascading machine "chess": whenever a knight symbol (type 0) is in the window at a point of
// the host (2, 3 or 4), every knight makes one knight's move across the 5 x 3 window (two cells one way, one
// sideways) and the knight's own cell and every ordinary cell of its path turn wild. Each knight takes, among
// the moves that stay in the window, the one that crosses the fewest cells that cannot or need not change
// (special symbols and wilds, other knights, cells on an earlier knight's path), the lower way number on a tie.
// All moves are chosen when the firing starts; the knights then jump one after another, 2.3 step durations
// apart, and the host is called back once, 3 x d x (n + e) seconds after the firing (n knights, d the step
// duration: 1.3 s, 1.1 s at the quick speed, 0.5 s at turbo, where e is 1; else e is 0). A cell turns wild at
// most once per firing; wilds, specials and other knights on a path stay as they are.
//
// Only on the cascading host (CascadingSymbolStageWithSideExperienceEntryPoints); on any other target it
// answers no and changes nothing. Every delay is an action or a one-shot timer of this layer, or of the head,
// glow and smoke it puts on the machine screen (those hold only what they need), so unregistering, which
// removes the layer with clean-up, cancels the firing's own steps.

#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/Types.h"
#include "side_experiences/SideExperience.h"

class BaseStage;
class SymbolSprite;

namespace qx {
class Node;
}  // namespace qx

class CascadeChessSideExperience : public SideExperience {
public:
    static constexpr int kHeadTag = 1605181823;
    static constexpr int kGlowTag = 1605181824;
    static constexpr int kSmokeTag = 1605181825;
    static constexpr int kWayCount = 8;

    enum Step { UP, DOWN, LEFT, RIGHT };
    // A knight's move: its three steps, the rows and reels a knight may stand in for the path to stay in the
    // window, and whether it faces right (the side of its sideways step).
    struct Way {
        Step steps[3];
        int firstRow, lastRow;
        int firstReel, lastReel;
        bool facesRight;
    };
    // The eight ways, numbered 0-7.
    static const Way& way(int number);

    static CascadeChessSideExperience* create() {
        return qx::createWith(new (std::nothrow) CascadeChessSideExperience());
    }
    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The knight's head and its glow, which come in the frame of the cascade that brings a knight: decoded on
    // the workers and kept while on the machine.
    static std::vector<std::string> knightPictures();
    // {0} on "chess", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    static bool isSymbolATriggerSymbol(int type);
    // Types 11-15.
    static bool isSpecialSymbol(int type);
    static int getRowIndexFromSymbolIndex(int index);
    static int getColumnIndexFromSymbolIndex(int index);
    static int getSymbolIndexFromRowAndColumn(int row, int reel) { return row * 5 + reel; }
    // The ways a knight at the index may take, ascending; none outside the window.
    static std::vector<int> getValidWaysForSymbolIndex(int index);
    // The three cells of the way from the index, the last one the landing cell.
    static std::vector<int> getPathForWay(int way, int index);

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience(float dt = 0.f);

    // The window's knights by grid index (none without the cascading host).
    std::map<int, SymbolSprite*> getTriggerSymbolsAsMap();
    void startKnightWalkToDestinationAnimation(const std::map<int, SymbolSprite*>& knights);
    // The cheapest of the ways (their blocked path cells counted against the host's window and the used
    // cells), the first on a tie; the first way when every one is fully blocked.
    int getBestWayForSymbolIndex(int index, const std::vector<int>& ways);
    void markWayAsUsed(int way, int index);
    void animateJumpingToDestinationWithSymbolIndex(int index, int way);
    void checkIfSymbolShouldBeReplaceAndReplaceWithIndex(int index, SymbolSprite* symbol);
    void changeSymbolToWild(SymbolSprite* symbol, bool playSound);
    qx::Vec2 getPositionOnBaseStageFromSymbolPosition(qx::Node* node);
    bool isSymbolIndexReplacable(int index) const;
    bool isSymbolPositionIndexUsed(int index) const;
    int getSpinSpeedState();
    bool isListenerOfCascadingMachineType() const;

    float getStepDuration() const { return stepDuration; }
    const std::vector<int>& getUsedCells() const { return usedCells; }
    const std::vector<int>& getReplacedCells() const { return replacedCells; }
    // The way each knight of the last firing took, by its grid index.
    const std::map<int, int>& getChosenWays() const { return chosenWays; }
    bool isRunning() const { return m_bAwaitingEnd; }

protected:
    CascadeChessSideExperience() = default;
    void registerOnCascadingMachine();
    BaseStage* cascadingHost() const;
    SymbolSprite* symbolAt(int index);

    float stepDuration = 1.3f;
    std::vector<int> usedCells;
    std::vector<int> replacedCells;
    std::map<int, int> chosenWays;
    bool m_bAwaitingEnd = false;
};
