#pragma once
// The screen the Easter board machine shows when the player wins the egg of a theme: the egg (twinkling) in
// its box over a screen darkened at once, and one button (the information screen's My Collection picture)
// that closes it. Added by the board machine as its child; closing tells it first (when the lobby is not
// running), so it shows the gallery or the completion screen next. The button acts once.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EasterEggCollectedScreen : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/Easter/EggCollectedScreen/";
    static constexpr int kCloseTag = 231842;

    // The egg of `themeTag` (a tag outside the ten themes shows egg number 1). Autoreleased; nullptr when the
    // box does not load (logged).
    static EasterEggCollectedScreen* create(const std::string& themeTag);
    // The pictures it makes sprites of as it opens for the egg of a machine's tag, for the machine to have
    // decoded ahead.
    static std::vector<std::string> pictures(const std::string& themeTag);
    bool initWithTag(const std::string& themeTag);

    void onClose(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override { onClose(sender); }

    const std::string& getTag() const { return _tag; }
    qx::Sprite* getBox() const { return _box; }
    qx::Sprite* getEgg() const { return _egg; }
    qx::MenuItem* getCloseButton() const { return _button; }
    bool isClosed() const { return _closed; }

protected:
    EasterEggCollectedScreen() = default;
    ~EasterEggCollectedScreen() override;

private:
    std::string _tag;
    qx::Sprite* _box = nullptr;
    qx::Sprite* _egg = nullptr;
    qx::MenuItem* _button = nullptr;
    bool _closed = false;
};
