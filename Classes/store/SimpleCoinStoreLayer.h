#pragma once
// The coin store: the first five coin packs of the catalogue in rows (a row whose pack the catalogue does
// not hold, or holds with no coins, negative extra coins or a total past 64 bits, stays hidden and is not
// sold), one of them selected, bought through the Java half's billing. The credit comes
// from the purchase callbacks; the store records the offer it sells when it starts the purchase, and shows
// the balance tool in the frame after a completed purchase.
//
// Playing it (the host's scripted player too): a tap on a row (a plain menu item, tags 0 to 4 from the top)
// selects its pack; the buy button (tag kBuyButtonTag) buys the selected pack; the exit button (tag
// kExitButtonTag) closes the store; the gem tab (tag kGemTabButtonTag) closes it towards the gem store.
//
// Buying: from a press of the buy button until the purchase is completed or cancelled, or the Java half
// could not be called, further presses do nothing. The exit button stays active.
//
// A callback of the responder may remove and release the store: the store reads none of its fields after.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Types.h"
#include "store/StoreLayer.h"

namespace qx {
class Array;
class Menu;
class MenuItem;
class Sprite;
class LabelBMFont;
}  // namespace qx
class CoinStoreService;
class CoinPackSaleData;

class SimpleCoinStoreLayer : public StoreLayer {
public:
    static constexpr int kRows = 5;
    static constexpr const char* kSaleType = "COIN_STORE";
    static constexpr int kBuyButtonTag = 7311;
    static constexpr int kExitButtonTag = 7312;
    static constexpr int kGemTabButtonTag = 7313;

    static SimpleCoinStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed,
                                                     qx::SEL_CallFuncO gemStore);
    virtual bool initWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO gemStore);
    ~SimpleCoinStoreLayer() override;
    // The pictures the coin store shows (and its rows' fonts' pages), for the gem store's tab to have decoded
    // ahead.
    static std::vector<std::string> pictures();

    void showBalanceTool() override;
    void onPurchaseSuccessful(qx::Ref* object) override;
    void onPurchaseCancelled(qx::Ref* object) override;
    void update(float dt) override;

    virtual void loadBackgroundFromSavedImage();
    virtual void initLoad();
    virtual void buyAfterDelay(float dt);
    virtual void removeSceneCache() {}
    virtual void onGem(qx::Ref* sender = nullptr);
    virtual void onClose(qx::Ref* sender = nullptr);
    virtual void close();
    virtual void loadLabels();
    virtual std::string getConsumableIdByIndex(int index);
    virtual int getIndexByConsumableId(const std::string& productId);
    virtual void onBuy(qx::Ref* sender);
    virtual void onCoinPack(qx::Ref* rowItem);

    int getSelectedRow() const { return selectedRow; }
    qx::MenuItem* getRow(int row) const { return row >= 0 && row < kRows ? rows[row] : nullptr; }
    qx::Sprite* getSelectBox() const { return selectBox; }
    qx::Sprite* getBackground() const { return background; }
    const qx::Vec2& getSelectBoxHome() const { return selectBoxHome; }
    float getRowPitch() const { return rowPitch; }
    qx::MenuItem* getBuyButton() const { return buyButton; }
    qx::MenuItem* getExitButton() const { return exitButton; }
    qx::MenuItem* getGemTab() const { return gemTab; }
    // The row's coins, extra coins and total (columns 0 to 2).
    qx::LabelBMFont* getAmountLabel(int row, int column) const {
        return row >= 0 && row < kRows && column >= 0 && column < 3 ? amountLabels[row][column] : nullptr;
    }
    // The row's price label ("$4") and the small cents label beside it ("99").
    qx::LabelBMFont* getPriceLabel(int row) const { return row >= 0 && row < kRows ? priceLabels[row] : nullptr; }
    qx::LabelBMFont* getCentsLabel(int row) const { return row >= 0 && row < kRows ? centsLabels[row] : nullptr; }

protected:
    // What sets one coin store's screen apart: its pictures (in "Others/CoinStoreScreen/") and its layout,
    // in layout units (g_rX, g_rY design pixels) from the layout origin.
    struct Look {
        const char* background;
        const char* selectBox;
        qx::Vec2 selectBoxAt;
        float selectBoxScale;
        unsigned char selectBoxFlash;  // the grey of the select box's opening flashes
        const char* exit;
        const char* exitPressed;
        const char* buy;
        const char* buyPressed;
        float rowPitch;
        float rowWidth;
        bool buttonsInOneMenu;
    };

    SimpleCoinStoreLayer() = default;

    virtual const Look& look() const;
    static const Look& plainLook();
    // The pictures a store of the look shows, with the pages of its rows' fonts.
    static std::vector<std::string> picturesOf(const Look& art, std::initializer_list<const char*> fonts);
    std::vector<std::string> tabStorePictures() const override;
    // The catalogue's list this store sells from, and the pack it selects on opening.
    virtual qx::Array* packList() const;
    virtual std::string defaultPackId() const;
    // Posts "STORE_CLOSED" when it closes.
    virtual bool announcesClose() const { return true; }

    // The catalogue's pack of the row, else nullptr (a short list).
    CoinPackSaleData* packOfRow(int row) const;
    // A row label of the store's folder, anchored top left, at a position in design pixels.
    qx::LabelBMFont* addRowLabel(const char* font, const qx::Vec2& position);
    // The coins, extra coins and total of the pack with thousands commas, kept as the row's amount labels.
    void writeAmounts(int row, const CoinPackSaleData& pack, qx::LabelBMFont* coins, qx::LabelBMFont* extra,
                      qx::LabelBMFont* total);
    // The selected row's pack, else nullptr (logged, the buying state left).
    CoinPackSaleData* packToBuy();
    // Records the offer on sale, then hands the purchase to the Java half; false (the buying state left)
    // when "purchaseItem" could not be called.
    void startCoinPurchase(const CoinPackSaleData& pack, const char* saleType, int64_t coins);
    // The gem tab: closes towards the gem store once the catalogue is loaded and the device online.
    void switchToGemStore(bool catalogueLoaded, const char* offlineMessage);

    CoinStoreService* catalogue = nullptr;
    qx::Sprite* background = nullptr;
    qx::Sprite* selectBox = nullptr;
    qx::MenuItem* exitButton = nullptr;
    qx::MenuItem* buyButton = nullptr;
    qx::MenuItem* gemTab = nullptr;
    qx::MenuItem* rows[kRows] = {};
    qx::LabelBMFont* amountLabels[kRows][3] = {};
    qx::LabelBMFont* priceLabels[kRows] = {};
    qx::LabelBMFont* centsLabels[kRows] = {};
    qx::Vec2 origin;
    qx::Vec2 selectBoxHome;
    float rowPitch = 0.f;
    int selectedRow = 0;
};
