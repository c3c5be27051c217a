#pragma once
// The VIP gem store as far as its purchases need it: the popup remembers where it was opened from, the
// purchase source its purchases report ("VIP_" before it). The packs and the purchase flow come with
// the store's own work.

#include <string>

#include "app/ModalLayer.h"

class VipGemStoreLayer : public ModalLayer {
public:
    static VipGemStoreLayer* create();
    bool init() override;
    ~VipGemStoreLayer() override;

    // The store open now (from its init until it closes or goes away), else nullptr.
    static VipGemStoreLayer* Instance();

    void setOpenedFromSource(const std::string& source) { _openedFromSource = source; }
    const std::string& getOpenedFromSource() const { return _openedFromSource; }

    void close();

protected:
    VipGemStoreLayer() = default;

private:
    std::string _openedFromSource;

    static VipGemStoreLayer* s_open;
};
