#pragma once
// The daily sale: whether its popup was already shown in the running session. Game thread only.

#include <string>

// The last sale-promotion image the lobby showed; compared by the lobby's sale offer and the daily sale.
extern std::string g_sLastPromoImage;

class DailySale {
public:
    static DailySale* getInstance();

    // A new session clears it, so the sale may be shown once again.
    void setSaleShownThisSession(bool shown) { saleShownThisSession = shown; }
    bool wasSaleShownThisSession() const { return saleShownThisSession; }

private:
    DailySale() = default;
    bool saleShownThisSession = false;
};
