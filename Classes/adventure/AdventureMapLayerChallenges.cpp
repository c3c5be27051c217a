// The adventure map's challenge windows and downloads (a part of AdventureMapLayer; its header lists the other files):
// the challenge window of a stage and its buttons, the start of a challenge, the skipped-challenge experience, and the
// download of a locked machine with its progress bars on the stages.

#include <algorithm>
#include <map>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapSkipCelebration.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

// ---- challenge windows and downloads -----------------------------------------------------------------

namespace {
// Order of the bar's box among the children of the challenge window, not of the map layer.
constexpr int kDownloadBarZOrder = 3;
constexpr const char* kDownloadBarBox = "adeventure_map_download_bar_box";
constexpr const char* kDownloadBarBackground = "adeventure_map_download_bar_bg";
constexpr const char* kDownloadBarFill = "adeventure_map_download_bar_fg";
// The bar's caption: an update of a machine on the device, or its first download.
constexpr const char* kDownloadUpdateCaption = "Others/SelectThemeScreen/text1";
constexpr const char* kDownloadCaption = "Others/SelectThemeScreen/text2";

// Null when there is no content manager, or when that manager has no download manager. The callers
// below test for it: loadDownloadProgressBars then reads 0 percent, and downLoadLockedMachine
// reports a missing connection.
ThemeDownloadManager* machineDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

// An empty tag counts as not downloading, as does a missing download manager.
// setProgressBarPercentage relies on this to hide a bar that has nothing to show.
bool isDownloading(const std::string& tag) {
    ThemeDownloadManager* machines = machineDownloads();
    return machines && !tag.empty() && machines->isCurrentlyDownloadingPackage(tag);
}
}  // namespace

// The tutorial's hints point at the challenge window it opens: it draws over it.
static_assert(AdventureMapLayer::kFirstExperienceZOrder > AdventureModeChallengeProgressPopup::kZOrder);

// The fallback without coins ends the skip at the same moment as the coins do.
static_assert(AdventureMapSkipCelebration::kSeconds == AdventureMapLayer::kSkippedExperienceSeconds);

// The layer owns one reference to the window it has registered; null gives that reference up.
// Registering the same window again returns early, so its bar pointer survives. The new window is
// retained before the old one is released, and the field changes last.
void AdventureMapLayer::registerPopUpWindow(AdventureModeChallengeProgressPopup* popup) {
    if (popup == p_ChallengePopup) return;
    QX_SAFE_RETAIN(popup);
    QX_SAFE_RELEASE(p_ChallengePopup);
    p_ChallengePopup = popup;
    // The bar belonged to the window that went.
    p_DownloadProgressBar = nullptr;
}

// Searches the layer's children rather than p_ChallengePopup, so it also finds a window that was
// not registered. Windows already closing are passed over; if several are open, the last one in
// child order is returned, and null if there is none.
AdventureModeChallengeProgressPopup* AdventureMapLayer::openChallengeWindow() const {
    AdventureModeChallengeProgressPopup* open = nullptr;
    for (qx::Node* child : getChildren()) {
        auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child);
        if (window && !window->isClosing()) open = window;
    }
    return open;
}

// Puts the map back in use after the window is dismissed. Unlike openChallengeWindow, the search
// here includes closing windows, because the one being dismissed may be the one the tutorial
// holds. The search has to come before registerPopUpWindow(nullptr), which gives up the layer's
// reference to the window.
void AdventureMapLayer::onChallengeWindowClosedWithX() {
    // The window the tutorial holds (still a child while it closes) takes the tutorial along.
    bool tutorialWindow = false;
    for (qx::Node* child : getChildren()) {
        auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child);
        tutorialWindow = tutorialWindow || (window && window->isHeldByGuidance());
    }
    if (b_IsDuringFirstExperience && tutorialWindow) finishFirstTimeExperience();
    b_ChallengeWindowPending = false;
    stopObservingDownloads();
    registerPopUpWindow(nullptr);
    // A window that closes during the skip celebration leaves the touches to the celebration's end.
    if (!b_ShowingSkippedExperience) enableTouch();
}

