#pragma once
// The sticky wild in the middle of "underwater_mystery", which grows in three steps: the centre cell (step 1,
// state 0), the centre column (state 1), the three centre columns (state 2, for the free spins awarded when
// it is reached). Winning paylines of three or more fill a two-part bar (in step 1 only those through the
// centre cell); at the rates service's thresholds (100, then 300 lines counted from the start of step 1) the
// wild grows, and the bar's completion awards free spins at the player's average bet. After those spins the
// wild goes back to step 1 and the count starts over. Each firing improves the other symbols on its counted
// lines (step 1 one tier up, step 2 to wild) and, from the column on, scales the line wins by the server's
// factor.
//
// Only on the line host (BaseStageWithSideExperienceEntryPoints), at its point 6, after the reels have come
// to rest and before the spin is paid; on any other host it places nothing and fires only in state 2, with
// every host-dependent step left out. A firing ends with exactly one call of the host's completion
// operation: from a scheduled end, or when the free-spins popup is collected.
//
// The transit flag (the firing's transition test) makes the spin that ends step 3 pay at the three-column
// factor; it holds for that spin only and is cleared at the next spin start.
//
// Persisted: the spin counts of the two bar steps ("spinCountForStep%dforTheme_%s"), reported to analytics
// when a step completes; both are set to 0 at every registration, so nothing survives leaving the machine.
//
// The three layers it places on the stage (character z 1, effects z 6, popup z 18) hold every node it makes;
// unregistering removes them, which stops everything scheduled on them. Its own sequences run on itself.

#include <string>
#include <vector>

#include "base/Types.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class Array;
class Dictionary;
class Layer;
class LabelBMFont;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class ActionInterval;
}  // namespace qx

class BaseStageWithSideExperienceEntryPoints;
class ModalLayer;
class MultiStepCentralStickyWildSideExperienceRatesService;
class SymbolSprite;
class WinInfo;

enum MULTI_STEP_CENTRAL_STICKY_WILD_STEPS {
    MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1 = 0,
    MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2 = 1,
    MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3 = 2,
};

class MultiStepCentralStickyWildSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 18;
    static constexpr int kCharacterLayerZOrder = 1;
    static constexpr int kEffectsLayerZOrder = 6;
    static constexpr int kPopupLayerZOrder = 18;
    static constexpr int kAlarmTag = 33231;
    static constexpr int kValveTag = 33232;
    static constexpr int kProgressActionTag = 33233;
    static constexpr int kTopFillParticlesTag = 33234;
    static constexpr int kFillParticlesTag = 33235;
    static constexpr int kFrameTag = 33236;
    static constexpr int kWildTitleTag = 33237;
    static constexpr int kPopupTag = 33238;
    static constexpr int kAverageBetLabelTag = 33239;
    static constexpr int kAverageBetBoxTag = 33240;
    static constexpr int kArrowTag = 33241;
    static constexpr int kSecondArrowTag = 33242;
    // The "+n" of a firing's counted lines, while it shows (about 1.7 s from 0.3 s after the hit).
    static constexpr int kReactionLabelTag = 33243;
    static constexpr int kWildType = 15;
    static constexpr const char* kSpinCountKey = "spinCountForStep%dforTheme_%s";
    static constexpr const char* kAmbientLoop = "ambient_background.mp3";

    // ---- logic (MultiStepCentralStickyWildSideExperience.cpp) ----
    // Exact, case-sensitive match of the whole tag: "underwater_mystery".
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    static MultiStepCentralStickyWildSideExperience* create();
    ~MultiStepCentralStickyWildSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    bool shouldApplyLineWinFactor() override;
    float getLineWinFactor() override;

    void registerOnSpinMachine();
    bool isListenerOfSpinMachineType() const;
    bool shouldSideExperienceFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point);
    // The window's payline wins of three or more that count in the current state, in the host's order.
    std::vector<WinInfo*> getLinesRelevantForCurrentState();
    // The distinct symbols on the lines' matched cells outside the wild, in first-seen order.
    std::vector<SymbolSprite*> getAffectedSymbolsFromLinesWinInfo(const std::vector<WinInfo*>& lines);
    bool shouldTransitToNextState();
    void transitToNextState();
    void updateCurrentLogicalState();
    void updateSpinCounters();
    static int getSpinCountForBarStep(const std::string& tag, int step);
    static void setSpinCountForBarStep(const std::string& tag, int step, int count);
    void reportBarStepChange();
    void updateAverageBet();
    void resetLineCounter() { m_nLineCounter = 0; }
    void resetSpinsInThirdStateCounter() { m_nSpinsInThirdStateCounter = 0; }
    void resetAverageBetParameters();

    void onSpinStarted(qx::Ref* sender = nullptr);
    void onSymbolsAboutToDrop(qx::Ref* sender = nullptr);
    void onWinPopupClosed(qx::Ref* sender = nullptr);
    void endSideExperience(float delay);
    // Calls the host's completion operation once per firing.
    void endCurrentExperience();
    void changeSymbolsToWildWithAnimation(const std::vector<SymbolSprite*>& symbols);
    void tierUpSymbolsWithAnimation(const std::vector<SymbolSprite*>& symbols);

    int getState() const { return m_nState; }
    int getLineCounter() const { return m_nLineCounter; }
    int getSpinsInThirdStateCounter() const { return m_nSpinsInThirdStateCounter; }
    bool getTransitFlag() const { return m_bTransit; }
    double getAverageBet() const { return m_dAverageBet; }
    bool isFiring() const { return m_bFiring; }
    MultiStepCentralStickyWildSideExperienceRatesService* getRatesService() const { return m_pRatesService; }
    // A test's service with its own numbers in place of the one made at registration.
    void setRatesService(MultiStepCentralStickyWildSideExperienceRatesService* service);

    // ---- presentation (MultiStepCentralStickyWildSideExperiencePresentation.cpp) ----
    void addSpineBaseNode();
    void addBarIndication();
    void addWildTitleIndication();
    void updateCurrentVisualState();
    qx::Vec2 getSpinePositionInState(int state) const;
    static float getSpineScaleInState(int state);
    qx::Vec2 getWildTitlePositionInState(int state) const;
    static float getWildTitleScaleInState(int state);
    std::vector<SymbolSprite*> getSymbolsBehindFrameForStep(int state) const;
    qx::ActionInterval* getFrameAnimationForStep(int state) const;
    qx::ActionInterval* getWildTitleAnimation() const;
    qx::ActionInterval* getSymbolChangeAnimation() const;
    // Its frames, which come in the frame of the symbols' change: decoded on the workers as this one joins its
    // machine and held while it is there.
    std::vector<std::string> symbolChangePictures() const;
    void playSpineAnimationOnHit();
    void playSpineAnimationOnAttack();
    void playSpineAnimationOnMove(int count);
    void showReactionAnimation(int lines);
    // The rating title of a firing with that many counted lines: 0 for none, else 1 to 4.
    int getReactionTitleForLines(int lines) const;
    void updateBar();
    void runVisualAdditionsOnBarProgressChange(qx::Dictionary* change);
    void setShouldDisplayThirdStateIndicator(bool show);
    void toggleAverageBetBox(qx::Ref* sender = nullptr);
    void onBtnStateChanged(qx::Ref* dictionary);
    void showFreeSpinsWonPopup();

    qx::Layer* getCharacterLayer() const { return m_pCharacterLayer; }
    qx::Layer* getEffectsLayer() const { return m_pEffectsLayer; }
    qx::Layer* getPopupLayer() const { return m_pPopupLayer; }
    qx::SkeletonAnimation* getCharacter() const { return m_pCharacter; }
    qx::Node* getBarNode() const { return m_pBarNode; }
    qx::ProgressTimer* getProgressTimer() const { return m_pProgressTimer; }
    qx::Sprite* getAverageBetBox() const { return m_pAverageBetBox; }
    qx::LabelBMFont* getAverageBetLabel() const { return m_pAverageBetLabel; }
    ModalLayer* getFreeSpinsPopup() const;
    bool isHitBusy() const { return m_bHitBusy; }
    bool isAttackBusy() const { return m_bAttackBusy; }
    bool isMoveBusy() const { return m_bMoveBusy; }
    bool isBoxOpen() const { return m_bBoxOpen; }
    bool isBoxMoving() const { return m_bBoxMoving; }
    bool isToggleAllowed() const { return m_bToggleAllowed; }

