#pragma once
// The progressive jackpot of six machines: three tiers (minor, mega, Vellora) whose amounts grow on timers
// for as long as the process runs, in two independent sets, the jackpot kinds: 0 high roller, 1 low roller.
// A jackpot win pays the one tier the spin's line bet reaches and restarts only that tier from its seed.
//
// A stage manager: created on first use (sharedManager) and kept for the life of the process. The growth and
// the once-a-second save run on the engine's global scheduler with the manager as target, in the lobby as
// well as in any machine (the lobby tile's first call is enough to start them); growth is per timer tick, not
// per elapsed time. While attached to a progressive machine the manager is a child of the stage (z 24) and
// holds one reference on itself; it draws the prize table, the toolbar with the three growing amounts, the
// qualification notes, the frame of the spin button and the tier pictures of the jackpot symbols. It leaves
// the stage on "BASESTAGE_EXITED_MACHINE_WITH_THEME_TAG": the removal with clean-up stops every timer of the
// manager, so the growth and the save are scheduled again at once.
//
// Parts and their files:
//   kinds, amounts, growth, registration and the jackpot win: ProgressiveJackpotManager.cpp
//   prize table, toolbar, notes, spin-button frame, symbol pictures: ProgressiveJackpotManagerToolbar.cpp

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "data/AppSettings.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

namespace qx {
class LabelBMFont;
class Layer;
class MenuItemImage;
class MenuItemToggle;
class Sprite;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class ProgressiveJackpotManager : public StageManager {
public:
    static constexpr int kJackpotBetCount = 7;
    static constexpr int kStageZOrder = 24;
    static constexpr int kPrizeTableTag = 906425321;
    static constexpr int kToolbarTag = 906425322;
    static constexpr int kSpinButtonFrameTag = 906425323;
    static constexpr int kPrizeTableZOrder = 19;
    static constexpr int kToolbarZOrder = 10;
    static constexpr int kToolbarHiddenZOrder = 7;
    static constexpr int kSpinButtonFrameZOrder = 9;
    static constexpr int kSpinButtonFrameDrawnZOrder = 12;
    static constexpr int kPrizeTableTouchPriority = -259;
    static constexpr float kSaveInterval = 1.0f;
    static constexpr const char* kFolder = "Others/ProgressiveJackpot/";
    static constexpr const char* kMinorKey = "progressive_minor";
    static constexpr const char* kMegaKey = "progressive_mega";
    static constexpr const char* kVelloraKey = "progressive_vellora";

    // The tier a line bet plays for; one at a time (a high bet plays for the Vellora tier only).
    enum class Tier { None, Minor, Mega, Vellora };

    // The toolbar's pictures (its arrows, each tier's banners, notes and spin-button frame), decoded on the
    // workers as the manager attaches to a machine and kept until it leaves: neither the toolbar the prize
    // table's pick brings nor a bet that changes the tier decodes them in its frame.
    static std::vector<std::string> toolbarPictures();
    // The jackpot symbol's tier pictures, laid over the symbol as a spin's result comes: kept as long.
    static std::vector<std::string> symbolPictures();

    static ProgressiveJackpotManager* sharedManager();
    // Gives the process's reference back (the manager stops its timers as it goes); the next sharedManager
    // starts afresh from the store. Tests and shut-down only.
    static void purgeSharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    // 0 for the five high-roller tags, 1 for any other tag.
    static PROGRESSIVE_JACKPOT_TYPE getJackpotTypeForTheme(std::string tag);
    // The tier rule with the thresholds of the kind written out; None for a kind that is neither 0 nor 1.
    static Tier tierForBet(int kind, float lineBet);
    const char* getManagerName() const override { return "ProgressiveJackpotManager"; }

    ~ProgressiveJackpotManager() override;
    bool init() override;

    // ---- amounts, growth and saving (ProgressiveJackpotManager.cpp) ---------------------------------------
    void scheduleSelectors();
    void onMinorJackpotHighRollerIncreased(float dt);
    void onMegaJackpotHighRollerIncreased(float dt);
    void onVelloraJackpotHighRollerIncreased(float dt);
    void onMinorJackpotLowRollerIncreased(float dt);
    void onMegaJackpotLowRollerIncreased(float dt);
    void onVelloraJackpotLowRollerIncreased(float dt);
    void saveJackpotAmounts(float dt = 0.f);
    void setJackpotAmounts();
    // Reloads the three amounts of that kind from the store; an amount the store cannot give back (an
    // unreadable text, a member that is not a number) keeps its value here, logged. Another kind: nothing.
    void setJackpotAmountsOfType(int kind);
    double getVelloraJackpotPrizeOfType(int kind);
    // "progressive_minor", "progressive_mega" or "progressive_vellora" of the attached kind; 0 otherwise.
    double getCurrentJackpotWinAmountOfPrizeLevel(const std::string& tierKey);
    double getJackpotPrizeForBet(double lineBet);
    void resetJackpotPrizeForBet(double lineBet);
    void setJackpotBets();
    void setIncreaseIntervals();
    void setBetRange();

    // ---- registration and the stage's notifications (ProgressiveJackpotManager.cpp) -----------------------
    void registerStageManager() override;
    void registerOnBaseStage();
    void onProgressiveJackpotRegistered();
    void unregisterStageManager(qx::Ref* object = nullptr) override;
    void setNewJackpotPrizeAmount(qx::Ref* object = nullptr);
    void onBetChanged(qx::Ref* object = nullptr);
    void onLevelUp(qx::Ref* object = nullptr);
    void onMaxBetCalculated(qx::Ref* object = nullptr);
    void notifyJackpotTypeChanged();
    void onResultSymbolProcessed(qx::Ref* object = nullptr);
    void replaceAllJackpotSymbols(qx::Ref* object = nullptr);
    void setProgressiveJackpotSymbolRates();
    void resetJackpotUIViews();
    BaseStage* getCurrentHandler();

