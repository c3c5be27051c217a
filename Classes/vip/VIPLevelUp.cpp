/*
 * Plays the celebration that unlocks the VIP lounge and takes the player there, downloading the
 * lounge's package first if it cannot be entered yet. init builds the screen transparent and
 * begins to observe downloads; startUnlockExperience, a separate call, starts the fades, sounds,
 * flashes and confetti. The Enter button opens the lounge at once or starts a download, whose
 * notifications move the bar, open the lounge or allow a retry. Leaving through openLounge or
 * onClose passes onCloseCallBack, which answers once by way of m_answered, so a responder has to
 * be registered before that.
 */
#include "vip/VIPLevelUp.h"

#include <map>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/ShaderCache.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
constexpr const char* kFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
constexpr const char* kFailedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
constexpr const char* kMusic = "Sound/Valentine/vip_lounge_level_250_reached_sound_bg.mp3";
constexpr const char* kCheering = "Sound/Valentine/vip_lounge_level_250_reached_sound_crowd_cheering.mp3";
constexpr const char* kFlashSounds[] = {
    "Sound/Valentine/vip_lounge_level_250_reached_sound_camera_flash_1.mp3",
    "Sound/Valentine/vip_lounge_level_250_reached_sound_camera_flash_2.mp3",
    "Sound/Valentine/vip_lounge_level_250_reached_sound_camera_flash_3.mp3",
};
// Where the camera flashes go off, as fractions of the backdrop's width and height.
constexpr Vec2 kFlashPlaces[] = {{0.1f, 0.55f},   {0.9f, 0.45f},    {0.15f, 0.5f},
                                 {0.85f, 0.525f}, {0.125f, 0.475f}, {0.825f, 0.525f}};
// The pauses after each of the cycle's six flashes: 9 s in all.
constexpr float kFlashPauses[] = {2.f, 1.f, 1.75f, 0.75f, 1.5f, 2.f};
constexpr int kMenuZOrder = 101;

std::string picture(const char* name) {
    return Tools::imageNameForName(std::string("Others/vip_lounge_level_250_reached_") + name);
}

std::string downloadPicture(const char* name) {
    return Tools::imageNameForName(std::string("Others/SelectThemeScreen/") + name);
}

const char* const kBackgroundPicture = "Others/vip_lounge_level_250_reached_bg";

ThemeDownloadManager* themeDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

}  // namespace

// Has to stay in step with the pictures named in initLoad, playSingleCameraFlash and
// loadDownloadProgressBars. Both captions, text1 and text2, are listed because the choice between
// them is made only when a download starts.
std::vector<std::string> VIPLevelUp::pictures() {
    return {Tools::imageNameForNameJpg(kBackgroundPicture),
            picture("white_flash_full_screen"),
            picture("popup"),
            picture("btn_enter_static"),
            picture("btn_enter_pressed"),
            picture("btn_x_static"),
            picture("btn_x_pressed"),
            picture("flash"),
            downloadPicture("box"),
            downloadPicture("bar2"),
            downloadPicture("bar1"),
            downloadPicture("text1"),
            downloadPicture("text2")};
}

VIPLevelUp* VIPLevelUp::create() {
    auto* layer = new (std::nothrow) VIPLevelUp();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VIPLevelUp::init() {
    if (!ModalLayer::init()) return false;
    m_downloading = false;
    m_closing = false;
    m_answered = false;
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    initLoad();
    return true;
}

// Removes the observers whatever m_registered says, for the case that the layer is destroyed
// without passing openLounge or exit; a notification must not reach a destroyed layer.
VIPLevelUp::~VIPLevelUp() {
    m_registered = false;
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kProgressEvent, kFinishedEvent, kFailedEvent}) center->removeObserver(this, name);
}

