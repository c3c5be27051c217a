#pragma once
// The lobby opened for the offers and popups that come by themselves: the daily sale, the special gift, the
// rating prompt, the Christmas greeting and the social-login gift, each starting from nothing pending.

#include <cstdio>
#include <string>
#include <vector>

#include "data/DailySale.h"
#include "events/christmas/ChristmasTools.h"
#include "lobby/LobbyFixture.h"
#include "lobby/SpecialGiftLayer.h"
#include "net/PendingGift.h"
#include "nodes/Node.h"

namespace lobbytest {

class OffersFixture : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        resetOffers();
    }
    void TearDown() override {
        LobbyFixture::TearDown();
        resetOffers();
    }
    static void resetOffers() {
        DailySale::getInstance()->reset();
        g_sLastPromoImage.clear();
        saleShownThisSession = false;
        g_CoinGiftValue = 0;
        g_GemGiftValue = 0;
        g_BlackDiamondsGiftValue = 0;
        g_fSpecialGift = false;
        g_fSpecialGiftDisp = false;
    }

    // The nodes of the class in the running scene, depth first.
    template <typename T>
    static std::vector<T*> nodesOf(qx::Node* root = nullptr) {
        std::vector<T*> found;
        collect(root ? root : qx::Director::getInstance()->getRunningScene(), found);
        return found;
    }
    template <typename T>
    static void collect(qx::Node* node, std::vector<T*>& found) {
        if (!node) return;
        if (auto* match = dynamic_cast<T*>(node)) found.push_back(match);
        for (qx::Node* child : node->getChildren()) collect(child, found);
    }

    // A sale picture saved by the store catalogue under the name (a real PNG of the package).
    void saveSalePicture(const std::string& name, bool vip) {
        const std::string picture = readPackageFile("Images/Big/Others/SalePromo/sale_promo_btn_buy-hd.png");
        writeFile(name, picture);
        DailySale* sale = DailySale::getInstance();
        if (vip) {
            sale->setVipSalePromoImageName(name);
            sale->setVipSaleBackgroundImageSaved(true);
        } else {
            sale->setSalePromoImageName(name);
            sale->setSaleBackgroundImageSaved(true);
        }
    }

    static std::string readPackageFile(const std::string& relative) {
        std::string path = qxtest::packageDir() + "/" + relative;
        std::string contents;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, n);
            std::fclose(file);
        }
        return contents;
    }
};

}  // namespace lobbytest
