#pragma once
// The World Cup machine's cup popup. Two looks: the goal (cup levels 1 to 9) with the goal scene in a clipped
// window of its background, the fans and "<prize> COINS AND"; and the championship (level 10) with the cup
// rising between horns, its collect button usable after 11 s. The prize is owed from the goal's commit (the
// machine owes it under the id it gives the popup; a popup given none owes it when displayed) and Collect
// pays what is owed once, at the press (black diamonds cut toward zero on a black-diamond machine, else
// coins; nothing when the next launch paid it already),
// flies coins to the balance (the prize / level / 100, held between 10 and 20) and lets "+<prize> COINS"
// rise; the cup then flies into the trophy button and bursts. The popup calls the machine back exactly once,
// just before it removes itself: 10 s after the press for a goal, 7 s for the championship.
//
// The machine adds the popup (z-order 24), calls Display, then setTrophyMoveToPosition and
// setBalancePosition. Pictures, fonts, emitters and sounds are the open machine's; a missing one is logged
// and stood in for, so the sequence always ends.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "data/Wallet.h"
#include "tools/ModalLayer.h"

class ClippedFrame;

namespace qx {
class LabelBMFont;
class LayerColor;
class Menu;
class MenuItem;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class WorldCupWinLayer : public ModalLayer {
public:
    static constexpr int kMinCoins = 10;
    static constexpr int kMaxCoins = 20;
    static constexpr float kChampionCollectDelay = 11.f;
    // The collect button's tag, in both looks.
    static constexpr int kCollectTag = 231813;
    // The prefix of a goal's prize in the owed prizes.
    static constexpr const char* kPrizeId = "worldCup.goal";
    // What a prize credits on the open machine: whole black diamonds on a black-diamond machine, else coins;
    // nothing for a prize that is no payable amount.
    static Wallet::Credit creditFor(double prize);

    static WorldCupWinLayer* create();
    // The pictures the popup of a goal (or of the championship) with that cup shows, its win font's pages too,
    // for its machine to have decoded on the workers while the goal's kick ends: the popup is built in the frame
    // after.
    static std::vector<std::string> pictures(bool champion, const std::string& cup);
    ~WorldCupWinLayer() override;
    bool init() override;

    // The prize owed for this popup's goal (OwedPrizes), given before Display.
    void setOwedPrizeId(const std::string& id) { owedPrizeId = id; }
    const std::string& getOwedPrizeId() const { return owedPrizeId; }
    void Display(double prize, const std::string& cup, bool champion, qx::Ref* target, qx::SEL_CallFunc selector);
    void setTrophyMoveToPosition(const qx::Vec2& point);
    void setBalancePosition(const qx::Vec2& point) { balancePosition = point; }

    // ---- buttons and timed steps --------------------------------------------------------------------
    void onClose(qx::Ref* sender = nullptr);
    void onChampionClose(qx::Ref* sender = nullptr);
    void enableCollect();
    void DisplayTrophy();
    void suckTrophy();
    void fadeOutLayer();
    void removeClipping();
    void onRemove();
    void displayFlyingWinAtPosition(const qx::Vec2& point, float amount);
    void removeNode(qx::Node* node);
    void removeCoin(qx::Node* node, qx::Node* coin);

    // The coins that fly: prize / max(level, 1) / 100 cut toward zero, held between 10 and 20.
    static int coinCountFor(double prize, int level);
    // "<prize with commas> COINS AND".
    static std::string goalText(double prize);
    // "+<amount with commas> COINS".
    static std::string flyingText(double amount);

    const std::string& getCupName() const { return cupName; }
    bool getIsChampion() const { return isChampion; }
    double getWinAmount() const { return winAmount; }
    bool isCollected() const { return collected; }
    bool isCollectEnabled() const { return collectEnabled; }
    const qx::Vec2& getTrophyMoveToPosition() const { return trophyMoveToPosition; }
    const qx::Vec2& getBalancePosition() const { return balancePosition; }
    qx::Sprite* getHeadline() const { return headline; }
    ClippedFrame* getClippedFrame() const { return clippedFrame; }
    qx::Sprite* getCupSprite() const { return cupSprite; }
    qx::Node* getShowContainer() const { return showContainer; }
    qx::Node* getGoalContainer() const { return goalContainer; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    qx::Menu* getCollectMenu() const { return collectMenu; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::LabelBMFont* getFlyingWinLabel() const { return flyingWinLabel; }
    qx::Sprite* getLeftFan() const { return leftFan; }
    qx::Sprite* getRightFan() const { return rightFan; }
    bool hasCalledBack() const { return calledBack; }
    bool isTrophySucked() const { return trophySucked; }

protected:
    WorldCupWinLayer() = default;

    void displayGoal();
    void displayChampion();
    // The start both wins share: the win's music of the machine, and the headline picture across the layer's
    // middle at `heightShare` of its height.
    void beginDisplay(const char* music, const std::string& headlineName, float heightShare);
    // Credits the prize, flies the coins and lets the amount rise; false when it was already done.
    bool collectPrize();

    qx::Ref* target = nullptr;
    qx::SEL_CallFunc selector = nullptr;
    std::string cupName;
    bool isChampion = false;
    double winAmount = 0.0;
    std::string owedPrizeId;
    qx::Vec2 trophyMoveToPosition;
    qx::Vec2 balancePosition;
    qx::LayerColor* dimmedBackground = nullptr;
    qx::Sprite* headline = nullptr;
    ClippedFrame* clippedFrame = nullptr;
    qx::Sprite* trophyBackground = nullptr;
    qx::Sprite* cupSprite = nullptr;
    qx::Node* showContainer = nullptr;
    qx::Node* goalContainer = nullptr;
    qx::Sprite* leftFan = nullptr;
    qx::Sprite* rightFan = nullptr;
    qx::Menu* collectMenu = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::ParticleSystemQuad* confettiEmitter = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    qx::LabelBMFont* flyingWinLabel = nullptr;
    bool collectEnabled = false;
    // Set by the first press: later presses pay nothing.
    bool collected = false;
    bool calledBack = false;
    bool trophySucked = false;
};
