#pragma once
// The faction battle of "valor_and_glory", a cascading machine that bets gems. Symbol type 1 recruits for the
// left faction (blue, barbarians with an axe), type 0 for the right faction (red, Romans with a sword). At the
// drop (point 2) and after every cascade (point 3) each faction symbol of the window not counted yet in this
// spin joins its side and its picture flies to the side's badge; a symbol stays counted while it stays in its
// cell, and a cell that collapses and is refilled by a faction symbol counts again (the counts never fall).
// The middle reel is wild on this machine, so soldiers come from the four other reels.
//
// After the last cascade (point 4), with at least 3 soldiers on each side, the battle opens: each side is offered
// 1500 x the total bet x (1 - its share of the soldiers), rounded down to a multiple of 100,000 (the share in
// single precision, the raw amount truncated), the player picks a side, and the two armies attack in turn (the
// first by a draw) until one has none left: 60 in 100 attacks hit, one hit in 8 against 2 or more soldiers takes
// two. The picked side's win pays its prize, its loss a consolation of 15% rounded down to 100,000. The amount
// is reported as a spin result ("BATTLE_RESULT") through the host, credited to the coins (a black-diamond
// machine: black diamonds), added to the shown win and sent as an analytics event, once, at the press of the
// result screen's button; the host is called back 2 s after that press. Counts start from zero every spin.
//
// Guards: a face pressed while the battle is under way (before the pick screen has opened, or after a pick) and
// a second press of the result button do nothing. Leaving the machine mid-battle removes the layer with its
// actions: nothing is paid, reported or sent. On a target that is not the cascading host it only builds its
// badges: it counts nothing and pays nothing.
//
// The class is split over files:
//   FactionCombatSideExperience.cpp         - registration, counting, the battle's rules, payment and resets
//   FactionCombatSideExperienceScreens.cpp  - badges, mark flights, the pick, fight, victory and lose screens

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "data/FeatureThemes.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class Animation;
class Array;
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class FactionCombatSideExperience : public SideExperience {
public:
    static constexpr const char* kTheme = FeatureThemes::kFactionCombatTheme;
    static constexpr int kLeftSymbolType = 1;
    static constexpr int kRightSymbolType = 0;
    static constexpr int kBattleThreshold = 3;
    static constexpr double kPrizeFactor = 1500.0;
    static constexpr int64_t kPrizeGranularity = 100000;
    static constexpr double kConsolationFactor = 0.15;
    static constexpr int kZOrder = 20;
    static constexpr int kFlagFrames = 19;
    static constexpr const char* kResultEvent = "QXANALYTIC_SIDE_EXPERIENCE_FACTION_RESULT";
    static constexpr const char* kResultSymbol = "BATTLE_RESULT";
    // Fixed tags a session finds the battle's nodes by.
    static constexpr int kLeftBadgeTag = 1410501;
    static constexpr int kRightBadgeTag = 1410502;
    static constexpr int kPickLabelTag = 1410503;
    static constexpr int kLeftFaceTag = 1410504;
    static constexpr int kRightFaceTag = 1410505;
    static constexpr int kFightLabelTag = 1410506;
    // The result screen's button: collect on a victory, continue on a loss.
    static constexpr int kResultButtonTag = 1410507;

    static FactionCombatSideExperience* create() {
        return qx::createWith(new (std::nothrow) FactionCombatSideExperience());
    }
    // Exact, case-sensitive match of "valor_and_glory".
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The faction symbol types of the theme: [0, 1] on "valor_and_glory", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // The offer of a side with `count` of the `total` soldiers at the bet, and the consolation of a prize.
    static int64_t prizeFor(int count, int total, double bet);
    static int64_t consolationFor(int64_t prize);

    ~FactionCombatSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience(float dt = 0.f);
    // Schedules endCurrentExperience once after `elapsed` seconds (at once when 0 or less).
    void endSideExperience(float elapsed);

    // ---- notifications ----
    void onSpinStarts(qx::Ref* object = nullptr);
    // The payload is a qx::Integer, the grid index of the cell that collapses.
    void onCascadingSymbolCollapse(qx::Ref* index);
    void onExitingMachine(qx::Ref* object = nullptr);

    // ---- counting ----
    void countSpecialSymbols();
    std::vector<SymbolSprite*> getAffectedSymbols();
    void addSymbolToLeftFationArrayAndShotEffect(SymbolSprite* symbol);
    void addSymbolToRightFationArrayAndShotEffect(SymbolSprite* symbol);

    // ---- the battle ----
    void CheckConditionForBattle();
    void calculatePrize();
    void pickLeft(qx::Ref* sender = nullptr);
    void pickRight(qx::Ref* sender = nullptr);
    void performAttack();
    void onCollectLeft(qx::Ref* sender = nullptr);
    void onCollectRight(qx::Ref* sender = nullptr);
    void onContinue(qx::Ref* sender = nullptr);
    void addToBalanceAndReport();
    void cleanBattle();

    // ---- drawing (FactionCombatSideExperienceScreens.cpp) ----
    void buildCountBadges();
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, const qx::Vec2& badgePosition);
    // The pictures of the battle's screens, as their sprites are made of: the pick screen's, which come in the
    // frame of the cascade that completes the factions and are decoded on the workers as the experience joins
    // the machine, and those of the battle and its result, decoded there while the pick screen is up. Both are
    // kept until the experience leaves the machine.
    static std::vector<std::string> pickPictures();
    static std::vector<std::string> battlePictures();
    void displayPickYourFaction();
    void updatePrizeLabels();
    void cleanPickFactionScreen();
    void playWeaponsIdleAnimation();
    void animateAxeAttack();
    void animateSwordAttack();
    void displayHitEffect(const qx::Vec2& position);
    void displayMissEffect(const qx::Vec2& position);
    void displayLeftWon();
    void displayRightWon();
    void displayLoseScreen();
    qx::Array* getFlagFrameAnimation(const std::string& name);
    void playLeftButtonScaleAnimation();
    void playRightButtonScaleAnimation();
    void updateFactionFlags();
    void updateBattleFactionFlags();

    // ---- state ----
    int getLeftFactionCount() const { return leftFactionCount; }
    int getRightFactionCount() const { return rightFactionCount; }
    int64_t getLeftPrize() const { return leftPrize; }
    int64_t getRightPrize() const { return rightPrize; }
    int64_t getWinAmount() const { return winAmount; }
    int getAttackingSide() const { return attackingSide; }
    int getSymbolsSentCount() const { return symbolsSentCount; }
    int getBetCurrency() const { return betCurrency; }
    bool isBattleUnderway() const { return battleUnderway; }
    bool isLastHitCritical() const { return lastHitCritical; }
    bool isPickedLeft() const { return pickedLeft; }
    bool isPickedRight() const { return pickedRight; }
    const std::vector<SymbolSprite*>& getLeftFactionSymbols() const { return leftFactionSymbols; }
    const std::vector<SymbolSprite*>& getRightFactionSymbols() const { return rightFactionSymbols; }
    qx::Sprite* getLeftBadge() const { return leftBadge; }
    qx::Sprite* getRightBadge() const { return rightBadge; }
    qx::LabelBMFont* getLeftBadgeLabel() const { return leftBadgeLabel; }
    qx::LabelBMFont* getRightBadgeLabel() const { return rightBadgeLabel; }
    qx::MenuItemImage* getLeftFace() const { return leftFace; }
    qx::MenuItemImage* getRightFace() const { return rightFace; }
    qx::MenuItemImage* getResultButton() const { return resultButton; }

