#pragma once
// The tumbling-reels machine: the reels do not spin. A spin's result falls into the window row by row,
// every symbol on a winning line vanishes, the symbols above fall into the gaps and new ones fall in from
// above, and the window is evaluated again, until an evaluation finds no winning line of a normal symbol.
// Every evaluation pays its wins at once; the big-win celebration comes once, after the last cascade, for
// the whole spin.
//
// Strips: in a reel's strip positions 0, 1, 2 are the bottom, middle and top rows of the window, 3 to 5 lie
// above it (the refill waits there). Grid index g (0 to 14, top row first, as the paylines count) is reel
// g mod 5 at strip position 2 - g div 5.
//
// Notifications it posts (no object unless said):
//  - "CASCADING_PROCESS_SPIN_END_EVENT": the result is on the strips, before it falls; on this stage it
//    takes the place of "BASESTAGE_PROCESS_SPIN_END_EVENT" for the jackpot managers.
//  - "BASESTAGE_SYMBOL_ANIMATION_ENDED": the drop has landed.
//  - "CASCADING_ON_SYMBOL_POOF" (qx::Integer, the grid index): a symbol vanishes.
//  - "CASCADING_COLLAPSE_SYMBOLS": the symbols of a cascade have started to fall.
//  - "CASCADE_INITIAL_SYMBOL_RESULT_EVENT" and "CASCADE_ADDITIONAL_SYMBOL_RESULT_EVENT": the dropped
//    window and the symbols each cascade brought in, for the challenges (a dictionary: "notificationName",
//    "MACHINE_TYPE" = "MACHINE_TYPE_CASCADE", "symbolsCountDictionary", "isWinningSpin").
//  - "CASCADING_END_OF_SPIN_EVENT": the last cascade of the spin has ended (onAllCascadeEnd).
//  - "BASESTAGE_ON_INFO_PRESSED": the paytable was asked for.
// The stage makes no server request of its own; it reports through the two symbol-result notifications
// instead of the base's end-of-spin report.
//
// Every wait is an action on the stage (tag kDropActionTag for the drop and the collapse) or on a falling
// picture (kFallActionTag), so leaving the machine cancels them.

#include <string>
#include <vector>

#include "stage/BaseStage.h"

namespace qx {
class Dictionary;
class ParticleBatchNode;
class ParticleSystemQuad;
class Scene;
}  // namespace qx

class CascadingSymbolSprite;

class CascadingSymbolsStage : public BaseStage {
public:
    static constexpr const char* kProcessSpinEndEvent = SpinFlowEvents::kCascadingSpinEnd;
    static constexpr const char* kEndOfSpinEvent = "CASCADING_END_OF_SPIN_EVENT";
    static constexpr const char* kSymbolPoofEvent = "CASCADING_ON_SYMBOL_POOF";
    static constexpr const char* kCollapseEvent = "CASCADING_COLLAPSE_SYMBOLS";
    static constexpr const char* kInitialResultEvent = "CASCADE_INITIAL_SYMBOL_RESULT_EVENT";
    static constexpr const char* kAdditionalResultEvent = "CASCADE_ADDITIONAL_SYMBOL_RESULT_EVENT";
    static constexpr const char* kInfoPressedEvent = "BASESTAGE_ON_INFO_PRESSED";
    static constexpr int kDropActionTag = 34332565;
    static constexpr int kFallActionTag = 34332566;
    static constexpr int kStripLength = 6;
    static constexpr int kHitBatchCapacity = 1500;
    static constexpr int kHitBatchZOrder = 14;
    static constexpr int kInfoLayerZOrder = 21;
    // Below this the landing sound does not play again (stage milliseconds).
    static constexpr long kDropSoundGapMs = 101;

    static qx::Scene* scene();
    // The factory's way in: the same scene.
    static qx::Scene* innerScene();
    static CascadingSymbolsStage* create();
    SpinFlow getSpinFlow() const override { return SpinFlow::Cascading; }
    ~CascadingSymbolsStage() override;

