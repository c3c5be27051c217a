#pragma once
// The popup answering a tap on a locked machine: the gem-locked popup (buy / no) and the unlock popup
// (unlock with gems / close), both built by Tools (ToolsLockedMachinePopups.cpp) the frame after their
// pictures are decoded on the workers.
//
// Each button's callback is a lambda held by a callback block that the popup keeps for as long as it
// lives, so a button can never outlive its callback and no block is left behind once the popup is gone.
// The window-sized touch blocker of ModalLayer keeps the screen below inert while the popup is open.
// Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
}  // namespace qx

class LockedMachinePopup : public ModalLayer {
public:
    // The pictures of the gem-locked popup.
    static constexpr const char* kGemLockedBackground = "gems_locked-machine-popup";
    static constexpr const char* kBuyButton = "gems_button-gems_static";
    static constexpr const char* kBuyButtonPressed = "gems_button-gems_pressed";
    static constexpr const char* kNoButton = "gems_button-no_static";
    static constexpr const char* kNoButtonPressed = "gems_button-no_pressed";
    static constexpr const char* kGemMark = "gems_button-gem";
    // The pictures of the unlock popup: its background names a balance or a level.
    static constexpr const char* kBalanceUnlockBackground = "unlock-machine-balance-popup";
    static constexpr const char* kLevelUnlockBackground = "unlock-machine-level-popup";
    static constexpr const char* kUnlockButton = "btn_unlock_machine_with_gems_static";
    static constexpr const char* kUnlockButtonPressed = "btn_unlock_machine_with_gems_pressed";
    static constexpr const char* kCloseButton = "unlock_machine_x_static";
    static constexpr const char* kCloseButtonPressed = "unlock_machine_x_pressed";

    // What each popup shows, for its opener to have decoded before it builds it (the price's font is the lobby's).
    static std::vector<std::string> gemLockedPictures();
    static std::vector<std::string> unlockPictures(bool balanceUnlock);

    // Counted as an open popup from here on; nullptr when it cannot be initialised.
    static LockedMachinePopup* create(const std::string& tag);
    ~LockedMachinePopup() override;

    const std::string& getThemeTag() const { return _tag; }

    // An image button in its own menu at the popup's priority, placed at (0, 0), whose tap runs the
    // callback. Missing art leaves an empty item of no size, so the popup keeps its buttons.
    qx::MenuItem* addButton(const std::string& normal, const std::string& pressed, std::function<void()> callback);
    // The button that pays (buy, unlock with gems) and the one that dismisses (no, close).
    void setButtons(qx::MenuItem* pay, qx::MenuItem* dismiss);
    qx::MenuItem* getPayButton() const { return _payButton; }
    qx::MenuItem* getDismissButton() const { return _dismissButton; }

    // Off the screen now; the object lives to the end of the frame, so the button callback that asked for
    // it finishes safely.
    void closeNow();
    // Off the screen through a one-step action on the popup (the dismiss buttons).
    void closeByAction();
    bool isClosing() const { return _closing; }

protected:
    LockedMachinePopup() = default;
    bool initWithTag(const std::string& tag);

private:
    std::string _tag;
    std::vector<qx::RefPtr<qx::Ref>> _blocks;
    qx::MenuItem* _payButton = nullptr;
    qx::MenuItem* _dismissButton = nullptr;
    bool _closing = false;
};
