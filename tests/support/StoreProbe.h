#pragma once
// The coin and gem stores as the screens' tests see them through the store opener: the catalogues a store
// needs, which store the opener holds, and the store's own exit button and tab.
//
//   qxtest::StoreProbe::cataloguesLoaded();
//   lobby->onCoinsBalanceButtonClicked();
//   EXPECT_EQ(qxtest::StoreProbe::pageOf(lobby->getStoreOpener()), qxtest::StoreProbe::Page::COINS);
//   qxtest::StoreProbe::pressTab(lobby->getStoreOpener());   // to the gem store

#include "net/CoinStoreService.h"
#include "store/CoinStoreLayer.h"
#include "store/GemCoinStoreLayer.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/StoreLayer.h"

namespace qxtest {

struct StoreProbe {
    enum class Page { NONE, COINS, GEMS };

    // Both catalogues have arrived (the opener opens stores only then); back to nothing loaded with false.
    static void cataloguesLoaded(bool loaded = true) {
        CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
        catalogue->setCoinStoreLoaded(loaded);
        catalogue->setVipCoinStoreLoaded(loaded);
    }

    static StoreLayer* storeOf(const CoinStoreLayer* opener) { return opener ? opener->getStore() : nullptr; }

    // A coin store (plain or VIP), a gem store, or none.
    static Page pageOf(const CoinStoreLayer* opener) {
        StoreLayer* store = storeOf(opener);
        if (!store) return Page::NONE;
        return dynamic_cast<SimpleCoinStoreLayer*>(store) ? Page::COINS : Page::GEMS;
    }

    // The store's exit button.
    static void pressExit(const CoinStoreLayer* opener) {
        StoreLayer* store = storeOf(opener);
        // The press may free the store: it is told apart before.
        if (auto* coins = dynamic_cast<SimpleCoinStoreLayer*>(store)) {
            coins->onClose();
        } else if (auto* gems = dynamic_cast<GemCoinStoreLayer*>(store)) {
            gems->onClose();
        }
    }

    // The coin store's gem tab, or the gem store's coin tab.
    static void pressTab(const CoinStoreLayer* opener) {
        StoreLayer* store = storeOf(opener);
        if (auto* coins = dynamic_cast<SimpleCoinStoreLayer*>(store)) {
            coins->onGem();
        } else if (auto* gems = dynamic_cast<GemCoinStoreLayer*>(store)) {
            gems->onCoinStore();
        }
    }
};

}  // namespace qxtest
