#pragma once
// The reel stage of the two super-fast machines ("heroes", "aviator"). The reels never scroll: the base spin
// builds the strips and the result as usual, then the reel steps are unscheduled and, within a short fixed
// spin time, the result is laid under an effect: on "heroes" a lightning bolt strikes each reel in turn and
// the reel shows its result under it; on "aviator" clouds cover the board while a plane crosses it, and all
// reels show their result when the clouds are thickest. At the end of the spin time the base stop processing
// evaluates and pays.
//
// Positions: the result rows of a strip just built are entries length - 4 to length - 2 (bottom first); they
// are laid onto entries 0 to 2, which the evaluation reads between spins. The spin time is the machine's
// (AppSettings::getSuperFastSpinDuration), divided by 1.5 in quick-spin and by 2.1 in turbo-spin mode.
//
// The timed steps of a spin (the strikes, the laying, the timed stop) run on a timeline node of the stage,
// so a new spin cancels them without touching other features' actions on the stage. The stop runs once per
// spin: an early stop (a forced stop of the reels) cancels the timed one.

#include <array>
#include <string>
#include <vector>

#include "stage/BaseStage.h"

class SuperFastStage : public BaseStage {
public:
    static qx::Scene* scene();
    static SuperFastStage* create();
    bool init() override;
    ~SuperFastStage() override;

    // The machine's own spin time and music; the line count cannot change.
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    void setBtnStates(bool enabled) override;
    void processSpin() override;
    void processStopSpin() override;
    void onLine(qx::Ref*) override {}

    // The frames of the machine's effect into the frame cache: the three bolts of "heroes", the clouds and
    // planes of "aviator".
    void preloadAnimations();
    void preloadHeroesLightningInCache(const std::string& name);
    void preloadAviatorInCache();

    // The types of the three result rows of every reel (bottom first) from the strips just built.
    void saveResultSymbol();
    // Lays the saved result of reel 1 to 5 onto its entries 0 to 2 and drops the entries above them.
    void changeSymbolsToResultAtColumn(int reel);
    void changeSymbolsToResult();
    // A new cell of the type at entry `index` of reel 1 to 5, placed on its row and shown.
    void addSymbolAt(int index, SymbolSprite** cells, int reel, int type);
    void runHeroesLightningEffectOnColumn(int reel);
    void runAviatorSymbolChangeAnimation();
    void runHeroesLightningEffectOnColumnWrapper(qx::Node* node, qx::Ref* reel);
    void changeSymbolsToResultAtColumnWrapper(qx::Node* node, qx::Ref* reel);
    void fadeMusic(float dt = 0.f);

    std::vector<int> getResultSymbolsForColumn(int reel) const;
    void removeSymbolAt(int index, SymbolSprite** cells);

    float getSpinDuration() const { return m_fSpinDuration; }
    bool isResultShown() const { return m_bResultShown; }
    qx::Vec2 getCellOrigin() const {
        return qx::Vec2(static_cast<float>(m_nCellOrigin[0]), static_cast<float>(m_nCellOrigin[1]));
    }
    qx::Vec2 getCellStep() const {
        return qx::Vec2(static_cast<float>(m_nCellStep[0]), static_cast<float>(m_nCellStep[1]));
    }
    // The node the spin's timed steps run on.
    qx::Node* getEffectTimeline() const { return m_pEffectTimeline; }

    // The bolt of a reel 1 to 5: "lightning_a", "_b", "_c", "_b", "_c".
    static const char* boltNameForReel(int reel);
    // When the bolt of reel 1 to 5 strikes, as a share of the spin time.
    static float strikeShareForReel(int reel);

protected:
    SuperFastStage() = default;
    // The timed stop of the spin; the stop itself cancels it.
    void onSpinTimeEnded(float dt);
    void onResultTimeReached(float dt);
    float spinDurationForSpeed();

    int m_nCellOrigin[2] = {};
    int m_nCellStep[2] = {};
    float m_fSpinDuration = 0.f;
    bool m_bResultShown = false;
    std::array<std::vector<int>, kReelCount> m_vResultSymbols;
    qx::Node* m_pEffectTimeline = nullptr;
};
