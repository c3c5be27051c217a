#pragma once
// The Christmas home's guided tour, shown on the first visit and again from the info popup: a chain of
// darkened screens that explain the home, let the player hang a first ornament on the tree (the gift slider
// in its first-time mode), offer the social-network login, and end by pressing two of the home's own
// buttons for the player: the snapshot button (the home calls Continue() when its snapshot screen closes),
// then the play button that leads to the Christmas workshop machine.
//
// 1 -> 2 -> 3 -> 4 (an ornament is dropped) -> 5 -> the login offer when not logged in -> 6 -> the snapshot
// button -> (Continue) 8 -> the end. The player may also leave the tour on any screen (the home's back key):
// it ends there without pressing play. Each screen replaces the one before. The home adds the tour at z 22
// and lends it its slider, its two ornament nodes and the two buttons, none of them owned here; the remove
// call-back's target is kept alive until the tour ends. Nothing is persisted here but the first ornament's
// place. Rendering thread only.

#include <initializer_list>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "events/christmas/ChristmasRemoveCallback.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasHomeGiftSliderLayer;

class ChristmasFirstExperience : public qx::Layer {
public:
    static constexpr int kMenuTouchPriority = -259;
    // How far the slider and the two ornament nodes rise over the screen-4 cover.
    static constexpr int kRaiseZOrder = 100;
    static constexpr int kScreen4ArrowZOrder = 100;
    static constexpr float kDimSeconds = 1.0f;
    static constexpr float kDimOpacity = 200.f;
    static constexpr float kBobSeconds = 1.0f;
    static constexpr float kFlyToStarSeconds = 0.2f;
    static constexpr float kStarWaitSeconds = 0.5f;
    static constexpr const char* kLoginSource = "christmas_tour";

    static ChristmasFirstExperience* create();
    // The pictures of screen `number` (as getScreen counts them). Each screen holds those of the screens
    // that may follow it decoded, so that the tap that shows the next one decodes nothing.
    static std::vector<std::string> screenPictures(int number);
    bool init() override;
    ~ChristmasFirstExperience() override;

    // Also puts the slider in its first-time mode.
    void setReferences(ChristmasHomeGiftSliderLayer* slider, qx::Node* upperNode, qx::Node* lowerNode,
                       qx::MenuItem* snapshotButton, qx::MenuItem* playButton);
    void registerRemoveCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    // Screen 8, once the home's snapshot screen has closed.
    void Continue();
    // Ends the tour where it stands, without pressing play: the slider leaves its first-time mode, lowered and
    // back under the home's screens, the tour's drop call-back forgotten; the home is called back once.
    void skip();
    void replaceDisplayedLayer(qx::Node* node);

    void showScreen1();
    void showScreen2();
    void showScreen3();
    void showScreen4();
    void showScreen5();
    void showConncetToFBScreen();
    void showScreen6();
    void showScreen8();

    void onScreen1Press(qx::Ref* sender = nullptr);
    void onScreen2Press(qx::Ref* sender = nullptr);
    void onScreen3Press(qx::Ref* sender = nullptr);
    void onScreen4Press(qx::Ref* sender = nullptr);
    void onOrnamentDrop(qx::Node* sender, void* ornament);
    void onProceedToScreen6(qx::Ref* sender = nullptr);
    void onScreen5Press(qx::Ref* sender = nullptr);
    void onConnectToFB(qx::Ref* sender = nullptr);
    void onProceed(qx::Ref* sender = nullptr);
    void doNothing(qx::Ref* sender = nullptr);
    void onProceedToEnd(qx::Ref* sender = nullptr);

    // The screen's number as the tour counts them (7 stands for the login offer), 0 between screens.
    int getScreen() const { return screen; }
    qx::Node* getDisplayedLayer() const { return displayedLayer; }
    const qx::Vec2& getStarPoint() const { return starPoint; }
    qx::MenuItem* getTouchBlocker() const { return touchBlocker; }
    qx::Sprite* getScreen4Arrow() const { return screen4Arrow; }
    qx::MenuItem* getButtonToPressNext() const { return buttonToPressNext; }

    static constexpr int kConnectScreen = 7;

protected:
    ChristmasFirstExperience() : removeCallback(ChristmasRemoveCallback::Hold::RETAINED) {}

private:
    qx::Sprite* place(qx::Node* parent, const char* name, float x, float y, float xw, float yh,
                      const qx::Vec2& anchor = qx::Vec2(0.5f, 0.5f));
    void bob(qx::Node* arrow, const qx::Vec2& by);
    qx::MenuItem* tapAnywhere(qx::Node* parent, qx::SEL_MenuHandler selector);
    void raiseOverCover(int by);
    // Lets go of the pictures held for the screens after the last one and asks for those of these.
    void decodeAhead(std::initializer_list<int> screens);

    ChristmasRemoveCallback removeCallback;
    qx::Node* displayedLayer = nullptr;
    int screen = 0;
    ChristmasHomeGiftSliderLayer* slider = nullptr;
    qx::Node* upperNode = nullptr;
    qx::Node* lowerNode = nullptr;
    qx::MenuItem* snapshotButton = nullptr;
    qx::MenuItem* playButton = nullptr;
    qx::Vec2 starPoint;
    qx::MenuItem* touchBlocker = nullptr;
    qx::Sprite* screen4Arrow = nullptr;
    qx::MenuItem* buttonToPressNext = nullptr;
    bool raisedOverCover = false;
    qx::PicturesAhead nextScreens;
};
