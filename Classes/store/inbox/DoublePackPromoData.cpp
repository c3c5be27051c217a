/*
 * Turns an offer's named terms into a reference-counted two-pack record: the factory allocates it
 * and the initialiser copies each term into its own field.
 */
#include "store/inbox/DoublePackPromoData.h"

#include <new>

DoublePackPromoData* DoublePackPromoData::createWithCoinPack(const DoublePackOfferTerms& terms) {
    auto* record = new (std::nothrow) DoublePackPromoData();
    if (record && record->initWithCoinPack(terms)) {
        // The caller gets no reference of its own: a holder retains the record, as
        // DoublePackPromoLayer does.
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool DoublePackPromoData::initWithCoinPack(const DoublePackOfferTerms& terms) {
    promoId = terms.promoId;
    placement = terms.placement;
    rightProductId = terms.right.productId;
    leftProductId = terms.left.productId;
    rightPackAmount = terms.right.amount;
    leftPackAmount = terms.left.amount;
    rightCurrencyType = terms.right.currencyType;
    leftCurrencyType = terms.left.currencyType;
    imageUrl = terms.imageUrl;
    return true;
}
