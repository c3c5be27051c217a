#pragma once
// The card of one adventure challenge: its medal, chapter, objective, stage, machine banner (or bonus icon, or
// the symbol to collect), a progress bar that fills after the card opened, the reward and the gem price of
// skipping it. The challenge manager opens it on the map when the player touches a stage (options
// kOptionsOnMap: PLAY, SKIP and close) and over a running machine when the player touches the challenge bar
// (kOptionsInMachine: RESUME, SKIP, and a close that resumes too).
//
// The player taps PLAY or RESUME (kPlayTag): the play callback runs (on the map the card stays open, held by
// the map until the machine opens); SKIP (kSkipTag): with enough gems the discounted price is charged through
// the wallet and the challenge is completed and paid by the manager, else the no-gems callback opens a store;
// the close button (kCloseTag). Every button acts once: the first one closes the card for the others.
// While the map's tutorial leads the player through the card (setHeldByGuidance), PLAY and SKIP are switched off
// for the tutorial's own screens and the close button still answers.
//
// The skip price is the ceiling of the unfinished share of the map's price for the challenge: half done costs
// half, any fraction a whole gem, a challenge whose target is 0 or below reads 100 % and costs nothing.
// Rendering thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Layer;
class LabelBMFont;
class MenuItem;
class Menu;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeProgressPopup : public ModalLayer {
public:
    enum CPPOptions { kOptionsInMachine = 1, kOptionsOnMap = 2 };

    static constexpr int kPlayTag = 23110001;
    static constexpr int kSkipTag = 23110002;
    static constexpr int kCloseTag = 23110003;
    static constexpr int kZOrder = 100;
    static constexpr int kTouchPriority = -258;
    static constexpr int kMenuPriority = -259;
    static constexpr float kPopSeconds = 0.4f;
    static constexpr float kBarSeconds = 2.f;
    static constexpr const char* kStage = "adventure_world";
    static constexpr const char* kBannerEvent = "BANNER_DOWNLOAD_FINISHED_EVENT";

