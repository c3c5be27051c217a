// The progress box a banner shows while its machine's package downloads, kept per banner slot and driven by
// the theme downloader's notifications.

#include <algorithm>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItemSprite.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Builds four hidden nodes for a banner (box, bar back, timer, text) and keeps them in four
// parallel arrays indexed by slot. The starting percent and the later progress notices both pass
// through the two setters, one for ordinary slots and one for VIP slots, into showPercentage,
// which decides what is visible. The arrays have to be sized by initProgressBars before a slot is
// loaded, and stageBanners and vipBannerSlots must be filled by then, because they decide which
// package a slot follows. A slot without a machine keeps null entries, which the helpers pass
// over.
constexpr int kProgressZOrder = 3;
const char* const kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
const char* const kThemeFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
const char* const kBannerFinishedEvent = "BANNER_DOWNLOAD_FINISHED_EVENT";

ThemeDownloadManager* themeDownloads() {
    return ContentManager::sharedContentManager()->getThemeDownloadManager();
}

// A slot may be null or hold a banner without a machine. Both are ruled out here, before the tag
// is handed to getStageTag as a machine index.
bool carriesMachine(const Node* banner) {
    return banner && banner->getTag() != -1 && banner->getTag() != StageSelectLayer::kNoMachineBannerTag;
}

bool isVipSlot(const std::vector<int>& slots, int slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// A slot below zero or past the end gives null instead of a read outside the vector, so lookups
// also work while the arrays are empty after clearProgressBars. With four entries, slot 3 gives
// the last one and slot 4 gives null.
template <typename T>
T* entryAt(const std::vector<T*>& entries, int slot) {
    return slot >= 0 && static_cast<size_t>(slot) < entries.size() ? entries[static_cast<size_t>(slot)] : nullptr;
}

void setVisibleIfAny(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The folder an earlier package of the machine left on the device.
bool hasAssetFolder(const std::string& tag) {
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + tag + "/";
    return files->isFileExist(folder) || files->isDirectoryExist(folder);
}

}  // namespace

void StageSelectLayer::registerToDownloadEvent() {
    NotificationCenter* center = NotificationCenter::getInstance();
    // Dropping the observers first keeps a repeated registration from handling one notice twice.
    unregisterToDownloadEvent();
    center->addObserver(this, kProgressEvent,
                        [this](Ref* object) { downloadProgressChanged(dynamic_cast<Dictionary*>(object)); });
    center->addObserver(this, kThemeFinishedEvent, [this](Ref* object) { themeDownloadFinished(object); });
    center->addObserver(this, kBannerFinishedEvent, [this](Ref* object) { bannerDownloadFinished(object); });
}

void StageSelectLayer::unregisterToDownloadEvent() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kProgressEvent);
    center->removeObserver(this, kThemeFinishedEvent);
    center->removeObserver(this, kBannerFinishedEvent);
}

// Appends rather than resizes, so it counts on empty arrays; loadDownloadProgressBars clears them
// first. The null entries let a slot be assigned by index later.
void StageSelectLayer::initProgressBars() {
    progressBoxes.insert(progressBoxes.end(), kMarkSlotCount, nullptr);
    progressBarBacks.insert(progressBarBacks.end(), kMarkSlotCount, nullptr);
    progressTimers.insert(progressTimers.end(), kMarkSlotCount, nullptr);
    progressTexts.insert(progressTexts.end(), kMarkSlotCount, nullptr);
}

// Forgets only the pointers. The nodes are children of their banners and stay attached to them.
void StageSelectLayer::clearProgressBars() {
    progressBoxes.clear();
    progressBarBacks.clear();
    progressTimers.clear();
    progressTexts.clear();
}

void StageSelectLayer::loadDownloadProgressBars() {
    clearProgressBars();
    initProgressBars();
    for (int slot = 0; slot < kMarkPassSlots; ++slot) loadDownloadProgressBarForStageIndex(slot);
}

std::vector<std::string> StageSelectLayer::progressBarPictures(const std::string& tag) {
    // An update of an older package says so; a first download has its own text.
    const char* text = hasAssetFolder(tag) ? "Others/SelectThemeScreen/text1" : "Others/SelectThemeScreen/text2";
    return {Tools::imageNameForName("Others/SelectThemeScreen/box"),
            Tools::imageNameForName("Others/SelectThemeScreen/bar2"),
            Tools::imageNameForName("Others/SelectThemeScreen/bar1"), Tools::imageNameForName(text)};
}

