#pragma once
// The popup that shows the egg of one Easter machine as found: the egg on a panel with a continue button. A
// counted popup. Its opener (the Easter board machine) adds it as its child; continuing closes it once and,
// when the lobby is not open, tells that parent (GameBoardStage::eggCollectedRemoved) before the popup
// removes itself. A popup whose parent is anything else only removes itself.

#include <string>

#include "app/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EasterEggCollectedScreen : public ModalLayer {
public:
    static constexpr int kMenuPriority = -260;

    // The egg of `tag` (an egg-hunt machine; any other tag shows the first egg). Autoreleased; nullptr when
    // the popup cannot be initialised.
    static EasterEggCollectedScreen* create(const std::string& tag);
    bool initWithTag(const std::string& tag);

    // The continue button; acts once.
    void onContinue(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override;

    const std::string& getTag() const { return _tag; }
    qx::Sprite* getEgg() const { return _egg; }
    qx::MenuItem* getContinueButton() const { return _continueButton; }
    bool isClosed() const { return _closed; }

protected:
    EasterEggCollectedScreen() = default;

private:
    std::string _tag;
    qx::Sprite* _panel = nullptr;
    qx::Sprite* _egg = nullptr;
    qx::MenuItem* _continueButton = nullptr;
    bool _closed = false;
};
