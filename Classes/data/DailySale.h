#pragma once
// The daily sale: whether its popup was already shown in the running session, and what the store
// catalogues told about the running sale (its flags and the file names of its images, kept so that an
// image named again by a later catalogue is not fetched twice). Game thread only.

#include <string>

// The last sale-promotion image the lobby showed; compared by the lobby's sale offer and the daily sale.
extern std::string g_sLastPromoImage;
// A sale popup was shown since the process started; nothing clears it, so the lobby shows the sale once
// per process.
extern bool saleShownThisSession;

class DailySale {
public:
    static DailySale* getInstance();

    // A new session clears it, so the sale may be shown once again.
    void setSaleShownThisSession(bool shown) { saleShownThisSession = shown; }
    bool getSaleShownThisSession() const { return saleShownThisSession; }

    void setIsSalePromoOpensGemStore(bool opens) { salePromoOpensGemStore = opens; }
    bool getIsSalePromoOpensGemStore() const { return salePromoOpensGemStore; }
    void setIsSaleDisplayed(bool displayed) { saleDisplayed = displayed; }
    bool getIsSaleDisplayed() const { return saleDisplayed; }
    void setSaleBackgroundImageSaved(bool saved) { saleBackgroundImageSaved = saved; }
    bool getSaleBackgroundImageSaved() const { return saleBackgroundImageSaved; }
    void setVipSaleBackgroundImageSaved(bool saved) { vipSaleBackgroundImageSaved = saved; }
    bool getVipSaleBackgroundImageSaved() const { return vipSaleBackgroundImageSaved; }

    // File names (in the writable folder) of the sale images; empty when none is kept.
    const std::string& getCoinStoreSaleImageName() const { return coinStoreSaleImageName; }
    void setCoinStoreSaleImageName(const std::string& name) { coinStoreSaleImageName = name; }
    const std::string& getGemStoreSaleImageName() const { return gemStoreSaleImageName; }
    void setGemStoreSaleImageName(const std::string& name) { gemStoreSaleImageName = name; }
    const std::string& getBlackDiamondsStoreSaleImageName() const { return blackDiamondsStoreSaleImageName; }
    void setBlackDiamondsStoreSaleImageName(const std::string& name) { blackDiamondsStoreSaleImageName = name; }
    const std::string& getVipCoinStoreSaleImageName() const { return vipCoinStoreSaleImageName; }
    void setVipCoinStoreSaleImageName(const std::string& name) { vipCoinStoreSaleImageName = name; }
    const std::string& getVipGemStoreSaleImageName() const { return vipGemStoreSaleImageName; }
    void setVipGemStoreSaleImageName(const std::string& name) { vipGemStoreSaleImageName = name; }
    const std::string& getSalePromoImageName() const { return salePromoImageName; }
    void setSalePromoImageName(const std::string& name) { salePromoImageName = name; }
    const std::string& getVipSalePromoImageName() const { return vipSalePromoImageName; }
    void setVipSalePromoImageName(const std::string& name) { vipSalePromoImageName = name; }

    // The services the lobby's sale offer reads. An image counts as saved once its file is in the
    // writable folder under the kept name (the flag alone would outlive a file the player's device lost).
    bool isSaleBackgroundImageSaved() const;
    bool isVipSaleBackgroundImageSaved() const;
    std::string getSaleImagePath() const;
    std::string getVipSaleImagePath() const;
    // Day of the month (1..31) of the game's clock, in local time.
    static int getCurrentDayInMonth();
    // The day of the month the sale popup was last shown in this process (0 for never).
    void setLastSaleShownDay(int day) { lastSaleShownDay = day; }
    int getLastSaleShownDay() const { return lastSaleShownDay; }
    // The file a sale picture of that link is kept as, relative to the writable folder: named as offer
    // pictures are (LinkedFileNames), so no link can name a file of the player's data. "" for a link that
    // names no picture.
    static std::string pictureNameForLink(const std::string& url);
    // Whether the lobby should offer the sale of that image: once per run and not again on a day it was
    // already shown; after that only while no sale popup is up and for an image other than the last one.
    bool shouldDisplaySalePromo(const std::string& name) const;

    // Back to the state at start (every flag false, every name empty).
    void reset() { *this = DailySale(); }

private:
    DailySale() = default;
    bool saleShownThisSession = false;
    int lastSaleShownDay = 0;
    bool salePromoOpensGemStore = false;
    bool saleDisplayed = false;
    bool saleBackgroundImageSaved = false;
    bool vipSaleBackgroundImageSaved = false;
    std::string coinStoreSaleImageName;
    std::string gemStoreSaleImageName;
    std::string blackDiamondsStoreSaleImageName;
    std::string vipCoinStoreSaleImageName;
    std::string vipGemStoreSaleImageName;
    std::string salePromoImageName;
    std::string vipSalePromoImageName;
};
