#pragma once
// The lottery phone call: on a rare stopping spin the reels are held, a ringing golden phone slides in, the
// player (or the time-out) answers, Dude announces the win and a prize check for a multiple of the spin's
// total bet is shown with Collect and Collect-and-share. Collecting pays the coins into the spin's win and
// lets the reels finish stopping; sharing posts a screenshot first. Its pictures, effects and sounds are the
// downloadable feature package "lottery_dude": the call never fires before the package is on the device.
//
// A stage manager for every machine with classic events that was not opened from the adventure map. One
// manager per machine visit: sharedManager() makes one when there is none; registering attaches it to the
// open stage (it keeps a reference to itself), the stage's "BASESTAGE_EXITED_MACHINE" detaches it, which
// lets it go and clears the singleton. Its scene nodes are children of the stage (z-orders 25 to 27) and
// its timers run on them, so a stage that goes away takes every pending step of a call with it.
//
// At most one call per spin: a call holds the stop of the reels and the next free or automatic spin
// (delayStopSpin and startWaiting) until the prize is collected. The prize is drawn when the call starts
// and paid exactly once: by Collect (or share), or, when the player leaves the machine before collecting,
// on "BASESTAGE_PREPARE_TO_EXIT_MACHINE" straight into the balance.
//
// Posts "LOTTERY_DUDE_EVENT_START" when a call starts and "LOTTERY_DUDE_EVENT_END" when it ends (no
// payload). Game thread only.
//
// File map: LotteryDudeManager.cpp (attaching, the trigger, collecting and paying), LotteryDudeManagerScene.cpp
// (the call's scene: phone, announcement, check, share).

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

namespace qx {
class Layer;
class LayerColor;
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class RenderTexture;
class Sprite;
}  // namespace qx

class BaseStage;
class FacebookConnectMessageLayer;
class LotteryDudeManagerService;

class LotteryDudeManager : public StageManager {
public:
    static constexpr const char* kFeatureTag = "lottery_dude";
    static constexpr int kManagerTag = 21080211;
    // The window-sized answer item and the Collect button, by which the scripted player answers and collects.
    static constexpr int kAnswerItemTag = 21080212;
    static constexpr int kCollectButtonTag = 21080213;
    static constexpr int kShareButtonTag = 21080214;
    static constexpr int kSceneZOrder = 25;
    static constexpr int kCheckZOrder = 26;
    static constexpr int kFlashZOrder = 27;
    static constexpr float kRingInterval = 2.f;
    static constexpr int kRingsBeforeAnswer = 3;
    static constexpr float kCheckPulseInterval = 1.5f;
    static constexpr const char* kEventStart = "LOTTERY_DUDE_EVENT_START";
    static constexpr const char* kEventEnd = "LOTTERY_DUDE_EVENT_END";
    static constexpr const char* kWinSource = "LOTTERY_DUDE_WIN_SOURCE";
    static constexpr const char* kDefaultPlayerName = "Vellora Player";

    // The manager of this visit, made (and its service, whose first odds request goes out) when none exists.
    static LotteryDudeManager* sharedManager();
    // The current one, or nullptr: nothing is made.
    static LotteryDudeManager* currentManager();
    // Every machine with classic events, unless it was opened from the adventure map; the tag is not read
    // (the current theme is).
    static bool doesStageManagerHandleTheme(std::string tag);
    // The feature package is on the device. Asked at every spin's stop, so the answer is kept until a
    // package comes or goes (DownloadManager::isPackageOnDevice).
    static bool isLotteryDudeAvailable();
    // The pictures of a call, as its sprites are made of: those of its first frame (the phone, its headset and
    // the check's stand-in avatar), which the manager has decoded on the workers and kept while it is attached
    // to a machine with the package, and those of the rest of the call (the dude, his words, the win and the
    // check with its buttons), decoded there from the call's start.
    static std::vector<std::string> callStartPictures();
    static std::vector<std::string> callPictures();
    const char* getManagerName() const override { return "LotteryDudeManager"; }
    ~LotteryDudeManager() override;
    bool init() override;

    void registerStageManager() override;
    void unregisterStageManager(qx::Ref* object = nullptr) override;
    bool isAttached() const { return attached; }

    // ---- the trigger and the call's road (LotteryDudeManager.cpp) ----
    bool didWinLottery();
    void onProcessStopSpinStartEvent(qx::Ref* = nullptr);
    void onEndOfSpin(qx::Ref* = nullptr);
    void onBaseStagePollServerOddsEvent(qx::Ref* = nullptr);
    void onBasestageSimulateFreeCoinsWin(qx::Ref* = nullptr);
    void beginLotteryWin();
    void onCollect(qx::Ref* = nullptr);
    void onCollectShare(qx::Ref* = nullptr);
    void onCollectShareSuccess();
    void onCollectShareFail();
    void giveRewardPrize();
    void giveReward();
    void reportAnalytics(bool didShare);
    // The "LOTTERY_DUDE_WIN" parameters text of a call.
    static std::string analyticsText(bool didShare, double reward, double bet, double totalBet);
    double getPrizeCoins() const { return prizeCoins; }
    static bool verifyPrizeSum(double amount);
    void onProcessSpinStart() {}
    void onProcessSpinEnd() {}

