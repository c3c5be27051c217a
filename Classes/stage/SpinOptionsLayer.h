#pragma once
// The spin options of the open machine screen: the player's spin speed (normal, quick, turbo) and the
// auto-spin switch. The screen keeps the layer as a hidden child for its whole life; the speed buttons of
// the screen call onQuickSpin / onTurboSpin, and holding the spin button posts "MENUITEM_AUTO_SPIN_PRESSED",
// which reaches onAutoSpin. Auto spin has no count: once on it lasts until switched off by the player or
// by the screen (stopAutoSpin). The small sliding menu it carries only matters through closeSlider and
// setBtnEnabled, since the layer is never shown.
//
// A speed press saves the new speed at once (AppSettings::setSpinSpeedConfiguration), so the next screen
// starts with it; each screen starts at normal speed and replays the saved one through its own buttons.
// Rendering thread only.

#include <string>
#include <vector>

#include "data/SpinSpeed.h"
#include "nodes/Layer.h"

namespace qx {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace qx

class SpinOptionsLayer : public qx::Layer {
public:
    static constexpr const char* kAutoSpinPressedEvent = "MENUITEM_AUTO_SPIN_PRESSED";

    static SpinOptionsLayer* create();
    // The auto-spin button's and the arrow's pictures in each state, which a press swaps in its frame.
    static std::vector<std::string> statePictures();
    bool init() override;
    ~SpinOptionsLayer() override;

    // Quick: 0 -> 1, 1 -> 0, 2 -> 1. Turbo: 0 -> 2, 1 -> 2, 2 -> 0. A speed outside 0 to 2 stays.
    void onQuickSpin(qx::Ref* sender = nullptr);
    void onTurboSpin(qx::Ref* sender = nullptr);
    // Ignored while the screen (the parent) is busy; otherwise flips auto spin and lets the screen start
    // the first automatic spin or restore its buttons.
    void onAutoSpin(qx::Ref* sender = nullptr);
    // Sets the flag and nothing else: screens suspend and resume auto spin around their own features.
    void setAutoSpin(bool on) { m_bAutoSpin = on; }
    bool areAutoSpinsLeft() const { return m_bAutoSpin; }
    void stopAutoSpin();

    void onToggleActive(qx::Ref* sender = nullptr);
    void closeSlider();
    // Disabling first closes the sliding menu.
    void setBtnEnabled(bool enabled);
    void onBackground(qx::Ref* = nullptr) {}

    bool isSliderOpen() const { return m_bSliderOpen; }
    qx::Menu* getMenu() const { return m_pMenu; }

    // Read directly by the machine screen: 0 normal, 1 quick, 2 turbo.
    int m_nSpinSpeed = SPIN_SPEED_NORMAL;

protected:
    SpinOptionsLayer() = default;

private:
    void reportSpeedPress(const char* event, int ownSpeed);
    void updateSpinHighlight();
    void showAutoSpinImages();
    void showArrowImages();
    void moveSlider();

    bool m_bAutoSpin = false;
    bool m_bSliderOpen = false;
    qx::Vec2 m_ptSliderClosed;
    qx::Vec2 m_ptSliderOpen;
    qx::Sprite* m_pBox = nullptr;
    qx::MenuItemImage* m_pArrowItem = nullptr;
    qx::MenuItemImage* m_pAutoSpinItem = nullptr;
    qx::MenuItemImage* m_pQuickSpinItem = nullptr;
    qx::Menu* m_pMenu = nullptr;
};
