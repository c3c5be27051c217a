#pragma once
// The adventure mode's first-time tutorial: a popup layer (it swallows every touch below it) that shows one
// hint screen at a time, 0.4 s after it starts, and moves through numbered steps. Each screen takes one
// press: its buttons do nothing until it is built, and the first press disarms them.
//
// On the map (startFirstExperienceFromMap) the player taps, screen by screen:
//   step 0  the opening screen: CONTINUE (kContinueTag) goes on; SKIP (kSkipExperienceTag) ends the tutorial;
//   step 1  the connect hint (not for a player already connected): the spot over the menu's connect button
//           (kConnectTag) starts the login; SKIP (kSkipConnectTag) goes on without it;
//   step 3  the stage hint: the spot over stage 1 (kStageTag) opens its challenge window;
//   step 5  the window hint: CONTINUE (kWindowContinueTag);
//   step 6  the play hint: PLAY (kPlayTag) enters the challenge's machine and ends the tutorial.
// In the machine (startFirstExperienceFromMachine), step 7: the spot over the challenge's progress bar
// (kProgressBarTag) opens the challenge's progress popup.
// After the first challenge of a map other than the world map (startFirstChallengeCompleteExperienceFromMap):
// page 1's CONTINUE (kFirstPageContinueTag), then page 2's CONTINUE (kSecondPageContinueTag) closes it.
// getGuidedButton() is the button the host's scripted player presses on the screen shown (the tutorial's way
// forward: continue, skip connect, the stage, play, the bar).

#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeCallback.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class AdventureMapLayer;
class AdventureModeChallengeManager;

class AdventureMapFirstExperienceLayer : public ModalLayer {
public:
    static constexpr int kMapStep = 0;
    static constexpr int kMachineStep = 7;
    static constexpr int kFirstChallengeCompleteStep = 11;
    static constexpr float kStartDelay = 0.4f;
    // The window hint's menu sits one step above the other tutorial menus and the popups.
    static constexpr int kWindowScreenPriority = -260;
    static constexpr float kSpotlightRadius = 120.f;
    // The connect hint's spot moves up by this much each time its screen is built.
    static constexpr float kConnectSpotRise = 15.f;
    static constexpr const char* kCloseInfoScreenEvent = "ADVENTURE_MAP_FIRST_TIME_EXPERIENCE_SCREEN_7";
    // The buttons the player presses.
    static constexpr int kSkipExperienceTag = 241301;
    static constexpr int kContinueTag = 241302;
    static constexpr int kConnectTag = 241303;
    static constexpr int kSkipConnectTag = 241304;
    static constexpr int kStageTag = 241305;
    static constexpr int kWindowContinueTag = 241306;
    static constexpr int kPlayTag = 241307;
    static constexpr int kProgressBarTag = 241308;
    static constexpr int kFirstPageContinueTag = 241309;
    static constexpr int kSecondPageContinueTag = 241310;

    static AdventureMapFirstExperienceLayer* create();
    bool init() override;
    // A picture button of the tutorial screens and their popup; a blank one of a nominal size where the pictures
    // are missing, so that the press stays possible.
    static qx::MenuItem* createButton(const std::string& normal, const std::string& pressed, qx::Ref* target,
                                      qx::SEL_MenuHandler handler);

    // The screen point of the first stage (the stage hint) and of the map's connect button (the connect hint).
    virtual const qx::Vec2& getTargetStage() const { return pt_TargetStage; }
    virtual void setTargetStage(const qx::Vec2& point) { pt_TargetStage = point; }
    virtual const qx::Vec2& getTargetFBStage() const { return pt_TargetFBStage; }
    virtual void setTargetFBStage(const qx::Vec2& point) { pt_TargetFBStage = point; }