void StageSelectLayer::loadDownloadProgressBarForStageIndex(int slot) {
    if (slot < 0 || slot >= kMarkSlotCount) {
        SmartLogger::log(
            "StageSelectLayer::loadDownloadProgressBarForStageIndex - slot %d is outside the banner "
            "tables: dropped",
            slot);
        return;
    }
    // The arrays are filled by initProgressBars; a slot past them has nowhere to go.
    if (static_cast<size_t>(slot) >= progressBoxes.size()) return;
    MenuItemSprite* banner = stageBanners[slot];
    if (!carriesMachine(banner)) return;
    // A VIP slot asks for its tag with the extra argument 0. The setters and
    // downloadProgressChanged make the same choice, and all of them have to agree, or a bar would
    // start with one package's percent and then follow another's.
    const bool vip = isVipSlot(vipBannerSlots, slot);
    const std::string tag =
        vip ? AppSettings::getStageTag(banner->getTag(), 0) : AppSettings::getStageTag(banner->getTag());

    const Size size = banner->getContentSize();
    // In the order of the list: box, bar's back, bar, text.
    const std::vector<std::string> pictures = progressBarPictures(tag);
    Sprite* box = Sprite::create(pictures[0]);
    // The box's height spaces the bar and the text: with a height of 120 the bar sits 20 below the
    // banner's centre and the text 20 above it. Without a box picture the height is 0 and both
    // land on the centre.
    const float boxHeight = box ? box->getContentSize().height : 0.f;
    if (box) {
        box->setScaleX(0.8f);
        box->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        box->setVisible(false);
        banner->addChild(box, kProgressZOrder);
    }
    const Vec2 barPosition(size.width * 0.5f, size.height * 0.5f - boxHeight / 6.f);
    Sprite* back = Sprite::create(pictures[1]);
    if (back) {
        back->setPosition(barPosition);
        back->setVisible(false);
        banner->addChild(back, kProgressZOrder);
    }
    // Stays null when the fill picture or the bar cannot be made; showPercentage then treats the
    // bar as empty.
    ProgressTimer* timer = nullptr;
    if (Sprite* fill = Sprite::create(pictures[2])) {
        timer = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill);
        if (timer) {
            timer->setMidpoint(Vec2(0.f, 0.f));
            timer->setPosition(barPosition);
            timer->setVisible(false);
            banner->addChild(timer, kProgressZOrder);
        }
    }
    Sprite* text = Sprite::create(pictures[3]);
    if (text) {
        text->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f + boxHeight / 6.f));
        text->setVisible(false);
        banner->addChild(text, kProgressZOrder);
    }
    // A piece that could not be created is stored as null, which keeps the four arrays in step.
    const size_t index = static_cast<size_t>(slot);
    progressBoxes[index] = box;
    progressBarBacks[index] = back;
    progressTimers[index] = timer;
    progressTexts[index] = text;

    // The percent is asked for at once, so a banner built in the middle of a download shows its
    // progress without waiting for the next notice.
    ThemeDownloadManager* downloads = themeDownloads();
    const int percent = downloads ? downloads->getPercentForPackage(tag) : 0;
    if (vip) {
        setProgressBarPercentageForVipStage(percent, slot);
    } else {
        setProgressBarPercentage(percent, slot);
    }
}

namespace {

// Visibility follows the bar's own value after the update, not the percent passed in. An unlocked
// machine at 40 shows everything; at 0 it shows the box only while its package is downloading. A
// locked machine whose bar stands at 0 ignores the 40 and also stays hidden unless it is
// downloading.
void showPercentage(ProgressTimer* timer, Sprite* box, Sprite* back, Sprite* text, const std::string& tag,
                    int percent) {
    // A locked machine's bar keeps its value.
    if (timer && AppSettings::getIsStageUnlocked(tag)) timer->setPercentage(static_cast<float>(percent));
    ThemeDownloadManager* downloads = themeDownloads();
    const bool downloading = downloads && downloads->isCurrentlyDownloadingPackage(tag);
    const bool empty = !timer || timer->getPercentage() == 0.f;
    // The timer is not touched here: it is either missing or at 0, with nothing to draw.
    if (empty && !downloading) {
        setVisibleIfAny(back, false);
        setVisibleIfAny(box, false);
        setVisibleIfAny(text, false);
        return;
    }
    setVisibleIfAny(back, true);
    setVisibleIfAny(box, true);
    setVisibleIfAny(text, true);
    setVisibleIfAny(timer, true);
}

}  // namespace

