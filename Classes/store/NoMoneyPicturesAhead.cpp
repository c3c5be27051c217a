#include "store/NoMoneyPicturesAhead.h"

#include "store/DynamicNoMoneyLayer.h"

void NoMoneyPicturesAhead::follow(double balance, double bet) {
    if (bet <= 0.0 || balance >= kBetsLeftWhenComfortable * bet) {
        m_ahead.letGo();
        m_holding = false;
        m_holdingOffer = false;
        return;
    }
    if (balance >= kBetsLeftWhenLikely * bet) return;
    if (m_holding && m_holdingOffer) return;
    const bool offer = DynamicNoMoneyLayer::hasOfferPicture();
    if (m_holding && !offer) return;
    m_ahead.decode(DynamicNoMoneyLayer::pictures());
    m_holding = true;
    m_holdingOffer = offer;
}
