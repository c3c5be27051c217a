#pragma once
// The three-level rainbow jackpot (medium, major, grand) of one machine.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machine it serves.
//
// The three amounts are kept unscaled, as they stand at the reference line bet of 5,000,000; what the
// player sees and wins is the amount times the multiplier of the line bet (0.002 below the qualifying line
// bet of 10,000, else line bet / 5,000,000, computed in single precision like the bet itself). They grow on
// the engine's scheduler with the manager as target, per tick and not per elapsed time, from the first use
// of the manager for as long as the process runs (in the lobby too), and are saved every second.
//
// While attached: the stage's own jackpot bar is hidden, a sliding toolbar at the top shows the scaled
// amounts, an info screen on entry lets the player pick a starting bet, a short note says whether the bet
// qualifies, jackpot symbols are drawn lit at a qualifying bet and dimmed below it, and the stage's jackpot
// becomes a rainbow one: exactly 3, 4 or 5 jackpot symbols in the window at a qualifying bet win medium,
// major or grand, which then starts again from its default. The toolbar and the info screen are stage
// children; their label refreshes are their own timers, so they stop with them.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "data/FeatureThemes.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

namespace qx {
class LabelBMFont;
class Layer;
class MenuItem;
class MenuItemToggle;
class Node;
class Ref;
class Sprite;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class RainbowJackpotManager : public StageManager {
public:
    static constexpr const char* kMedium = "rainbow_jackpot_medium";
    static constexpr const char* kMajor = "rainbow_jackpot_major";
    static constexpr const char* kGrand = "rainbow_jackpot_grand";
    static constexpr const char* kThemeTag = FeatureThemes::kRainbowJackpotTheme;

    static constexpr int kToolbarTag = 80618211;
    static constexpr int kToolbarZOrder = 10;
    static constexpr int kToolbarClosedZOrder = 7;
    static constexpr int kInfoScreenTag = 70617081;
    static constexpr int kInfoScreenZOrder = 19;
    static constexpr int kInfoMenuPriority = -259;
    // The lowest bet index the machine offers: the coin line bet 1,000.
    static constexpr int kMinBetIndex = 9;
    static constexpr int kJackpotSymbolType = 13;
    static constexpr float kQualifyingLineBet = 10000.f;
    static constexpr float kReferenceLineBet = 5000000.f;
    static constexpr double kBelowQualifyingMultiplier = 0.002;
    static constexpr double kInitialMultiplier = 0.0002;

    static constexpr double kMediumStep = 91.0;
    static constexpr double kMajorStep = 431.0;
    static constexpr double kGrandStep = 1819.0;
    static constexpr float kMediumInterval = 0.7f;
    static constexpr float kMajorInterval = 0.25f;
    static constexpr float kGrandInterval = 0.1f;
    static constexpr float kSaveInterval = 1.f;

    static constexpr const char* kInitialBetEvent = "JACKPOT_INITIAL_BET_CHOSEN";
    static constexpr int kInfoBetCount = 4;
    // The line bets of the info screen's buttons, bottom to top.
    static constexpr float kInfoBets[kInfoBetCount] = {1000.f, 2000.f, 10000.f, 5000000.f};

    static RainbowJackpotManager* sharedManager();
    // Lets the one manager go (its timers with it); the next sharedManager() makes a new one from the saved
    // amounts, as at launch.
    static void releaseSharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "RainbowJackpotManager"; }
    ~RainbowJackpotManager() override;
    bool init() override;

    // ---- amounts (RainbowJackpotManager.cpp) --------------------------------------------------------------
    void setTimers();
    void onMediumJackpotIncreased(float dt = 0.f);
    void onMajorJackpotIncreased(float dt = 0.f);
    void onGrandJackpotIncreased(float dt = 0.f);
    void saveJackpotAmounts(float dt = 0.f);
    // The three amounts again from the player data store; a stored amount that cannot be read (or is below
    // 0) is logged and the amount in memory stays.
    void setJackpotWinAmounts();
    // The tier's unscaled amount times the multiplier; 0 for any other key.
    double getCurrentJackpotWinAmountOfPrizeLevel(const std::string& key) const;
    // The unscaled grand amount, as the lobby's tile shows it.
    double getGrandRainbowJackpotPrize() const { return grandAmount; }
    // That tier back to its default in the store and in memory; the others keep theirs. Any other key does
    // nothing.
    void resetJackpotPrizeForJackpotType(const std::string& key);
    // The multiplier of a line bet.
    static double multiplierForLineBet(float lineBet);
    // 1 - min(0.03 x digits, 0.8), by the digits of the whole amount.
    static float getScaleLabelByLength(double amount);

    // ---- attachment (RainbowJackpotManager.cpp) -----------------------------------------------------------
    void registerStageManager() override;
    void registerOnBaseStage();
    void onRainbowJackpotRegistered();
    // Detaches (the toolbar goes, the observers stop) and keeps the amounts growing. Safe to call when
    // detached.
    void unregisterStageManager(qx::Ref* object = nullptr) override;
    BaseStage* getCurrentHandler() const;
    bool isAttached() const { return attached; }

