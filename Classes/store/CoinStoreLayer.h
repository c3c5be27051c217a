#pragma once
// The coin and gem store as a machine opens it: a popup the stage creates, names the place it was opened
// from (reported with the store's analytics) and opens on one of its two pages. The target is called back
// when the player closes the store (with whether the caller should keep its dark overlay, true when the
// store only closes to make way for the other store), when the player switches to the other store, and
// when the store cannot open. The catalogue, the packs and the purchase flow come with the store's own
// work; this form holds the page, the callbacks and a close button.
//
// A callback may remove the store: the store keeps itself alive until the callback has returned.

#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

typedef void (qx::Ref::*SEL_StoreClosed)(bool keepOverlay);
#define storeclosed_selector(_SELECTOR) static_cast<SEL_StoreClosed>(&_SELECTOR)

class CoinStoreLayer : public ModalLayer {
public:
    enum class Page { NONE, COINS, GEMS };

    static CoinStoreLayer* create();
    bool init() override;
    ~CoinStoreLayer() override;

    // The store open now (from open until it answers or goes away), else nullptr.
    static CoinStoreLayer* Instance();
    // Where the store open now was opened from: the purchase source its purchases report ("" when none).
    static std::string getPurchaseSource();

    void setOpenedFromSource(const std::string& source) { _openedFromSource = source; }
    const std::string& getOpenedFromSource() const { return _openedFromSource; }

    void openCoinsStore(qx::Ref* target, SEL_StoreClosed closed, qx::SEL_MenuHandler switchStore,
                        qx::SEL_CallFunc failed);
    void openGemsStore(qx::Ref* target, SEL_StoreClosed closed, qx::SEL_MenuHandler switchStore,
                       qx::SEL_CallFunc failed);
    Page getPage() const { return _page; }

    // The player's answers (the close button calls close(false)).
    void close(bool keepOverlay = false);
    // Closes this store, keeping the overlay, and asks the target for the other one.
    void switchToOtherStore();
    void failToOpen();
    void onClose(qx::Ref* = nullptr) { close(false); }

protected:
    CoinStoreLayer() = default;

private:
    void open(Page page, qx::Ref* target, SEL_StoreClosed closed, qx::SEL_MenuHandler switchStore,
              qx::SEL_CallFunc failed);

    std::string _openedFromSource;
    Page _page = Page::NONE;
    qx::Ref* _target = nullptr;
    SEL_StoreClosed _closed = nullptr;
    qx::SEL_MenuHandler _switchStore = nullptr;
    qx::SEL_CallFunc _failed = nullptr;
    // Each answer is given once: a second close or failure does nothing.
    bool _answered = false;

    void answerOnce(SEL_StoreClosed closed, qx::SEL_CallFunc failed, bool keepOverlay);

    static CoinStoreLayer* s_open;
};
