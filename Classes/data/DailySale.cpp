/*
 * Decides whether the lobby offers a sale, and ties the kept picture names to files in the
 * writable folder.
 */
#include "data/DailySale.h"

#include <ctime>

#include "base/WallClock.h"
#include "data/LinkedFileNames.h"
#include "platform/FileUtils.h"

std::string g_sLastPromoImage;
// Inside DailySale's methods the member of the same name hides this variable, so
// setSaleShownThisSession leaves it unchanged.
bool saleShownThisSession = false;

namespace {

// An empty name must fail here, because the path would otherwise be the writable folder itself.
bool savedInWritableFolder(bool flag, const std::string& name) {
    if (!flag || name.empty()) return false;
    qx::FileUtils* files = qx::FileUtils::getInstance();
    return files->isFileExist(files->getWritablePath() + name);
}

}  // namespace

DailySale* DailySale::getInstance() {
    static DailySale* instance = new DailySale();
    return instance;
}

bool DailySale::isSaleBackgroundImageSaved() const {
    return savedInWritableFolder(saleBackgroundImageSaved, salePromoImageName);
}

bool DailySale::isVipSaleBackgroundImageSaved() const {
    return savedInWritableFolder(vipSaleBackgroundImageSaved, vipSalePromoImageName);
}

std::string DailySale::getSaleImagePath() const {
    return qx::FileUtils::getInstance()->getWritablePath() + salePromoImageName;
}

std::string DailySale::getVipSaleImagePath() const {
    return qx::FileUtils::getInstance()->getWritablePath() + vipSalePromoImageName;
}

int DailySale::getCurrentDayInMonth() {
    const std::time_t now = qx::WallClock::now();
    std::tm local{};
    // Falls back to 1 so the result stays within 1 to 31.
    if (!localtime_r(&now, &local)) return 1;
    return local.tm_mday;
}

std::string DailySale::pictureNameForLink(const std::string& url) {
    const std::string path = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, url);
    const std::string writable = qx::FileUtils::getInstance()->getWritablePath();
    // A path outside the writable folder gives ""; otherwise the folder is cut off, so
    // "/w/pics/a.png" under "/w/" becomes "pics/a.png".
    if (path.compare(0, writable.size(), writable) != 0) return std::string();
    return path.substr(writable.size());
}

// With lastSaleShownDay 0 and nothing shown, the first test accepts any image, even the last one.
bool DailySale::shouldDisplaySalePromo(const std::string& name) const {
    if (!saleShownThisSession && lastSaleShownDay != getCurrentDayInMonth()) return true;
    if (saleDisplayed) return false;
    return name != g_sLastPromoImage;
}
