#pragma once
// The dice-and-pawn board machine ("golden_bat"): a five-reel payline machine with a ring of 28 prize tiles
// around the reels, tile 0 the start ("GO") tile. In a quarter of the spins a die is laid over a visible
// normal symbol; the line wins through its cell are cut at the die's reel, and the spin button turns into
// the roll button. The roll shows a tumbling die, then 1 to 6, and the pawn walks that many tiles
// clockwise. The tile it stops on takes effect once and becomes empty: a prize of 80, 40 or 15 line bets,
// a teleport of 5 to 14 more tiles, or a new deal. Stepping onto tile 0 pays the goal prize (5 line bets,
// at least 1) and deals anew. The spin stays open while the board plays: free spins, auto spin and the end
// of the spin go on only after the move (in free spins and auto spin the roll is automatic and uses no
// free spin).
//
// The board and the pawn's tile are kept in "jsonGameBoards/<tag>_gameBoard.json" at the end of every move
// and when the machine closes. A stored board that is not 28 codes, or whose pawn is off the ring, is
// replaced by a new deal with the pawn on tile 0.
//
// The Easter board (GameBoardStage) derives from this class: its layout, pawn, pictures, sounds, board
// tag, first-entry flag, die-or-egg choice and step timing come from the virtual steps in the protected
// part below; it holds the stop itself in processStopSpin.
//
// Cells are 0 to 14, 5 x row + reel, row 0 on top; while the strips are laid, row r of reel c is strip
// position (length - 2 - r), after the stop position (2 - r).
//
// The class is split over files:
//   GameBoardWithoutCollectionStage.cpp       the BaseStage steps it changes and the info screen
//   GameBoardWithoutCollectionStageBoard.cpp  the board: its deal, tiles, pawn and stored file
//   GameBoardWithoutCollectionStageRoll.cpp   the die laid on the reels and the roll
//   GameBoardWithoutCollectionStageMove.cpp   the pawn's move and what its landing tile does
//   GameBoardWithoutCollectionStageTable.cpp  the bat's board: dealing weights, tile pictures and ring layout

#include <functional>
#include <string>
#include <vector>

#include "stage/BaseStage.h"

namespace qx {
class Array;
class Dictionary;
class FiniteTimeAction;
class MenuItem;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class ModalLayer;

class GameBoardWithoutCollectionStage : public BaseStage {
public:
    static constexpr int kTileCount = 28;
    static constexpr int kTileCodeCount = 6;
    // Tile codes; any other code is shown without a picture and lands as an empty tile.
    enum TileCode {
        TILE_TELEPORT = 0,
        TILE_REMAKE = 1,
        TILE_MONEY_3 = 2,
        TILE_MONEY_2 = 3,
        TILE_MONEY = 4,
        TILE_EMPTY = 5
    };
    // The dealing weights by code (sum 22).
    static const int tileProbabilities[kTileCodeCount];
    static constexpr int kPawnAnimationTag = 10;
    // The roll button's node tag, by which a scripted player finds it.
    static constexpr int kRollButtonTag = 0x524F4C4C;
    static constexpr int kDieChancePercent = 25;
    static constexpr const char* kMoveEvent = "GAME_BOARD_MOVE";
    static constexpr const char* kNullGoalError =
        "GameBoardWithoutCollectionStage::onGoalPassWithSender - User got a NULL win amount";

    static qx::Scene* scene();
    static GameBoardWithoutCollectionStage* create();
    bool init() override;
    ~GameBoardWithoutCollectionStage() override;

    // ---- the BaseStage steps it changes (GameBoardWithoutCollectionStage.cpp) ------------------------
    void removeSceneCache() override;
    void preloadSpinStartPictures() override;
    // The die's faces, which a roll tumbles through, and the pawn's walk frames and still pictures in every
    // direction, which a move turns to on its way: decoded with the spin start's pictures, as a roll and a
    // move show them from one frame to the next.
    std::vector<std::string> rollAndMovePictures();
    void onBet(qx::Ref* sender = nullptr) override;
    void onMenu(qx::Ref* sender = nullptr) override;
    // The inactive twins of the store and max-bet buttons answer while the roll waits: each is ignored, so the
    // bet stays the die's spin's and no store's close switches the buttons on under it.
    bool areStoresHeld() const override { return m_bRollPending; }
    void onMaxBet() override;
    void onLine(qx::Ref* sender = nullptr) override;
    void updateBetPlusButtonState() override;
    void updateBetMinusButtonState() override;
    void setBtnStates(bool enabled) override;
    void continueFreeSpinIfNeeded(float dt = 0.f) override;
    void notifyIfSpinEnd() override;
    void processBehindReels() override;
    void processGenie() override;
    void processLeprechaunSurprise() override;
    void processHotMachineSurprise() override;
    void processRotatingSantaSurprise() override;
    void dispRemainFreeSpinLayer() override;
    // The roll ends the spin's win display, so a level-up popup up when the move ends holds the next free spin
    // (or auto spin) with nothing left to start it: its close goes on with the run.
    void removeLevelComplete() override;
    bool isContinueProcess() override;
    void processSpin() override;
    void processStopSpin() override;
    void resetPosition1() override;
    void resetPosition2() override;
    void resetPosition3() override;
    void resetPosition4() override;
    void resetPosition5() override;
    void drawLineMode() override;
    void processMatchingSymbols() override;
    void onInfo(qx::Ref* sender = nullptr) override;
    // While a roll waits the roll button stands where the spin button stood and takes its presses.
    qx::MenuItem* getSpinButton() override;
    void playWheelStopSound() override {}
    using BaseStage::playScatterStopEffect;
    virtual void playScatterStopEffect() {}

