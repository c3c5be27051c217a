#include "store/inbox/OpenMachinePromoLayer.h"

#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/SmartLogger.h"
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

ThemeDownloadManager* themeDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

Sprite* progressPiece(const char* name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(std::string(kProgressFolder) + name))) return sprite;
    SmartLogger::log("OpenMachinePromoLayer::loadDownloadProgressBars - no picture %s", name);
    return Sprite::create();
}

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
    record->retain();
    layer->promoData = record;
    layer->updateBorder();
    layer->autorelease();
    return layer;
}

bool OpenMachinePromoLayer::init() {
    if (!initPromoPopup()) return false;
    if (!frame.build(this, 210.f, true, this, menu_selector(OpenMachinePromoLayer::onClose),
                     menu_selector(OpenMachinePromoLayer::openMachineFromPromo))) {
        SmartLogger::log("OpenMachinePromoLayer::init - the frame cannot be built");
        return false;
    }
    frame.closeButton->setTag(kCloseButtonTag);
    frame.actionArea->setTag(kOpenButtonTag);
    frame.actionArea->setEnabled(false);
    progressBarsLoaded = false;
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(OpenMachinePromoLayer::themeDownloadFinished), kFinishedEvent);
    centre->addObserver(this, notification_selector(OpenMachinePromoLayer::downloadProgressChanged), kProgressEvent);
    centre->addObserver(this, notification_selector(OpenMachinePromoLayer::themeDownloadFailed), kFailedEvent);
    return true;
}

OpenMachinePromoLayer::~OpenMachinePromoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    clearShownFlag();
    QX_SAFE_RELEASE(promoData);
}

void OpenMachinePromoLayer::updateBorder() {
    frame.applyBorder(promoData && promoData->oldBorder);
}

bool OpenMachinePromoLayer::placePromoPicture(Sprite* picture) {
    SmartLogger::log("OpenMachinePromoLayer::setImageTexture");
    if (!frame.placePicture(picture)) return false;
    promoPicture = picture;
    loadDownloadProgressBars();
    frame.actionArea->setEnabled(true);
    return true;
}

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
    progressCaption = progressPiece(!tag.empty() && files->isDirectoryExist(folder) ? "text1" : "text2");
    if (!progressCaption) return;
    progressCaption->setPosition(Vec2(size.width / 2.f, size.height / 2.f + box / 6.f));
    progressCaption->setVisible(false);
    promoPicture->addChild(progressCaption);
    progressBarsLoaded = true;
    setProgressBarPercentage(percent);
}

void OpenMachinePromoLayer::setProgressBarPercentage(int percent) {
    if (!progressBarsLoaded) return;
    progressBar->setPercentage(static_cast<float>(percent));
    ThemeDownloadManager* downloads = themeDownloads();
    const bool downloading =
        progressBar->getPercentage() != 0.f ||
        (downloads && promoData && downloads->isCurrentlyDownloadingPackage(promoData->machineTag));
    if (downloading) {
        frame.closeButton->setEnabled(false);
        frame.closeButton->setOpacity(128);
        frame.actionArea->setEnabled(false);
    } else {
        frame.enableButtons(true);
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
    frame.enableButtons(false);
    scheduleOnce(schedule_selector(OpenMachinePromoLayer::openMachineLater), 0.1f);
}

void OpenMachinePromoLayer::themeDownloadFailed(Ref* tag) {
    // The download gave up: the popup goes back to its idle look, so the offer can be closed or tried again.
    if (!promoData || closing || textOf(tag) != promoData->machineTag) return;
    SmartLogger::log("OpenMachinePromoLayer::themeDownloadFailed - %s", promoData->machineTag.c_str());
    setProgressBarPercentage(0);
}

void OpenMachinePromoLayer::openMachineLater(float) {
    openMachine();
}

void OpenMachinePromoLayer::show() {
    shownFlagHeld = true;
    setVisible(true);
    if (!isCounted()) enableAndNotifyModalLayer();
    frame.menu->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kOpenSound);
    if (promoPicture) {
        Tools::scaleRecursivelyFrom(promoPicture, 0.28f, 1.08f, 0.f);
        Tools::fadeRecursivelyFrom(promoPicture, 0.35f, 135.f, 0.f);
    }
    frame.closeButton->setOpacity(0);
    Menu* menu = frame.menu;
    frame.closeButton->runAction(Sequence::create(DelayTime::create(0.38f), FadeTo::create(0.3f, 255),
                                                  CallFunc::create([this, menu] {
                                                      if (!closing) menu->setEnabled(true);
                                                  }),
                                                  nullptr));
}

void OpenMachinePromoLayer::onClose(Ref*) {
    Tools::logEvent("open machine promo close button pressed");
    closePromo();
}

void OpenMachinePromoLayer::openMachineFromPromo(Ref*) {
    if (closing) return;
    Tools::logEvent("Promo offer-open machine Pressed");
    NotificationCenter::getInstance()->addObserver(this, kInternetOffEvent, [this](Ref*) { closePromo(); });
    openMachine();
}

void OpenMachinePromoLayer::openMachine() {
    if (closing || !promoData) return;
    const std::string tag = promoData->machineTag;
    const bool enterable = Tools::canEnterTheme(tag);
    if (StageSelectLayer* lobby = StageSelectLayer::Instance()) {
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
    NotificationCenter::getInstance()->removeObserver(this, kInternetOffEvent);
    PromoPopupLayer::closePromo();
}

float OpenMachinePromoLayer::runClosing() {
    frame.enableButtons(false);
    frame.removeBackdrop();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kCloseSound);
    frame.closeButton->runAction(ScaleTo::create(0.12f, 0.5f));
    if (promoPicture) {
        promoPicture->runAction(Sequence::create(
            ScaleTo::create(0.15f, promoPicture->getScaleX() * 0.25f, promoPicture->getScaleY() * 0.25f),
            CallFunc::create([this] { Tools::fadeRecursively(this, 0.14f, 0.f); }), nullptr));
    }
    return 0.3f;
}

void OpenMachinePromoLayer::removePromo() {
    SmartLogger::log("open machine promo removed");
    if (promoData) reportPromoActionText(promoData->promoId, promoData->placement);
    PromoPopupLayer::removePromo();
}

void OpenMachinePromoLayer::clearShownFlag() {
    giveBackShownFlag();
}

void OpenMachinePromoLayer::onExit() {
    clearShownFlag();
    PromoPopupLayer::onExit();
}