// Either enters the challenge at once or fetches its machine first. The tag comes from the first
// source present: the selected stage, then the registered window, then the manager's active
// challenge. A source that is present decides even if its tag is empty; no later one is asked.
void AdventureMapLayer::onChallengeWindowClosedWithPlayButton() {
    AdventureModeChallenge* shown = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
    std::string tag;
    if (p_SelectedStage) {
        tag = p_SelectedStage->getCurrentChallengeThemeTag();
    } else if (p_ChallengePopup) {
        tag = p_ChallengePopup->getChallengeStageTag();
    } else if (shown) {
        tag = shown->getThemeTag();
    }
    // A challenge without a machine tag has nothing to download, so it starts like one whose
    // machine is on the device.
    if (tag.empty() || AppSettings::getStageAssetsAvailable(tag)) {
        startChallenge();
        return;
    }
    SmartLogger::log("AdventureMapLayer::onChallengeWindowClosedWithPlayButton - %s is not on the device", tag.c_str());
    // A download of this machine that is already running is left to go on. Passing it to
    // downLoadLockedMachine would only bring up its "Download in progress" message.
    if (isDownloading(tag)) return;
    downLoadLockedMachine(tag, callfunc_selector(AdventureMapLayer::startChallenge),
                          callfunc_selector(AdventureMapLayer::onMachineDownloadFailed));
}

void AdventureMapLayer::onSkipChallengeWithNoGemsAttempt() {
    SmartLogger::log("AdventureMapLayer::onSkipChallengeWithNoGemsAttempt - short of gems: the gem store opens");
    playSoundUIMenuItemTouched();
    onBuyGems();
}

// Reached from PLAY when the machine is on the device, and from themeDownloadFinished when it has
// just arrived. It takes the window away and covers the map with a transition; the challenge
// itself opens in startChallengeCallBlock, which the transition layer is given as its callback.
void AdventureMapLayer::startChallenge() {
    b_ChallengeWindowPending = false;
    if (p_ChallengePopup) {
        // The local reference keeps the window alive through the next three lines:
        // registerPopUpWindow(nullptr) drops the layer's reference and the removal drops the
        // parent's. Without it the window could be destroyed between these calls.
        qx::RefPtr<AdventureModeChallengeProgressPopup> window(p_ChallengePopup);
        registerPopUpWindow(nullptr);
        window->closeInstantly();
        window->removeFromParentAndCleanup(true);
    }
    Tools::addTransitionLayer(this, kChallengeTransitionZOrder, this,
                              callfunc_selector(AdventureMapLayer::startChallengeCallBlock));
}

// Opens the selected stage's challenge, or the manager's active one if no stage is selected, and
// then leaves the map. Neither call's outcome is returned, so isChallengeRunning is asked
// afterwards to learn whether something really opened.
void AdventureMapLayer::startChallengeCallBlock() {
    // Opening a challenge and leaving the map may release the layer; this reference keeps it valid
    // until the method returns.
    qx::RefPtr<AdventureMapLayer> keep(this);
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (p_SelectedStage) {
        p_SelectedStage->startCurrentChallenge();
    } else if (AdventureModeChallenge* shown = manager->getActiveChallenge()) {
        manager->openChallenge(shown);
    }
    b_ChallengeWindowPending = false;
    // Done on both outcomes: whether the map is left or stays, download events must not reach a
    // window that startChallenge has already removed.
    stopObservingDownloads();
    if (!manager->isChallengeRunning()) {
        // Nothing opened (no challenge, or one without its machine): the map stays in use.
        SmartLogger::log("AdventureMapLayer::startChallengeCallBlock - no challenge opened: the map stays");
        enableTouch();
        return;
    }
    exit();
}

void AdventureMapLayer::exitOnChallenge() {
    exit();
    b_ChallengeWindowPending = false;
    stopObservingDownloads();
}

