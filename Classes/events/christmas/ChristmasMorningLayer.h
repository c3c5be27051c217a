#pragma once
// The "Merry Christmas" greeting on the first lobby visit of Christmas morning: a picture and a button
// that closes it. Rendering thread only.

#include "app/ModalLayer.h"

namespace qx {
class MenuItem;
}  // namespace qx

class ChristmasMorningLayer : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/Christmas2014/";

    static ChristmasMorningLayer* create();
    bool init() override;
    void onClose(qx::Ref* sender = nullptr);

    qx::MenuItem* getCloseButton() const { return closeButton; }

protected:
    ChristmasMorningLayer() = default;

private:
    qx::MenuItem* closeButton = nullptr;
};
