#pragma once
// The daily hot-machine popup, a counted popup over the machine: a picture that tells the player that today
// this machine is hot, with a play button and a close button. Both only close it: the machine behind is
// already the hot one. Its opener (BaseStage::dispDailyHotMachinePopup) marks it seen, so it shows once per
// installation.

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class DailyHotMachinePopup : public ModalLayer {
public:
    static constexpr int kMenuPriority = -259;

    static DailyHotMachinePopup* create();
    bool init() override;
    ~DailyHotMachinePopup() override;

    // Either button: the popup removes itself with clean-up.
    void onClose(qx::Ref* sender = nullptr);
    // Hands the picture and the buttons back to the resource cache (each only when present).
    void removeSceneCache();

    qx::Sprite* getPicture() const { return _picture; }
    qx::MenuItem* getPlayButton() const { return _playButton; }
    qx::MenuItem* getCloseButton() const { return _closeButton; }

protected:
    DailyHotMachinePopup() = default;

private:
    qx::Sprite* _picture = nullptr;
    qx::MenuItem* _playButton = nullptr;
    qx::MenuItem* _closeButton = nullptr;
};