    // ---- the spin (RainbowJackpotManager.cpp) -------------------------------------------------------------
    // Jackpot symbols among the 15 cells of the stage's next result.
    int getNumberOfJackpotSymbols() const;
    // The stage's jackpot of the spin replaced by the rainbow tier of the symbol count, or by nothing.
    void setNewJackpotPrizeAmount(qx::Ref* object = nullptr);
    void setRainbowJackpotSymbolRates();
    // A jackpot symbol drawn lit (at a qualifying line bet) or dimmed; other symbols are left alone.
    void replaceJackpotSymbol(SymbolSprite* symbol, float lineBet);
    void replaceAllJackpotSymbols(qx::Ref* object = nullptr);
    void onResultSymbolProcessed(qx::Ref* object = nullptr);
    void onBetChanged(qx::Ref* object = nullptr);
    void onLevelUp(qx::Ref* object = nullptr);
    void onMaxBetCalculated(qx::Ref* object = nullptr);

    // ---- screens (RainbowJackpotManagerScreens.cpp) -------------------------------------------------------
    void showJackpotInfoScreen();
    void onJackpotBetChosen(qx::Ref* sender);
    void addJackpotToolbar();
    void toggleJackpotToolbar(qx::Ref* sender = nullptr);
    void showEligibleJackpotPrize(float lineBet);
    void dispMediumJackpotLabel();
    void dispMajorJackpotLabel();
    void dispGrandJackpotLabel();
    void updateMediumJackpotLabel(float dt = 0.f);
    void updateMajorJackpotLabel(float dt = 0.f);
    void updateGrandJackpotLabel(float dt = 0.f);
    void updateInfoScreenMediumJackpotLabel(float dt = 0.f);
    void updateInfoScreenMajorJackpotLabel(float dt = 0.f);
    void updateInfoScreenGrandJackpotLabel(float dt = 0.f);
    void resetJackpotUIViews();

    double getMediumAmount() const { return mediumAmount; }
    double getMajorAmount() const { return majorAmount; }
    double getGrandAmount() const { return grandAmount; }
    double getJackpotMultiplier() const { return jackpotMultiplier; }
    bool isToolbarOpen() const { return toolbarOpen; }
    bool isToolbarAnimating() const { return toolbarAnimating; }
    bool doesBetQualify() const { return betQualifies; }
    int getBetLines() const { return betLines; }
    qx::Layer* getToolbarLayer() const { return toolbarLayer; }
    qx::Layer* getToolbarPanel() const { return toolbarPanel; }
    qx::MenuItemToggle* getToolbarToggle() const { return toolbarToggle; }
    qx::Sprite* getToggleArrow() const { return toggleArrow; }
    qx::Sprite* getToolbarSprite() const { return toolbarSprite; }
    qx::Sprite* getBettingNote() const { return bettingNote; }
    // 0 medium, 1 major, 2 grand.
    qx::LabelBMFont* getToolbarJackpotLabel(int tier) const;
    qx::LabelBMFont* getInfoJackpotLabel(int tier) const;
    qx::MenuItem* getInfoBetItem(int index) const;
    // The pictures a bet shows as it changes (the note under the toolbar, the jackpot symbols of either side
    // of the qualifying bet), decoded on the workers as the manager attaches and kept until it detaches: a
    // bet picked in the info screen or changed later decodes none in its frame, nor the spin after it.
    static std::vector<std::string> betPictures();

private:
    RainbowJackpotManager() = default;
    // The machine exit: the one of the attached stage detaches; another stage's exit (the player went from
    // a machine straight into this one, which was attached before the old one left) does not.
    void onMachineExited(qx::Ref* object);
    void forgetNodes();
    void stopInfoScreenRefreshes();
    void setToolbarLabel(int tier);
    double scaledAmount(int tier) const;
    qx::LabelBMFont* makeAmountLabel(double amount);

    qx::Size winSize;
    double mediumAmount = 0.0;
    double majorAmount = 0.0;
    double grandAmount = 0.0;
    double jackpotMultiplier = kInitialMultiplier;
    bool toolbarOpen = false;
    bool toolbarAnimating = false;
    bool betQualifies = false;
    int betLines = 0;
    qx::Layer* toolbarLayer = nullptr;  // retained while attached, so the callbacks never reach a freed node
    qx::Layer* toolbarPanel = nullptr;
    qx::MenuItemToggle* toolbarToggle = nullptr;
    qx::Sprite* toggleArrow = nullptr;
    qx::MenuItem* infoBetItems[kInfoBetCount] = {};
    qx::LabelBMFont* infoJackpotLabels[3] = {};
    qx::LabelBMFont* toolbarJackpotLabels[3] = {};
    qx::Sprite* toolbarSprite = nullptr;
    qx::Sprite* bettingNote = nullptr;
    qx::Layer* infoScreen = nullptr;  // retained while shown
    bool attached = false;
    // Compared by address only, never reached through: which stage the manager is attached to.
    const BaseStage* attachedStage = nullptr;
    // The spin-end notification chosen by the stage's kind at registration.
    std::string spinEndEvent;
    // betPictures, kept decoded while attached.
    qx::PicturesAhead betPicturesAhead;
};
