#pragma once
// What the two grid machines share of their rewards: the bet in coins every win is measured by, the win
// celebration tiers and their layers, the win jingle, the free spins and the bonus win a trigger count is
// worth, the names bonus games are reported under, the level progress text and the level-up rules. Each
// machine gives its own figures (thresholds, limits, tables); the rules are here once.
//
// The level-up's tooltip and the level nodes are GridLevelDisplay's.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class Dictionary;
class MenuItem;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace qx
class LevelComplete;

class GridMachineRewards {
public:
    GridMachineRewards() = delete;

    static constexpr int kLevelUpExpandButtonTag = 6546450;
    static constexpr int kLevelUpPopupTag = 6546445;

    enum WinTier { kNoWinTier = 0, kBigWinTier = 1, kMegaWinTier = 2, kVelloraWinTier = 3 };
    // The win over the bet in coins at which each tier starts (at least).
    struct WinThresholds {
        double big;
        double mega;
        double vellora;
    };

    // Coins and black diamonds: the bet; gems: floor(bet x 10000 / lines), the lines as a float; else 0.
    static double betInCoins(double bet, int currency, int lines);
    // The win over the bet in coins; 0 when the bet in coins is not above 0.
    static double winRatio(double win, double betInCoins);
    // The highest tier whose threshold the ratio reaches.
    static WinTier winTier(double ratio, const WinThresholds& thresholds);
    // "BIG_WIN", "MEGA_WIN", "VELLORA_WIN" ("" for none).
    static const char* winTierEvent(WinTier tier);
    // "BASESTAGE_BIG_WIN_EVENT", "BASESTAGE_MEGA_WIN_EVENT", "BASESTAGE_VELLORA_WIN_EVENT".
    static const char* winTierNotification(WinTier tier);
    // The celebration of the tier, counting up to the win, its close calling onClose on its parent, started;
    // nullptr for none or when it cannot be built.
    static qx::Node* createWinCelebration(WinTier tier, double win, qx::SEL_CallFunc onClose);
    // The pictures of the celebrations, of the free-spins popup and of the free spins' count a spin's end may
    // open: a machine decodes them ahead as it loads and holds them while it is open (qx::PicturesAhead), so
    // the frame that opens one finds them.
    static std::vector<std::string> celebrationPictures();

    // Jingle 1 up to the low limit, 2 up to the high limit, else 3 (r a float, as the limits compare it).
    static int winJingle(float ratio, float low, float high);
    // The stage's own file of the jingle (stageFolder + "winN.mp3"), else the shared "Sound/AllSound/winN.mp3".
    static void playWinJingle(int jingle, const std::string& stageFolder);
    // The stage's own file, else the shared one.
    static void playStageSoundOrShared(const std::string& stageName, const std::string& sharedName);

    // Free spins of a trigger count: perTrigger x count - offset for a count from first to last, else 0.
    struct FreeSpinRule {
        int perTrigger;
        int offset;
        int first;
        int last;
    };
    static int freeSpinsForTriggers(int count, const FreeSpinRule& rule);
    // The bonus win of a score: bet in coins x score x the factor of the count (factors[count - first]
    // for a count from first to first + 2), the bare score for any other count; doubled during free spins.
    struct BonusRule {
        int first;
        double factors[3];
    };
    static double bonusWinForScore(double betInCoins, int score, int count, const BonusRule& rule,
                                   bool duringFreeSpins);
    // A bonus no game can score: 250 to 600, one draw.
    static int simulatedBonusScore();
    // A bonus game's score (a Double) cut to a whole number towards zero; 0 for none or no finite number.
    static int bonusScore(qx::Ref* score);
    static int bonusScore(double score);
    // Takes a popup off its parent; it may be the caller of the close, so it lives to the end of the frame.
    static void removePopup(qx::Node* popup, bool cleanup);
    // The free-spin counter on the machine showing what remains: the one kept, or a new one at the bottom
    // centre growing in. refreshFreeSpinCounter after a free spin: the number, or the counter goes at 0.
    static void showFreeSpinCounter(qx::Node* machine, qx::RefPtr<qx::Node>& counter, int remaining, int zOrder);
    static void refreshFreeSpinCounter(qx::RefPtr<qx::Node>& counter, int remaining);
    // The chest selection (no themed chest) on the machine, growing in, its choice to chosen; false when it
    // cannot be built.
    static bool openBonusSelection(qx::Node* machine, qx::SEL_CallFuncO chosen, int tag, int zOrder);
    // The chosen number (an Integer), -1 for anything else.
    static int chosenBonus(qx::Ref* chosen);
    // The bonus game of the number at the machine's origin, its score to ended; false when there is none.
    static bool openBonusGame(qx::Node* machine, int number, qx::SEL_CallFuncO ended, int tag, int zOrder);
    // The bonus win popup showing the win, growing in, its close to closed; nullptr when it cannot be built.
    static qx::Node* openBonusWinPopup(qx::Node* machine, int number, double win, qx::SEL_CallFunc closed, int tag,
                                       int zOrder);
    // The report name of a bonus game number, its decimal number when it has none.
    static std::string bonusName(int number);

    // The experience the next level needs (0 without the application) and the experience so far.
    static float neededScore();
    static float currentExperience();
    // The need as given, 200 when it is not above 0.
    static double levelPointsNeeded(float needed);

    // A level-up shows the tooltip (not the full popup): never at level 250, else when the bet is not in coins
    // or the player prefers the tooltip.
    static bool levelUpShowsTooltip(int level, int currency);
    // The last index of the run of level-raise entries equal to the level; -1 when none is.
    static int levelRaiseIndex(int level);
    // The top bet index a level allows: black diamonds 10, gems 13, coins the highest entry the level reaches;
    // any other currency keeps the previous index.
    static int maxBetIndexFor(int level, int currency, int previous);
    // A level-up's bonus in coins owed in the commit that stores the new level (saveLevel's, which must commit)
    // and paid right after it: a stop between them pays it at the next launch, and the level it came with is
    // not reached twice.
    static void payLevelUpBonus(double bonus, const std::function<void()>& saveLevel, const char* source);
    // "LEVEL_UP" with the level and, when given, "reward_amount" ("%.0f" of the bonus).
    static void reportLevelUp(const std::string& oddsId, int level, const double* reward);
    // The level-up popup (tag kLevelUpPopupTag, scale 0.7, growing in): the bonus, the new top bet ("" hides
    // it) and the level; its close calls onClose on target. nullptr when it cannot be built.
    static LevelComplete* createLevelUpPopup(double bonus, const std::string& unlockBet, int level, qx::Ref* target,
                                             qx::SEL_CallFunc onClose);

    // A dictionary of numbers (a key given twice keeps the last).
    static qx::Dictionary* numbers(std::initializer_list<std::pair<const char*, double>> entries);
};
