#pragma once
// The tumbling-reels machine that hosts side experiences (AppSettings::isCascadingWithSideExperiencesMachine).
// It creates the side experiences of its theme when it opens, in a fixed order, and in every spin fires them
// one after another at three points:
//  - ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED (2), once per spin, when the drop has landed and before it is
//    evaluated;
//  - ENTRY_POINT_CASCADE_END (3), after the fall of every cascade and before the new window is evaluated;
//  - ENTRY_POINT_ALL_CASCADES_END (4), once per spin, after the last evaluation found no cascade; the end of
//    the spin (its notification, a pending level-up, the big win) waits until the last one has finished.
// Between runs the current point is ENTRY_POINT_CASCADING_SPIN_STARTED (1), set at registration and at every
// spin start; a completion call then does nothing.
//
// The host is busy while a run is under way or while its reels are not idle (from a spin start, and from
// every collapse, until the win display of the evaluation runs or the spin has ended). While busy a press of
// the spin button starts nothing and only stops endless auto spin, the bet buttons show their disabled
// pictures, and the big-win layer, the no-win continuation and the level-up popup wait. During a run it holds
// one wait of the base stage (free and auto spins stay held) and releases only that one, once; the buttons
// stay disabled. isDuringSpin() holds from the spin start until the point-4 run has ended.
//
// One call back per firing: a second one, or one from a side experience that is not running, is logged and
// ignored (it would resume the stop, and pay, twice).
//
// Side experiences may ask for window cells to vanish in the next cascade (cascadeSpecificSymbols); a spin
// with such cells counts as winning, so the cascade happens even without a winning line.
//
// The runs are re-entrant: a side experience may call the completion operation from inside fireExperience,
// and the host asks the next one before that call returns.

#include <string>
#include <vector>

#include "machines/hosts/CascadingSymbolsStage.h"
#include "side_experiences/SideExperience.h"
#include "side_experiences/SideExperienceRunner.h"

namespace qx {
class Dictionary;
}
class ModalLayer;

class CascadingSymbolStageWithSideExperienceEntryPoints : public CascadingSymbolsStage {
public:
    static qx::Scene* scene();
    static CascadingSymbolStageWithSideExperienceEntryPoints* create();
    // The open machine (the same object as BaseStage::Instance()); nullptr when none is open.
    static BaseStage* Instance() { return BaseStage::Instance(); }
    bool init() override;
    void onExit() override;

    // Creates and registers the side experiences of the current theme in their fixed order.
    virtual void registerSideExperiences();
    virtual void unregisterSideExperiences();
    // The completion operation of every registered side experience; nothing outside a run of point 2, 3, 4.
    virtual void onNextSideExperienceEnded();

    const std::vector<SideExperience*>& getSideExperiences() const { return m_sideExperienceRunner.experiences(); }
    SideExperience* getCurrentSideExperience() const { return m_sideExperienceRunner.current(); }
    SIDE_EXPERIENCE_ENTRY_POINTS getCurrentEntryPoint() const { return m_sideExperienceRunner.point(); }
    bool isBusy() const { return m_sideExperienceRunner.isBusy() || !m_bReelsIdle; }
    bool isReelsIdle() const { return m_bReelsIdle; }
    bool stageHasRegisteredSideExperiences() const { return !m_sideExperienceRunner.empty(); }
    // Whether the host holds its one wait of the base stage.
    bool isHoldingWait() const { return m_sideExperienceRunner.isHoldingWait(); }
    bool isSpinInProgress() const { return m_bSpinInProgress; }