    // ---- the board (GameBoardWithoutCollectionStageBoard.cpp) ------------------------------------------
    // One tile code drawn by the weights.
    static int getRandomTile();
    // Deals the 28 tiles: tile 0 and the pawn's tile empty, the others drawn.
    void makeBoard();
    // Shows the codes (integer objects), the previous board's pictures scaled away first.
    void loadBoard(qx::Array* tiles);
    void saveBoardData();
    void removePreviousBoard();
    qx::Vec2 getBoardPositionByTileIndex(int index);
    // The board picture standing on the tile (less than 1 unit from its position), or nullptr.
    qx::Sprite* getSpriteOnTile(int index);
    virtual std::string getPawnOrientationForTileIndex(int index);
    virtual void setPawnPosition();
    void changePawnOrientation(const std::string& name);
    void startPawnAnimation();
    void stopPawnAnimation();
    void addAnimationToPawn(const std::string& name, int frames);
    void scaleDownAllMysteryBoxes();
    void removeBoardSprite(qx::Sprite* sprite);
    void changeOrientation(qx::Node* node, const std::string& name);

    // ---- the die and the roll (GameBoardWithoutCollectionStageRoll.cpp) ----------------------------------
    // The die (a quarter of the spins) or a decoy on a passing symbol, after the strips are filled.
    virtual void addSymbolsToReels();
    // Lays the die on the cell's symbol (0 to 14; the strips as laid).
    void placeDieOnCell(int cell);
    // The die on one of the window's normal symbols (0 to 9), drawn; none when the window holds none.
    void placeDieOnADrawnNormalCell();
    void toggleRollButtonToState(bool on);
    void sendDiceTrailToRollButton();
    void flashRollButton(qx::Node* node);
    void stopSystem(qx::ParticleSystemQuad* emitter);
    void rollDice();
    void changeDiceSpriteToRandomResult();
    void showDiceResult();
    void onDiceRollEnd(qx::Node* node);

    // ---- the move and its landing (GameBoardWithoutCollectionStageMove.cpp) ------------------------------
    void movePawn(int steps) { movePawn(steps, 0.f, true); }
    void movePawn(int steps, float delay) { movePawn(steps, delay, true); }
    virtual void movePawn(int steps, float delay, bool normal);
    virtual void onPawnMoveEndWithSender(qx::Ref* sender, qx::Dictionary* report);
    virtual void displayBoardResultWithReportData(qx::Dictionary* report);
    virtual double onMoneyTileWin(int tile, int multiplier);
    virtual void onGoalPassWithSender(qx::Ref* sender, qx::Ref* amount);
    double getWinAmountForGoalPass();
    void addMoneyToBalance(double amount);
    virtual void displayFlyingWinAtPosition(const qx::Vec2& point, double amount);
    void onDisplayBoardEnd();
    virtual void reportEndOfPawnMoveWithReportData(qx::Dictionary* report);

    // ---- the info screen (GameBoardWithoutCollectionStage.cpp) -------------------------------------------
    void displayGameBoardInfo();
    // The info screen's pictures, decoded before the info button opens it.
    static std::vector<std::string> infoPictures();
    void displayPayTable();
    void onInfoPlayNow();
    void removeGameBoardInfo();
    virtual void setGameBoardStageButtons() {}

    // ---- state, read by the screens and the tests ----
    const std::vector<int>& getTiles() const { return m_vTiles; }
    int getPawnPositionIndex() const { return m_nPawnPosition; }
    qx::Sprite* getPawnSprite() const { return m_pPawnSprite; }
    qx::Sprite* getDiceSprite() const { return m_pDiceSprite; }
    qx::MenuItem* getRollButton() const { return m_pRollButton; }
    qx::Array* getBoardSprites() const { return m_pBoardSprites; }
    ModalLayer* getInfoLayer() const { return m_pInfoLayer; }
    bool isRollPending() const { return m_bRollPending; }
    bool isRollInProgress() const { return m_bRollInProgress; }
    bool hasDieThisSpin() const { return m_bDieSymbolThisSpin; }
    int getDieCell() const { return m_nDieCell; }
    int getDiceResult() const { return m_nDiceResult; }
    const std::vector<std::string>& getTumbleFaces() const { return m_vTumbleFaces; }
    const std::string& getShownDiceFace() const { return m_sShownDiceFace; }
    const std::string& getWalkAnimationShown() const { return m_sWalkAnimation; }
    qx::Sprite* getDecoySprite() const { return m_pDecoySprite; }

protected:
    GameBoardWithoutCollectionStage() = default;

