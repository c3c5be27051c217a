#pragma once
// The popup over the lobby while the server keeps this player's game locked: the stored message
// ("game_locked_message_to_display") and a contact button. The lobby adds and removes it; it never
// closes itself.

#include "app/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
}  // namespace qx

class VelloraLockLayer : public ModalLayer {
public:
    static constexpr const char* kMessageKey = "game_locked_message_to_display";

    static VelloraLockLayer* create();
    bool init() override;

    void onContactPressed(qx::Ref* sender);
    qx::LabelBMFont* getMessageLabel() const { return _message; }
    qx::MenuItem* getContactButton() const { return _contact; }

protected:
    VelloraLockLayer() = default;

private:
    qx::LabelBMFont* _message = nullptr;
    qx::MenuItem* _contact = nullptr;
};
