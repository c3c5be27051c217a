#pragma once
// The daily leprechaun popup, a counted popup: a picture telling the player that the leprechaun visits this
// machine today, with a close button. Its opener (BaseStage::dispDailyLeprechaunPopup) marks it seen and adds
// it, so it shows once per installation; the popup itself only shows the picture and closes. The close
// button's menu takes touches at -260, ahead of the popup's own blocker at -259.

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class DailyLeprechaunPopup : public ModalLayer {
public:
    static constexpr int kMenuPriority = -260;
    static constexpr const char* kFolder = "Others/LeprechaunSurprise/";

    static DailyLeprechaunPopup* create();
    bool init() override;
    ~DailyLeprechaunPopup() override;

    // The close button: the popup removes itself with clean-up.
    void onClose(qx::Ref* sender = nullptr);
    // Hands the picture and the button back to the resource cache (each only when present).
    void removeSceneCache();

    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getCloseButton() const { return _closeButton; }

protected:
    DailyLeprechaunPopup() = default;

private:
    qx::Sprite* _background = nullptr;
    qx::MenuItem* _closeButton = nullptr;
};