    // ---- what the Easter board changes ----
    virtual const int* getTileWeights() const { return tileProbabilities; }
    // The (mx, my) cell multipliers of the tile (0 to 27).
    virtual qx::Vec2 getTileMultiplier(int index) const;
    // The picture name of a code (empty for none).
    virtual std::string getTilePictureName(int code) const;
    // The walk animation's frame name stem and frame count for an orientation, and its frame delay.
    virtual std::string getWalkAnimationName(const std::string& orientation) const;
    virtual int getWalkFrameCount(const std::string& orientation) const;
    virtual float getWalkFrameDelay() const { return 0.05f; }
    // The move's step to the tile's position: the die's steps (normal) or a teleport's.
    virtual qx::FiniteTimeAction* createStepAction(const qx::Vec2& to, bool normal);
    // The board file's tag.
    virtual std::string getBoardTag() const { return m_sThemeTag; }
    virtual bool didEnterBoardStage();
    virtual void setDidEnterBoardStage();
    // The sounds (stage effects) of the landings, the prizes, the goal, the die and the walk.
    virtual std::string getTeleportSound() const { return "boost_sound.mp3"; }
    virtual std::string getRemakeSound() const { return "shuffle_sound.mp3"; }
    virtual std::string getMoneySound() const { return "collect_money.mp3"; }
    virtual std::string getGoalSound() const { return "goal_pass_sound.mp3"; }
    virtual std::string getDiceRollSound() const { return "dice_roll_sound.mp3"; }
    virtual std::string getPawnMoveSound() const { return "pawn_move_sound.mp3"; }
    // Where a money tile's picture flies to.
    virtual qx::Vec2 getMoneyTileFlyTarget();
    // The flying win label's text and font file.
    virtual std::string getFlyingWinText(double amount);
    virtual std::string getFlyingWinFont();

    // A picture of the machine's package (imageNameByStage), or a stand-in of the size when it is missing.
    qx::Sprite* boardPicture(const std::string& name, const qx::Size& standIn);
    // Credits a board prize in the machine's currency and adds it to the spin's win.
    void creditBoardPrize(double amount, const char* source);
    // The stored board when it is 28 codes with the pawn on the ring; false (logged) otherwise.
    bool readStoredBoard(qx::Dictionary* board, int& pawn, qx::Array*& tiles);
    // The walk's steps from the pawn's tile, turning where the ring turns; at its first pass over tile 0 a new
    // deal, the action `atGoal` makes and a 2 s pause. Whether the walk laps.
    bool appendWalkActions(std::vector<qx::FiniteTimeAction*>& actions, int steps, bool normal,
                           const std::function<qx::FiniteTimeAction*()>& atGoal);
    // Runs the move's actions on the pawn; the destination is the pawn's tile from then on.
    void runPawnMove(const std::vector<qx::FiniteTimeAction*>& actions, int steps);
    // Takes the die or decoy pictures of the last spin off their symbols.
    void clearReelMarks();
    // The decoy on a passing symbol (a strip of more than 8 cells only).
    void addDecoyToReels();
    void showBetButtonsDisabled();

    // The board file's tag as the machine opened it: the destructor saves under it, when a derived board's
    // getBoardTag no longer answers.
    std::string m_sBoardFileTag;
    std::vector<int> m_vTiles;
    qx::Array* m_pBoardSprites = nullptr;
    int m_nPawnPosition = 0;
    qx::Sprite* m_pPawnSprite = nullptr;
    std::string m_sPawnOrientation;
    std::string m_sWalkAnimation;
    qx::Sprite* m_pDiceSprite = nullptr;
    std::vector<std::string> m_vTumbleFaces;
    int m_nTumbleIndex = 0;
    std::string m_sShownDiceFace;
    int m_nDiceResult = 1;
    qx::MenuItem* m_pRollButton = nullptr;
    ModalLayer* m_pInfoLayer = nullptr;
    bool m_bDieSymbolThisSpin = false;
    int m_nDieCell = 0;
    bool m_bRollPending = false;
    bool m_bRollInProgress = false;
    unsigned int m_nPawnSound = 0;
    // The die and decoy pictures laid on reel symbols, and the symbol picture the die hides (retained).
    qx::Sprite* m_pDieSprite = nullptr;
    qx::Sprite* m_pDieCoveredPicture = nullptr;
    qx::Sprite* m_pDecoySprite = nullptr;
};
