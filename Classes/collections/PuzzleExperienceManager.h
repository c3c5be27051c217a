#pragma once
// The puzzle experience: while the player spins one of the three puzzle machines, a piece of a ten-piece
// neon puzzle now and then lands on one symbol of the coming result. When the reels stop the spin is held:
// the piece flies to the middle of the screen, the board slides in and the piece flies into its place. The
// tenth piece completes the puzzle, which pays a share of every total bet staked since the puzzle began;
// a new puzzle of a random kind then starts. Progress lives only while the player stays on the machine.
//
// How the player (and the host's scripted player) uses it, on the machine screen:
//  - kWelcomePlayButtonTag on the welcome popup (kWelcomePopupTag), opened at every entry with the
//    machine's buttons off: closes it, turns the buttons on and slides the empty board open;
//  - the board's tab (PuzzleExperience) opens and closes the board while the machine's buttons are on;
//  - kCollectButtonTag on the win popup (kWinPopupTag), enabled 2.8 s after it opens: credits the prize
//    (once), puts a new board in place and lets the held spin go on;
//  - leaving the machine with pieces on the board opens the exit prompt (kExitPromptTag):
//    kExitLeaveButtonTag leaves and loses the puzzle, kExitStayButtonTag and kExitCloseButtonTag stay.
//
// A stage manager: one shared instance for the life of the process, attached by the stage factory when
// doesStageManagerHandleTheme accepts the machine, detached on leaving or on the level-up transition. Draws
// (puzzle kinds, pieces, their symbols) go through RandomSource, the prize through the stage's wallet step.
// The stop hold it takes for a piece (delayStopSpin and startWaiting) is given back exactly once. Art and
// sounds are the "puzzle_experience" package's. Game thread only.

#include <string>

#include "base/Ref.h"
#include "data/Wallet.h"
#include "stage/StageManager.h"

namespace qx {
class Layer;
class Node;
class Sprite;
}  // namespace qx

class BaseStage;
class PuzzleExperience;
class PuzzleRatesService;

class PuzzleExperienceManager : public StageManager {
public:
    static constexpr const char* kFeature = "puzzle_experience";
    static constexpr int kBoardTag = 32423423;
    static constexpr int kBoardZOrder = 20;
    static constexpr int kFlyingPieceTag = 31234564;
    static constexpr int kFlyingPieceZOrder = 21;
    static constexpr int kDarkOverlayZOrder = 19;
    static constexpr int kWelcomePopupTag = 32423425;
    static constexpr int kWelcomePopupZOrder = 21;
    static constexpr int kExitPromptTag = 32423424;
    static constexpr int kExitPromptZOrder = 29;
    static constexpr int kWinPopupTag = 32423426;
    // Children of the win popup.
    static constexpr int kWinPrizeLabelTag = 0;
    static constexpr int kWinCollectMenuTag = 1;
    static constexpr int kWinLightsTag = 2;
    // The buttons.
    static constexpr int kWelcomePlayButtonTag = 32423430;
    static constexpr int kExitLeaveButtonTag = 32423431;
    static constexpr int kExitStayButtonTag = 32423432;
    static constexpr int kExitCloseButtonTag = 32423433;
    static constexpr int kCollectButtonTag = 32423434;
    // The prefix of a complete board's prize in the owed prizes.
    static constexpr const char* kCompletionPrizeId = "puzzle.completion";