    // Made, added to the parent at z-order kZOrder, growing from the origin (the window centre in the first
    // form), and listening for banner downloads.
    static AdventureModeChallengeProgressPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  CPPOptions options, const std::string& mapTag);
    static AdventureModeChallengeProgressPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  CPPOptions options, const qx::Vec2& origin,
                                                                  const std::string& mapTag);
    // The pictures every challenge's card shows in that form (not the challenge's own banner, symbol or egg), for
    // the screen the card opens over to have decoded ahead.
    static std::vector<std::string> cardPictures(CPPOptions options, const std::string& mapTag);
    // Every picture the card of this challenge shows in that form: cardPictures, the challenge's banner (or bonus
    // icon), the symbol to collect, the egg to find and the map's stage. Nothing without a challenge.
    static std::vector<std::string> pictures(AdventureModeChallenge* challenge, CPPOptions options,
                                             const std::string& mapTag);
    static AdventureModeChallengeProgressPopup* create(qx::Node* parent, AdventureModeChallenge* challenge,
                                                       CPPOptions options, const qx::Vec2& origin,
                                                       const std::string& mapTag);
    bool initAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge, CPPOptions options,
                           const qx::Vec2& origin, const std::string& mapTag);
    ~AdventureModeChallengeProgressPopup() override;
    // Off the screen no button can be pressed any more: the callbacks' targets (the machine or the map,
    // usually the card's own parent) are let go, so a card left open on a machine the player leaves does not
    // keep the machine alive.
    void onExit() override;

    // The target is retained (a previous one released).
    void registerOnPlayCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    // The target is not retained.
    void registerOnSkipChallengeWithNoGemsAttemptCallback(qx::Ref* target, qx::SEL_CallFunc selector);

    void onPlay(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    void onSkip(qx::Ref* sender = nullptr);
    void onGoToMap();
    // The map takes the card away itself.
    void closeInstantly();
    // The machine's download from the map failed: PLAY may fetch it again, and SKIP works.
    void allowPlayAgain();
    void close();

    // The challenge's machine, "" without a challenge.
    std::string getChallengeStageTag() const;
    // SKIP switched on or off; a card held by the tutorial keeps it off until the tutorial lets go.
    void setSkipBtnState(bool enabled);
    // PLAY and SKIP wait for the tutorial while it holds the card; let go, they are as the card left them.
    void setHeldByGuidance(bool held);
    bool isHeldByGuidance() const { return b_HeldByGuidance; }
    void disableMenu();
    bool isMenuEnabled() const;
    void updateProgress();
    void updateProgressBar(bool animated);
    void refreshBannerImage(qx::Ref* tag);
    static std::string getMarkImageNameForMark(int mark);
    // The gems SKIP charges for a share of progress and the map's price: the ceiling of the unfinished
    // share of the price (a price below 0 or not finite charges nothing).
    static int skipPriceFor(float percentage, double gemPrice);

    int getSkipPrice() const { return n_SkipPrice; }
    float getPercentage() const { return f_Percentage; }
    int getTarget() const { return n_Target; }
    int getProgress() const { return n_Progress; }
    bool hasProgress() const { return b_HasProgress; }
    bool isClosing() const { return b_Closing; }
    int getOptions() const { return n_Options; }
    AdventureModeChallenge* getChallenge() const { return p_Challenge; }
    const std::string& getBannerPicturePath() const { return s_BannerPicturePath; }
    const std::string& getSymbolPicturePath() const { return s_SymbolPicturePath; }
    qx::Sprite* getBubble() const { return p_Bubble; }
    qx::Sprite* getBanner() const { return p_Banner; }
    qx::Sprite* getSymbolPicture() const { return p_SymbolPicture; }
    qx::Sprite* getDragonEgg() const { return p_DragonEgg; }
    qx::Node* getMapStage() const { return p_MapStage; }
    qx::ProgressTimer* getBarFill() const { return p_BarFill; }
    qx::ParticleSystemQuad* getSparkEmitter() const { return p_SparkEmitter; }
    qx::ParticleSystemQuad* getBubblesEmitter() const { return p_BubblesEmitter; }
    qx::LabelBMFont* getTitleLabel() const { return p_TitleLabel; }
    qx::LabelBMFont* getCounterLabel() const { return p_CounterLabel; }
    qx::LabelBMFont* getObjectiveLabel() const { return p_ObjectiveLabel; }
    qx::LabelBMFont* getPriceLabel() const { return p_PriceLabel; }
    qx::MenuItem* getPlayButton() const { return p_PlayButton; }
    qx::MenuItem* getSkipButton() const { return p_SkipButton; }
    qx::MenuItem* getCloseButton() const { return p_CloseButton; }
    qx::Menu* getMenu() const { return p_Menu; }
    qx::Layer* getContentLayer() const { return p_ContentLayer; }
    qx::Layer* getTextLayer() const { return p_TextLayer; }

protected:
    AdventureModeChallengeProgressPopup() = default;

private:
    // Target, progress and percentage from the challenge as it is now; false without a challenge.
    bool readProgress(int& target, int& progress, float& percentage) const;
    void initLoad();
    void addPictures(const qx::Size& bubble);
    void addLabels(const qx::Size& bubble);
    void addMenu(const qx::Size& bubble);
    void addEmitters();
    qx::Node* createMapStage();
    // The card's own pictures of the challenge ("" for none): its banner or bonus icon, the symbol to collect (in
    // a machine) and the egg a find-item challenge looks for.
    static std::string bannerPicture(AdventureModeChallenge* challenge);
    static std::string symbolPicture(AdventureModeChallenge* challenge, CPPOptions options);
    static std::string dragonEggPicture(AdventureModeChallenge* challenge);
    void popInFrom(const qx::Vec2& origin);
    void onOpened(float dt);
    void popOut();
    void onClosed(float dt);
    void updateProgressBarCallBlock();
    void stopObservingBanner();
    bool isOverMap() const;
    // Charges the skip price and skips the challenge; nothing when the charge did not go through.
    void payAndSkip();

    float f_ResolutionFactor = 1.f;
    qx::Vec2 pt_Origin;
    qx::Sprite* p_Bubble = nullptr;
    qx::Sprite* p_BarFrame = nullptr;
    qx::ProgressTimer* p_BarFill = nullptr;
    qx::Sprite* p_SymbolPicture = nullptr;
    qx::Sprite* p_Banner = nullptr;
    qx::Sprite* p_GoldCoin = nullptr;
    qx::Sprite* p_RewardPicture = nullptr;
    qx::Sprite* p_DragonEgg = nullptr;
    qx::Node* p_ParentNode = nullptr;
    int n_Mark = 0;
    float f_Percentage = 0.f;
    int n_Target = 0;
    int n_Progress = 0;
    int n_SkipPrice = 0;
    qx::ParticleSystemQuad* p_SparkEmitter = nullptr;
    qx::ParticleSystemQuad* p_BubblesEmitter = nullptr;
    qx::Node* p_MapStage = nullptr;
    std::string s_ChapterTitle;
    std::string s_ObjectiveText;
    qx::LabelBMFont* p_ChapterTitleLabel = nullptr;
    qx::LabelBMFont* p_TitleLabel = nullptr;
    qx::LabelBMFont* p_ObjectiveLabel = nullptr;
    qx::LabelBMFont* p_CounterLabel = nullptr;
    qx::LabelBMFont* p_PriceLabel = nullptr;
    std::string s_SymbolPicturePath;
    std::string s_BannerPicturePath;
    bool b_HasProgress = false;
    int n_Options = kOptionsOnMap;
    qx::Layer* p_ContentLayer = nullptr;
    qx::Layer* p_TextLayer = nullptr;
    qx::Node* p_Background = nullptr;
    qx::Ref* p_PlayTarget = nullptr;
    qx::SEL_CallFunc p_PlaySelector = nullptr;
    qx::Ref* p_NoGemsTarget = nullptr;
    qx::SEL_CallFunc p_NoGemsSelector = nullptr;
    qx::Ref* p_GoToMapTarget = nullptr;
    qx::SEL_CallFunc p_GoToMapSelector = nullptr;
    qx::Menu* p_Menu = nullptr;
    bool b_Closing = false;
    AdventureModeChallenge* p_Challenge = nullptr;
    std::string s_MapTag;
    qx::MenuItem* p_SkipButton = nullptr;
    qx::MenuItem* p_PlayButton = nullptr;
    qx::MenuItem* p_CloseButton = nullptr;
    bool b_Observing = false;
    bool b_PlayPressed = false;
    bool b_PoppingOut = false;
    bool b_SkipAllowed = true;
    bool b_HeldByGuidance = false;
};