void VIPLevelUp::initLoad() {
    if (GLProgram* program = ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR))
        setShaderProgram(program);
    const Size window = Director::getInstance()->getWinSize();
    // Backdrop, white flash and popup share this point. A window 1000 wide with a margin of 40
    // gives x = 460.
    const Vec2 centre(window.width * 0.5f - Tools::getLeftMargin(), window.height * 0.5f);

    m_background = Sprite::create(Tools::imageNameForNameJpg(kBackgroundPicture));
    // The backdrop and the popup are used later without a null test, so an empty sprite takes the
    // place of a missing picture. The white flash may be missing and is tested before use.
    if (!m_background) m_background = Sprite::create();
    m_background->setPosition(centre);
    if (Texture2D* texture = m_background->getTexture()) texture->setAntiAliasTexParameters();
    addChild(m_background, 0);

    m_whiteFlash = Sprite::create(picture("white_flash_full_screen"));
    if (m_whiteFlash) {
        m_whiteFlash->setPosition(centre);
        m_whiteFlash->setOpacity(0);
        // Same order as the backdrop and added after it, so the flash is drawn over the backdrop
        // but under the popup, which has order 1.
        addChild(m_whiteFlash, 0);
    }

    m_popup = Sprite::create(picture("popup"));
    if (!m_popup) m_popup = Sprite::create();
    m_popup->setPosition(centre);
    addChild(m_popup, 1);

    const Size popup = m_popup->getContentSize();
    m_enterButton = MenuItemImage::create(picture("btn_enter_static"), picture("btn_enter_pressed"), this,
                                          menu_selector(VIPLevelUp::onEnterVIPLoungePressed));
    m_closeButton =
        PictureButton::create(picture("btn_x_static"), picture("btn_x_pressed"), this,
                              menu_selector(VIPLevelUp::onClose), PictureButton::fingerSize(), "VIPLevelUp");
    m_menu = Menu::create();
    m_menu->setPosition(Vec2::ZERO);
    m_menu->setTouchPriority(kTouchPriority);
    if (m_enterButton) {
        m_enterButton->setPosition(Vec2(popup.width * 0.5f, popup.height * 0.09f));
        m_enterButton->setTag(kEnterButtonTag);
        m_menu->addChild(m_enterButton);
    }
    if (m_closeButton) {
        m_closeButton->setPosition(Vec2(popup.width * 0.95f, popup.height * 0.93f));
        m_closeButton->setTag(kCloseButtonTag);
        m_menu->addChild(m_closeButton);
    }
    m_popup->addChild(m_menu, kMenuZOrder);

    m_background->setOpacity(0);
    m_popup->setOpacity(0);
    m_menu->setOpacity(0);
    observeDownloads();
}

void VIPLevelUp::observeDownloads() {
    // Remembers that the observers are in place. onEnterVIPLoungePressed registers again only when
    // the flag is down, so that they are not added twice.
    m_registered = true;
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(VIPLevelUp::downloadProgressChanged), kProgressEvent);
    center->addObserver(this, notification_selector(VIPLevelUp::themeDownloadFinished), kFinishedEvent);
    center->addObserver(this, notification_selector(VIPLevelUp::themeDownloadFailed), kFailedEvent);
}

void VIPLevelUp::stopObservingDownloads() {
    m_registered = false;
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : {kProgressEvent, kFinishedEvent, kFailedEvent}) center->removeObserver(this, name);
}

