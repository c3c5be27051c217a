#pragma once
// Bonus game number 22, the match bonus: the themed bonus of "flowers" and "bluestreef". Three stages:
//  - the board: 16 hidden cells; each tap reveals an item drawn by weight (kItemWeights), which flies into its
//    row of the side bar (5, 4, 3 and 2 frames, prizes 500, 400, 300, 200). The tap that first completes a row
//    ends the board 5 s later; a wild fills one frame of every row not yet complete, so it can complete
//    several at once. The bonus item (found at most once) opens the extra bonus;
//  - the extra bonus: 20 hidden picks worth 1, 2 or 3 points until the first bad pick, which is forced on the
//    16th pick at the latest; then back to the board;
//  - the multiply stage: three butterflies, drawn left to right from the multipliers 2, 3, 4 without
//    repetition (weights 3, 2, 1); the tapped one multiplies the score.
// A win screen then shows the score, and 6.2 s later it is handed back through the capped onClose, truncated
// to a whole number.
//
// The rules are counted at the tap (itemsLeftToReveal, hiddenPicksLeft, the flags), never at the end of an
// animation, so taps made while earlier reveals still run cannot change the outcome. Every draw goes through
// RandomSource. Pictures and fonts are the open machine's (Tools::imageNameByStage and fontNameByStage of
// g_sCurrentTheme), sounds from its sound folder; a missing picture leaves an empty, logged node in its place
// and a missing button a plain tappable item, so the game still plays and ends.
//
// Buttons a scripted player can find by tag: the start button (kStartButtonTag), the hidden cells
// (kHiddenItemTag, dropped from a cell once it is tapped, so the first one found is untapped), the hidden
// picks (kHiddenPickTag, likewise) and the butterflies (kButterflyTag).

