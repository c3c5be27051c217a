#pragma once
// The popup over the lobby while the server keeps this player's game locked: the stored message
// ("game_locked_message_to_display"), a contact button and a close button. The lobby adds and removes it
// from the stored lock; the locked game cannot be played past it.
//
// How a player uses it: tap the contact button (tag kContactButtonTag, caption "CONTACT US") to open the
// support feedback screen, or the exit button (tag kCloseButtonTag) to end the game (the application's
// end: the director, then the Java half).

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
}  // namespace qx

class VelloraLockLayer : public ModalLayer {
public:
    static constexpr const char* kMessageKey = "game_locked_message_to_display";
    static constexpr int kCloseButtonTag = 3166;
    static constexpr int kContactButtonTag = 3167;

    static VelloraLockLayer* create();
    bool init() override;
    void initLoad();

    void onClose(qx::Ref* sender = nullptr);
    void onFeedback(qx::Ref* sender = nullptr);
    qx::LabelBMFont* getMessageLabel() const { return _message; }
    qx::MenuItem* getContactButton() const { return _contact; }
    qx::MenuItem* getCloseButton() const { return _close; }

protected:
    VelloraLockLayer() = default;

private:
    qx::LabelBMFont* _message = nullptr;
    qx::MenuItem* _contact = nullptr;
    qx::MenuItem* _close = nullptr;
};