void VIPLevelUp::registerResponder(Ref* target, SEL_CallFunc selector) {
    // Kept without a retain, so the target has to live until it is called. If the target or the
    // selector is null, onCloseCallBack turns to the open machine instead.
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

// ---- the show ---------------------------------------------------------------------------------------

void VIPLevelUp::startUnlockExperience() {
    // Done first, so the unlock does not depend on how or when the player leaves the show.
    AppSettings::setIsVIPUnlocked(true);
    SmartLogger::log("VIPLevelUp::startUnlockExperience - the VIP lounge is unlocked");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBackgroundMusic(kMusic, true);

    // The backdrop is fully visible after 1 s, when the flashes begin, and goes on growing to 1.25
    // times its size until 30 s.
    m_background->runAction(ScaleTo::create(30.f, 1.25f));
    m_background->runAction(FadeIn::create(1.f));
    m_background->runAction(Sequence::create(
        DelayTime::create(1.f), CallFunc::create(this, callfunc_selector(VIPLevelUp::playCameraFlashes)), nullptr));

    addConfettiEffect();
    // The cheering starts at 1 s, and the popup fades in from 2 s to 3 s. The menu's own sequence
    // below also waits 2 s, so the buttons appear together with the popup.
    m_popup->runAction(Sequence::create(
        DelayTime::create(1.f), CallFunc::create(this, callfunc_selector(VIPLevelUp::startUnlockExperienceCallBack)),
        DelayTime::create(1.f), FadeIn::create(1.f), nullptr));
    m_menu->runAction(Sequence::create(DelayTime::create(2.f), FadeIn::create(1.f), nullptr));
    setTouchEnabled(true);
}

void VIPLevelUp::addConfettiEffect() {
    ParticleSystemQuad* confetti = Tools::emitterForName("confetti_vip_popup_lvl250");
    if (!confetti) return;
    if (Texture2D* texture = confetti->getTexture()) texture->setAntiAliasTexParameters();
    confetti->setPositionType(ParticleSystem::PositionType::GROUPED);
    // With a backdrop 640 high this is 352 above its centre, 32 above its top edge, so the emitter
    // sits just outside the picture.
    const Vec2 raised = m_background->getPosition() + Vec2(0.f, m_background->getContentSize().height * 0.55f);
    // The raised point is in this layer's coordinates while the confetti becomes the popup's
    // child, hence the way through world space.
    confetti->setPosition(m_popup->convertToNodeSpace(convertToWorldSpace(raised)));
    m_popup->addChild(confetti);
}

void VIPLevelUp::startUnlockExperienceCallBack() {
    // Loops until stopSounds ends it with stopAllEffects; no handle to the sound is kept here.
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffectLooped(kCheering);
}

void VIPLevelUp::playCameraFlashes() {
    std::vector<FiniteTimeAction*> cycle;
    // Each flash is followed by its pause, so the six go off at 0, 2, 3, 4.75, 5.5 and 7 s, and
    // the cycle begins again at 9 s.
    for (float pause : kFlashPauses) {
        cycle.push_back(CallFunc::create(this, callfunc_selector(VIPLevelUp::playSingleCameraFlash)));
        cycle.push_back(DelayTime::create(pause));
    }
    Action* flashes = RepeatForever::create(Sequence::create(cycle));
    // The tag lets stopCameraFlashes end this action alone; the backdrop's growth and fades run on
    // the same node and must go on.
    flashes->setTag(kCameraFlashesActionTag);
    m_background->runAction(flashes);
}

void VIPLevelUp::playSingleCameraFlash() {
    Sprite* flash = Sprite::create(picture("flash"));
    if (flash) {
        flash->setPosition(getRandomFlashPosition());
        flash->setScale(0.f);
        flash->setOpacity(0);
        m_background->addChild(flash, m_popup->getZOrder() + 1);
        // The three actions share 0.2 s: two full turns, growth to 1.2 and back to 1 by 0.15 s,
        // and a fade in and out, after which the sprite removes itself.
        flash->runAction(RotateBy::create(0.2f, 720.f));
        flash->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.05f, 1.f), nullptr));
        flash->runAction(
            Sequence::create(FadeIn::create(0.15f), FadeOut::create(0.05f), RemoveSelf::create(true), nullptr));
    }
    if (m_whiteFlash) {
        // One sprite serves all the flashes. Its 0.05 s are over before the cycle's next flash, as
        // the shortest pause is 0.75 s.
        m_whiteFlash->runAction(Sequence::create(FadeIn::create(0.025f), FadeOut::create(0.025f), nullptr));
    }
    playRandomFlashSound();
}

Vec2 VIPLevelUp::getRandomFlashPosition() {
    // The 6 has to match the number of places. On a backdrop of 1000 by 600 the first place gives
    // (100, 330).
    const Vec2 place = kFlashPlaces[RandomSource::nextModulo(6)];
    const Size size = m_background->getContentSize();
    return Vec2(size.width * place.x, size.height * place.y);
}

void VIPLevelUp::playRandomFlashSound() {
    const char* sound = kFlashSounds[RandomSource::nextModulo(3)];
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playEffect(sound);
}

void VIPLevelUp::stopCameraFlashes() {
    m_background->stopActionByTag(kCameraFlashesActionTag);
}

