#pragma once
// The card of a challenge just completed, over its machine or bonus game: "Challenge" "Complete", the chapter
// and stage titles, the medal earned (it pops, shines through ten frames and sprays coins), the coin reward in
// its frame (a find-item challenge's frame shows the egg found), the score reached against the score required
// for a bonus game, and on the Easter map the bunny won on that stage. The player (and the host's scripted
// player) taps the go-to-map button (kGoToMapTag, live from the start): the card shrinks away and the opener's
// callback runs once (the challenge manager's goToMapOnComplete pays the reward and leaves for the map); a
// second tap, or one while the card closes, does nothing.
//
// Opened by the challenge manager (showChallengeCompletePopup) the frame after its pictures are decoded. Pictures
// marked with the map's theme come from the open map's package ("adventure_world" for the space and Halloween maps),
// everything else from "adventure_world". Rendering thread only.

#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeCallback.h"
#include "base/Types.h"
#include "tools/ModalLayer.h"

namespace qx {
class Layer;
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeCompletionPopup : public ModalLayer {
public:
    static constexpr int kZOrder = 100;
    // The options the manager passes: a gold medal (3) or another (1); both build the same card.
    static constexpr int kOptionsDefault = 1;
    static constexpr int kOptionsGold = 3;
    static constexpr int kGoToMapTag = 2311101;
    static constexpr int kMenuPriority = -260;
    static constexpr const char* kStage = "adventure_world";
    static constexpr const char* kEasterMap = "adventure_easter";
    static constexpr const char* kFont = "AdentureModeFontBig";

    // Made and added to the parent at z-order kZOrder; the first form grows from the window's centre.
    static AdventureModeChallengeCompletionPopup* showAsChildNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  int options, const std::string& mapTag);
    static AdventureModeChallengeCompletionPopup* showAsChildNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  int options, const std::string& mapTag,
                                                                  const qx::Vec2& origin);
    // Nothing without a challenge or when the popup cannot initialise.
    static AdventureModeChallengeCompletionPopup* create(qx::Node* parent, AdventureModeChallenge* challenge,
                                                         int options, const std::string& mapTag,
                                                         const qx::Vec2& origin);
    bool initAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag,
                           const qx::Vec2& origin);
    // The pictures the card of that challenge on that map shows (its medal's shine too), for its opener to have
    // decoded first.
    static std::vector<std::string> pictures(AdventureModeChallenge* challenge, const std::string& mapTag);
    ~AdventureModeChallengeCompletionPopup() override;

    // The target is retained until the popup goes or another callback replaces it.
    void registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    // The score lines show only for a bonus game: the manager hides them for every other challenge.
    void hideScoreResult();
    bool isScoreResultShown() const;
    void onGoToMap(qx::Ref* sender = nullptr);
    int getOptions() const { return n_Options; }
    bool isClosing() const { return b_Closing; }

    // "Bronze", "Silver", "Gold" for marks 0, 1, 2; "" for any other.
    static std::string getMarkImageNameForMark(int mark);
    // The challenge's target and its progress, by kind (the find-item kind: items to find and items found).
    static void getTargetAndProgress(const AdventureModeChallenge* challenge, int& target, int& progress);
    // The analytics text of a completion: the reward in the default stream notation (1200000 is 1.2e+06).
    static std::string completeEventParameters(double reward);
    // The analytics text of a bonus game's result: whether it passed and the score.
    static std::string bonusResultParameters(bool passed, int score);
    // The title of the bunny won on an Easter stage (0 to 6); "" outside.
    static std::string getBunnyTitleForStage(int stageIndex);
    // A label of the adventure font with anti-aliased filtering, or nullptr (logged) without the font.
    static qx::LabelBMFont* makeLabel(const std::string& text, float scale);
    // A picture with anti-aliased filtering added to the parent, or nullptr (logged) without the picture.
    static qx::Sprite* makeSprite(const std::string& path, qx::Node* parent, const qx::Vec2& position, int zOrder = 0);
    // A window-sized layer with anchor (0, 0) at that place: the card's content or text layer.
    static qx::Layer* makeCardLayer(const qx::Vec2& place);
    // The card's button menu (touch priority kMenuPriority, ahead of the popup's blocker) on its content layer.
    static qx::Menu* makeCardMenu(qx::Node* contentLayer);

    // ---- the card, for the screen's checks ----
    qx::Layer* getContentLayer() const { return p_ContentLayer; }
    qx::Layer* getTextLayer() const { return p_TextLayer; }
    qx::Sprite* getBubble() const { return p_Bubble; }
    qx::Sprite* getMedal() const { return p_Medal; }
    qx::Sprite* getRewardFrame() const { return p_RewardFrame; }
    qx::Sprite* getEasterItem() const { return p_EasterItem; }
    qx::LabelBMFont* getRewardLabel() const { return p_RewardLabel; }
    qx::LabelBMFont* getChapterTitleLabel() const { return p_ChapterTitleLabel; }
    qx::LabelBMFont* getStageTitleLabel() const { return p_StageTitleLabel; }
    qx::LabelBMFont* getBunnyTitleLabel() const { return p_BunnyTitleLabel; }
    qx::Node* getScoreGroup() const { return p_ScoreGroup; }
    qx::MenuItem* getGoToMapButton() const { return p_GoToMapButton; }
    const std::string& getMapTag() const { return s_MapTag; }
    int getTarget() const { return n_Target; }
    int getProgress() const { return n_Progress; }