    // ==== lifecycle, overrides of the base and effects (CascadingSymbolsStage.cpp) ====
    bool init() override;
    void initSymbolRatesService() override;
    void calcWinScore() override;
    void dispBigWinLayer(double win) override;
    bool isContinueProcess() override;
    void onSpin(qx::Ref* sender = nullptr) override;
    void onDelayNonMatch(float dt) override;
    void removeWinLayer() override;
    void removeMegaWinLayer() override;
    void removeVelloraWinLayer() override;
    // The big win the level-up popup held back at the end of the last cascade shows once the popup closes.
    void removeLevelComplete() override;
    void updateBalanceDisplay() override;
    void reportEndOfSpinEvent() override {}
    void processGenie() override;
    void processBehindReels() override;
    void processLeprechaunSurprise() override;
    void processRotatingSantaSurprise() override;
    void processHotMachineSurprise() override {}
    void removeGenie(qx::Ref* sender, qx::Ref* genie) override;
    void removeLeprechaunSurprise() override;
    void removeHotMachineSurprise(qx::Ref* sender = nullptr) override;
    bool isScatterSoundPlaying() override;
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    void onLine(qx::Ref* = nullptr) override {}
    void stopHighlightSpin() override;
    void continueStopSpin() override;
    void dispSymbolLayer() override;

    // ==== own operations (slot order of the design) ====
    // The drop of the result into the window (CascadingSymbolsStageCascade.cpp); the latest landing time.
    virtual float dropSymbols();
    // The symbols the last cascade brought in: {"%d" type: [{"x_pos", "y_pos"}]}, autoreleased.
    virtual qx::Dictionary* gatherAdditionalSymbolsFromCascade();
    // The drop has landed: reported, evaluated; a pending cascade keeps the spin running.
    virtual void spinStopped();
    // The cells of the normal-symbol wins, each once; sets the pending cascade.
    virtual void gatherCascadingSymbols();
    // A per-row delay by speed (1 quick, 2 turbo, any other value normal); negative is stored as 0.
    virtual void setDropDelayForRow(float delay, int speed);
    virtual void setCascadeDelayForRow(float delay, int speed);
    virtual void onPaytablePressed();
    virtual void reportInitialSpinSymbolResult(qx::Dictionary* symbols);
    virtual void reportAdditionalSpinSymbolResult(qx::Dictionary* symbols);
    virtual void collapseSymbols();
    virtual void onCascadeEnd();
    // Starts the fall of the symbol by its fall offset after the delay; the time it lands.
    virtual float moveCascadeingSymbol(CascadingSymbolSprite* symbol, float delay);
    virtual float getMovementDurationForCascadingSymbol(float distance);
    virtual void spawnDisappearEffect(qx::Node* node);
    // The last evaluation of the spin found no cascade.
    virtual void onAllCascadeEnd();
    virtual bool isNeedToPlayBackgroundMusicFromStart();
    virtual void displaySpecialWin();

    // ==== overrides of the spin cycle (CascadingSymbolsStageCascade.cpp) ====
    void processSpin() override;
    void immediateStopReels() override;
    void processMatchingSymbols() override;
    void dispMatchingInfo() override;
    void onMatchDisp(float dt) override;
    std::vector<SymbolSprite*> getAllNextResultSymbolsArray() override;

    // A new symbol of the type at the strip position of reel `reelNumber` (counted from 1): on its cell,
    // visible, its picture on the stage at z-order 2; put into the strip (what stood there is released).
    CascadingSymbolSprite* addSymbolAt(int position, SymbolSprite** strip, int reelNumber, int type);
    // A draw of the odds service with the special types 11 to 14 turned into the normal 7 to 4.
    int generateRandomIdxNormalOnly();

