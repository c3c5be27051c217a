#pragma once
// A super card shown enlarged over the screen: the card's front grows from the card's place on screen to the
// middle of the window over a darkened screen. A tap anywhere closes it; the close callback is called and the
// popup removes itself. Rendering thread only.

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class Sprite;
}  // namespace qx

class SuperCard;

class SuperCardDisplayLayer : public ModalLayer {
public:
    static constexpr float kEnlargedScale = 2.f;
    static constexpr float kGrowDuration = 0.3f;

    // Autoreleased; nullptr without a card or without its front picture.
    static SuperCardDisplayLayer* createWithSuperCard(SuperCard* card);
    void setSelectorOnClose(qx::Ref* target, qx::SEL_CallFunc selector);
    void onTapToClose(qx::Ref* sender) override;

    qx::Sprite* getEnlargedCard() const { return m_card; }

protected:
    SuperCardDisplayLayer() = default;

private:
    bool initWithSuperCard(SuperCard* card);

    qx::Sprite* m_card = nullptr;
    qx::Ref* m_target = nullptr;
    qx::SEL_CallFunc m_onClose = nullptr;
};