    // ---- presentation (ProgressiveJackpotManagerToolbar.cpp) ----------------------------------------------
    void showJackpotPrizeTable();
    void onJackpotBetChosen(qx::Ref* sender);
    void addJackpotToolbar();
    void toggleJackpotToolbar(qx::Ref* sender = nullptr);
    void updateMinorJackpotLabel(float dt = 0.f);
    void updateMegaJackpotLabel(float dt = 0.f);
    void updateVelloraJackpotLabel(float dt = 0.f);
    void dispMinorJackpotLabelOfType(int kind);
    void dispMegaJackpotLabelOfType(int kind);
    void dispVelloraJackpotLabelOfType(int kind);
    void showEligibleJackpotPrize();
    void updateSpinButtonFrame();
    void replaceJackpotSymbol(SymbolSprite* symbol, float lineBet);

    // ---- what the tests and the lobby read ----------------------------------------------------------------
    double getHighRollerMinorAmount() const { return highRollerMinorAmount; }
    double getHighRollerMegaAmount() const { return highRollerMegaAmount; }
    double getHighRollerVelloraAmount() const { return highRollerVelloraAmount; }
    double getLowRollerMinorAmount() const { return lowRollerMinorAmount; }
    double getLowRollerMegaAmount() const { return lowRollerMegaAmount; }
    double getLowRollerVelloraAmount() const { return lowRollerVelloraAmount; }
    int getJackpotKind() const { return jackpotKind; }
    double getJackpotBet(int index) const;
    int getMinBetIndex() const { return static_cast<int>(minBetIndex); }
    double getMinorLabelInterval() const { return minorLabelInterval; }
    double getMegaLabelInterval() const { return megaLabelInterval; }
    double getVelloraLabelInterval() const { return velloraLabelInterval; }
    qx::MenuItemImage* getBetButton(int index) const;
    qx::LabelBMFont* getMinorAmountLabel() const { return minorAmountLabel; }
    qx::LabelBMFont* getMegaAmountLabel() const { return megaAmountLabel; }
    qx::LabelBMFont* getVelloraAmountLabel() const { return velloraAmountLabel; }
    qx::Sprite* getMinorBanner() const { return minorBanner; }
    qx::Sprite* getMegaBanner() const { return megaBanner; }
    qx::Sprite* getVelloraBanner() const { return velloraBanner; }
    qx::Sprite* getMinorNote() const { return minorNote; }
    qx::Sprite* getMegaNote() const { return megaNote; }
    qx::Sprite* getVelloraNote() const { return velloraNote; }
    qx::Sprite* getSpinButtonFrame() const { return spinButtonFrame; }
    qx::Layer* getToolbarLayer() const { return toolbarLayer; }
    qx::Layer* getToolbarPanel() const { return toolbarPanel; }
    qx::MenuItemToggle* getToolbarToggle() const { return toolbarToggle; }
    bool isToolbarOpen() const { return toolbarOpen; }
    bool isToolbarAnimating() const { return toolbarAnimating; }

private:
    ProgressiveJackpotManager() = default;

    // The tier of the current line bet of the open stage (None without one).
    Tier currentTier();
    // The stage this manager stands on while attached, else nullptr.
    BaseStage* attachedStage() const;
    // The spin-end notification of the stage's kind and the observer it calls.
    static const char* spinEndNotificationFor(BaseStage* stage);
    void observeStage(BaseStage* stage);
    void unscheduleLabelRefreshes();
    void scheduleLabelRefreshes();
    double amountOf(int kind, Tier tier) const;
    double& amountRef(int kind, Tier tier);
    void finishToolbarSlide();
    // Forgets every node of the stage's tree it points to (the notes and the frame with resetJackpotUIViews).
    void forgetStageNodes();
    void keepToolbarPictures();
    void releaseToolbarPictures();

    double highRollerMinorAmount = 0.0;
    double highRollerMegaAmount = 0.0;
    double highRollerVelloraAmount = 0.0;
    double lowRollerMinorAmount = 0.0;
    double lowRollerMegaAmount = 0.0;
    double lowRollerVelloraAmount = 0.0;
    qx::Layer* toolbarLayer = nullptr;
    qx::MenuItemImage* betButtons[kJackpotBetCount] = {};
    qx::Sprite* minorBanner = nullptr;
    qx::Sprite* megaBanner = nullptr;
    qx::Sprite* velloraBanner = nullptr;
    qx::LabelBMFont* minorAmountLabel = nullptr;
    qx::LabelBMFont* megaAmountLabel = nullptr;
    qx::LabelBMFont* velloraAmountLabel = nullptr;
    qx::Sprite* minorNote = nullptr;
    qx::Sprite* megaNote = nullptr;
    qx::Sprite* velloraNote = nullptr;
    qx::Sprite* spinButtonFrame = nullptr;
    qx::Layer* toolbarPanel = nullptr;
    bool toolbarOpen = false;
    bool toolbarAnimating = false;
    qx::MenuItemToggle* toolbarToggle = nullptr;
    qx::PicturesAhead toolbarPicturesAhead;
    qx::Size winSize;
    int jackpotKind = PROGRESSIVE_JACKPOT_LOW_ROLLER;
    double jackpotBets[kJackpotBetCount] = {};
    int betLines = 1;
    double minorLabelInterval = 0.0;
    double megaLabelInterval = 0.0;
    double velloraLabelInterval = 0.0;
    // A whole number; handed on as an int.
    double minBetIndex = 0.0;
    // The spin-end notification observed on the attached stage ("" while detached).
    std::string spinEndNotification;
};