protected:
    AdventureModeChallengeCompletionPopup() = default;
    // The reward the card shows and reports: the manager's for its current challenge (this challenge's when
    // none is current). A test popup stands in its own amount.
    virtual double rewardForChallenge() const;

private:
    void initLoad();
    void layOutEasterCard();
    void preloadAnimations();
    void popIn();
    void popOut();
    void onOpened(float dt);
    void onClosed(float dt);
    void finishedPopIn();
    void finishedPopInCallBlock();
    std::string mapImage(const std::string& name) const;
    std::string medalFrameName(int index) const;

    float f_ResolutionFactor = 1.f;
    qx::Vec2 pt_Origin;
    qx::Sprite* p_Bubble = nullptr;
    qx::Sprite* p_Medal = nullptr;
    qx::Sprite* p_RewardFrame = nullptr;
    qx::Sprite* p_EasterItem = nullptr;
    qx::Node* p_Parent = nullptr;
    int n_Mark = 0;
    int n_Target = 0;
    int n_Progress = 0;
    qx::ParticleSystemQuad* p_MedalSpark = nullptr;
    std::string s_MapTag;
    std::string s_ChapterTitle;
    std::string s_StageTitle;
    qx::LabelBMFont* p_ChapterTitleLabel = nullptr;
    qx::LabelBMFont* p_StageTitleLabel = nullptr;
    qx::LabelBMFont* p_RewardLabel = nullptr;
    qx::LabelBMFont* p_ChallengeLabel = nullptr;
    qx::LabelBMFont* p_CompleteLabel = nullptr;
    qx::LabelBMFont* p_BunnyTitleLabel = nullptr;
    qx::Node* p_ScoreGroup = nullptr;
    qx::Layer* p_ContentLayer = nullptr;
    qx::Layer* p_TextLayer = nullptr;
    qx::Node* p_Background = nullptr;
    AdventureModeChallengeCallback m_GoToMapCallback;
    qx::Menu* p_Menu = nullptr;
    qx::MenuItem* p_GoToMapButton = nullptr;
    int n_Options = kOptionsDefault;
    // Retained while the card shows it: a reload of the map may let its collection go meanwhile.
    AdventureModeChallenge* p_Challenge = nullptr;
    bool b_Closing = false;
    bool b_ScoreHidden = false;
};