    // ---- the call's scene (LotteryDudeManagerScene.cpp) ----
    void preloadFbDetails();
    void phoneEnter();
    void phoneRings();
    void phoneRingStep(float dt = 0.f);
    void onUserAnswerClick(qx::Ref* = nullptr);
    void playDudeAnswers();
    void playDudeTalks();
    void playDudeWinShout();
    void playCheckAnimation();
    void addUserDetails();
    void addPrizeDetails();
    void scaleCheck(float dt = 0.f);
    void setAvatarTexture(qx::Ref* response);
    void onReloadCheckSuccess(qx::Ref* path);
    void reloadCheck();
    void runFbImageShare();
    void takeScreenShotAndPresentIt();
    void hideScene();
    // Tears down every node of a call; on the way out of the machine it first pays a drawn prize the player
    // has not collected. Also the notification callback of "BASESTAGE_PREPARE_TO_EXIT_MACHINE".
    void removeSceneCache(qx::Ref* = nullptr);
    void blockInput();
    void stopScalingCheck();
    void RunShareAndCollect();
    void disableCollectButtons();
    void enableCollectButtons();

    // ---- state a test or the host reads ----
    bool isLotteryActive() const { return lotteryActive; }
    bool isPhoneAnswered() const { return phoneAnswered; }
    bool isPrizeCollected() const { return prizeCollected; }
    bool isPrizePaid() const { return prizePaid; }
    int getRingCount() const { return ringCount; }
    const std::string& getPlayerName() const { return playerName; }
    LotteryDudeManagerService* getOddsService() const { return oddsService; }
    qx::Layer* getSceneLayer() const { return sceneLayer; }
    qx::Node* getCheckLayer() const { return checkLayer; }
    qx::Sprite* getPrizeCheck() const { return prizeCheck; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    qx::MenuItem* getShareButton() const { return shareButton; }
    qx::LabelBMFont* getNameLabel() const { return nameLabel; }
    qx::LabelBMFont* getPrizeLabel() const { return prizeLabel; }
    qx::RenderTexture* getScreenshot() const { return screenshot; }

private:
    LotteryDudeManager() = default;
    BaseStage* usedStage() const;
    // A picture of the package; an empty sprite (logged) when the picture is missing, so a call still
    // runs to its prize.
    qx::Sprite* featureSprite(const std::string& name);
    qx::ParticleSystemQuad* featureEmitter(const std::string& name);
    void playSound(const std::string& name);
    // The paying half of leaving before collecting: the prize straight into the balance, once.
    void payUncollectedPrize();
    void endCall();
    // Ends the attachment; with letGo the manager stops being the singleton and gives its reference back.
    void detach(bool letGo);
    void stopObserving();

    bool lotteryActive = false;
    bool phoneAnswered = false;
    bool prizeCollected = false;
    // The prize went into the wallet: nothing pays it again.
    bool prizePaid = false;
    bool attached = false;
    // The call's first pictures, kept decoded while attached.
    qx::PicturesAhead startPictures;
    // The call's holds on the stage are still taken.
    bool holdsTaken = false;
    int ringCount = 0;
    double prizeCoins = 0.0;
    // The owed-prizes record of the call's prize, owed from the call's start ("" when it owes nothing).
    std::string prizeId;
    // Takes the prize's record into the payment's commit; false when a launch after a stop has paid it.
    bool takeOwedPrize();
    qx::RenderTexture* screenshot = nullptr;
    qx::Sprite* screenshotSprite = nullptr;
    FacebookConnectMessageLayer* connectPopup = nullptr;
    // The connect popup's pictures, kept decoded while the check is up: its share may ask to connect more than once.
    qx::PicturesAhead connectPopupPictures;
    unsigned int ringSoundId = 0;
    qx::Layer* sceneLayer = nullptr;
    // The window-sized answer item's menu over the scene, until the call ends.
    qx::Menu* answerMenu = nullptr;
    qx::Sprite* phoneSprite = nullptr;
    qx::Sprite* headsetSprite = nullptr;
    qx::Sprite* talkTexts[4] = {};
    qx::Sprite* winBackground = nullptr;
    qx::Sprite* halfBackground = nullptr;
    qx::Sprite* dudeTalking = nullptr;
    qx::Sprite* dudeShouting = nullptr;
    qx::Sprite* prizeCheck = nullptr;
    std::string playerName = kDefaultPlayerName;
    qx::Sprite* avatarSprite = nullptr;
    qx::LabelBMFont* nameLabel = nullptr;
    qx::LabelBMFont* prizeLabel = nullptr;
    qx::Menu* collectMenu = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::MenuItem* shareButton = nullptr;
    qx::Node* checkLayer = nullptr;
    qx::LayerColor* flashLayer = nullptr;
    qx::ParticleSystemQuad* headsetEmitter = nullptr;
    qx::ParticleSystemQuad* backgroundCoinRain = nullptr;
    qx::ParticleSystemQuad* checkCoinRain = nullptr;
    LotteryDudeManagerService* oddsService = nullptr;
    // The stage of the attachment; not retained (the stage detaches the manager when it exits).
    BaseStage* stage = nullptr;
    bool cascading = false;
};
