#pragma once
// Bonus game number 6, cut the rope: four chests hang on ropes and swing, each with a pulsing glow; a swipe
// across a chest's rope cuts it loose, the chest falls, opens and shows a prize drawn then, 250 to 599
// whichever chest it was, which goes back through the bonus base's capped close 7.5 s after the cut (owed as
// the machine's win from its draw on).
//
// Only the points a moving touch reports are tested against the ropes, so a tap never cuts; once a rope is
// cut no further swipe does anything and the hint sparks stop. Touches: one handler at -260 that claims and
// swallows every touch. Every draw (the swing times, the prize) goes through RandomSource. The pictures are
// under "Others/CutTheRope/", the particle systems the app's shared ones.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class Array;
class Scene;
class Sprite;
}  // namespace qx

class CutTheRopeLayer : public Bonus {
public:
    static constexpr int kTouchPriority = -260;
    static constexpr int kChests = 4;
    static constexpr int kMinPrize = 250;
    static constexpr int kPrizeRange = 350;

    static CutTheRopeLayer* create();
    // The pictures the screen makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();
    ~CutTheRopeLayer() override;

    bool init() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void preloadAnimationsInCache();
    void initObjects();
    void rotateChestToRandomPositionInRange(qx::Node* node, void* data);
    void showInstructionSparks();
    qx::Sprite* getChestForGlowingChest(qx::Sprite* glow) const;
    qx::Sprite* getGlowingChestForChest(qx::Sprite* chest) const;
    void cutChest(qx::Sprite* chest);
    void spawnWinningChest(qx::Sprite* chest);
    void winningChestAnimation();
    void animateWinningChest();
    void showTreasureAnimation();
    void showTreasure();
    void createScoreShowSparks(qx::Node* node);
    void gameOver();

    // The rope area of a chest, in the screen's space.
    static qx::Rect ropeArea(const qx::Sprite* chest);

    // ---- state, for the machine and tests ----------------------------------------------------------------
    bool isCut() const { return m_bCut; }
    int getPrize() const { return m_nPrize; }
    // 1 to 4.
    qx::Sprite* getChest(int number) const;
    qx::Sprite* getGlow(int number) const;
    qx::Sprite* getWinningChest() const { return m_pWinningChest; }
    int getHintRounds() const { return m_nHintRounds; }

protected:
    CutTheRopeLayer() = default;

    qx::Sprite* picture(const std::string& name) const;
    void addEmitter(qx::Node* parent, const char* name, const qx::Vec2& at);

    qx::Size m_winSize;
    std::string m_imageFolder;
    int m_nPrize = 0;
    qx::Array* m_pChests = nullptr;
    qx::Array* m_pGlows = nullptr;
    qx::Sprite* m_pChest1 = nullptr;
    qx::Sprite* m_pChest2 = nullptr;
    qx::Sprite* m_pChest3 = nullptr;
    qx::Sprite* m_pChest4 = nullptr;
    qx::Sprite* m_pGlow1 = nullptr;
    qx::Sprite* m_pGlow2 = nullptr;
    qx::Sprite* m_pGlow3 = nullptr;
    qx::Sprite* m_pGlow4 = nullptr;
    qx::Sprite* m_pInstructionText = nullptr;
    qx::Sprite* m_pWinningChest = nullptr;
    bool m_bCut = false;
    int m_nHintRounds = 0;
};