void StageSelectLayer::setProgressBarPercentage(int percent, int slot) {
    if (slot < 0 || slot >= kMarkSlotCount) return;
    MenuItemSprite* banner = stageBanners[slot];
    if (!carriesMachine(banner)) return;
    const std::string tag = AppSettings::getStageTag(banner->getTag());
    showPercentage(entryAt(progressTimers, slot), entryAt(progressBoxes, slot), entryAt(progressBarBacks, slot),
                   entryAt(progressTexts, slot), tag, percent);
}

void StageSelectLayer::setProgressBarPercentageForVipStage(int percent, int slot) {
    if (slot < 0 || slot >= kMarkSlotCount || !isVipSlot(vipBannerSlots, slot)) return;
    MenuItemSprite* banner = stageBanners[slot];
    if (!carriesMachine(banner)) return;
    const std::string tag = AppSettings::getStageTag(banner->getTag(), 0);
    // These two tags never get a visible box through this path; their nodes stay hidden as they
    // were created.
    if (tag == "adventure_world" || tag == "vip_lounge") return;
    showPercentage(entryAt(progressTimers, slot), entryAt(progressBoxes, slot), entryAt(progressBarBacks, slot),
                   entryAt(progressTexts, slot), tag, percent);
}

// Hides without resetting the timer, so a later percentage update with a value above 0 brings the
// elements back.
void StageSelectLayer::hideProgressElements(int slot) {
    setVisibleIfAny(entryAt(progressBoxes, slot), false);
    setVisibleIfAny(entryAt(progressBarBacks, slot), false);
    setVisibleIfAny(entryAt(progressTimers, slot), false);
    setVisibleIfAny(entryAt(progressTexts, slot), false);
}

void StageSelectLayer::downloadProgressChanged(Dictionary* dictionary) {
    if (!dictionary) return;
    const std::string themeTag = ParseUtils::parseString(dictionary, "themeTag");
    const int percent = ParseUtils::parseInt(dictionary, "percent");
    // A missing percent comes back as the MISSING marker and has to be stopped here, or it would
    // be written to the bar as a value.
    if (themeTag.empty() || percent == ParseUtils::MISSING) {
        SmartLogger::log("StageSelectLayer::downloadProgressChanged - a progress notice without tag or percent");
        return;
    }
    // The marker the download's end puts on its banner, decoded while it runs.
    TextureCache::getInstance()->preloadImages(Tools::readyToPlayMarkerPictures());
    // The loop does not stop at the first match: one machine can stand on several banners, and
    // each of them has to move. A VIP slot is compared only by its VIP tag and never falls through
    // to the ordinary comparison.
    for (int slot = 0; slot < kMarkPassSlots; ++slot) {
        MenuItemSprite* banner = stageBanners[slot];
        if (!carriesMachine(banner)) continue;
        if (isVipSlot(vipBannerSlots, slot)) {
            if (AppSettings::getStageTag(banner->getTag(), 0) == themeTag)
                setProgressBarPercentageForVipStage(percent, slot);
        } else if (AppSettings::getStageTag(banner->getTag()) == themeTag) {
            setProgressBarPercentage(percent, slot);
        }
    }
}

// This getter and the three after it give null for a slot out of range, a slot without a machine
// or a picture that could not be loaded, so callers have to check.
Sprite* StageSelectLayer::getProgressBox(int slot) const {
    return entryAt(progressBoxes, slot);
}

Sprite* StageSelectLayer::getProgressBarBack(int slot) const {
    return entryAt(progressBarBacks, slot);
}

ProgressTimer* StageSelectLayer::getProgressTimer(int slot) const {
    return entryAt(progressTimers, slot);
}

Sprite* StageSelectLayer::getProgressText(int slot) const {
    return entryAt(progressTexts, slot);
}
