#pragma once
// The VIP coin store as far as its purchases need it: the popup remembers where it was opened from, the
// purchase source its purchases report ("VIP_" before it). The packs and the purchase flow come with
// the store's own work.

#include <string>

#include "app/ModalLayer.h"

class VipCoinStoreLayer : public ModalLayer {
public:
    static VipCoinStoreLayer* create();
    bool init() override;
    ~VipCoinStoreLayer() override;

    // The store open now (from its init until it closes or goes away), else nullptr.
    static VipCoinStoreLayer* Instance();

    void setOpenedFromSource(const std::string& source) { _openedFromSource = source; }
    const std::string& getOpenedFromSource() const { return _openedFromSource; }

    void close();

protected:
    VipCoinStoreLayer() = default;

private:
    std::string _openedFromSource;

    static VipCoinStoreLayer* s_open;
};
