#pragma once
// The how-to-play card of the rotating Santa: a darkened popup with the card, a close button and a play
// button; both close it and post "VIP_CLOSE_INFO_SCREEN".

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Ref;
class Sprite;
}  // namespace qx

class RotatingSantaInstructionsPopup : public ModalLayer {
public:
    // A new card, not autoreleased (the caller owns it); nullptr when it cannot be built.
    static RotatingSantaInstructionsPopup* createPopup();
    ~RotatingSantaInstructionsPopup() override;

    bool initPopup();
    void onClose(qx::Ref* sender);
    // Takes the card and both buttons off their parents.
    void removeSceneCache();

    qx::MenuItem* getCloseButton() const { return m_pCloseButton; }
    qx::MenuItem* getPlayButton() const { return m_pPlayButton; }

protected:
    RotatingSantaInstructionsPopup() = default;

    qx::Sprite* m_pCard = nullptr;
    qx::MenuItem* m_pCloseButton = nullptr;
    qx::MenuItem* m_pPlayButton = nullptr;
};
