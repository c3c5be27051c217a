#pragma once
// The win screen of the rotating mini jackpot: a winged title over a banner, three coins circling with glowing
// trails, background particles, a swaying win banner, the amount rising from 0 and a collect button that
// comes in last (pictures of "Others/MiniJackpot/win/"). The stage opens it for a three-symbol jackpot on the
// machine the rotating events name, and removes it when the collect button asks (removeJackWinLayer()).
//
// A jackpot screen (JackpotWinLayer) that builds neither of the base's forms: it keeps its number label in
// the base's slot and its amount in the base, so the opener's setLabel only stores the amount, and the base's
// teardown leaves every node of this screen alone.
//
// Timeline from create: 0.1 s title and banner, 1.1 s coin ring and trails, 2.1 s win banner and background
// particles, 3.1 s the number, rising over 4 s in ticks of 0.025 s, 8.1 s the collect button. Before that
// only the modal blocker answers touches. The collect acts once.

#include "features/JackpotWinLayer.h"

namespace qx {
class MenuItem;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class MiniJackpotWinLayer : public JackpotWinLayer {
public:
    static constexpr float kTickInterval = 0.025f;
    static constexpr float kRiseDuration = 4.f;
    static constexpr float kCollectTime = 8.1f;

    static MiniJackpotWinLayer* create(double win);
    // The pictures it makes sprites of as it opens (the wings' every frame among them), for a spin whose result
    // opens it to have decoded ahead.
    static std::vector<std::string> pictures();

    using JackpotWinLayer::init;
    // The modal layer, the screen's layout, then the coins, the body, the wings and the entrance.
    virtual bool init(double win);
    void initLoad() override;

    void loadBackgroundParticles();
    void loadRevolvingCoinsAround(const qx::Vec2& center);
    void loadMainBody(const qx::Vec2& center);
    void loadFlappingWingWithDirectionScale(float direction);
    void scheduleAppearenceActions();
    // Keeps each trail on its coin.
    void update(float dt) override;
    void startRisingNumberWithDuration(float duration);
    void risingJackpotTick(float dt);
    void startWinSpriteDancing();
    void startBackgroundEmitters();
    void revolveCoin(qx::Node* coin, float side, float duration);
    void onCollect(qx::Ref* sender = nullptr);
    void removeSceneCache() {}

    double getShownAmount() const { return m_dShownAmount; }
    double getWinAmount() const { return m_dWinAmount; }
    double getIncrement() const { return m_dIncrement; }
    bool isRising() const;
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::Node* getCoinRing() const { return m_pCoinRing; }
    qx::Sprite* getCoin(int i) const { return i >= 0 && i < 3 ? m_pCoins[i] : nullptr; }
    qx::ParticleSystemQuad* getTrail(int i) const { return i >= 0 && i < 3 ? m_pTrails[i] : nullptr; }

protected:
    MiniJackpotWinLayer() = default;

    qx::Sprite* m_pTitle = nullptr;
    qx::Sprite* m_pBanner = nullptr;
    qx::Sprite* m_pWinBanner = nullptr;
    qx::Sprite* m_pCoins[3] = {};
    qx::ParticleSystemQuad* m_pTrails[3] = {};
    qx::ParticleSystemQuad* m_pGlow = nullptr;
    qx::ParticleSystemQuad* m_pLines = nullptr;
    qx::ParticleSystemQuad* m_pStars = nullptr;
    qx::ParticleSystemQuad* m_pBackgroundCoins = nullptr;
    qx::Node* m_pCoinRing = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
    double m_dShownAmount = 0.0;
    double m_dWinAmount = 0.0;
    float m_fElapsed = 0.f;
    double m_dIncrement = 0.0;
    float m_fDuration = 0.f;
    int m_nCounterSound = 0;
    int m_nWingsSound = 0;
};
