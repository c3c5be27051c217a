#pragma once
// The information screen of the World Cup gallery: its background over a darkened screen and an OK button
// (click) that closes it.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class WorldCupInfo : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/Collections/WorldCup/Info/";
    static constexpr int kOKTag = 231837;

    // Autoreleased; nullptr when the background does not load (logged).
    static WorldCupInfo* create();
    // The pictures the screen shows (its background and OK button), for its opener to have decoded first
    // (openScreenWhenDecoded).
    static std::vector<std::string> pictures();
    bool init() override;

    void onOK(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override { onOK(sender); }

    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getOKButton() const { return _okButton; }

protected:
    WorldCupInfo() = default;
    ~WorldCupInfo() override;

private:
    qx::Sprite* _background = nullptr;
    qx::MenuItem* _okButton = nullptr;
    bool _closed = false;
};
