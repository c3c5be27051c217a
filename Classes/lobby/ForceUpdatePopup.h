#pragma once
// The popup that replaces the lobby when this version of the game may no longer be played: the server's
// message over a darkened screen and, when the stored record asks for it, one button (to the store page or
// to the feedback screen). It has no close control.
//
// Touches: the popup's catch-all handler takes every touch at kBlockerPriority, ahead of every other popup
// and of the lobby's menus; its own button sits in a menu one step ahead of that (kButtonPriority), so it
// stays pressable while everything else is blocked.
//
// The record is the stored "app_kill_switch" dictionary; a missing record or key reads as false / "".

#include <functional>
#include <string>

#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class ForceUpdatePopup : public ModalLayer {
public:
    static constexpr int kBlockerPriority = -359;
    static constexpr int kButtonPriority = -360;
    static constexpr const char* kFolder = "Others/KillSwitch/";
    static constexpr const char* kFallbackMessage =
        "The app version you are using needs to be updated.\nPlease download the new one to play.";

    using ButtonHandler = std::function<void(qx::Ref*)>;

    static ForceUpdatePopup* createWithRecord(qx::Dictionary* record, const ButtonHandler& onButton);
    bool initWithRecord(qx::Dictionary* record, const ButtonHandler& onButton);

    qx::Sprite* getBackground() const { return _background; }
    qx::LabelBMFont* getMessageLabel() const { return _message; }
    // nullptr when the record shows no button.
    qx::MenuItem* getButton() const { return _button; }

protected:
    ForceUpdatePopup() = default;

private:
    qx::Sprite* _background = nullptr;
    qx::LabelBMFont* _message = nullptr;
    qx::MenuItem* _button = nullptr;
    // Its labels read their font's page as they first draw, a frame or more after the lobby's load builds it (as
    // the transition shows it): the page is decoded meanwhile and held while it is up.
    qx::PicturesAhead _fontPages;
};
