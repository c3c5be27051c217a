#pragma once
// Bonus game number 1, the wheel of fortune: three concentric wheels (BonusWheel 1 to 3). SPIN sets all
// three turning; each of the three STOP presses lets the next wheel, from the first to the third, slow down
// and come to rest on a value. The score is the sum of the values of the wheels at rest (215 to 690 line
// bets); 3 s after the third wheel rests it is handed back through the bonus base's capped close, owed as the
// machine's win from that rest on.
//
// stopCount: 0 before SPIN, 1 after it, one more per STOP press. The buttons follow it: SPIN while 0, STOP
// while 1 to 3, neither after the third STOP or once the wheels are at rest. The wheels turn on a per-frame
// schedule (onTick), so the rest positions follow the frame times.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class LabelTTF;
class MenuItem;
class Sprite;
}  // namespace qx

class BonusWheel;

class BonusWheelLayer : public Bonus {
public:
    // Tags of the two buttons, for a scripted player's tap-node.
    static constexpr int kSpinButtonTag = 10501;
    static constexpr int kStopButtonTag = 10502;
    static constexpr float kEndDelay = 3.0f;

    static BonusWheelLayer* create();
    // The pictures the screen, its wheels and its buttons are made of, for its opener to have decoded first.
    static std::vector<std::string> pictures();

    bool init() override;
    void onExit() override;

    void initLoad();
    void spin(qx::Ref* sender);
    void stop(qx::Ref* sender);
    void onTick(float dt);
    void onDelayTimer(float dt);
    void updateButtonsState();
    void startGame();
    void updateScore();
    // Detaches the frame's pictures and empties both buttons; the wheels go with the screen.
    void removeSceneCache();
    void dealloc() { removeSceneCache(); }

    int getStopCount() const { return m_nStopCount; }
    int getScore() const { return m_nScore; }
    BonusWheel* getWheel(int roundNum) const;
    qx::MenuItem* getSpinItem() const { return m_pSpinItem; }
    qx::MenuItem* getStopItem() const { return m_pStopItem; }
    qx::LabelTTF* getScoreLabel() const { return m_pScoreLabel; }

protected:
    BonusWheelLayer() = default;
    void addWheel(BonusWheel*& wheel, int roundNum);

    qx::Sprite* m_pBackground = nullptr;
    BonusWheel* m_pWheel1 = nullptr;
    BonusWheel* m_pWheel2 = nullptr;
    BonusWheel* m_pWheel3 = nullptr;
    qx::Sprite* m_pWheelTop = nullptr;
    qx::Sprite* m_pStopDisabled = nullptr;
    qx::MenuItem* m_pSpinItem = nullptr;
    qx::MenuItem* m_pStopItem = nullptr;
    qx::LabelTTF* m_pScoreLabel = nullptr;
    int m_nStopCount = 0;
    int m_nScore = 0;
    bool m_bEnded = false;
};
