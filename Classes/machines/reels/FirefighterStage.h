#pragma once
// The firefighter machine ("firefighter"). Beside the reels a fire burns; a score from 0 to 100 measures how
// far the player has put it out. Every spin feeds the fire (the score drops by 4.6) and every visible
// symbol of type 5 that lands shoots water at it (the score rises by 2.6444445 + 2^(bet index - 19) per
// symbol). At 100 the fire is out: a popup pays the level's prize, (average total bet of the level's spins)
// x 0.0625 x the level's win factor from the server, and the next level starts at 50. Levels run 1 to 10,
// then stay at 11. Score, level, spin count and average (as an int) survive restarts.
//
// The stop: it announces "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT" like the base's and waits while a
// feature holds it (continueStopSpin is the base's release, which runs the stop again once the last hold is
// given back); then the water, the score, the prize popup when the fire is out, and the spin's result
// display. The level reached is saved when the prize popup has closed, so a restart never replays the
// level just won. Everything else of the spin is the base stage's.

#include <string>
#include <vector>

#include "stage/BaseStage.h"

class FirefighterService;
class FirefighterWinLayer;

class FirefighterStage : public BaseStage {
public:
    static constexpr float kMaxScore = 100.f;
    static constexpr float kStartScore = 50.f;
    static constexpr float kFireChangePerSpin = 4.6f;
    static constexpr float kBaseWaterStrength = 2.6444445f;
    static constexpr int kWaterSymbolType = 5;
    static constexpr int kLastFireLevel = 11;
    static constexpr int kWinLayerZOrder = 24;
    static constexpr int kInfoZOrder = 21;
    static constexpr int kEffectsZOrder = 9;
    static constexpr int kBurnedReelsZOrder = 8;

    static qx::Scene* scene();
    static FirefighterStage* create();
    FirefighterStage();
    ~FirefighterStage() override;
    bool init() override;

    void loadFire();
    void setEffectsForScore();

    void initSymbolRatesService() override;
    void processSpin() override;
    void processStopSpin() override;
    void shootWaterAtFire();
    void onFireChangeAnimationEnd();
    void onFireChangeAnimationEndDelayed(float dt);
    void showFirefighterWinLayer();
    // The prize popup's responder: the next level, saved, then the spin's result display.
    void FirefighterWinRemove();
    void onFirefighterExperienceEnd();
    // The end of the stop's display, once the result is shown: the controls back unless a surprise runs or
    // free or auto spins go on.
    void endStopSpinDisplay();

    void onBet(qx::Ref* sender = nullptr) override;
    virtual void animateBetChange() {}
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    bool isScatterSoundPlaying() override;
    void stopHighlightSpin() override;
    void dispGenie() override;
    // The prize popup of a full fire bar, which a spin's water shot opens in its frame.
    void preloadSpinStartPictures() override;
    // The info, the frame after its pictures (infoPictures) are decoded on the workers.
    void onInfo(qx::Ref* sender = nullptr) override;
    void onLine(qx::Ref* = nullptr) override {}

    static std::vector<std::string> infoPictures();
    // ---- the score ------------------------------------------------------------------------------------
    // Each keeps its result in [0, 100].
    void addToScore(float x);
    void enemyFireChange();
    void onEnemyFireChange();
    void changeDisplayedScore(float x);
    void addToDisplayedScore(float x);
    void onFirehange();
    void resetFirePosition();
    float getEnemyFireChangeFactorForLevel(int) const { return kFireChangePerSpin; }
    float getFireChangeStrengthForSymbol() const;
    static float getBetFireChangeStrengthModifier(int power);
    float getCompletionPrecentForScore(float x) const;
    // 1 a full fire, 0 none.
    float getFireIntensity() const;
    double getTotalBetRatio();
    bool checkForSpecialWins();
    static float clampScore(float x);

    // ---- the machine-info popup ------------------------------------------------------------------------
    void displayFirefighterInfo();
    void onInfoPlayNow(qx::Ref* sender = nullptr);
    void displayPayTable(qx::Ref* sender = nullptr);
    void removeFirefighterInfo();
    bool isNeedToPlayBackgroundMusicFromStart();

    float getScore() const { return m_fScore; }
    float getDisplayedScore() const { return m_fDisplayedScore; }
    int getFireLevel() const { return m_nFireLevel; }
    int getLevelSpins() const { return m_nLevelSpins; }
    double getAverageTotalBet() const { return m_dAverageTotalBet; }
    bool isWaterShot() const { return m_bWaterShot; }
    size_t getWaterJetCount() const { return m_vWaterEmitters.size(); }
    FirefighterService* getFireService() const { return m_pFireService; }
    FirefighterWinLayer* getWinLayer() const { return m_pWinLayer; }
    qx::Node* getInfoLayer() const { return m_pInfoLayer; }
    qx::Sprite* getBurnedReels() const { return m_pBurnedReels; }
    qx::ParticleSystemQuad* getFireEmitter() const { return m_pFireEmitter; }
    qx::ParticleSystemQuad* getSmokeEmitter() const { return m_pSmokeEmitter; }

protected:
    void clearWaterJets();
    void playThemeMusicThroughSpin(bool unlessScatterMusic);

    qx::ParticleSystemQuad* m_pFireEmitter = nullptr;
    qx::ParticleSystemQuad* m_pSmokeEmitter = nullptr;
    qx::Sprite* m_pBurnedReels = nullptr;
    float m_fMaxScore = kMaxScore;
    float m_fScore = kStartScore;
    float m_fDisplayedScore = kStartScore;
    int m_nFireLevel = 1;
    int m_nLevelSpins = 0;
    double m_dAverageTotalBet = 0.0;
    bool m_bWaterShot = false;
    // The water jets of the last stop, one reference each.
    std::vector<qx::ParticleSystemQuad*> m_vWaterEmitters;
    qx::Node* m_pInfoLayer = nullptr;
    FirefighterWinLayer* m_pWinLayer = nullptr;
    FirefighterService* m_pFireService = nullptr;
};