    // Members of the map without arguments; the map is not held (the tutorial is its child).
    void registerSelectorsForMap(AdventureMapLayer* map, qx::SEL_CallFunc logIn, qx::SEL_CallFunc skip,
                                 qx::SEL_CallFunc stagePressed, qx::SEL_CallFunc playChallenge);
    void registerSelectorsForFirstChallengeComplete(AdventureMapLayer* map, qx::SEL_CallFunc continueCallback);
    void registerSelectorsForProgressBar(AdventureModeChallengeManager* manager, qx::SEL_CallFunc selector);

    // The pictures of the screen the step shows (the stage hint's for the connect hint of a connected player).
    static std::vector<std::string> screenPictures(int step);

    // Step 0, 7 or 11, then the screen after kStartDelay.
    void startFirstExperienceFromMap();
    void startFirstExperienceFromMachine();
    void startFirstChallengeCompleteExperienceFromMap();
    // Builds the screen of the step and advances it.
    void showNextScreen();

    void onContinue(qx::Ref* sender = nullptr);
    void onSkipExperience(qx::Ref* sender = nullptr);
    void onLogInWithFB(qx::Ref* sender = nullptr);
    void onSkipConnect(qx::Ref* sender = nullptr);
    void onStagePressed(qx::Ref* sender = nullptr);
    void onPlayChallengePressed(qx::Ref* sender = nullptr);
    void onProgressBarPressed(qx::Ref* sender = nullptr);
    void onContinuePressedAfterFirstChallengeComplete(qx::Ref* sender = nullptr);

    int getStep() const { return n_Step; }
    void setStep(int step) { n_Step = step; }
    bool isAcceptingInput() const { return b_IsAcceptingInput; }
    qx::Node* getScreenContainer() const { return p_ScreenContainer; }
    qx::MenuItem* getGuidedButton() const { return _guidedButton; }

protected:
    AdventureMapFirstExperienceLayer() = default;

private:
    void startAtStep(int step);
    // The screens; each adds its pictures, then its buttons' menu.
    void buildOpeningScreen();
    void buildConnectScreen();
    void buildStageScreen();
    void buildWindowScreen();
    void buildPlayScreen();
    void buildProgressBarScreen();
    // A page after a first challenge: "11" or "12".
    void buildPage(const std::string& page, float textHeight, qx::SEL_MenuHandler handler, int tag);
    // The dimmer first on every screen; a spotlight when the radius is over 0.
    void addDimmer(float radius, const qx::Vec2& focus);
    // The picture of the map's theme (steps 0 to 6) or of the main map (steps 7 to 12); a blank of a nominal
    // size where it is missing, so the screen keeps its layout and its buttons.
    qx::Sprite* addPicture(const std::string& name, const qx::Vec2& position,
                           const qx::Vec2& anchor = qx::Vec2(0.5f, 0.5f));
    std::string pictureName(const std::string& name) const;
    static std::string pictureName(const std::string& name, int step);
    // Has the workers decode the pictures of the screen of the step.
    void preloadScreen(int step);
    qx::MenuItem* addButton(const std::string& name, qx::SEL_MenuHandler handler, int tag,
                            const qx::Vec2& position = qx::Vec2::ZERO);
    qx::MenuItem* addHitArea(const qx::Size& size, const qx::Vec2& position, qx::SEL_MenuHandler handler, int tag);
    void finishMenu(int priority);
    // Whether a press counts: once per built screen.
    bool takePress();
    void removeScreen();

    qx::Vec2 pt_TargetStage;
    qx::Vec2 pt_TargetFBStage;
    AdventureMapLayer* p_Map = nullptr;
    AdventureModeChallengeCallback sel_LogIn;
    AdventureModeChallengeCallback sel_Skip;
    AdventureModeChallengeCallback sel_StagePressed;
    AdventureModeChallengeCallback sel_PlayChallenge;
    AdventureModeChallengeCallback sel_FirstChallengeCompleteContinue;
    AdventureModeChallengeCallback sel_ProgressBarPressed;
    qx::Node* p_ScreenContainer = nullptr;
    qx::Menu* _menu = nullptr;
    qx::MenuItem* _guidedButton = nullptr;
    bool b_IsAcceptingInput = false;
    int n_Step = kMapStep;
};
