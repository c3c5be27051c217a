#pragma once
// An introduction to the egg hunt: the shadow of the open machine's egg in a box over a darkened screen, with
// a play button and a close button, both of which close it (no click). Nothing in the game opens it yet.

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EasterEggHuntingIntro : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/Easter/EggHuntingIntro/";
    static constexpr int kPlayTag = 231844;
    static constexpr int kCloseTag = 231845;

    // Autoreleased; nullptr when the box does not load (logged).
    static EasterEggHuntingIntro* create();
    bool init() override;

    void onClose(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override { onClose(sender); }

    qx::Sprite* getBox() const { return _box; }
    qx::Sprite* getShadowEgg() const { return _egg; }
    qx::MenuItem* getPlayButton() const { return _playButton; }
    qx::MenuItem* getCloseButton() const { return _closeButton; }

protected:
    EasterEggHuntingIntro() = default;
    ~EasterEggHuntingIntro() override;

private:
    qx::Sprite* _box = nullptr;
    qx::Sprite* _egg = nullptr;
    qx::MenuItem* _playButton = nullptr;
    qx::MenuItem* _closeButton = nullptr;
    bool _closed = false;
};
