/*
 * Runs the offer popup as a small state machine driven by button presses and theme download
 * notifications. Placing the picture builds the progress pieces on it and turns the open area on;
 * a press opens the machine, and the popup closes only if the machine could be entered. Otherwise
 * it stays, the notifications move the bar, and the finished one leads back into the same opening
 * step. The handlers act only on the record's own machine tag and do nothing once the popup is
 * closing.
 */
#include "store/inbox/OpenMachinePromoLayer.h"

#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/LayerColor.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "store/inbox/OpenMachinePromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kProgressFolder = "Others/SelectThemeScreen/";

// Null when there is no content manager, so callers test the result before using it.
ThemeDownloadManager* themeDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

// A missing picture is logged and replaced by an empty sprite, so the layout can go on without
// that piece.
Sprite* progressPiece(const char* name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(std::string(kProgressFolder) + name))) return sprite;
    SmartLogger::log("OpenMachinePromoLayer::loadDownloadProgressBars - no picture %s", name);
    return Sprite::create();
}

// Anything but a text object gives an empty string, which cannot match a record's non-empty
// machine tag.
std::string textOf(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    return text ? text->getString() : std::string();
}

}  // namespace

OpenMachinePromoLayer* OpenMachinePromoLayer::create(OpenMachinePromoData* record) {
    if (!record) return nullptr;
    auto* layer = new (std::nothrow) OpenMachinePromoLayer();
    if (!layer || !layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->imageLoaded = false;
    // The record is retained only after init has succeeded; the destructor gives this reference
    // back.
    record->retain();
    layer->promoData = record;
    layer->oldBorder = record->oldBorder;
    layer->updateBorder();
    layer->autorelease();
    return layer;
}

bool OpenMachinePromoLayer::init() {
    if (!initFramedPopup(kSinglePackFrameFolder, true, 210.f)) return false;
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kOpenButtonTag);
    actionButton->setEnabled(false);
    progressBarsLoaded = false;
    NotificationCenter* centre = NotificationCenter::getInstance();
    // These registrations hold a plain pointer to the popup, so the destructor has to remove them
    // before the object goes.
    centre->addObserver(this, notification_selector(OpenMachinePromoLayer::themeDownloadFinished), kFinishedEvent);
    centre->addObserver(this, notification_selector(OpenMachinePromoLayer::downloadProgressChanged), kProgressEvent);
    centre->addObserver(this, notification_selector(OpenMachinePromoLayer::themeDownloadFailed), kFailedEvent);
    return true;
}

OpenMachinePromoLayer::~OpenMachinePromoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    giveBackShownFlag();
    QX_SAFE_RELEASE(promoData);
}

bool OpenMachinePromoLayer::placePromoPicture(Sprite* picture) {
    SmartLogger::log("OpenMachinePromoLayer::setImageTexture");
    if (!FramedPromoPopupLayer::placePromoPicture(picture)) return false;
    // Set before the progress pieces are loaded, because that step returns at once without a
    // picture to put them on.
    promoPicture = picture;
    loadDownloadProgressBars();
    actionButton->setEnabled(true);
    return true;
}

// Builds the pieces once, as children of the picture, so their positions are in the picture's own
// coordinates and they move and scale with it. The flag at the top makes a second call harmless.
void OpenMachinePromoLayer::loadDownloadProgressBars() {
    if (!promoPicture || progressBarsLoaded) return;
    const Size size = promoPicture->getContentSize();
    const std::string tag = promoData ? promoData->machineTag : std::string();
    progressBox = progressPiece("box");
    progressBarFrame = progressPiece("bar2");
    progressBar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, progressPiece("bar1"));
    if (!progressBox || !progressBarFrame || !progressBar) return;
    const float box = progressBox->getContentSize().height;
    progressBox->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    progressBox->setVisible(false);
    promoPicture->addChild(progressBox);
    // The bar and caption sit a sixth of the box's height off the middle: with a box 120 high, the
    // bar is 20 below and the caption 20 above.
    progressBarFrame->setPosition(Vec2(size.width / 2.f, size.height / 2.f - box / 6.f));
    progressBarFrame->setVisible(false);
    promoPicture->addChild(progressBarFrame);
    progressBar->setMidpoint(Vec2(0.f, 0.f));
    progressBar->setPosition(Vec2(size.width / 2.f, size.height / 2.f - box / 6.f));
    promoPicture->addChild(progressBar);

    ThemeDownloadManager* downloads = themeDownloads();
    const int percent = downloads ? downloads->getPercentForPackage(tag) : 0;
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + tag + "/";
    // An asset folder already on the device picks one caption, its absence the other. The tag is
    // tested first because an empty one would make the path point at the shared parent folder.
    progressCaption = progressPiece(!tag.empty() && files->isDirectoryExist(folder) ? "text1" : "text2");
    if (!progressCaption) return;
    progressCaption->setPosition(Vec2(size.width / 2.f, size.height / 2.f + box / 6.f));
    progressCaption->setVisible(false);
    promoPicture->addChild(progressCaption);
    // Raised before the next call, which ignores every percentage until the flag is set.
    progressBarsLoaded = true;
    setProgressBarPercentage(percent);
}

