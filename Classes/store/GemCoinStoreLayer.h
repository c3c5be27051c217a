#pragma once
// The gem store: the first four gem packs of the catalogue in two rows of two, each with its amount, a gem
// icon and a price button, bought through the Java half's billing. The credit comes from the purchase
// callbacks; the store records the offer it sells when it starts the purchase and shows the balance tool
// in the frame after a completed purchase. An offer the catalogue holds no pack for is not shown.
//
// How a player uses it: tap an offer's price button (tag kPriceButtonTag + offer, offers 0 and 1 the upper
// row) or anywhere on its cell (tag kCellButtonTag + offer) to buy it; the billing answers later. The tab
// (tag kCoinTabTag) closes towards the coin store once the catalogue is loaded and the device is online,
// else "Not Connected" is shown. The exit button (tag kExitButtonTag) closes the store.
//
// Buying: from a press until the purchase is completed or cancelled, or the Java half could not be called,
// further presses do nothing. The exit button stays active.
//
// VipGemStoreLayer is the same store with the VIP art and list; everything that differs is in its Look.
// A callback of the responder may remove and release the store: the store reads none of its fields after.

#include <cstdint>
#include <string>

#include "base/Types.h"
#include "data/StoreHooks.h"
#include "store/StoreLayer.h"

namespace qx {
class Array;
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class GemCoinStoreLayer : public StoreLayer {
public:
    static constexpr int kOffers = 4;
    static constexpr const char* kPurchaseSource = StoreHooks::kGemStorePurchaseSource;
    static constexpr const char* kSourceText = "NO_SOURCE";
    static constexpr int kExitButtonTag = 3261;
    static constexpr int kCoinTabTag = 3262;
    static constexpr int kPriceButtonTag = 3270;
    static constexpr int kCellButtonTag = 3280;

    static GemCoinStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed,
                                                  qx::SEL_CallFuncO coinStore);
    // The gem store loaded now, else nullptr (a purchase report takes its source from the recorded offer).
    static GemCoinStoreLayer* Instance();
    // The pictures the gem store shows (and its fonts' pages), for the coin store's tab to have decoded ahead.
    static std::vector<std::string> pictures();
    ~GemCoinStoreLayer() override;

    void showBalanceTool() override;
    void onPurchaseSuccessful(qx::Ref* object) override;
    void onPurchaseCancelled(qx::Ref* object) override;
    void update(float dt) override;

    virtual bool initWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO coinStore);
    virtual void initLoad();
    virtual void loadBackgroundFromSavedImage();
    virtual void loadLabelsAndButtons();
    virtual void removeSceneCache() {}
    virtual void onCoinStore(qx::Ref* sender = nullptr);
    virtual void onClose(qx::Ref* sender = nullptr);
    virtual void close();
    virtual int getIndexByConsumableId(const std::string& productId);
    virtual void onBuy(qx::Ref* sender);
    virtual void buyAfterDelay(float dt);

    int getSelectedOffer() const { return selectedOffer; }
    qx::Sprite* getBackground() const { return background; }
    qx::MenuItem* getPriceButton(int offer) const { return valid(offer) ? priceButtons[offer] : nullptr; }
    qx::MenuItem* getCellButton(int offer) const { return valid(offer) ? cellButtons[offer] : nullptr; }
    qx::LabelBMFont* getAmountLabel(int offer) const { return valid(offer) ? amountLabels[offer] : nullptr; }
    qx::LabelBMFont* getPriceLabel(int offer) const { return valid(offer) ? priceLabels[offer] : nullptr; }

protected:
    // A place on the screen: a fraction of the background (from its centre) or of the window.
    struct Coord {
        bool ofWindow;
        float fraction;
    };
    // All that tells the two gem stores apart.
    struct Look {
        const char* name;  // the class, in log lines
        const char* saleType;
        const char* buyingInfo;
        const char* openedEvent;
        const char* closedEvent;
        const char* tabAlert;
        const char* background;
        const char* exitImage;
        const char* exitPressedImage;
        const char* priceImage;
        const char* pricePressedImage;
        bool vip;  // the VIP lists, loaded flag and sale-background flags
        bool postsClosed;
        float iconShift;           // the icon stands this many label widths left of the label's middle
        float balanceSourceShift;  // the balance tool flies from this many cell widths left of the cell
        Coord priceColumns[2];
        Coord priceRows[2];
        bool labelOnPriceColumn;  // the label column is the price column plus half the icon's width
        Coord labelColumns[2];
        Coord labelRows[2];
        Coord cells[kOffers][2];
    };
    static const Look kLook;

    GemCoinStoreLayer() = default;
    // The new store initialised and autoreleased, else nullptr (deleted).
    template <typename Store>
    static Store* initialised(Store* layer, qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO coinStore) {
        if (layer && layer->initWithResponder(responder, closed, coinStore)) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    virtual const Look& look() const { return kLook; }
    // The pictures a gem store of the look shows (and its fonts' pages).
    static std::vector<std::string> picturesOf(const Look& own);
    std::vector<std::string> tabStorePictures() const override;
    // The store loading now becomes its class's current instance.
    virtual void registerInstance();
    // The pack the store shows for the offer, else nullptr.
    class GemPackSaleData* packOf(int offer) const;
    static bool valid(int offer) { return offer >= 0 && offer < kOffers; }
    float place(const Coord& coord, bool horizontal) const;

    qx::Array* packs = nullptr;  // the list the store was loaded with, retained: it sells what it shows
    qx::Vec2 origin;
    qx::Sprite* background = nullptr;
    qx::MenuItem* exitButton = nullptr;
    qx::MenuItem* tabButton = nullptr;
    qx::LabelBMFont* amountLabels[kOffers] = {};
    qx::Sprite* gemIcons[kOffers] = {};
    qx::MenuItem* priceButtons[kOffers] = {};
    qx::LabelBMFont* priceLabels[kOffers] = {};
    qx::MenuItem* cellButtons[kOffers] = {};
    int selectedOffer = 0;
};