    // ---- services of the side experiences ----
    bool isDuringFreeSpins() { return isFreeSpinMode(); }
    // True resumes the background music, false stops it.
    void fadeBackgroundMusic(bool resume);
    // The types of the window's symbols in grid order.
    std::vector<int> getResultSymbolTypes() { return getResultSymbols(); }
    // The odds service's score of `matches` symbols of the type; 0 without a service.
    float getScoreValueForSymbol(int type, int matches);
    double getTotalBet() override { return CascadingSymbolsStage::getTotalBet(); }
    // The grid index of each window symbol joins the cells that vanish in the next cascade (once each);
    // symbols not in the window are skipped. Emptied at every spin start and at every collapse.
    void cascadeSpecificSymbols(const std::vector<SymbolSprite*>& symbols);
    const std::vector<int>& getRequestedCascadePositions() const { return m_vRequestedPositions; }
    // Reports a balance a side experience added as a spin result: no bet, the stage's total bet as the
    // unreduced one, the win from "additional_win" (decimal text, 0 when missing or not a number) and the
    // symbol text from "result_symbol" (empty when missing).
    void specialBalanceAdditionSpinReport(qx::Dictionary* values);
    // The window as text for the logs, bottom row first: "S" "B" "J" "M" "W" for the specials and the wild,
    // the type plus one for the others, "E" for an empty cell.
    std::string getSpinResuls();

    // ---- the spin and its points ----
    void processSpin() override;
    void spinStopped() override;
    void onCascadeEnd() override;
    void onAllCascadeEnd() override;
    void collapseSymbols() override;
    void gatherCascadingSymbols() override;
    bool isWinningSpin() override;
    bool isDuringSpin() override;
    bool isContinueProcess() override;
    void processStopSpin() override;
    void onProcessStopSpinEnd() override;
    void onMatchDisp(float dt) override;
    // A window that cascades only the side experiences' cells shows and sounds no line win.
    void displaySpecialWin() override;
    void playWinSound() override;
    void onAboutToBetwithGemsAlertClosedWithCancel(qx::Ref* sender = nullptr) override;

    // ---- the information button ----
    // The paytable on some themes, the theme's information picture (with a paytable button) on others.
    // Both open the frame after their pictures are decoded on the workers; the paytable takes the information
    // picture's place as it is built.
    void dispSymbolLayer() override;
    void dispSpecialPaytableScreen() override;
    // The information picture, its paytable button and its close button.
    static std::vector<std::string> infoPictures();
    void onInfoClosed(qx::Ref* sender = nullptr);
    // The information screen's paytable button.
    void onPaytableButton(qx::Ref* sender = nullptr);
    ModalLayer* getInfoLayer() const { return m_pInfoLayer; }
    // The flying surprises only on the themes that carry them.
    void processFlyingSack() override;
    void processFlyingDiamond() override;

    // No in-machine surprise of these kinds comes between the cascades and the side experiences: one that
    // held the evaluation would keep the spin from reaching its last point.
    void processGenie() override {}
    void processBehindReels() override {}
    void processLeprechaunSurprise() override {}
    void processRotatingSantaSurprise() override {}

    // ---- held while busy ----
    void onSpin(qx::Ref* sender = nullptr) override;
    void onDelayNonMatch(float dt) override;
    void dispBigWinLayer(double win) override;
    void processlevelComplete() override;
    void updateBetPlusButtonState() override;
    void updateBetMinusButtonState() override;
    void setBtnEnabled(bool enabled) override;

protected:
    CascadingSymbolStageWithSideExperienceEntryPoints() = default;

    // Starts a run of the point: takes the host's wait, marks busy and asks from the first side experience.
    void beginPoint(SIDE_EXPERIENCE_ENTRY_POINTS point);
    // Past the last side experience asked at the point: the host's wait goes back, once.
    void finishPoint(SIDE_EXPERIENCE_ENTRY_POINTS point);
    // The end of the spin once every cascade and every point-4 side experience is over.
    void endSpinAfterAllCascades();
    // The spinning look, with the buttons enabled exactly when no run is under way.
    void handleSpinButtonState();
    void showInfoLayer();

    SideExperienceRunner m_sideExperienceRunner{this, "CascadingSymbolStageWithSideExperienceEntryPoints",
                                                ENTRY_POINT_CASCADING_SPIN_STARTED,
                                                [this](SIDE_EXPERIENCE_ENTRY_POINTS point) { finishPoint(point); }};
    bool m_bPreSpinStoppedFired = false;
    bool m_bAllCascadesEnded = false;
    bool m_bSpinInProgress = false;
    bool m_bReelsIdle = true;
    std::vector<int> m_vRequestedPositions;
    // Owned by the stage's tree while open.
    ModalLayer* m_pInfoLayer = nullptr;
};
