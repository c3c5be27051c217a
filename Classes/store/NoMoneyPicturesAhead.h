#pragma once
// The out-of-coins popup's pictures kept decoded while the popup is likely: a screen where the coins may run out
// (a machine, the video poker table) tells it the balance and the next spin's or deal's bet each time either
// changes. Once the balance pays fewer than kBetsLeftWhenLikely bets it holds the pictures of the popup that
// would show (the server's offer when its picture is there, else the plain popup), so that the spin or deal the
// coins cannot pay opens it without decoding any; once the balance pays kBetsLeftWhenComfortable bets or more
// again (or the screen bets no coins) it lets them go. Between the two it keeps what it has. Game thread only.

#include "data/StoreHooks.h"
#include "renderer/PicturesAhead.h"

class NoMoneyPicturesAhead : public NoMoneyPicturesWatch {
public:
    static constexpr double kBetsLeftWhenLikely = 3.0;
    static constexpr double kBetsLeftWhenComfortable = 6.0;

    // bet 0 or less: the screen bets no coins.
    void follow(double balance, double bet) override;
    bool isHolding() const { return m_ahead.isHolding(); }

private:
    qx::PicturesAhead m_ahead;
    // Held with the offer's pictures: an offer that comes later is asked for once it is there.
    bool m_holdingOffer = false;
};
