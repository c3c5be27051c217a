#pragma once
// The card of a failed challenge, over its machine or bonus game: the chapter and stage titles (an
// out-of-time headline instead for a timed challenge, with the items collected against the target), or the
// score reached (red) against the score required (green). The player (and the host's scripted player) taps
// the go-to-map button (kGoToMapTag) or the try-again button (kTryAgainTag): the card goes at once and the
// opener's matching callback runs (the challenge manager's goToMapOnFailure or restartChallenge); any later
// tap of either does nothing.
//
// Opened by the challenge manager (showChallengeFailedPopup). Pictures and font from "adventure_world".
// Rendering thread only.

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
class Sprite;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeFailedPopup : public ModalLayer {
public:
    static constexpr int kZOrder = 100;
    // The manager always passes 1: the result lines and both buttons.
    static constexpr int kOptionsDefault = 1;
    static constexpr int kGoToMapTag = 2311201;
    static constexpr int kTryAgainTag = 2311202;

    // Made and added to the parent at z-order kZOrder; the first form grows from the window's centre.
    static AdventureModeChallengeFailedPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                int options);
    static AdventureModeChallengeFailedPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                int options, const qx::Vec2& origin);
    // Nothing without a challenge or when the popup cannot initialise.
    static AdventureModeChallengeFailedPopup* create(qx::Node* parent, AdventureModeChallenge* challenge, int options,
                                                     const qx::Vec2& origin);
    bool initAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge, int options, const qx::Vec2& origin);
    // The pictures the card of this challenge shows: the bubble, both buttons and a timed challenge's headline.
    static std::vector<std::string> pictures(AdventureModeChallenge* challenge);
    ~AdventureModeChallengeFailedPopup() override;

    // Each target is retained until the popup goes or another callback replaces it.
    void registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerOnRestartChallengeCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void onGoToMap(qx::Ref* sender = nullptr);
    void onRestartChallenge(qx::Ref* sender = nullptr);

    // ---- the card, for the screen's checks ----
    qx::Layer* getContentLayer() const { return p_ContentLayer; }
    qx::Layer* getTextLayer() const { return p_TextLayer; }
    qx::Sprite* getBubble() const { return p_Bubble; }
    qx::Sprite* getHeadline() const { return p_Headline; }
    qx::LabelBMFont* getChapterTitleLabel() const { return p_ChapterTitleLabel; }
    qx::LabelBMFont* getStageTitleLabel() const { return p_StageTitleLabel; }
    qx::MenuItem* getGoToMapButton() const { return p_GoToMapButton; }
    qx::MenuItem* getTryAgainButton() const { return p_TryAgainButton; }
    int getTarget() const { return n_Target; }
    int getAchieved() const { return n_Achieved; }
    int getOptions() const { return n_Options; }
    bool isClosing() const { return b_Closing; }

private:
    AdventureModeChallengeFailedPopup() = default;
    void initLoad();
    void addTimedResult();
    void addScoreResult();
    void popIn();
    void onOpened(float dt);
    // Closes the card at once and runs the callback, the first time only.
    void closeWith(const AdventureModeChallengeCallback& callback);

    float f_ResolutionFactor = 1.f;
    qx::Vec2 pt_Origin;
    qx::Sprite* p_Bubble = nullptr;
    qx::Sprite* p_Headline = nullptr;
    qx::Node* p_Parent = nullptr;
    int n_Mark = 0;
    int n_Target = 0;
    int n_Achieved = 0;
    std::string s_ChapterTitle;
    std::string s_StageTitle;
    qx::LabelBMFont* p_ChapterTitleLabel = nullptr;
    qx::LabelBMFont* p_StageTitleLabel = nullptr;
    qx::Layer* p_ContentLayer = nullptr;
    qx::Layer* p_TextLayer = nullptr;
    qx::Node* p_Background = nullptr;
    AdventureModeChallengeCallback m_GoToMapCallback;
    AdventureModeChallengeCallback m_RestartCallback;
    qx::Menu* p_Menu = nullptr;
    qx::MenuItem* p_GoToMapButton = nullptr;
    qx::MenuItem* p_TryAgainButton = nullptr;
    int n_Options = kOptionsDefault;
    AdventureModeChallenge* p_Challenge = nullptr;
    bool b_Closing = false;
};