void VIPLevelUp::stopSounds() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // Stops all effects that are playing, not just those started here.
        sound->stopAllEffects();
        sound->stopBackgroundMusic();
    }
}

// ---- entering the lounge ----------------------------------------------------------------------------

void VIPLevelUp::onEnterVIPLoungePressed(Ref*) {
    // Presses are ignored while a download runs; themeDownloadFailed clears the flag for another
    // try.
    if (m_downloading) return;
    if (Tools::canEnterTheme(kLounge)) {
        openLounge();
        return;
    }
    // A failure has removed the observers, so a retry puts them back, and does so before the
    // download starts so that none of its notifications is missed.
    if (!m_registered) observeDownloads();
    m_downloading = true;
    if (ThemeDownloadManager* downloads = themeDownloads()) downloads->downloadSinglePackage(kLounge);
    loadDownloadProgressBars();
}

void VIPLevelUp::openLounge() {
    // Opening the lounge replaces the running scene, and leaving our parent may free us: held to the end.
    retain();
    // The machine's level-up is answered first, as a close would: its bonus is paid and its popup goes,
    // whether or not the lounge can be entered now.
    onCloseCallBack();
    Tools::openStage(kLounge, this);
    stopSounds();
    stopObservingDownloads();
    removeFromParentAndCleanup(true);
    release();
}

void VIPLevelUp::loadDownloadProgressBars() {
    // One display at a time: a retry after a failure builds it anew.
    removeDownloadDisplay();
    const Size popup = m_popup->getContentSize();
    m_downloadFrame = Sprite::create(downloadPicture("box"));
    m_downloadBarBackground = Sprite::create(downloadPicture("bar2"));
    Sprite* fill = Sprite::create(downloadPicture("bar1"));
    const bool folderThere = FileUtils::getInstance()->isFileExist(Tools::getAssetsPathByStage(kLounge));
    m_downloadCaption = Sprite::create(downloadPicture(folderThere ? "text1" : "text2"));
    if (!m_downloadFrame || !m_downloadBarBackground || !fill || !m_downloadCaption) {
        SmartLogger::log("VIPLevelUp::loadDownloadProgressBars - a picture of the download display is missing");
        // Nothing has been added to the popup yet, so the sprites go with the autorelease pool and
        // the members must not keep pointing at them. The download goes on without a display,
        // since downloadProgressChanged returns when there is no fill bar.
        m_downloadFrame = m_downloadBarBackground = m_downloadCaption = nullptr;
        return;
    }
    const Vec2 framePlace(popup.width * 0.5f, popup.height * 0.45f);
    m_downloadFrame->setPosition(framePlace);
    m_downloadFrame->setVisible(false);
    m_popup->addChild(m_downloadFrame);

    // A frame 180 high puts the bar 30 below the frame's centre.
    const Vec2 barPlace(framePlace.x, framePlace.y - m_downloadFrame->getContentSize().height / 6.f);
    m_downloadBarBackground->setPosition(barPlace);
    m_downloadBarBackground->setVisible(false);
    m_popup->addChild(m_downloadBarBackground);

    m_downloadFillBar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill);
    if (m_downloadFillBar) {
        // A horizontal bar with its midpoint at 0 grows from its left end.
        m_downloadFillBar->setPosition(barPlace);
        m_downloadFillBar->setMidpoint(Vec2(0.f, 0.f));
        m_popup->addChild(m_downloadFillBar);
    }

    m_downloadCaption->setPosition(
        Vec2(barPlace.x, barPlace.y + m_downloadBarBackground->getContentSize().width * 0.1f));
    m_downloadCaption->setVisible(false);
    m_popup->addChild(m_downloadCaption);

    ThemeDownloadManager* downloads = themeDownloads();
    if (m_downloadFillBar) {
        // The package may be partly loaded already, so the bar starts at the manager's figure
        // instead of waiting for the first notification. At 0 the display stays hidden.
        m_downloadFillBar->setPercentage(downloads ? static_cast<float>(downloads->getPercentForPackage(kLounge))
                                                   : 0.f);
        showDownloadDisplay(m_downloadFillBar->getPercentage() != 0.f);
    }
}

