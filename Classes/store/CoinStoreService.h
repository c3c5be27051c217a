#pragma once
// The coin and VIP coin catalogues of the store, fetched from the game server; fire and forget. The
// catalogue replies are read by the store itself; here they are only asked for. Game thread only.

#include "base/Ref.h"

class CoinStoreService : public qx::Ref {
public:
    static CoinStoreService* sharedCoinStoreService();

    void fetchCoinStore();
    void fetchVipCoinStore();
    void responseCoinStore(qx::Ref* reply);
    void responseVipCoinStore(qx::Ref* reply);

private:
    CoinStoreService() = default;
};
