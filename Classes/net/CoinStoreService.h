#pragma once
// The store catalogue: the coin, gem and black-diamond packs the stores sell, and the VIP coin and gem
// packs, with the running sale's id and default pack, and the fixed price of every store product. Made on
// first use and kept for the process; it starts with built-in packs (the plain and VIP gem lists sharing
// their records), and the catalogue replies read by the request hub (TaskManager::responseCoinStore /
// responseVipCoinStore) replace them. Nothing of it is saved. Game thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class CoinStoreService : public qx::Ref {
public:
    static CoinStoreService* sharedCoinStoreService();
    // Lets go of the shared service; the next sharedCoinStoreService() builds a fresh one.
    static void releaseCoinStoreService();

    // The store product id a catalogue names a pack by: a pack tag ("coinpack3", "gempack14") or that product
    // id written in full; "" for anything else (ProductValues::productIdOfPack).
    static std::string productIdOfPack(const std::string& tagOrProductId);

    // Asks for the ordinary and the VIP catalogue (fire and forget; the hub reads the replies).
    void fetchCoinStore();
    void fetchVipCoinStore();
    // The form body of both requests: the common parameters, "score" and "openid".
    static std::string catalogueRequestBody();

    // Pack lists (engine arrays of CoinPackSaleData, GemPackSaleData, BlackDiamondPackSaleData). A list
    // handed over replaces the one held, which is released; null is kept as an empty list.
    qx::Array* getCoinPacks() const { return _coinPacks; }
    qx::Array* getGemPacks() const { return _gemPacks; }
    qx::Array* getBlackDiamondPacks() const { return _blackDiamondPacks; }
    qx::Array* getVipCoinPacks() const { return _vipCoinPacks; }
    qx::Array* getVipGemPacks() const { return _vipGemPacks; }
    void setCoinPacks(qx::Array* packs) { replace(_coinPacks, packs); }
    void setGemPacks(qx::Array* packs) { replace(_gemPacks, packs); }
    void setBlackDiamondPacks(qx::Array* packs) { replace(_blackDiamondPacks, packs); }
    void setVipCoinPacks(qx::Array* packs) { replace(_vipCoinPacks, packs); }
    void setVipGemPacks(qx::Array* packs) { replace(_vipGemPacks, packs); }

    bool isCoinStoreLoaded() const { return _coinStoreLoaded; }
    void setCoinStoreLoaded(bool loaded) { _coinStoreLoaded = loaded; }
    bool isVipCoinStoreLoaded() const { return _vipCoinStoreLoaded; }
    void setVipCoinStoreLoaded(bool loaded) { _vipCoinStoreLoaded = loaded; }

    const std::string& getSaleId() const { return _saleId; }
    void setSaleId(const std::string& saleId) { _saleId = saleId; }
    const std::string& getVipSaleId() const { return _vipSaleId; }
    void setVipSaleId(const std::string& saleId) { _vipSaleId = saleId; }
    const std::string& getDefaultPackId() const { return _defaultPackId; }
    void setDefaultPackId(const std::string& packId) { _defaultPackId = packId; }
    const std::string& getVipDefaultPackId() const { return _vipDefaultPackId; }
    void setVipDefaultPackId(const std::string& packId) { _vipDefaultPackId = packId; }

    // The fixed price of a store product id in US dollars without the currency ("4.99"); "" for an id
    // without one.
    static std::string getPriceForCoinPack(const std::string& productId);

    // The built-in packs, both loaded flags false (logged).
    void loadDefaultValues();
    // Back to the built-in packs, nothing loaded, no sale ids, no default packs.
    void resetToDefaults();

private:
    CoinStoreService();
    ~CoinStoreService() override;
    static CoinStoreService* s_shared;
    void replace(qx::Array*& held, qx::Array* packs);

    qx::Array* _coinPacks = nullptr;
    qx::Array* _gemPacks = nullptr;
    qx::Array* _blackDiamondPacks = nullptr;
    qx::Array* _vipCoinPacks = nullptr;
    qx::Array* _vipGemPacks = nullptr;
    bool _coinStoreLoaded = false;
    bool _vipCoinStoreLoaded = false;
    std::string _saleId;
    std::string _vipSaleId;
    std::string _defaultPackId;
    std::string _vipDefaultPackId;
};