protected:
    MultiStepCentralStickyWildSideExperience() = default;

private:
    BaseStageWithSideExperienceEntryPoints* host() const;
    int linesRequiredForStateTwo() const;
    int linesRequiredForStateThree() const;
    int spinsInThirdState() const;
    void runFiringSequenceOfBarSteps(const std::vector<WinInfo*>& lines, const std::vector<SymbolSprite*>& symbols,
                                     bool transit, int state);
    void runFiringSequenceOfThirdStep(const std::vector<WinInfo*>& lines, const std::vector<SymbolSprite*>& symbols,
                                      bool transit);
    void drawCountedLines(const std::vector<WinInfo*>& lines);
    void scheduleEnd();
    void changeSymbolsWithAnimation(const std::vector<SymbolSprite*>& symbols, bool toWild);
    void applyStateChange(int next);
    void restartAmbientLoop();
    // Detached: taken off the stage first.
    void releaseLayers(bool detach);

    // Presentation steps of the transition and of a changed symbol.
    void runTransitionPresentation(int from, int to, float u);
    void runSymbolChangePresentation(SymbolSprite* symbol, bool playSoundNow);
    void runSymbolGrowIn(SymbolSprite* symbol);
    void playCharacterAnimation(const std::string& name, int times, const std::string& sound, float delay);
    qx::Vec2 centrePosition() const;
    qx::Sprite* picture(const std::string& name, const qx::Size& standIn) const;
    qx::LabelBMFont* label(const std::string& text, const std::string& font) const;
    qx::ParticleSystemQuad* particles(const std::string& name) const;
    void playSound(const std::string& name) const;

    MultiStepCentralStickyWildSideExperienceRatesService* m_pRatesService = nullptr;
    qx::Layer* m_pCharacterLayer = nullptr;
    qx::Layer* m_pEffectsLayer = nullptr;
    qx::Layer* m_pPopupLayer = nullptr;
    int m_nState = MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1;
    int m_nLineCounter = 0;
    int m_nSpinsInThirdStateCounter = 0;
    bool m_bTransit = false;
    double m_dAverageBetSum = 0.0;
    int m_nAverageBetCount = 0;
    double m_dAverageBet = 0.0;
    int m_nAmbientLoop = 0;
    bool m_bOnSpinMachine = false;
    // Set from fireExperience until its one endCurrentExperience.
    bool m_bFiring = false;
    std::string m_sTheme;

    // Not owned: children of the layers, gone with them.
    qx::SkeletonAnimation* m_pCharacter = nullptr;
    qx::Node* m_pBarNode = nullptr;
    qx::ProgressTimer* m_pProgressTimer = nullptr;
    qx::Sprite* m_pAverageBetBox = nullptr;
    qx::LabelBMFont* m_pAverageBetLabel = nullptr;
    bool m_bHitBusy = false;
    bool m_bAttackBusy = false;
    bool m_bMoveBusy = false;
    bool m_bBoxOpen = false;
    bool m_bBoxMoving = false;
    bool m_bToggleAllowed = false;
};
