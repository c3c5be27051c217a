#pragma once
// The record of an e-mail promotion as the promotions hand it to the lobby: what the player gets for
// leaving an address, and how its popup looks. Immutable once made.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class EmailPromoData : public qx::Ref {
public:
    // Both give a new autoreleased record.
    static EmailPromoData* promoDataWithPromoId(const std::string& promoId, int64_t coins, int gems,
                                                int64_t blackDiamonds, const std::string& imageUrl,
                                                const std::string& placement, bool oldBorder);
    static EmailPromoData* initWithPromoId(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
                                           const std::string& imageUrl, const std::string& placement, bool oldBorder);
    ~EmailPromoData() override = default;

    // Also notes the id (or its absence) on the console.
    std::string getPromoId() const;
    int64_t getCoins() const { return _coins; }
    int getGems() const { return _gems; }
    int64_t getBlackDiamonds() const { return _blackDiamonds; }
    std::string getPlacement() const { return _placement; }
    std::string getImageUrl() const { return _imageUrl; }
    bool isOldBorder() const { return _oldBorder; }

private:
    EmailPromoData() = default;

    std::string _promoId;
    // The promotion placement that delivered it.
    std::string _placement;
    std::string _imageUrl;
    int64_t _coins = 0;
    int _gems = 0;
    int64_t _blackDiamonds = 0;
    bool _oldBorder = false;
};
