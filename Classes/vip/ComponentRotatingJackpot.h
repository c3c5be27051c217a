#pragma once
// The ornament over the VIP lounge tile of the machine that hosts the rotating mini jackpot: a bobbing
// "333" title with flapping wings over a swaying banner, and three coins looping around it with trails of
// sparks. The lounge adds it once to that machine's tile, centred on the tile's top edge. Pure presentation:
// no input, no game state. The coins hang on a turning node; their trails stay in the ornament's own space
// and are moved to the coins every frame, so the sparks are left behind as the coins loop.

#include "nodes/Node.h"

namespace qx {
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class ComponentRotatingJackpot : public qx::Node {
public:
    static constexpr int kCoins = 3;
    static constexpr int kWingFrames = 8;
    static constexpr float kWingFlapDuration = 0.1f;
    static constexpr float kRevolvingPeriod = 2.f;
    static constexpr const char* kWingFrameName = "Others/MiniJackpot/lobby/mini_jackpot_wing_flap_%d_mini_jackpot";

    // Built around centre (in the coordinates of the node it is added to), its update scheduled; the caller
    // owns the one reference it holds.
    static ComponentRotatingJackpot* createWithCenterPosition(const qx::Vec2& center);
    ~ComponentRotatingJackpot() override;
    void update(float dt) override;

    // One loop of a coin from where it stands: out to reach coin widths and back, then the next loop.
    void revolveCoin(qx::Sprite* coin, float reach, float period);

    qx::Sprite* getTitle() const { return m_title; }
    qx::Sprite* getBanner() const { return m_banner; }
    qx::Node* getRevolvingNode() const { return m_revolvingNode; }
    qx::Sprite* getCoin(int index) const { return index >= 0 && index < kCoins ? m_coins[index] : nullptr; }
    qx::ParticleSystemQuad* getTrail(int index) const {
        return index >= 0 && index < kCoins ? m_trails[index] : nullptr;
    }

private:
    ComponentRotatingJackpot() = default;
    void loadRevolvingCoinsAround(const qx::Vec2& center);
    void loadMainBody(const qx::Vec2& center);
    void loadFlappingWingWithDirectionScale(float direction);

    qx::Sprite* m_title = nullptr;
    qx::Sprite* m_banner = nullptr;
    qx::Sprite* m_coins[kCoins] = {nullptr, nullptr, nullptr};
    qx::ParticleSystemQuad* m_trails[kCoins] = {nullptr, nullptr, nullptr};
    qx::Node* m_revolvingNode = nullptr;
};
