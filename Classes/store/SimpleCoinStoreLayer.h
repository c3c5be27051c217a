#pragma once
// The coin store: the first five coin packs of the catalogue in rows (a row whose pack the catalogue does
// not hold stays hidden), one of them selected, bought through the Java half's billing. The credit comes
// from the purchase callbacks; the store records the offer it sells when it starts the purchase, and shows
// the balance tool in the frame after a completed purchase.
//
// Buying: from a press of the buy button until the purchase is completed or cancelled, or the Java half
// could not be called, further presses do nothing. The exit button stays active.
//
// A callback of the responder may remove and release the store: the store reads none of its fields after.

#include <cstdint>
#include <string>

#include "base/Types.h"
#include "store/StoreLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
class LabelBMFont;
}  // namespace qx
class CoinStoreService;

class SimpleCoinStoreLayer : public StoreLayer {
public:
    static constexpr int kRows = 5;
    static constexpr const char* kSaleType = "COIN_STORE";

    static SimpleCoinStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed,
                                                     qx::SEL_CallFuncO gemStore);
    virtual bool initWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO gemStore);
    ~SimpleCoinStoreLayer() override;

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
    // The row's price label ("$4") and the small cents label beside it ("99").
    qx::LabelBMFont* getPriceLabel(int row) const { return row >= 0 && row < kRows ? priceLabels[row] : nullptr; }
    qx::LabelBMFont* getCentsLabel(int row) const { return row >= 0 && row < kRows ? centsLabels[row] : nullptr; }

protected:
    SimpleCoinStoreLayer() = default;

    // The catalogue's pack of the row, else nullptr (a short list).
    class CoinPackSaleData* packOfRow(int row) const;

    CoinStoreService* catalogue = nullptr;
    qx::Sprite* background = nullptr;
    qx::Sprite* selectBox = nullptr;
    qx::MenuItem* exitButton = nullptr;
    qx::MenuItem* buyButton = nullptr;
    qx::MenuItem* gemTab = nullptr;
    qx::MenuItem* rows[kRows] = {};
    qx::LabelBMFont* priceLabels[kRows] = {};
    qx::LabelBMFont* centsLabels[kRows] = {};
    qx::Vec2 origin;
    qx::Vec2 selectBoxHome;
    float rowPitch = 0.f;
    int selectedRow = 0;
};
