#pragma once
// The black-diamond store popup: created with a responder and two of its operations, called when the
// player closes the store and when the store cannot open. The packs and the purchase flow come with the
// store's own work; this form holds the callbacks and a close button.
//
// A callback may remove the store: the store keeps itself alive until the callback has returned.

#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

class BlackDiamondStoreLayer : public ModalLayer {
public:
    static BlackDiamondStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closed,
                                                       qx::SEL_CallFunc failed);
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closed, qx::SEL_CallFunc failed);
    ~BlackDiamondStoreLayer() override;

    // The store open now (from its init until it answers or goes away), else nullptr.
    static BlackDiamondStoreLayer* Instance();

    void setOpenedFromSource(const std::string& source) { _openedFromSource = source; }
    const std::string& getOpenedFromSource() const { return _openedFromSource; }

    void close();
    void failToOpen();
    void onClose(qx::Ref* = nullptr) { close(); }

protected:
    BlackDiamondStoreLayer() = default;

private:
    void answer(qx::SEL_CallFunc selector);

    std::string _openedFromSource;
    qx::Ref* _responder = nullptr;
    qx::SEL_CallFunc _closed = nullptr;
    qx::SEL_CallFunc _failed = nullptr;
    bool _answered = false;

    static BlackDiamondStoreLayer* s_open;
};
