#pragma once
// One closed scroll of the Egyptian match: a menu item that rolls shut and open again when picked
// (startAnimation), showing only as much of itself (and of the symbol laid on it) as is unrolled. Its rod,
// a separate item of the same menu, rides on the open edge.
//
// Per frame the open percent moves by the opening speed (percent per second): after startAnimation it
// closes at 120 % a second to 0, then opens at 120 % a second back to 100. What shows is
// 100 x sin(open / 100 x 90 degrees) percent of the width, from the left edge; while the scroll is not
// fully open it is drawn under a scissor of that width and twice its height, centred on its y.
//
// A scroll counts as picked only once its pick has run (markPicked); a press let go outside it picks nothing.
// Its opacity is its node's own, cascaded to its images and children.

#include <string>

#include "base/Selectors.h"
#include "menus/MenuItemImage.h"

class EgyptMatchSymbolMenuItem : public qx::MenuItemImage {
public:
    static constexpr float kOpeningSpeed = 120.f;
    static constexpr int kNoType = -1;

    // A missing picture stands as an empty image of standInSize (logged), so the scroll is still pressed.
    static EgyptMatchSymbolMenuItem* create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, qx::Ref* target, qx::SEL_MenuHandler selector,
                                            const qx::Size& standInSize);
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             qx::Ref* target, qx::SEL_MenuHandler selector, const qx::Size& standInSize);

    void update(float dt) override;
    void visit() override;
    void setOpacity(qx::GLubyte opacity) override;
    void selected() override;

    void setScrollSprite(qx::Node* rod) { scrollSprite = rod; }
    qx::Node* getScrollSprite() const { return scrollSprite; }
    void setSymbolType(int type) { symbolType = type; }
    int getType() const { return symbolType; }
    bool getWasSelected() const { return wasSelected; }
    void markPicked() { wasSelected = true; }
    // Whether the opened symbol has taken the scroll's place in the grid.
    bool isShownOpen() const { return shownOpen; }
    void markShownOpen() { shownOpen = true; }

    void startAnimation() { openingSpeed = -kOpeningSpeed; }
    void setWidthVisibilityPercent(float percent);
    float getOpenPercent() const { return openPercent; }
    float getShownPercent() const { return shownPercent; }
    float getOpeningSpeed() const { return openingSpeed; }
    // The scissor the scroll is drawn under, in the space of its parent; false while it is fully open.
    bool clipRectInParent(qx::Rect& rect) const;

    // Every child waits `delay` seconds and then fades out over `duration`.
    void fadeOutChildren(float delay, float duration);

protected:
    EgyptMatchSymbolMenuItem() = default;
    void placeRod();

    qx::Node* scrollSprite = nullptr;
    bool wasSelected = false;
    bool shownOpen = false;
    int symbolType = kNoType;
    float openPercent = 100.f;
    float shownPercent = 100.f;
    float openingSpeed = 0.f;
};