void OpenMachinePromoLayer::setProgressBarPercentage(int percent) {
    if (!progressBarsLoaded) return;
    progressBar->setPercentage(static_cast<float>(percent));
    ThemeDownloadManager* downloads = themeDownloads();
    // Zero alone does not mean idle: at 0 the download manager is asked as well, so a download
    // that has begun but not advanced already gets the downloading look. At 0 with nothing
    // running, the buttons come back and the pieces hide.
    const bool downloading =
        progressBar->getPercentage() != 0.f ||
        (downloads && promoData && downloads->isCurrentlyDownloadingPackage(promoData->machineTag));
    if (downloading) {
        closeButton->setEnabled(false);
        closeButton->setOpacity(128);
        actionButton->setEnabled(false);
    } else {
        closeButton->setEnabled(true);
        actionButton->setEnabled(true);
    }
    progressBarFrame->setVisible(downloading);
    progressBox->setVisible(downloading);
    progressCaption->setVisible(downloading);
}

void OpenMachinePromoLayer::downloadProgressChanged(Ref* object) {
    if (!progressBarsLoaded || !promoData || closing) return;
    auto* progress = dynamic_cast<Dictionary*>(object);
    if (!progress) return;
    const std::string themeTag = ParseUtils::parseString(progress, "themeTag");
    const int percent = ParseUtils::parseInt(progress, "percent");
    // Progress is announced for other machines too, so a different tag is dropped, as is a
    // notification without a percentage, whose marker value must not reach the bar.
    if (themeTag.empty() || themeTag != promoData->machineTag || percent == ParseUtils::MISSING) return;
    if (!PromotionsManager::isKnownMachineTag(themeTag)) return;
    SmartLogger::log(
        "OpenMachinePromoLayer::downloadProgressChanged - found match, notification themeTag: %s | promotion's "
        "theme tag: %s",
        themeTag.c_str(), promoData->machineTag.c_str());
    setProgressBarPercentage(percent);
}

void OpenMachinePromoLayer::themeDownloadFinished(Ref* tag) {
    SmartLogger::log("OpenMachinePromoLayer - finished downloading theme");
    if (!promoData || closing || textOf(tag) != promoData->machineTag) return;
    // Buttons go off for the short wait, so that no press can close the popup or open the machine
    // a second time before the scheduled step runs.
    disableButtons();
    scheduleOnce(schedule_selector(OpenMachinePromoLayer::openMachineLater), 0.1f);
}

void OpenMachinePromoLayer::themeDownloadFailed(Ref* tag) {
    // The download gave up: the popup goes back to its idle look, so the offer can be closed or tried again.
    if (!promoData || closing || textOf(tag) != promoData->machineTag) return;
    SmartLogger::log("OpenMachinePromoLayer::themeDownloadFailed - %s", promoData->machineTag.c_str());
    // Zero brings the idle look back only if the download manager no longer reports this machine
    // as downloading.
    setProgressBarPercentage(0);
}

// Gives the scheduler the signature it needs; closing is checked again in the opening step, as it
// may have begun during the wait.
void OpenMachinePromoLayer::openMachineLater(float) {
    openMachine();
}

void OpenMachinePromoLayer::runEntrance() {
    runPopEntrance(kOpenSound);
}

void OpenMachinePromoLayer::onClose(Ref*) {
    Tools::logEvent("open machine promo close button pressed");
    closePromo();
}

void OpenMachinePromoLayer::openMachineFromPromo(Ref*) {
    if (closing) return;
    Tools::logEvent("Promo offer-open machine Pressed");
    // Registered at the press rather than in init, so a lost connection does not close an offer
    // the player has only been looking at.
    NotificationCenter::getInstance()->addObserver(this, kInternetOffEvent, [this](Ref*) { closePromo(); });
    openMachine();
}

void OpenMachinePromoLayer::openMachine() {
    if (closing || !promoData) return;
    const std::string tag = promoData->machineTag;
    // Read before the opening starts, so the decision to close rests on the machine's state at the
    // press.
    const bool enterable = Tools::canEnterTheme(tag);
    if (LobbyScreen* lobby = LobbyScreen::current()) {
        // The lobby's own opening: its transition and the entry run on the lobby, so they outlive this popup.
        lobby->openStage(tag);
    } else {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
        Node* host = getParent() ? getParent() : this;
        // The cover's step runs on the host, so the host is there when it fires.
        TZBlock<void()>* block = TZBlock<void()>::create([tag, host] { Tools::openStage(tag, host); });
        Tools::addTransitionLayer(host, kTransitionZOrder, block, callfunc_selector(TZBlock<void()>::execute));
    }
    if (enterable) closePromo();
}

void OpenMachinePromoLayer::closePromo() {
    // Removed first, so that a connection lost during the closing does not call back into it.
    NotificationCenter::getInstance()->removeObserver(this, kInternetOffEvent);
    PromoPopupLayer::closePromo();
}

float OpenMachinePromoLayer::runClosing() {
    disableButtons();
    removeBackground();
    runShrinkAway(kCloseSound);
    // The length of the shrink in seconds; it has to stay in step with the animation started
    // above.
    return 0.3f;
}

void OpenMachinePromoLayer::removePromo() {
    SmartLogger::log("open machine promo removed");
    // Reported before the base removal, while the popup and its record surely still exist.
    if (promoData) reportPromoActionText(promoData->promoId, promoData->placement);
    PromoPopupLayer::removePromo();
}
