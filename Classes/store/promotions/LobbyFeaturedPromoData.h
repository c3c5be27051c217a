#pragma once
// One promotion of the lobby's featured carousel: its banner picture, its kind, and the two actions that
// need its data, the coin-pack grant (credited at once, reported as a purchase of the pack; no store
// purchase takes place) and the open-link action (the device's default browser).
//
// A record grants its pack once, whatever presses reach it, and hands the buy result to its receiver once.

#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Sprite;
}  // namespace qx

// What a press on the banner does (the lobby decides by this).
enum LobbyFeaturedPromoType {
    LOBBY_FEATURED_PROMO_COIN_PACK = 0,
    LOBBY_FEATURED_PROMO_OPEN_MACHINE = 1,
    LOBBY_FEATURED_PROMO_COIN_STORE = 2,
    LOBBY_FEATURED_PROMO_GEM_STORE = 3,
    LOBBY_FEATURED_PROMO_OPEN_LINK = 4,
};

class LobbyFeaturedPromoData : public qx::Ref {
public:
    static constexpr const char* kOpenUrlClass = "com/kestrova/quorvex/utils/Tools";
    static constexpr const char* kOpenUrlMethod = "openURLDefaultBrowser";
    static constexpr const char* kOpenUrlSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kPurchaseEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";

    // What a record is made of, each value by its name, so that no caller can swap its texts or amounts by
    // their place in a long list.
    struct Terms {
        std::string coinPack;
        std::string promoId;
        int64_t coins = 0;
        int gems = 0;
        int64_t blackDiamonds = 0;
        std::string promoImageUrl;
        std::string placement;
        LobbyFeaturedPromoType promoType = LOBBY_FEATURED_PROMO_COIN_PACK;
        std::string machineTag;
        std::string targetLink;
    };
    static LobbyFeaturedPromoData* createWithCoinPack(const Terms& terms);
    bool initWithCoinPack(const Terms& terms);
    ~LobbyFeaturedPromoData() override;

    virtual qx::Sprite* getSalePromoSprite() const { return _salePromoSprite; }
    // The new sprite is held before the old one is dropped; the same sprite changes nothing.
    virtual void setSalePromoSprite(qx::Sprite* sprite);
    virtual std::string getPromoId() const { return _terms.promoId; }
    virtual void setPromoId(const std::string& promoId) { _terms.promoId = promoId; }
    virtual std::string getPlacement() const { return _terms.placement; }
    virtual void setPlacement(const std::string& placement) { _terms.placement = placement; }
    virtual std::string getCoinPack() const { return _terms.coinPack; }
    virtual void setCoinPack(const std::string& coinPack) { _terms.coinPack = coinPack; }
    virtual int64_t getCoins() const { return _terms.coins; }
    virtual void setCoins(int64_t coins) { _terms.coins = coins; }
    virtual int getGems() const { return _terms.gems; }
    virtual void setGems(int gems) { _terms.gems = gems; }
    virtual int64_t getBlackDiamonds() const { return _terms.blackDiamonds; }
    virtual void setBlackDiamonds(int64_t blackDiamonds) { _terms.blackDiamonds = blackDiamonds; }
    virtual bool getIsDefault() const { return _isDefault; }
    virtual void setIsDefault(bool isDefault) { _isDefault = isDefault; }
    virtual LobbyFeaturedPromoType getPromoType() const { return _terms.promoType; }
    virtual void setPromoType(LobbyFeaturedPromoType promoType) { _terms.promoType = promoType; }
    virtual std::string getMachineTag() const { return _terms.machineTag; }
    virtual void setMachineTag(const std::string& machineTag) { _terms.machineTag = machineTag; }
    virtual std::string getTargetLink() const { return _terms.targetLink; }
    virtual void setTargetLink(const std::string& targetLink) { _terms.targetLink = targetLink; }
    virtual std::string getPromoImageUrl() const { return _terms.promoImageUrl; }
    virtual void setPromoImageUrl(const std::string& url) { _terms.promoImageUrl = url; }
    virtual bool getIsImageLoaded() const { return _isImageLoaded; }
    virtual void setIsImageLoaded(bool loaded) { _isImageLoaded = loaded; }

    // The receiver of the buy result, an engine dictionary of the booleans "success" and "shootGems"; the
    // target is held (the previous one dropped).
    void registerOnBuyCallback(qx::Ref* target, qx::SEL_CallFuncO selector);
    // The coin-pack action: analytics, then the grant.
    void onBuy();
    // Credits the pack, hands the result on, reports the purchase, plays the sound and announces it.
    // A second call grants nothing (logged).
    void purchaseItemFromPromo();
    bool isPackGranted() const { return _packGranted; }
    // Opens the link in the default browser: only an http or https link reaches the Java half.
    void OpenUrlFromPromo();
    // Whether the link is one the browser may be handed (an http or https address).
    static bool isOpenableLink(const std::string& link);

protected:
    LobbyFeaturedPromoData() = default;

private:
    void reportActionPerformed() const;

    Terms _terms;
    bool _isDefault = false;
    bool _isImageLoaded = false;
    bool _packGranted = false;
    qx::Sprite* _salePromoSprite = nullptr;
    qx::Ref* _buyTarget = nullptr;
    qx::SEL_CallFuncO _buySelector = nullptr;
};