    static PuzzleExperienceManager* sharedManager();
    static PuzzleExperienceManager* create();
    // "ladybug", "texas" and "japan", exactly, when the package's art is on the device and no adventure
    // challenge is being played.
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "PuzzleExperienceManager"; }
    ~PuzzleExperienceManager() override;

    bool init() override;
    void registerStageManager() override;
    // Stops observing, drops the rates service and leaves the stage. The board stays where it is.
    void unregisterStageManager(qx::Ref* object = nullptr) override;
    void resetPuzzleProgress();
    // A puzzle kind, uniformly drawn.
    static int getNextPuzzle();
    void placePuzzleOnHandler(PuzzleExperience* board, bool startClosed);
    void pollOddsFromServer();
    BaseStage* getCurrentHandler() const;
    double getRoundTotalBet() const;
    double getTotalBetOnPuzzleSoFar() const { return m_dTotalBetSoFar; }
    void resetTotalBetCounters() { m_dTotalBetSoFar = 0.0; }
    bool shouldAddPuzzleOnReels();
    // The share of the staked bets a complete board pays.
    double completionFactor() const;
    // The open machine bets black diamonds: the prize is paid in whole ones.
    static bool paysBlackDiamonds();
    void setShouldShowNextPuzzleItem(bool) {}

    // Steps and notification handlers.
    void onPuzzleRegistered();
    void onWelcomePromoClosedWithPlay(qx::Ref* sender = nullptr);
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    void addNextPuzzleItemOnReels();
    void onAnimationOnReelEnded(qx::Ref* sender = nullptr);
    void onProcessStopSpin(qx::Ref* sender = nullptr);
    void onPuzzleAdditionActionComplete();
    void showPuzzleCompleteWinExperience();
    void onPuzzleWinScreenClosedWithCollect(qx::Ref* sender = nullptr);
    void onMachineExitPressed(qx::Ref* sender = nullptr);
    void onAboutToExitPromptClosedWithLeave(qx::Ref* sender = nullptr);
    void onAboutToExitPromptClosedWithStay(qx::Ref* sender = nullptr);
    void onBtnStateChanged(qx::Ref* dictionary);
    void onVipSilderOpened(qx::Ref* sender = nullptr);
    void onVipSilderClosed(qx::Ref* = nullptr) {}

    // State a test or the host reads.
    PuzzleExperience* getBoard() const { return m_pBoard.get(); }
    PuzzleRatesService* getRatesService() const { return m_pRatesService.get(); }
    qx::Sprite* getPiece() const { return m_pPiece.get(); }
    bool isPiecePending() const { return m_bPiecePending; }
    int getPieceReel() const { return m_nPieceReel; }
    bool isExitPromptShown() const { return m_bExitPromptShown; }
    qx::Layer* getDarkOverlay() const { return m_pDarkOverlay.get(); }
    float getResolutionScale() const { return m_fResolutionScale; }

private:
    PuzzleExperienceManager() = default;

    void registerOnBaseStage();
    void observe(bool on);
    // The stage of the attachment while it is still the open one.
    BaseStage* usedStage() const;
    void flyPieceToBoard();
    void onPieceOverTheBoard();
    void completePuzzle();
    // The prize of the board completed now, in the machine's currency.
    Wallet::Credit completionCredit() const;
    void replaceBoard();
    void finishCollect(double prize);
    void fadeOutDarkOverlay(float seconds);
    void showWelcomePopup();
    // False when it cannot be made.
    bool showExitPrompt();
    // Has the workers decode the next piece's pictures on the reels and, with a piece on the board, the exit
    // prompt's.
    void preloadComingPictures();

    int m_nHandlerKind = 0;
    bool m_bPiecePending = false;
    qx::RefPtr<PuzzleExperience> m_pBoard;
    qx::RefPtr<qx::Sprite> m_pPiece;
    qx::RefPtr<qx::Sprite> m_pReelBackdrop;
    int m_nPieceReel = 0;
    int m_nReelStopsCounted = 0;
    bool m_bExitPromptShown = false;
    double m_dTotalBetSoFar = 0.0;
    qx::RefPtr<qx::Layer> m_pDarkOverlay;
    bool m_bCollectPressed = false;
    // The complete board's prize owed (OwedPrizes) until the Collect pays it.
    std::string m_sCompletionPrizeId;
    float m_fResolutionScale = 1.f;
    qx::RefPtr<PuzzleRatesService> m_pRatesService;
    bool m_bObserving = false;
    std::string m_sSpinStartEvent;
    std::string m_sStopSpinStartEvent;
    bool m_bObservesReelStops = false;
    // The stage of the attachment; not retained (it detaches the manager when it exits).
    BaseStage* m_pStage = nullptr;
};