void VIPLevelUp::showDownloadDisplay(bool shown) {
    // The fill bar is left out, as its percentage alone decides how much of it shows.
    for (Node* node : {static_cast<Node*>(m_downloadFrame), static_cast<Node*>(m_downloadBarBackground),
                       static_cast<Node*>(m_downloadCaption)}) {
        if (node) node->setVisible(shown);
    }
}

void VIPLevelUp::removeDownloadDisplay() {
    ResourceManager::sharedResourceManager()->removeSprite(m_downloadFrame);
    ResourceManager::sharedResourceManager()->removeSprite(m_downloadBarBackground);
    ResourceManager::sharedResourceManager()->removeSprite(m_downloadFillBar);
    ResourceManager::sharedResourceManager()->removeSprite(m_downloadCaption);
    m_downloadFrame = nullptr;
    m_downloadBarBackground = nullptr;
    m_downloadFillBar = nullptr;
    m_downloadCaption = nullptr;
}

void VIPLevelUp::downloadProgressChanged(Ref* object) {
    if (!m_downloadFillBar) return;
    auto* info = dynamic_cast<Dictionary*>(object);
    auto* tag = info ? dynamic_cast<String*>(info->objectForKey("themeTag")) : nullptr;
    // Only the lounge's own package moves the bar.
    if (!tag || tag->getString() != kLounge) return;
    ThemeDownloadManager* downloads = themeDownloads();
    if (!downloads) return;
    const std::map<std::string, int> current = downloads->getCurrentDownloads();
    const auto entry = current.find(kLounge);
    // The figure comes from the manager, not from the notification. An entry of 42 sets the bar to
    // 42 and shows the display, no entry counts as 0 and hides it, and a negative figure leaves
    // both as they were.
    const int percent = entry == current.end() ? 0 : entry->second;
    if (percent < 0) return;
    m_downloadFillBar->setPercentage(static_cast<float>(percent));
    showDownloadDisplay(m_downloadFillBar->getPercentage() != 0.f);
}

void VIPLevelUp::themeDownloadFinished(Ref* object) {
    SmartLogger::log("VIPLevelUp - finished downloading theme");
    auto* tag = dynamic_cast<String*>(object);
    // The payload is the tag itself here, not a dictionary. m_downloading is not asked, so a
    // lounge download started elsewhere opens the lounge too.
    if (!tag || AppSettings::getStageIndex(tag->getString()) != AppSettings::getStageIndex(kLounge)) return;
    openLounge();
}

void VIPLevelUp::themeDownloadFailed(Ref*) {
    // After these steps the next press of Enter finds both flags down, and if the lounge still
    // cannot be entered it registers the observers again and starts a new download.
    removeDownloadDisplay();
    stopObservingDownloads();
    m_downloading = false;
}

// ---- closing ----------------------------------------------------------------------------------------

void VIPLevelUp::onClose(Ref*) {
    // A second press must not start the fades and the answer again.
    if (m_closing) return;
    m_closing = true;
    // The answer and the exit wait for the 1 s fade, which the popup and the menu share. The
    // flashes are stopped by their tag, so this sequence on the same node survives. The sounds
    // play on until exit.
    m_background->runAction(Sequence::create(CallFunc::create(this, callfunc_selector(VIPLevelUp::stopCameraFlashes)),
                                             FadeOut::create(1.f), CallFunc::create([this] {
                                                 // The responder may take this celebration's parent down.
                                                 retain();
                                                 onCloseCallBack();
                                                 exit();
                                                 release();
                                             }),
                                             nullptr));
    m_popup->runAction(FadeOut::create(1.f));
    m_menu->runAction(FadeOut::create(1.f));
}

void VIPLevelUp::onCloseCallBack() {
    if (m_answered) return;
    // Set before the call, so neither a responder that leads back here nor the other way out can
    // answer a second time.
    m_answered = true;
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)();
    } else if (BaseStage* stage = BaseStage::Instance()) {
        stage->removeLevelComplete();
    } else {
        SmartLogger::log("VIPLevelUp::onCloseCallBack - no machine is open");
    }
}

void VIPLevelUp::exit() {
    stopSounds();
    stopObservingDownloads();
    // Comes last, since it may drop the final reference to this layer.
    removeFromParentAndCleanup(true);
}
