#pragma once
// The gem store of the VIP lounge: the gem store with the VIP art, the first four packs of the VIP gem
// list and the sale type "VIP_GEM_STORE"; its tab needs the VIP catalogue, and its close posts no
// "STORE_CLOSED". The player uses it as the gem store (the same button tags, GemCoinStoreLayer).

#include <string>
#include <vector>

#include "store/GemCoinStoreLayer.h"

class VipGemStoreLayer : public GemCoinStoreLayer {
public:
    static VipGemStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed,
                                                 qx::SEL_CallFuncO coinStore);
    // The VIP gem store loaded now, else nullptr.
    static VipGemStoreLayer* Instance();
    // The pictures the VIP gem store shows (and its fonts' pages), decoded on the workers before it opens,
    // and by the VIP coin store's tab ahead of it.
    static std::vector<std::string> pictures() { return picturesOf(kVipLook); }
    ~VipGemStoreLayer() override;

    void removeSceneCache() override;

protected:
    VipGemStoreLayer() = default;
    const Look& look() const override { return kVipLook; }
    void registerInstance() override;
    // Its tab opens the VIP coin store: that store's pictures are decoded ahead.
    std::vector<std::string> tabStorePictures() const override;

    static const Look kVipLook;
};