// Gets the window's pictures decoding before the window is built, so that opening it has less to
// load. A null stage, or a stage without a current challenge, does nothing. Stage numbers count
// from 1 and the manager's index from 0, so stage 12 asks for index 11.
void AdventureMapLayer::decodeChallengeWindowAhead(AdventureMapStage* stage) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    AdventureModeChallenge* challenge =
        stage ? manager->getCurrentChallengeForStage(stage->getStageNumber() - 1) : nullptr;
    if (!challenge) return;
    holdPicturesWhileUp(AdventureModeChallengeProgressPopup::pictures(
        challenge, AdventureModeChallengeProgressPopup::kOptionsOnMap, manager->getCurrentActiveMap()));
    const std::string& tag = challenge->getThemeTag();
    // The bar's pictures are wanted only when the machine is not on the device; otherwise the
    // window has no download to show.
    if (!tag.empty() && !AppSettings::getStageAssetsAvailable(tag)) holdPicturesWhileUp(downloadBarPictures());
}

// The paths must be made the same way as in loadDownloadProgressBars, or the pictures decoded here
// would not be the ones it asks for: the bar's three parts through the map's lookup, the captions
// through Tools. Both captions are included because the choice between them is made only when the
// bar is built.
std::vector<std::string> AdventureMapLayer::downloadBarPictures() {
    std::vector<std::string> pictures = mapPicturePaths({kDownloadBarBox, kDownloadBarBackground, kDownloadBarFill});
    for (const char* caption : {kDownloadUpdateCaption, kDownloadCaption})
        pictures.push_back(Tools::imageNameForName(caption));
    return pictures;
}

// Touches go off first, so that no second stage can be tapped while the window comes up;
// onChallengeWindowClosedWithX turns them on again. The stage is stored before the window opens
// because PLAY and the download bar read their machine tag from p_SelectedStage.
void AdventureMapLayer::moveToChallegeOnStage(AdventureMapStage* stage) {
    if (!stage) return;
    b_IsTouchEnabled = false;
    p_SelectedStage = stage;
    decodeChallengeWindowAhead(stage);
    stage->showCurrentChallenge();
    b_ChallengeWindowPending = true;
}

// Shows the reward of a skipped challenge as coins flying from its stage to the balance. Touches
// stay off until finish has run, which happens through the celebration or, when that cannot play,
// through a timer of the same length. The manager is told of the end in either case.
void AdventureMapLayer::showChallengeSkippedExperience(AdventureModeChallenge* challenge, int reward) {
    SmartLogger::log("AdventureMapLayer::showChallengeSkippedExperience - %s pays %d",
                     challenge ? challenge->getUUID().c_str() : "", reward);
    b_IsTouchEnabled = false;
    b_ShowingSkippedExperience = true;
    auto finish = [this] {
        // Telling the manager may lead to the layer's release, and the line after that call still
        // writes to a member.
        qx::RefPtr<AdventureMapLayer> keep(this);
        b_ShowingSkippedExperience = false;
        AdventureModeChallengeManager::sharedManager()->endChallengeSkippedExperience();
        b_IsTouchEnabled = true;
    };
    // The coins fly to just left of the balance (by 2.1 home buttons, in the top bar's space); without the bar,
    // to the top of the window.
    qx::Vec2 target(sz_WinSize.width * 0.5f, sz_WinSize.height);
    if (p_BalanceLabel && p_BalanceLabel->getParent()) {
        const float homeWidth = p_HomeButton ? p_HomeButton->getContentSize().width : 0.f;
        const qx::Vec2 at = p_BalanceLabel->getPosition();
        // The label's position is in its parent's space, while the celebration takes a point in
        // world space. With a home button 100 wide and a label at x 600, the coins aim at 600 -
        // 210 = 390 in the bar, converted from there. Without a home button they aim at the label
        // itself.
        target = p_BalanceLabel->getParent()->convertToWorldSpace(qx::Vec2(at.x - 2.1f * homeWidth, at.y));
    }
    AdventureMapStage* stage = challenge ? getStage(challenge->getStageIndex()) : nullptr;
    qx::Sprite* chapterBg = stage ? getChapterBg((stage->getStageNumber() - 1) / kStagesPerChapter) : nullptr;
    // The parent has to be checked as well as the picture: removeChapterFromMemory fills the slots
    // of a removed chapter with new stages that have no parent, and their position says nothing
    // about the map. If play returns false, the timer below takes over.
    if (chapterBg && stage->getParent() == chapterBg &&
        AdventureMapSkipCelebration::play(this, chapterBg, stage->getPosition(), reward, target, finish)) {
        return;
    }
    // The stage is not on the wheel (its chapter is not built): the skip ends at the same moment.
    SmartLogger::log("AdventureMapLayer::showChallengeSkippedExperience - the stage is not built: no coins");
    // The timer belongs to the layer, so finish does not depend on any chapter being built.
    scheduleOnce([finish](float) { finish(); }, kSkippedExperienceSeconds, "skippedExperience");
}

