#pragma once
// The information screen of a hunt gallery: its background over a darkened screen and one button below the
// middle that closes it (no click). Opened over the Easter gallery, by its info button or by itself for a
// player with no egg yet.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EasterEggGalleryInfo : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/Easter/EggGalleryInfoScreen/";
    static constexpr const char* kButton = "egg_gallery_info_MY-COLLECTION";
    static constexpr int kCloseTag = 231841;

    // The background's bare image name. Autoreleased; nullptr when the background does not load (logged).
    static EasterEggGalleryInfo* create(const std::string& backgroundImageName);
    bool initWithBackground(const std::string& backgroundImageName);
    // The pictures the screen shows over that background: the background and the button's two.
    static std::vector<std::string> pictures(const std::string& backgroundImageName);

    void onClose(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override { onClose(sender); }

    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getCloseButton() const { return _button; }

protected:
    EasterEggGalleryInfo() = default;
    ~EasterEggGalleryInfo() override;

private:
    qx::Sprite* _background = nullptr;
    qx::MenuItem* _button = nullptr;
    bool _closed = false;
};
