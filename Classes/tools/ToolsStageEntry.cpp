// The entry of a machine: Tools::openStage and the checks it makes before the stage factory runs.

#include "tools/Tools.h"

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/StageSelectLayer.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/SmartLogger.h"
#include "net/ThemeDownloadManager.h"
#include "platform/FileUtils.h"
#include "store/PromotionsManager.h"

using namespace qx;

namespace {

constexpr int kLobbyPageState = 1;

ThemeDownloadManager* themeDownloads() {
    return ContentManager::sharedContentManager()->getThemeDownloadManager();
}

bool isDownloadingNow(const std::string& theme) {
    ThemeDownloadManager* downloads = themeDownloads();
    return downloads && downloads->isCurrentlyDownloadingPackage(theme);
}

// A download that cannot go on: its progress goes back to 0 and the lobby, when it is the page on screen,
// hides the machine's progress box.
void reportProgressZero(const std::string& theme) {
    if (ThemeDownloadManager* downloads = themeDownloads()) downloads->setProgressBarToZero(theme);
    if (g_nPageState != kLobbyPageState) return;
    StageSelectLayer* lobby = StageSelectLayer::Instance();
    if (!lobby) return;
    Dictionary* progress = Dictionary::create();
    progress->setObject(String::create(theme), "themeTag");
    progress->setObject(Integer::create(0), "percent");
    lobby->downloadProgressChanged(progress);
}

}  // namespace

bool Tools::canEnterTheme(std::string theme) {
    const bool granted = isThemeInAdminFreeSpins(theme) || AppSettings::getIsStageUnlocked(theme) ||
                         (AppSettings::isVIPLounge(theme) && AppSettings::getIsVIPUnlocked()) ||
                         AppSettings::getSneakPeekUnlockGranted(theme);
    const bool onDevice = AppSettings::getStageAssetsAvailable(theme);
    const bool downloading = isDownloadingNow(theme);
    return granted && onDevice && !downloading;
}

bool Tools::isThemeDownloaded(std::string tag) {
    return AppSettings::getStageAssetsAvailable(tag);
}

std::string Tools::imageNameByBannerTag(std::string tag) {
    const std::string packaged = imageNameForName("Others/SelectThemeScreen/ThemeBack_" + tag);
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(packaged)) return packaged;
    const std::string downloaded = getAssetsPathByBanner(tag);
    if (files->isFileExist(downloaded)) return downloaded;
    const bool small = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 1;
    return imageNameForName(small ? "Others/SelectThemeScreen/banner_download_in_progress_small"
                                  : "Others/SelectThemeScreen/banner_download_in_progress_tall");
}

void Tools::openStage(std::string theme, Node* layer) {
    (void)layer;
    SmartLogger::log("user clicked open theme: %s", theme.c_str());
    // No machine to enter: nothing is recorded or opened.
    if (theme.empty()) return;

    if (canEnterTheme(theme)) {
        SmartLogger::log("entering %s", theme.c_str());
        AddStageEntryToDefaults(theme);
        trasitToStage(theme);
        return;
    }

    if (AppSettings::getIsStageUnlocked(theme)) {
        if (isDownloadingNow(theme)) {
            displayMessage("Downloading, please wait", "Download in progress");
            SmartLogger::log("user received error: already downloading theme %s", theme.c_str());
            return;
        }
        if (AppSettings::getStageAssetsAvailable(theme)) return;
        if (!AppSettings::isVipLoungeTheme(theme) &&
            ContentManager::sharedContentManager()->getBannerDownloadManager()->shouldDownloadBanner(theme))
            return;
        if (!isConnectedToInternet()) {
            displayMessage("Please reconnect to the internet and try again", "Not Connected");
            SmartLogger::log("user received error: no internet connection to download %s", theme.c_str());
            reportProgressZero(theme);
            return;
        }
        if (ThemeDownloadManager* downloads = themeDownloads()) downloads->downloadSinglePackage(theme);
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("started_download_machine");
        return;
    }

    // Locked. The locked-machine popups come with the machine-unlock screens; the answer is logged.
    const int gemPrice = GameConstants::sharedGameConstants()->returnGemPriceForStageByStage(theme);
    if (gemPrice >= 1 && !AppSettings::getIsStageGemUnlocked(theme)) {
        SmartLogger::log("user received locked by gem alert for %s", theme.c_str());
    } else if (AppSettings::isVipLoungeTheme(theme)) {
        SmartLogger::log("user received VIP locked alert for %s", theme.c_str());
    } else {
        SmartLogger::log("user received theme locked alert for %s (index %d)", theme.c_str(),
                         AppSettings::getStageIndex(theme));
    }
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("pressed_on_locked_machine");
}