// Starts the download of one machine and ties its end to the window. There are three ways out:
// offline, onFailed is called at once; already downloading, only a message is shown and neither
// callback is called or stored; otherwise both are stored and the download begins.
void AdventureMapLayer::downLoadLockedMachine(const std::string& tag, qx::SEL_CallFunc onFinished,
                                              qx::SEL_CallFunc onFailed) {
    s_DownloadingThemeTag = tag;
    ThemeDownloadManager* machines = machineDownloads();
    if (!Tools::canDownloadThemes() || !machines) {
        Tools::displayMessage("Please reconnect to the internet and try again", "Not Connected");
        // Called through the parameter, because sel_OnDownloadFailed is not set yet and may still
        // hold an earlier download's action.
        if (onFailed) (this->*onFailed)();
        return;
    }
    if (machines->isCurrentlyDownloadingPackage(tag)) {
        Tools::displayMessage("Downloading, please wait", "Download in progress");
        return;
    }
    sel_OnDownloadFinished = onFinished;
    sel_OnDownloadFailed = onFailed;
    // Built before the download begins, so at 0 percent the box starts out hidden. The first later
    // report shows it, since setProgressBarPercentage makes the box visible on each call.
    addDownloadProgress(tag);
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::themeDownloadFinished), kDownloadFinishedEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::downloadFailed), kDownloadFailedEvent);
    // Comes last: an event sent from within this call already finds the observers and the stored
    // callbacks.
    machines->downloadSinglePackage(tag);
}

// Centres the bar near the window's lower edge: in a window of 800 by 600 it sits at (400, 60).
// The tag is stored first because loadDownloadProgressBars reads the percentage and the caption
// from it.
void AdventureMapLayer::addDownloadProgress(const std::string& tag) {
    if (!p_ChallengePopup) return;
    s_DownloadingThemeTag = tag;
    const qx::Size window = p_ChallengePopup->getContentSize();
    loadDownloadProgressBars(p_ChallengePopup, qx::Vec2(window.width * 0.5f, window.height * 0.1f));
}

// Attaches the window to a download that this layer did not start. Nothing is requested here; the
// bar is built at the download's present percentage, and progress, finish and failure are observed
// from then on.
void AdventureMapLayer::displayDownloadProgress() {
    if (!p_ChallengePopup) return;
    s_DownloadingThemeTag =
        p_SelectedStage ? p_SelectedStage->getCurrentChallengeThemeTag() : p_ChallengePopup->getChallengeStageTag();
    // A download the lobby started fails as one PLAY started: the window stays usable.
    sel_OnDownloadFailed = callfunc_selector(AdventureMapLayer::onMachineDownloadFailed);
    const qx::Size window = p_ChallengePopup->getContentSize();
    loadDownloadProgressBars(p_ChallengePopup, qx::Vec2(window.width * 0.5f, window.height * 0.1f));
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::downloadProgressChanged),
                        kDownloadProgressEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::themeDownloadFinished), kDownloadFinishedEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::downloadFailed), kDownloadFailedEvent);
}