    float getDropDelayForRow() const { return m_fDropDelay[0]; }
    float getDropDelayForRowDuringQuickSpin() const { return m_fDropDelay[1]; }
    float getDropDelayForRowDuringTurboSpin() const { return m_fDropDelay[2]; }
    float getCascadeDelayForRow() const { return m_fCascadeDelay[0]; }
    float getCascadeDelayForRowDuringQuickSpin() const { return m_fCascadeDelay[1]; }
    float getCascadeDelayForRowDuringTurboSpin() const { return m_fCascadeDelay[2]; }
    bool getShouldCascade() const { return m_bShouldCascade; }
    bool hasCascadedThisSpin() const { return m_bCascadedThisSpin; }
    bool hadSpecialWin() const { return m_bSpecialWin; }
    const std::vector<int>& getCascadePositions() const { return m_vCascadePositions; }
    int getRemovedOnReel(int reel) const { return reel >= 0 && reel < kReelCount ? m_nRemovedPerReel[reel] : 0; }
    // The centre of the cell of reel 0 to 4 at strip position p.
    qx::Vec2 cellCentre(int reel, int position) const;
    // The symbol at grid index 0 to 14; nullptr outside or where none stands.
    CascadingSymbolSprite* windowSymbol(int gridIndex) const;
    qx::ParticleBatchNode* getHitEffectBatch() const { return m_pHitEffectBatch; }

protected:
    CascadingSymbolsStage() = default;

    // The drop delay and the cascade delay of the current speed.
    float dropDelayForSpeed() const;
    float cascadeDelayForSpeed() const;
    // Takes a symbol off its strip place and the screen.
    void discardSymbol(SymbolSprite*& slot);
    void spawnHitEffect(qx::Node* node);
    // A new puff of the kind (0 the landing, 1 the vanishing), made from its particle list read once per
    // stage: a cascade makes a dozen of them, and reading the file for each would cost more than the cascade.
    qx::ParticleSystemQuad* createEffect(int kind);
    void playDropEffect();
    // The theme's file of that pattern ("%s" the tag) when its folder holds one, else lostinca's.
    void playThemedOrFallback(const char* pattern, bool own);
    void onPaytableClosed(qx::Ref* sender = nullptr);
    // After a win layer closes: the no-win continuation again, so auto spin goes on.
    void afterWinLayerRemoved();
    void resumeMusicAfterSurprise();
    // Milliseconds since the stage was made.
    long stageMilliseconds() const;

    std::vector<int> m_vCascadePositions;
    bool m_bShouldCascade = false;
    bool m_bCascadedThisSpin = false;
    bool m_bSpecialWin = false;
    bool m_bWinDisplayRunning = false;
    bool m_bReadyToCollapse = false;
    bool m_bCollapseSoundPlayed = false;
    bool m_bNoWinDelayReached = false;
    // The spin's big win waits for the level-up popup that was up when its last cascade ended.
    bool m_bBigWinAfterLevelUp = false;
    int m_nRemovedPerReel[kReelCount] = {};
    double m_dCascadeBalanceAtSpinStart = 0.0;
    float m_fDropDelay[3] = {0.5f, 0.35f, 0.25f};
    float m_fCascadeDelay[3] = {0.2f, 0.17f, 0.14f};
    int m_nX0 = 0;
    int m_nY0 = 0;
    int m_nStepX = 0;
    int m_nStepY = 0;
    qx::ParticleBatchNode* m_pHitEffectBatch = nullptr;
    qx::Dictionary* m_pEffectLists[2] = {};
    // Retained, never shown: made from the list once, copied for every effect.
    qx::ParticleSystemQuad* m_pEffectPrototypes[2] = {};
    std::string m_sEffectFolders[2];
    bool m_bEffectListRead[2] = {};
    // Whether the theme's folder holds its own drop and collapse sounds (else lostinca's play).
    bool m_bOwnDropSound = false;
    bool m_bOwnCollapseSound = false;
    double m_dStartTime = 0.0;
    long m_nLastDropSoundMs = -1000;
};
