#pragma once
// The symbol-collection side bar of a machine: a panel at the stage's left edge that a spin's collected
// symbols fill. For now only its presence and its slide: the machines that carry it, the bar made for a
// stage, and its moves out of view and back (a feature that takes the screen, such as chosen free spins,
// moves it away). The collection itself comes with its subsystem.
//
// The bar is a child of its stage; it keeps no reference on the stage (the stage owns it).

#include <string>

#include "nodes/Node.h"

namespace qx {
class Layer;
}  // namespace qx

class SymbolCollectionBar : public qx::Node {
public:
    // Exact, case-sensitive match of the whole tag: "phoenix_synergy" only.
    static bool doesThemeHaveSideBar(const std::string& tag);
    // Autoreleased; nullptr without a stage.
    static SymbolCollectionBar* createWithStage(qx::Layer* stage);
    bool initWithStage(qx::Layer* stage);

    // Slides the bar past the stage's left edge in kSlideDuration and turns its button off; a bar already
    // away stays where it is.
    void moveSideBarAway();
    // Slides it back to its place and turns its button on again.
    void moveSideBarBackIn();

    bool isAway() const { return m_bAway; }
    bool isButtonEnabled() const { return m_bButtonEnabled; }
    const qx::Vec2& getHomePosition() const { return m_homePosition; }

    static constexpr float kSlideDuration = 0.3f;
    // The bar's width as a share of the window's.
    static constexpr float kWidthShare = 0.12f;

private:
    SymbolCollectionBar() = default;

    qx::Vec2 m_homePosition;
    bool m_bAway = false;
    bool m_bButtonEnabled = true;
};