// Builds box, background, fill and caption as one subtree under the box, so that hiding or
// removing the box takes all of them. s_DownloadingThemeTag must be set before the call.
void AdventureMapLayer::loadDownloadProgressBars(qx::Node* parent, const qx::Vec2& position) {
    if (!parent) return;
    // A second download of the same window (after a failed one) builds its bar anew.
    if (qx::Node* old = parent->getChildByTag(kDownloadBarBoxTag)) old->removeFromParentAndCleanup(true);
    // The old bar went with its box. The pointer is cleared before anything new is made, so that
    // it does not dangle if the box or the fill cannot be created.
    p_DownloadProgressBar = nullptr;
    auto smoothed = [this](const char* name) {
        qx::Sprite* sprite = createMapSpriteWithName(name);
        if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
        return sprite;
    };
    qx::Sprite* box = smoothed(kDownloadBarBox);
    if (!box) return;
    box->setPosition(position);
    parent->addChild(box, kDownloadBarZOrder, kDownloadBarBoxTag);
    const qx::Size boxSize = box->getContentSize();
    // In the box's own space. For a box of 400 by 100 the bar is at (200, 30); a caption 20 high
    // then lies at y 30 + 24 = 54.
    const qx::Vec2 barAt(boxSize.width * 0.5f, boxSize.height * 0.3f);
    if (qx::Sprite* background = smoothed(kDownloadBarBackground)) {
        background->setPosition(barAt);
        box->addChild(background);
    }
    if (qx::Sprite* fill = smoothed(kDownloadBarFill)) {
        p_DownloadProgressBar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill);
        if (p_DownloadProgressBar) {
            // A midpoint at the left end makes the bar grow from left to right.
            p_DownloadProgressBar->setMidpoint(qx::Vec2(0.f, 0.f));
            p_DownloadProgressBar->setPosition(barAt);
            box->addChild(p_DownloadProgressBar);
        }
    }
    ThemeDownloadManager* machines = machineDownloads();
    const int percent = machines ? machines->getPercentForPackage(s_DownloadingThemeTag) : 0;
    // An earlier package of the machine on the device: this download updates it.
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string folder =
        files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + s_DownloadingThemeTag;
    // With an empty tag the path would end at the folder shared by the machines, and its presence
    // would pass for an update.
    const bool updating = !s_DownloadingThemeTag.empty() && files->isDirectoryExist(folder);
    if (qx::Sprite* caption =
            qx::Sprite::create(Tools::imageNameForName(updating ? kDownloadUpdateCaption : kDownloadCaption))) {
        caption->setPosition(qx::Vec2(barAt.x, barAt.y + caption->getContentSize().height * 1.2f));
        box->addChild(caption);
    }
    // Needs the box to be in the window already, as it finds the box there by tag. It also decides
    // whether the new box is visible.
    setProgressBarPercentage(percent);
}

// Looked up by tag on each call, so there is no second pointer to keep in step when the box is
// replaced or its window goes.
qx::Node* AdventureMapLayer::getDownloadBarBox() const {
    return p_ChallengePopup ? p_ChallengePopup->getChildByTag(kDownloadBarBoxTag) : nullptr;
}

// Shows the box and moves the fill, limited to 0 to 100: a report of 130 fills the bar and no
// more. At exactly 0 the box is hidden again unless the machine is really downloading, so a
// download that has just begun shows an empty bar while an idle window shows none.
void AdventureMapLayer::setProgressBarPercentage(int percent) {
    qx::Node* box = getDownloadBarBox();
    if (!box) return;
    box->setVisible(true);
    if (p_DownloadProgressBar) p_DownloadProgressBar->setPercentage(static_cast<float>(std::clamp(percent, 0, 100)));
    if (percent == 0 && !isDownloading(s_DownloadingThemeTag)) box->setVisible(false);
}