#include <cstdint>
#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class MatchBonus : public BonusGameLayer {
public:
    enum ItemType : int32_t {
        ITEM_1 = 0,
        ITEM_2 = 1,
        ITEM_3 = 2,
        ITEM_4 = 3,
        ITEM_BONUS = 4,
        ITEM_WILD = 5,
    };
    enum PickType : int32_t {
        PICK_GOOD_1 = 0,
        PICK_GOOD_2 = 1,
        PICK_GOOD_3 = 2,
        PICK_BAD = 3,
    };

    static constexpr int kRows = 4;
    static constexpr int kBoardSide = 4;
    static constexpr int kPickColumns = 5;
    static constexpr int kPickRows = 4;
    // With this many picks still hidden the pick is the bad one whatever the draw: the 16th pick at the latest.
    static constexpr int kForcedBadPickLeft = 5;
    static constexpr int kMultiplyTextTag = 954516;
    static constexpr int kStartButtonTag = 2218001;
    static constexpr int kHiddenItemTag = 2218002;
    static constexpr int kHiddenPickTag = 2218003;
    static constexpr int kButterflyTag = 2218004;
    static constexpr float kExtraBonusDelay = 2.0f;
    static constexpr float kExtraBonusEndDelay = 3.0f;
    static constexpr float kBoardEndDelay = 5.0f;
    static constexpr float kFinishDelay = 0.5f;
    static constexpr float kCloseDelay = 5.0f;

    static MatchBonus* create();
    // The pictures its instruction screen makes sprites of as it opens, for its opener to have decoded first,
    // and those of the stages after it (their fonts' among them), decoded as it opens.
    static std::vector<std::string> pictures();
    static std::vector<std::string> laterPictures();

    bool init() override;
    ~MatchBonus() override;

    // The image base names of the tables (empty outside them).
    static std::string itemNameForItemType(int type);
    static std::string pickNameForPickType(int type);
    // The shared weighted draw: a value of `values` by `weights` (a draw below their sum, walked in order);
    // when the weights sum to 0, a uniform index. -1 for an empty list.
    static int weightedDraw(const std::vector<int>& values, const std::vector<int>& weights);

    void showInstructions();
    void hideInstructions(qx::Ref* sender = nullptr);
    void showMatchScreen();
    void addHiddenMatchItems();
    void addSideBarItems();
    void onHiddenMatchItem(qx::Ref* item);
    void generateItemAt(const qx::Vec2& point, int type);
    void handleItem(int type, const qx::Vec2& point);
    void shootItemFromPosition(const qx::Vec2& point, int type);
    void collectItem(int type);
    void shootItemToPosition(const qx::Vec2& point, int type);
    void updateScoreLabel();
    void showExtraBonus(float dt = 0.f);
    void addHiddenPicks();
    void onHiddenPick(qx::Ref* item);
    void generatePickAt(const qx::Vec2& point, int type);
    void handlePick(int type, const qx::Vec2& point);
    void shootPickFromPosition(const qx::Vec2& point, int type, int value);
    void hideExtraBonus(float dt = 0.f);
    void hideMatchNode(float dt = 0.f);
    void showMultiplyScreen();
    void onButterfly(qx::Ref* item);
    void finishBonus(float dt = 0.f);
    void removeBonusLayer(float dt = 0.f);

    // ---- state, for the machine and tests -----------------------------------------------------------------------
    double getScore() const { return score; }
    const std::vector<int>& getItemWeights() const { return itemWeights; }
    const std::vector<int>& getItemsNeeded() const { return itemsNeeded; }
    const std::vector<int>& getItemsLeftToReveal() const { return itemsLeftToReveal; }
    const std::vector<int>& getPickWeights() const { return pickWeights; }
    const std::vector<int>& getMultiplierWeights() const { return multiplierWeights; }
    const std::vector<int>& getMultipliers() const { return multipliers; }
    const std::vector<qx::LabelBMFont*>& getMultiplierLabels() const { return multiplierLabels; }
    // The multiplier each butterfly shows, in menu order (left, middle, right), once they are revealed.
    const std::vector<int>& getButterflyMultipliers() const { return butterflyMultipliers; }
    int getHiddenPicksLeft() const { return hiddenPicksLeft; }
    bool areMatchTapsBlocked() const { return matchTapsBlocked; }
    bool isMatchEnding() const { return matchEnding; }
    qx::Node* getInstructionsNode() const { return instructionsNode; }
    qx::Node* getMatchNode() const { return matchNode; }
    qx::Node* getExtraBonusNode() const { return extraBonusNode; }
    qx::Node* getMultiplyNode() const { return multiplyNode; }
    qx::Menu* getHiddenItemsMenu() const { return hiddenItemsMenu; }
    qx::Menu* getHiddenPicksMenu() const { return hiddenPicksMenu; }
    qx::Menu* getButterflyMenu() const { return butterflyMenu; }
    qx::MenuItem* getStartButton() const { return startButton; }
    qx::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    qx::Sprite* getWinScreen() const { return winScreen; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::Sprite* getSideBarRow(int type) const;

protected:
    MatchBonus() = default;
    // One multiplier index by the weights left over; the drawn weight goes to 0.
    int drawMultiplierIndex();
    // What the close hands back for the score: truncated toward zero to a 32-bit whole number.
    double closingWin() const;
    qx::Vec2 scoreLabelWorldPosition() const;

    std::vector<qx::Sprite*> sideBarItems;
    std::vector<int> itemTypes;
    std::vector<int> itemWeights;
    std::vector<int> itemsNeeded;
    std::vector<int> itemsLeftToReveal;
    std::vector<int> itemPrizes;
    std::vector<int> pickTypes;
    std::vector<int> pickWeights;
    std::vector<int> pickValues;
    std::vector<int> multiplierIndexes;
    std::vector<int> multiplierWeights;
    std::vector<int> multipliers;
    std::vector<qx::LabelBMFont*> multiplierLabels;
    std::vector<int> butterflyMultipliers;
    qx::Node* instructionsNode = nullptr;
    qx::Node* matchNode = nullptr;
    qx::Node* multiplyNode = nullptr;
    qx::Node* extraBonusNode = nullptr;
    qx::Menu* hiddenItemsMenu = nullptr;
    qx::Menu* hiddenPicksMenu = nullptr;
    qx::Menu* butterflyMenu = nullptr;
    qx::MenuItem* startButton = nullptr;
    bool matchTapsBlocked = false;
    bool picksBlocked = false;
    bool butterflyChosen = false;
    bool extraBonusEnded = false;
    bool matchEnding = false;
    qx::Sprite* scoreBox = nullptr;
    qx::LabelBMFont* scoreLabel = nullptr;
    qx::Sprite* winScreen = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    double score = 0.0;
    int hiddenPicksLeft = 0;
};
