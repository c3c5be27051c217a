#pragma once
// The common ground of the hunt and cup galleries (Easter eggs, World Cup cups): a window-sized popup over a
// darkened screen, its background at the window's centre and one row of buttons in a single menu at the
// popup priority (anchor and position at the origin, so button positions are window coordinates): play the
// gallery's machine, back, information and a start-over button that is built hidden and stays hidden.
//
// Listeners: the opener registers a continue listener (the play-machine button) and a back listener (the back
// button), each a target and a selector without arguments, not retained (the opener is the gallery's parent or
// outlives it). Play and back click, call their listener when one is set, and then the gallery removes itself
// from its parent; the first press closes it, later presses do nothing.
//
// When the player may not enter the gallery's machine, the play-machine button is disabled and hidden and the
// back button moves to half the background's width, keeping its height. Rendering thread only.

#include <string>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class CollectionGalleryLayer : public ModalLayer {
public:
    // The start-over button's picture (both states), shared by every gallery.
    static constexpr const char* kStartOverImage = "Others/Easter/easter_start_over";

    void registerListenerOnContinue(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerListenerOnBack(qx::Ref* target, qx::SEL_CallFunc selector);

    // The play-machine button: click, the continue listener when set, then the gallery goes.
    virtual void onPlayMachine(qx::Ref* sender = nullptr);
    // The back button: click, the back listener when set, then the gallery goes.
    virtual void onBack(qx::Ref* sender = nullptr);
    // The play-machine button's action under its older name.
    void onContinue(qx::Ref* sender = nullptr) { onPlayMachine(sender); }
    // Without its back button the gallery closes on a tap anywhere, as back.
    void onTapToClose(qx::Ref* sender) override;

    bool hasContinueListener() const { return _continueSet; }
    bool hasBackListener() const { return _backSet; }
    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getBackButton() const { return _backButton; }
    qx::MenuItem* getPlayMachineButton() const { return _playButton; }
    qx::MenuItem* getContinueButton() const { return _playButton; }
    qx::MenuItem* getInfoButton() const { return _infoButton; }
    qx::MenuItem* getResetButton() const { return _resetButton; }
    bool isClosed() const { return _closed; }

protected:
    CollectionGalleryLayer() = default;
    ~CollectionGalleryLayer() override;

    // The modal base, both listeners cleared, the darkening (0.3 s to 180) and the background picture (a
    // bare image name) at the window's centre. False when the modal base fails or the background does not
    // load (logged): the opener then carries on without the gallery.
    bool initGallery(const std::string& backgroundImage, const char* owner);
    // A two-state image button of bare image names; nothing (logged) when a picture does not load.
    qx::MenuItem* makeButton(const std::string& normal, const std::string& selected, qx::SEL_MenuHandler handler);
    // The four buttons, built from their pictures (play, back and info by name, the start-over from
    // kStartOverImage), positioned by the subclass afterwards.
    void makeButtons(const std::string& play, const std::string& back, const std::string& info,
                     qx::SEL_MenuHandler infoHandler, qx::SEL_MenuHandler resetHandler);
    // One menu at the popup priority with the given buttons (a missing one is passed over); the start-over
    // button is hidden. Without a back button the gallery closes on any tap instead (logged).
    void addButtonMenu(std::initializer_list<qx::MenuItem*> order);
    // Rule of the machine the player may not enter: play disabled and hidden, back at half the background's
    // width, keeping its height.
    void hidePlayMachineButton();
    // Closes once and calls the listener when it is set; then the gallery leaves its parent. False when the
    // gallery had closed already.
    bool closeCalling(bool set, qx::Ref* target, qx::SEL_CallFunc selector);

    qx::Sprite* _background = nullptr;
    qx::MenuItem* _backButton = nullptr;
    qx::MenuItem* _playButton = nullptr;
    qx::MenuItem* _infoButton = nullptr;
    qx::MenuItem* _resetButton = nullptr;
    const char* _owner = "CollectionGalleryLayer";

private:
    bool _continueSet = false;
    qx::Ref* _continueTarget = nullptr;
    qx::SEL_CallFunc _continueSelector = nullptr;
    bool _backSet = false;
    qx::Ref* _backTarget = nullptr;
    qx::SEL_CallFunc _backSelector = nullptr;
    bool _closed = false;
};
