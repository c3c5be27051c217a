// The entry of a machine: Tools::openStage and the checks it makes before the stage factory runs, and the
// entry history and granted free spins those checks read.

#include <algorithm>

#include "base/Director.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/PromotionsHook.h"
#include "data/Rewards.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/StoredDatedTags.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "tools/LoungeScreen.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

using namespace qx;

namespace {

// Turns a tap on a machine into entry, a download, a message or a locked-machine offer. openStage
// is the hub: when canEnterTheme agrees, it records the visit and passes the tag to trasitToStage;
// otherwise it splits on whether the machine is unlocked. An unlocked machine leads towards its
// download, a locked one to an alert and then a promotion. The global g_nPageState decides which
// screen hears that a download stopped, while g_sCurrentTheme feeds the promotion.
constexpr int kLobbyPageState = 1;
// These values are compared with g_nPageState; a page with a value other than these three gets no
// notice of a stopped download.
constexpr int kVipLoungePageState = 2;
constexpr int kAdventureMapPageState = 4;

ThemeDownloadManager* themeDownloads() {
    return ContentManager::sharedContentManager()->getThemeDownloadManager();
}

// Without a download manager the answer is false, so a missing manager does not block entry to a
// machine that is on the device.
bool isDownloadingNow(const std::string& theme) {
    ThemeDownloadManager* downloads = themeDownloads();
    return downloads && downloads->isCurrentlyDownloadingPackage(theme);
}

}  // namespace

// Resets the manager's own progress first, so the table handed to the map is read after the reset.
// The lobby and the lounge get a small dictionary instead, with the machine's tag and percent 0.
void Tools::reportThemeDownloadStopped(const std::string& theme) {
    ThemeDownloadManager* downloads = themeDownloads();
    if (downloads) downloads->setProgressBarToZero(theme);
    ToolsHooks& hooks = ToolsHooks::get();
    if (g_nPageState == kAdventureMapPageState) {
        // The map follows its challenge machine in the table itself, so it is handed the whole table.
        if (downloads) hooks.mapDownloadProgressChanged(downloads->getCurrentDownloads());
        return;
    }
    // The page state has one value at a time, so at most one of these two pointers is set.
    LobbyScreen* lobby = g_nPageState == kLobbyPageState ? LobbyScreen::current() : nullptr;
    LoungeScreen* lounge = g_nPageState == kVipLoungePageState ? hooks.lounge() : nullptr;
    if (!lobby && !lounge) return;
    Dictionary* progress = Dictionary::create();
    progress->setObject(String::create(theme), "themeTag");
    progress->setObject(Integer::create(0), "percent");
    if (lobby) lobby->downloadProgressChanged(progress);
    if (lounge) lounge->downloadProgressChanged(progress);
}

// Any one of the four grants is enough, but the assets must also be present and no download of the
// package may be running. An unlocked machine with its assets on the device is still refused while
// its package is downloading.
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

// Looks for art in a fixed order: the packaged picture, the downloaded banner, then a placeholder.
// Block size 1 takes the small placeholder and every other size the tall one.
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
    SmartLogger::log("user clicked open theme: %s", theme.c_str());
    // No machine to enter: nothing is recorded or opened.
    if (theme.empty()) return;

    if (canEnterTheme(theme)) {
        SmartLogger::log("entering %s", theme.c_str());
        // The visit is stored before the factory runs, so it stays in the history even if
        // trasitToStage ends without a scene.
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
        // A machine outside the VIP lounge whose banner is still to be downloaded stops here
        // without a message, before the connection is checked or a package download starts.
        if (!AppSettings::isVipLoungeTheme(theme) &&
            ContentManager::sharedContentManager()->getBannerDownloadManager()->shouldDownloadBanner(theme))
            return;
        if (!isConnectedToInternet()) {
            displayMessage("Please reconnect to the internet and try again", "Not Connected");
            SmartLogger::log("user received error: no internet connection to download %s", theme.c_str());
            reportThemeDownloadStopped(theme);
            return;
        }
        if (ThemeDownloadManager* downloads = themeDownloads()) downloads->downloadSinglePackage(theme);
        PromotionsHook::get().getPromoByPlacement("started_download_machine");
        return;
    }

    // Locked: the matching locked-machine answer, then an offer for locked machines. The offer is asked
    // with the machine opened last, not the tapped one.
    const int gemPrice = GameConstants::sharedGameConstants()->returnGemPriceForStageByStage(theme);
    // The gem price is tested before the lounge, so a lounge machine with an unpaid price of 5
    // gets the gem alert, not the VIP one. A price of 0 falls through to the other two.
    if (gemPrice >= 1 && !AppSettings::getIsStageGemUnlocked(theme)) {
        SmartLogger::log("user received locked by gem alert for %s", theme.c_str());
        dispGemLockedAlertViewByStage(theme);
    } else if (AppSettings::isVipLoungeTheme(theme)) {
        SmartLogger::log("user received VIP locked alert for %s", theme.c_str());
        dispStageLockedAlertViewByStage(theme, layer);
    } else {
        const int index = AppSettings::getStageIndex(theme);
        SmartLogger::log("user received theme locked alert for %s", theme.c_str());
        dispLockedAlertViewByStage(index, layer);
    }
    Dictionary* fields = Dictionary::create();
    fields->setObject(String::create(g_sCurrentTheme), "theme");
    PromotionsHook::get().getPromoByPlacement("pressed_on_locked_machine", fields);
}

void Tools::openSpecialArea(std::string theme) {
    const int area = AppSettings::getSpecialAreaForThemeTag(theme);
    if (area != 0) return;
    // Area 0 is the Christmas home.
    Scene* home = ToolsHooks::get().christmasHomeScene();
    if (!home) {
        SmartLogger::log("Tools::openSpecialArea - the Christmas home cannot open for %s", theme.c_str());
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, home, Color3B::BLACK));
}

// ---- machine history and granted free spins ----------------------------------------------------------

void Tools::AddStageEntryToDefaults(std::string tag) {
    const bool vipLounge = AppSettings::isVipLoungeTheme(tag);
    // A lounge machine opened only for a sneak peek does not count as played.
    if (vipLounge && AppSettings::getSneakPeekUnlockGranted(tag)) return;
    // Lounge machines keep a history under their own key, apart from the other machines.
    const std::string key = vipLounge ? "StagesEntryHistoryVip" : "StagesEntryHistory";
    StoredDatedTags::Entries history;
    // The whole history is read, changed and written back, so the other machines' dates survive.
    // Entering the same machine again replaces its date instead of adding a second entry.
    StoredDatedTags::read(key, history);
    history[tag] = Rewards::currentDateStr();
    StoredDatedTags::write(key, history);
}
