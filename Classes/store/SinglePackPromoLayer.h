#pragma once
// The offer popup of a single pack. For now only what a bundle boost needs of it: the boost's badge is put
// on it (by BundleBoostsService), and an all-in-one offer draws the boost patch itself. Nothing on it is for
// the player to tap yet. Game thread only.

#include "nodes/Layer.h"

namespace qx {
class Dictionary;
class Sprite;
}  // namespace qx

class SinglePackPromoLayer : public qx::Layer {
public:
    static SinglePackPromoLayer* create();

    // The boost patch of an all-in-one offer ("boost_type", "multiplier"), replacing one shown before.
    void addBoostPatchAllInOne(qx::Dictionary* parameters);
    qx::Sprite* getBoostPatch() const { return boostPatch; }

protected:
    SinglePackPromoLayer() = default;

private:
    qx::Sprite* boostPatch = nullptr;
};
