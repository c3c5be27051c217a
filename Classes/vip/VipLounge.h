#pragma once
// The VIP lounge screen. Its machine tiles and decorations come with the lounge's own work; machines leave
// to it through scene().

#include "nodes/Layer.h"

namespace qx {
class Scene;
}  // namespace qx

class VipLounge : public qx::Layer {
public:
    static qx::Scene* scene();
    static VipLounge* create();
    bool init() override;
    ~VipLounge() override;
    // The lounge while it exists, else nullptr.
    static VipLounge* Instance();

protected:
    VipLounge() = default;
};
