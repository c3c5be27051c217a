/*
 * Turns each reported balance and bet into decoding, keeping or letting go: at a bet of 100 it
 * decodes below 300 and lets go from 600.
 */
#include "store/NoMoneyPicturesAhead.h"

#include "store/DynamicNoMoneyLayer.h"

void NoMoneyPicturesAhead::follow(double balance, double bet) {
    if (bet <= 0.0 || balance >= kBetsLeftWhenComfortable * bet) {
        m_ahead.letGo();
        m_holdingOffer = false;
        return;
    }
    if (balance >= kBetsLeftWhenLikely * bet) return;
    if (m_ahead.isHolding() && m_holdingOffer) return;
    const bool offer = DynamicNoMoneyLayer::hasOfferPicture();
    // A held plain set is replaced only once an offer picture exists.
    if (m_ahead.isHolding() && !offer) return;
    m_ahead.decode(DynamicNoMoneyLayer::pictures());
    m_holdingOffer = offer;
}