// Takes a progress event for the window's machine only. An event of another type, one without a
// tag, or one for another machine is dropped, as the manager may be fetching other machines at the
// same time.
void AdventureMapLayer::downloadProgressChanged(qx::Ref* info) {
    if (!p_ChallengePopup) return;
    auto* report = dynamic_cast<qx::Dictionary*>(info);
    auto* tag = report ? dynamic_cast<qx::String*>(report->objectForKey("themeTag")) : nullptr;
    const std::string reported = tag ? tag->getString() : "";
    SmartLogger::log("Download progress changed for: %s", reported.c_str());
    if (reported.empty() || reported != p_ChallengePopup->getChallengeStageTag()) return;
    // report cannot be null here: without it the reported tag would be empty and the method would
    // have returned.
    auto* percent = dynamic_cast<qx::Integer*>(report->objectForKey("percent"));
    if (!percent || percent->getValue() < 0 || !getDownloadBarBox()) return;
    setProgressBarPercentage(percent->getValue());
    if (percent->getValue() == 0) p_ChallengePopup->setSkipBtnState(true);
}

// The polled counterpart of downloadProgressChanged, with the same rules: the window's machine
// only, no negative percentages, and the skip button set at exactly 0. An empty tag is treated as
// not found.
void AdventureMapLayer::downloadProgressChangedMap(const std::map<std::string, int>& downloads) {
    if (!p_ChallengePopup) return;
    const std::string tag = p_ChallengePopup->getChallengeStageTag();
    const auto found = tag.empty() ? downloads.end() : downloads.find(tag);
    if (found == downloads.end() || found->second < 0 || !getDownloadBarBox()) return;
    setProgressBarPercentage(found->second);
    if (found->second == 0) p_ChallengePopup->setSkipBtnState(true);
}

// Enters the challenge once its machine has arrived. A finish for another machine, or one that
// comes after the window has gone, is ignored, so the player is not pulled into a challenge that
// was closed meanwhile.
void AdventureMapLayer::themeDownloadFinished(qx::Ref* tag) {
    SmartLogger::log("finished downloading theme from map");
    auto* text = dynamic_cast<qx::String*>(tag);
    if (!p_ChallengePopup || !text || s_DownloadingThemeTag.empty() || text->getString() != s_DownloadingThemeTag)
        return;
    qx::NotificationCenter::getInstance()->removeObserver(this, kDownloadFailedEvent);
    // Cleared before the start, so a repeated finish event fails the test above and cannot start
    // the challenge twice.
    s_DownloadingThemeTag.clear();
    // The kept finished action is Play's own entry: the machine is entered the same way.
    startChallenge();
}

// An event that names no machine, or one that comes while no tag is stored, is taken as this
// window's failure.
void AdventureMapLayer::downloadFailed(qx::Ref* object) {
    // Another machine's failure (the lobby's queue goes on behind the map) leaves this window's bar alone.
    auto* tag = dynamic_cast<qx::String*>(object);
    if (tag && !s_DownloadingThemeTag.empty() && tag->getString() != s_DownloadingThemeTag) return;
    if (sel_OnDownloadFailed) (this->*sel_OnDownloadFailed)();
}

// The box is only hidden here; loadDownloadProgressBars replaces it when the next download begins.
void AdventureMapLayer::onMachineDownloadFailed() {
    if (!p_ChallengePopup) return;
    if (qx::Node* box = getDownloadBarBox()) box->setVisible(false);
    // The window stays usable: Play may fetch the machine again, or the challenge be skipped.
    p_ChallengePopup->allowPlayAgain();
}

// Removes all three observers whichever of them were added: downLoadLockedMachine adds two,
// displayDownloadProgress three.
void AdventureMapLayer::stopObservingDownloads() {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kDownloadProgressEvent);
    centre->removeObserver(this, kDownloadFinishedEvent);
    centre->removeObserver(this, kDownloadFailedEvent);
}

// Feeds the bar from the manager's current percentages. A download started by
// downLoadLockedMachine depends on this, because that method adds no observer for progress events.
void AdventureMapLayer::frameUpdateDownloads() {
    if (!p_ChallengePopup) return;
    if (ThemeDownloadManager* machines = machineDownloads())
        downloadProgressChangedMap(machines->getCurrentDownloads());
}
