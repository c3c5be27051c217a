#pragma once
// Bonus game number 24, the royal jackpot: sixteen crowns hide four symbols of each of the four tiers
// (mini, minor, mega, grand; RoyalJackpotBonusTools holds their rules). The player opens crowns one at a
// time. A symbol of a tier the opening line bet qualifies for flies as stars to that tier's footer tile
// and fills one of its four boxes; the first tier with four boxes wins its jackpot, which the game hands
// back uncapped, in coins (not line bets). A symbol of a tier that does not qualify shows greyed, fills
// nothing and pulses the tier's min-bet text.
//
// A pick: the crown shrinks, the symbol grows (the reveal step 0.65 s after the touch), a qualified
// symbol's stars fly 0.7 s to the box strip, then the landing fills a box. After a win: 1.0 s, the
// celebration, 3.0 s, the analytics event and the close. One pick at a time; touches during a pick or
// after the end do nothing.
//
// An opener other than the chest screen may open it with a bet no tier qualifies for: then no pick can
// win, and the game closes with 0 once every crown is open rather than waiting for ever.
//
// Every picture, the star particles and the sounds are the "royal_jackpot_bonus" package's. The crown
// draws go through RandomSource.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "bonus/common/Bonus.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace qx

class RoyalJackpotBonus : public Bonus {
public:
    static constexpr const char* kFeatureTag = "royal_jackpot_bonus";
    static constexpr int kCrownCount = 16;
    static constexpr int kBoxesPerTier = 4;
    static constexpr float kRevealTime = 0.65f;
    static constexpr float kFlightTime = 0.7f;
    static constexpr float kCelebrationDelay = 1.0f;
    static constexpr float kCloseDelay = 3.0f;
    static constexpr int kFlashFrameCount = 25;

    static RoyalJackpotBonus* create();
    static qx::Scene* scene();
    // The pictures it makes sprites of as it opens (at the line bet it will open with), for its opener to have
    // decoded first; and those it shows later (a symbol's flash, a filled box, the win's popup), held from then on.
    static std::vector<std::string> pictures();
    static std::vector<std::string> laterPictures();

    bool init() override;
    ~RoyalJackpotBonus() override;

    void initScene();
    void onCrownClicked(qx::Ref* sender);
    bool isJackpotSymbolTypeEnable(int tier) const;
    void runAnimationFlashOnSprite(qx::Node* node, int repeats, float delay);
    void pumpMinimumBetQualification(int tier);
    void addSquareToBoxes(int tier);
    int didUserWon() const;
    static std::string symbolIdToString(int tier);
    void removeSceneCache();

    // What a test or a scripted player looks at.
    const std::vector<qx::MenuItem*>& getCrownItems() const { return crownItems; }
    const std::vector<qx::Sprite*>& getSymbolSprites() const { return symbolSprites; }
    const std::vector<int>& getSymbolTiers() const { return symbolTiers; }
    int getTierFound(int tier) const { return isTier(tier) ? tierFound[tier] : 0; }
    bool isTierPulsing(int tier) const { return isTier(tier) && tierPulsing[tier]; }
    qx::LabelBMFont* getTierAmountLabel(int tier) const { return isTier(tier) ? tierAmountLabels[tier] : nullptr; }
    qx::LabelBMFont* getTierMinBetLabel(int tier) const { return isTier(tier) ? tierMinBetLabels[tier] : nullptr; }
    qx::Sprite* getTierBoxStrip(int tier) const { return isTier(tier) ? tierBoxStrips[tier] : nullptr; }
    double getOpeningLineBet() const { return openingLineBet; }
    double getWin() const { return win; }
    bool isGameOver() const { return gameOver; }
    bool isPickInProgress() const { return pickInProgress; }

protected:
    RoyalJackpotBonus() = default;

private:
    static bool isTier(int tier) { return tier >= 0 && tier < 4; }
    void initBoard();
    void onRevealed(int tag, qx::ParticleSystemQuad* emitter);
    void onLanded(int tier, qx::ParticleSystemQuad* emitter);
    void celebrate(int tier);
    void closeWithWin(int tier);
    bool allCrownsOpen() const;

    std::vector<qx::MenuItem*> crownItems;
    std::vector<qx::Sprite*> symbolSprites;
    std::vector<int> symbolTiers;
    double openingLineBet = 0.0;
    qx::Size winSize;
    qx::Sprite* background = nullptr;
    qx::Sprite* title = nullptr;
    qx::Sprite* footer = nullptr;
    std::array<qx::Sprite*, 4> tierTiles{};
    std::array<qx::Sprite*, 4> tierBoxStrips{};
    std::array<qx::LabelBMFont*, 4> tierAmountLabels{};
    std::array<qx::LabelBMFont*, 4> tierMinBetLabels{};
    std::array<bool, 4> tierQualified{};
    std::array<bool, 4> tierPulsing{};
    std::array<int32_t, 4> tierFound{};
    bool gameOver = false;
    bool pickInProgress = false;
    unsigned int musicEffectId = 0;

    qx::Menu* crownMenu = nullptr;
    std::vector<bool> crownOpened;
    double win = 0.0;
};