protected:
    // Out of line: the held effects are complete only in the .cpp files.
    FactionCombatSideExperience();

    // The open cascading host this one is registered with; nullptr on any other target.
    BaseStage* cascadingHost() const;
    bool isFastSpin() const;
    void addSymbolToFaction(SymbolSprite* symbol, bool left);
    // The picked side's choice once the fight screen has had its time.
    void pick(bool left);
    void startFirstAttack();
    // The hit or miss the attack drew, shown at the defender's circle.
    void showAttackOutcome(bool defenderIsLeft, bool hit);
    void onBattleOver(bool leftWon);
    // Collect (victory) and continue (loss) share their guard and their close.
    void closeResult(bool victory);
    void fadeOutResultScreen(bool victory);
    // Removes every node the battle added to the layer (the badges stay).
    void removeBattleNodes();
    template <typename T>
    static void removeNode(T*& node) {
        if (!node) return;
        node->removeFromParentAndCleanup(true);
        node = nullptr;
    }
    void buildVictoryScreen(bool left);
    // A picture of the machine's package on the layer; nullptr when it does not load.
    qx::Sprite* stagePicture(const std::string& name, const qx::Vec2& position, int z);
    qx::MenuItemImage* stageButton(const std::string& normal, const std::string& pressed, qx::SEL_MenuHandler selector);
    qx::LabelBMFont* yellowLabel(const std::string& text);
    // The box's coin icon and amount label, laid out as the small or the big box wants them.
    void fillRewardBox(qx::Sprite* box, int64_t amount, bool big, qx::LabelBMFont*& label);
    qx::ParticleSystemQuad* stageEffect(const std::string& name);
    void playSound(const std::string& name);
    void runFlagAnimation(qx::Sprite* flag, const std::string& name);
    // A node that starts at scale 0 and pops in after the delay, ending at `scale`.
    static void popIn(qx::Node* node, float delay, float scale = 1.f);
    static void popOut(qx::Node* node);
    static void breathe(qx::Node* node);
    // Runs the call after the delay on this layer (stops with it).
    void after(float delay, std::function<void()> call);

    qx::Node* dimmer = nullptr;
    int leftFactionCount = 0;
    int rightFactionCount = 0;
    qx::Sprite* leftBadge = nullptr;
    qx::Sprite* rightBadge = nullptr;
    qx::LabelBMFont* leftBadgeLabel = nullptr;
    qx::LabelBMFont* rightBadgeLabel = nullptr;
    qx::Sprite* leftFlag = nullptr;
    qx::Sprite* rightFlag = nullptr;
    qx::Sprite* loseFlags[2] = {nullptr, nullptr};
    qx::Sprite* decorations[2] = {nullptr, nullptr};
    qx::Sprite* leftCircle = nullptr;
    qx::Sprite* rightCircle = nullptr;
    bool battleUnderway = false;
    qx::LabelBMFont* leftCircleLabel = nullptr;
    qx::LabelBMFont* rightCircleLabel = nullptr;
    qx::MenuItemImage* leftFace = nullptr;
    qx::MenuItemImage* rightFace = nullptr;
    qx::MenuItemImage* pickGlow = nullptr;
    qx::MenuItemImage* resultButton = nullptr;
    qx::Menu* faceMenu = nullptr;
    bool pickedLeft = false;
    bool pickedRight = false;
    qx::Sprite* vsLabel = nullptr;
    qx::Sprite* victoryLabel = nullptr;
    qx::Sprite* pickLabel = nullptr;
    qx::Sprite* explanation = nullptr;
    qx::Sprite* loseExplanation = nullptr;
    qx::Sprite* fightLabel = nullptr;
    qx::Sprite* loseLabel = nullptr;
    qx::Sprite* sword = nullptr;
    qx::Sprite* axe = nullptr;
    qx::Sprite* leftRewardBox = nullptr;
    qx::Sprite* rightRewardBox = nullptr;
    qx::Sprite* bigRewardBox = nullptr;
    int attackingSide = 0;
    qx::LabelBMFont* leftRewardLabel = nullptr;
    qx::LabelBMFont* rightRewardLabel = nullptr;
    qx::LabelBMFont* bigRewardLabel = nullptr;
    int64_t leftPrize = 0;
    int64_t rightPrize = 0;
    int64_t winAmount = 0;
    bool resultButtonPressed = false;
    bool lastHitCritical = false;
    // Held from the victory screen's opening until they join the layer at 2 s.
    qx::RefPtr<qx::ParticleSystemQuad> victoryEffects[2];
    int symbolsSentCount = 0;
    qx::Sprite* lights = nullptr;
    int betCurrency = 0;
    // Not owned: the window's sprites counted for each side in this spin, each once.
    std::vector<SymbolSprite*> leftFactionSymbols;
    std::vector<SymbolSprite*> rightFactionSymbols;
    bool m_bOnCascadingHost = false;
};
