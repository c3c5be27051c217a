#pragma once
// The collection zone's help: a board over a darkened screen and an OK button (kOKTag) that closes it.
// The zone makes it, calls init() and adds it. Rendering thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class CollectionZoneInfoScreen : public ModalLayer {
public:
    static constexpr int kOKTag = 231827;

    CollectionZoneInfoScreen() = default;
    // False when the modal base fails or there is no OK button picture (a help that cannot be closed).
    bool init() override;
    // The pictures it shows, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    void onOK(qx::Ref* sender);

    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getOKButton() const { return _okButton; }

private:
    qx::Sprite* _background = nullptr;
    qx::MenuItem* _okButton = nullptr;
};
