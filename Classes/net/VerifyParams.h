#pragma once
// The record of one reported purchase, held by the task manager until the server has answered the report.
// All amounts zero and all texts empty when made.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class VerifyParams : public qx::Ref {
public:
    static VerifyParams* create();
    bool init() { return true; }

    int64_t getCoins() const { return _coins; }
    void setCoins(int64_t coins) { _coins = coins; }
    int getGems() const { return _gems; }
    void setGems(int gems) { _gems = gems; }
    int64_t getBlackDiamonds() const { return _blackDiamonds; }
    void setBlackDiamonds(int64_t count) { _blackDiamonds = count; }
    const std::string& getPurchaseSource() const { return _purchaseSource; }
    void setPurchaseSource(const std::string& source) { _purchaseSource = source; }
    const std::string& getItemId() const { return _itemId; }
    void setItemId(const std::string& itemId) { _itemId = itemId; }
    const std::string& getPurchaseValue() const { return _purchaseValue; }
    void setPurchaseValue(const std::string& value) { _purchaseValue = value; }
    const std::string& getSaleId() const { return _saleId; }
    void setSaleId(const std::string& saleId) { _saleId = saleId; }
    const std::string& getPlacement() const { return _placement; }
    void setPlacement(const std::string& placement) { _placement = placement; }
    // The purchase's identity in the ledger ("" for a report the ledger does not follow).
    const std::string& getPurchaseIdentity() const { return _purchaseIdentity; }
    void setPurchaseIdentity(const std::string& identity) { _purchaseIdentity = identity; }

private:
    int64_t _coins = 0;
    int _gems = 0;
    int64_t _blackDiamonds = 0;
    std::string _purchaseSource;
    std::string _itemId;
    std::string _purchaseValue;
    std::string _saleId;
    std::string _placement;
    std::string _purchaseIdentity;
};
