/*
 * Announces the machine that the current level unlocks, either as a popup over the window or as a
 * card (tooltip) that leaves the game under it playable. A load method works out the machine from
 * g_nLevel, builds the pictures and buttons and, when the machine can be opened from here, starts
 * to observe the download notifications. Play now then opens the machine, or starts its download
 * and lets the notifications move the bar and finish the job. The ways of closing meet in onClose,
 * which calls the responder once. The responder has to be registered before the tooltip is loaded,
 * because its type decides which spin event closes the card.
 */
#include "stage/ThemeUnlockedLayer.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/BannerDownloadManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/CShadowLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kArtFolder = "Others/UnlockedTheme/";
const char* const kProgressArtFolder = "Others/SelectThemeScreen/";
// For this tag both load methods stop before they build any buttons or observers, and pictures()
// lists nothing.
const char* const kVipLounge = "vip_lounge";
// The progress event carries a Dictionary with "themeTag" and "percent"; the finished and failed
// events carry the machine's tag as a String. The handlers drop an object of another type.
const char* const kProgressChangedEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
const char* const kDownloadFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
const char* const kDownloadFailedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
const char* const kTooltipShownEvent = "BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN";

std::string art(const std::string& name) {
    return Tools::imageNameForName(kArtFolder + name);
}

// The picture, or an empty sprite of no size when the art is missing, so that the layer keeps its shape
// and its timeline.
Sprite* spriteOrEmpty(const std::string& file) {
    // The callers set positions and read sizes on the result without a null check, so a failed
    // load must not reach them as nullptr.
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        SmartLogger::log("ThemeUnlockedLayer - missing picture %s", file.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

MenuItem* button(const std::string& normal, const std::string& pressed, Ref* target, SEL_MenuHandler selector) {
    return PictureButton::create(normal, pressed, target, selector, PictureButton::fingerSize(), "ThemeUnlockedLayer");
}

// The card's background: an item that only holds the touches on the card; of no size without its picture,
// so the card's layout falls back on the window's middle.
MenuItem* cardItem(const std::string& picture) {
    // The same picture serves both states, so a press on the card changes nothing to see, and
    // without a target nothing is called.
    MenuItem* item = MenuItemImage::create(picture, picture);
    if (!item) {
        SmartLogger::log("ThemeUnlockedLayer - missing picture %s", picture.c_str());
        item = MenuItem::create();
    }
    return item;
}

// Turns fractions of the card's size into a point in the card's own space: on a 400 by 200 card,
// (0.68, 0.31) gives (272, 62). The content size ignores the scale, so this also works while the
// tooltip is still at scale 0. A card without its picture has no size, and then every point is (0,
// 0).
Vec2 onCard(Node* card, float x, float y) {
    const Size size = card->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

ThemeDownloadManager* themeDownloads() {
    return ThemeDownloadManager::sharedDownloadManager();
}

// The machine's package is on the device (or packaged with the app).
bool isThemeOnDevice(const std::string& theme) {
    // Without a download manager the answer is no, so the machine is treated as one still to be
    // downloaded.
    ThemeDownloadManager* downloads = themeDownloads();
    return downloads && !downloads->shouldDownloadPackage(theme);
}

bool isDownloadingPackage(const std::string& theme) {
    ThemeDownloadManager* downloads = themeDownloads();
    if (!downloads) return false;
    // Both ends are left out: 0 counts as not downloading and so does 100, while 1 to 99 count as
    // running.
    const int percent = downloads->getPercentForPackage(theme);
    return percent > 0 && percent < 100;
}

}  // namespace

// The layer comes back autoreleased and still empty: the caller registers the responder, calls one
// of the two load methods and adds the layer to keep it.
ThemeUnlockedLayer* ThemeUnlockedLayer::create() {
    auto* layer = new (std::nothrow) ThemeUnlockedLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ThemeUnlockedLayer::init() {
    return ModalLayer::init();
}

// The load methods add observers whether or not the layer is on a running scene, so a layer that
// never entered one gets no onExit and has to be taken out of the notification center here.
ThemeUnlockedLayer::~ThemeUnlockedLayer() {
    removeSceneCache();
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// The target is kept as a bare pointer without a reference, so it has to live until the layer has
// closed. The tooltip form also looks at its type while loading.
void ThemeUnlockedLayer::registerResponder(Ref* target, SEL_CallFunc selector) {
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

// Takes the first stage whose unlock level equals g_nLevel: with unlock levels 1, 3 and 5 and
// level 5, the index is 2. When no stage matches, or there are no constants, the index stays 0 and
// the first stage is the answer. The index found in the tags of GameConstants is handed to
// AppSettings, so both have to keep the same order.
std::string ThemeUnlockedLayer::getUnlockedTheme() {
    const std::vector<std::string> tags = GameConstants::getStageTags();
    GameConstants* constants = GameConstants::sharedGameConstants();
    int found = 0;
    for (size_t index = 0; constants && index < tags.size(); ++index) {
        if (constants->returnLevelNumForStageUnlock(static_cast<int>(index)) == g_nLevel) {
            found = static_cast<int>(index);
            break;
        }
    }
    // Level 15 overrides whatever the loop has found.
    if (g_nLevel == 15) return "video_poker";
    return AppSettings::getStageTag(found);
}

// Lists the pictures of one form for the preloads. It holds the art of each outcome (banner there
// or not, machine on the device or still to download), because the choice is made only when the
// form loads. A picture added to a load method belongs here too, or it is decoded while the form
// opens.
std::vector<std::string> ThemeUnlockedLayer::pictures(bool tooltip) {
    std::vector<std::string> files;
    const std::string theme = getUnlockedTheme();
    if (theme == kVipLounge) return files;
    if (tooltip) {
        for (const char* name :
             {"unlocked_theme_tooltip_bg", "unlocked_theme_tooltip_text_big", "unlocked_theme_tooltip_text_small",
              "unlocked_theme_tooltip_no_banner", "unlocked_theme_tooltip_button_ok_static",
              "unlocked_theme_tooltip_button_ok_pressed", "unlocked_theme_tooltip_button_play_now_static",
              "unlocked_theme_tooltip_button_play_now_pressed", "unlocked_theme_tooltip_button_download_static",
              "unlocked_theme_tooltip_button_download_pressed", "unlocked_theme_tooltip_download_bar",
              "unlocked_theme_tooltip_download_bar_fill"}) {
            files.push_back(art(name));
        }
    } else {
        for (const char* name : {"unlocked_theme_bg", "unlocked_theme_no_banner", "unlocked_theme_button_x_static",
                                 "unlocked_theme_button_x_pressed", "unlocked_theme_button_play_now_static",
                                 "unlocked_theme_button_play_now_pressed", "unlocked_theme_button_ok_static",
                                 "unlocked_theme_button_ok_pressed"}) {
            files.push_back(art(name));
        }
        for (const char* name : {"box", "bar1", "bar2", "text1", "text2"})
            files.push_back(Tools::imageNameForName(std::string(kProgressArtFolder) + name));
    }
    files.push_back(Tools::getAssetsPathByBanner(theme));
    const std::vector<std::string> badges = Tools::themeImageBadgePictures(theme);
    files.insert(files.end(), badges.begin(), badges.end());
    return files;
}

// The machine is worked out from g_nLevel at the time of the call, so a call made before the level
// has gone up prepares the banner of another machine.
void ThemeUnlockedLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures(false));
}

void ThemeUnlockedLayer::preloadTooltipPictures() {
    TextureCache::getInstance()->preloadImages(pictures(true));
}

// ---- popup form ---------------------------------------------------------------------------------------

void ThemeUnlockedLayer::loadWithOpenMachineOption(bool openMachine) {
    // openMachine asks for Play now and the download bar. Without it, or when the banner has yet
    // to be downloaded, the popup has an OK button that just closes it.
    m_bIsTooltip = false;
    const Size window = Director::getInstance()->getWinSize();
    // The dimming is moved left by a fifth of its width and enlarged: a 1000 wide overlay goes 200
    // to the left and is drawn 1500 wide.
    if (Node* overlay = Tools::initOpaqueBGEffect(this, 1.0f, 190.f, false)) {
        overlay->setPositionX(overlay->getPositionX() - 0.2f * overlay->getContentSize().width);
        overlay->setScale(1.5f);
    }

    m_pScreenNode = Node::create();
    m_pScreenNode->setContentSize(window);
    m_pScreenNode->setPositionX(-Tools::getLeftMargin());
    addChild(m_pScreenNode);
    // An item as large as the window, so that a tap beside the card closes the popup.
    MenuItem* outside = MenuItem::create(this, menu_selector(ThemeUnlockedLayer::onClose));
    outside->setContentSize(window);
    outside->setAnchorPoint(m_pScreenNode->getAnchorPoint());
    outside->setPosition(m_pScreenNode->getPosition());

    const std::string background = art("unlocked_theme_bg");
    m_pBackgroundItem = cardItem(background);
    m_pBackgroundItem->setPosition(Vec2(window.width / 2.f, window.height / 2.f));

    m_sTheme = getUnlockedTheme();
    // The VIP lounge has its own unlock celebration.
    if (m_sTheme == kVipLounge) return;

    BannerDownloadManager* banners = BannerDownloadManager::sharedDownloadManager();
    if (banners && banners->shouldDownloadBanner(m_sTheme)) {
        m_pBanner = spriteOrEmpty(art("unlocked_theme_no_banner"));
        openMachine = false;
    } else {
        m_pBanner = spriteOrEmpty(Tools::getAssetsPathByBanner(m_sTheme));
        Tools::addSpecialDetailsToThemeImage(m_pBanner, m_sTheme);
    }
    const Size backgroundSize = m_pBackgroundItem->getContentSize();
    const Size bannerSize = m_pBanner->getContentSize();
    if (bannerSize.width > 0.f && bannerSize.height > 0.f) {
        // Fitted into the background's width and 0.65 of its height, never grown.
        const float scale =
            std::min({1.f, backgroundSize.width / bannerSize.width, 0.65f * backgroundSize.height / bannerSize.height});
        // For example, a 500 by 520 banner on an 800 by 600 background gives the smallest of 1,
        // 1.6 and 0.75, so it is drawn at 0.75.
        m_pBanner->setScale(scale);
    }
    // The item's position is its middle, so half the size leads to the lower left corner, from
    // which the parts are placed. In a 1000 by 600 window an 800 by 400 card starts at (100, 100):
    // the banner's middle is at height 280, the bottom button at 116 and the close button at
    // (872.8, 426).
    const Vec2 backgroundBottomLeft(m_pBackgroundItem->getPositionX() - backgroundSize.width / 2.f,
                                    m_pBackgroundItem->getPositionY() - backgroundSize.height / 2.f);
    m_pBanner->setPosition(
        Vec2(m_pBackgroundItem->getPositionX(), backgroundBottomLeft.y + 0.45f * backgroundSize.height));

    m_pCloseButton = button(art("unlocked_theme_button_x_static"), art("unlocked_theme_button_x_pressed"), this,
                            menu_selector(ThemeUnlockedLayer::onClose));
    m_pCloseButton->setPosition(Vec2(backgroundBottomLeft.x + 0.966f * backgroundSize.width,
                                     backgroundBottomLeft.y + 0.815f * backgroundSize.height));
    const Vec2 bottomButtonPosition(m_pBackgroundItem->getPositionX(),
                                    backgroundBottomLeft.y + 0.04f * backgroundSize.height);

    Menu* menu = nullptr;
    if (openMachine) {
        // This flag decides below whether the bars are built and the observers added, and later
        // whether onClose and onExit have to remove those observers.
        m_bObservingDownloads = true;
        m_pPlayNowButton =
            button(art("unlocked_theme_button_play_now_static"), art("unlocked_theme_button_play_now_pressed"), this,
                   menu_selector(ThemeUnlockedLayer::onPlayNow));
        m_pPlayNowButton->setPosition(bottomButtonPosition);
        m_pPleaseWaitLabel = LabelBMFont::create("PLEASE WAIT...", Tools::fontNameForName("LobbyFontBig"));
        if (m_pPleaseWaitLabel) {
            // The anchor is the middle of the lower edge, so 0.41 of the height below the card's
            // middle puts the text's foot 0.09 of the height above the card's lower edge.
            m_pPleaseWaitLabel->setAnchorPoint(Vec2(0.5f, 0.f));
            m_pPleaseWaitLabel->setPosition(Vec2(m_pScreenNode->getContentSize().width / 2.f,
                                                 m_pBackgroundItem->getPositionY() - 0.41f * backgroundSize.height));
            m_pPleaseWaitLabel->setVisible(false);
            m_pScreenNode->addChild(m_pPleaseWaitLabel, 101);
        }
        // An item without a picture that copies the banner's size, scale, anchor and position, so
        // that a tap on the banner works like Play now. It has to be made after the banner has got
        // its final scale and place.
        m_pBannerPlayItem = MenuItem::create(this, menu_selector(ThemeUnlockedLayer::onPlayNow));
        m_pBannerPlayItem->setContentSize(m_pBanner->getContentSize());
        m_pBannerPlayItem->setScale(m_pBanner->getScale());
        m_pBannerPlayItem->setAnchorPoint(m_pBanner->getAnchorPoint());
        m_pBannerPlayItem->setPosition(m_pBanner->getPosition());
        // The items overlap: the background lies under the buttons and the last item covers the
        // window. They go from the front to the back, so that a tap on a button does not end as a
        // tap on the card or beside it.
        menu = Menu::createWithItems({m_pPlayNowButton, m_pBannerPlayItem, m_pCloseButton, m_pBackgroundItem, outside});
        if (menu) menu->setTouchPriority(-260);
    } else {
        m_bObservingDownloads = false;
        m_pOkButton = button(art("unlocked_theme_button_ok_static"), art("unlocked_theme_button_ok_pressed"), this,
                             menu_selector(ThemeUnlockedLayer::onClose));
        m_pOkButton->setPosition(bottomButtonPosition);
        menu = Menu::createWithItems({m_pOkButton, m_pCloseButton, m_pBackgroundItem, outside});
        if (menu) menu->setTouchPriority(-259);
    }
    if (menu) {
        menu->setPosition(Vec2(0.f, 0.f));
        m_pScreenNode->addChild(menu);
    }
    // The banner is a plain sprite drawn over the menu and takes no touches itself; they go to the
    // item of the same shape in the menu.
    m_pScreenNode->addChild(m_pBanner, 100);
    // The bars take their place from the banner, so this comes after the banner has been
    // positioned.
    if (m_bObservingDownloads) loadDownloadProgressBars();

    m_bThemeDownloadFinished = false;
    if (m_bObservingDownloads) addDownloadObservers();
}

// ---- tooltip form -------------------------------------------------------------------------------------

std::string ThemeUnlockedLayer::spinStartEventOfResponder() const {
    // The grid machines and video poker announce their own plays; they come with their subsystems.
    if (dynamic_cast<BaseStage*>(m_pResponderTarget)) return "BASESTAGE_PROCESS_SPIN_START_EVENT";
    // An empty name means that there is no spin event to observe; the caller then adds no
    // observer, and the card closes by its other triggers.
    return std::string();
}

void ThemeUnlockedLayer::loadAsTooltipWithOpenMachineOption(bool openMachine, const Vec2& point) {
    // The machine stays playable under the card: the layer sees touches but lets them through.
    enableTouchesThrough();
    setTouchEnabled(false);
    if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher()) {
        // The last argument keeps the layer from swallowing touches. The layer is registered by
        // hand here, with its own touch handling switched off, so onExit has to remove it by hand;
        // the flag records that.
        dispatcher->addTargetedDelegate(this, 0, false);
        m_bTouchDelegateAdded = true;
    }
    m_bIsTooltip = true;

    m_pTooltipBg = spriteOrEmpty(art("unlocked_theme_tooltip_bg"));
    // The layer's own reference: the card can be taken off the layer, or never be added to it,
    // while m_pTooltipBg still points to it. removeSceneCache gives the reference back.
    m_pTooltipBg->retain();
    // With the anchor at the middle of the upper edge the card hangs below the given point and
    // grows out of it.
    m_pTooltipBg->setAnchorPoint(Vec2(0.5f, 1.f));
    m_pTooltipBg->setPosition(point);
    // Opacity and scale start at 0 because the actions at the end of this method fade and scale
    // the card in.
    m_pTooltipBg->setOpacity(0);
    m_pTooltipBg->setScale(0.f);

    m_sTheme = getUnlockedTheme();
    // Nothing is shown for the lounge: the card is never added and the layer stays empty.
    if (m_sTheme == kVipLounge) return;

    // The large text is for a card without a button. The branches below that add a button replace
    // it with the small text, placed higher (0.615 instead of 0.48 of the height) to leave room
    // for the button at 0.31. The sprite chosen last is the one that is added.
    m_pTooltipText = spriteOrEmpty(art("unlocked_theme_tooltip_text_big"));
    m_pTooltipText->setPosition(onCard(m_pTooltipBg, 0.685f, 0.48f));

    BannerDownloadManager* banners = BannerDownloadManager::sharedDownloadManager();
    if (banners && banners->shouldDownloadBanner(m_sTheme)) {
        m_pBanner = spriteOrEmpty(art("unlocked_theme_tooltip_no_banner"));
        m_pTooltipText = spriteOrEmpty(art("unlocked_theme_tooltip_text_small"));
        m_pTooltipText->setPosition(onCard(m_pTooltipBg, 0.682f, 0.615f));
        m_pCloseButton =
            button(art("unlocked_theme_tooltip_button_ok_static"), art("unlocked_theme_tooltip_button_ok_pressed"),
                   this, menu_selector(ThemeUnlockedLayer::onClose));
        m_pCloseButton->setPosition(onCard(m_pTooltipBg, 0.68f, 0.31f));
        if (Menu* menu = Menu::createWithItem(m_pCloseButton)) {
            menu->setTouchPriority(-259);
            menu->setPosition(Vec2(0.f, 0.f));
            m_pTooltipBg->addChild(menu);
        }
        openMachine = false;
    } else {
        m_pBanner = spriteOrEmpty(Tools::getAssetsPathByBanner(m_sTheme));
        Tools::addSpecialDetailsToThemeImage(m_pBanner, m_sTheme);
    }
    const float bannerHeight = m_pBanner->getContentSize().height;
    // Scales the banner to 0.643 of the card's height, up or down: on a 200 high card a 320 high
    // banner gets 128.6 / 320, about 0.4. A banner without a picture keeps its scale, as its
    // height of 0 cannot divide.
    if (bannerHeight > 0.f) m_pBanner->setScale(0.643f * m_pTooltipBg->getContentSize().height / bannerHeight);
    m_pBanner->setPosition(onCard(m_pTooltipBg, 0.233f, 0.475f));
    m_pTooltipBg->addChild(m_pBanner);
    m_bObservingDownloads = false;

    if (openMachine) {
        m_bObservingDownloads = true;
        m_pTooltipText = spriteOrEmpty(art("unlocked_theme_tooltip_text_small"));
        m_pTooltipText->setPosition(onCard(m_pTooltipBg, 0.682f, 0.615f));
        // Only the button's picture differs. Both kinds call onPlayNow, which checks again whether
        // the package is there, since that may have changed by the time of the tap.
        const std::string kind = isThemeOnDevice(m_sTheme) ? "play_now" : "download";
        m_pPlayNowButton = button(art("unlocked_theme_tooltip_button_" + kind + "_static"),
                                  art("unlocked_theme_tooltip_button_" + kind + "_pressed"), this,
                                  menu_selector(ThemeUnlockedLayer::onPlayNow));
        m_pPlayNowButton->setPosition(onCard(m_pTooltipBg, 0.68f, 0.31f));
        if (Menu* menu = Menu::createWithItem(m_pPlayNowButton)) {
            menu->setTouchPriority(-259);
            menu->setPosition(Vec2(0.f, 0.f));
            m_pTooltipBg->addChild(menu);
        }
        // Called after the button has been placed, because the bar takes the button's position,
        // and after its menu has been added, so that the bar is drawn over it.
        loadDownloadProgressBars();
    }
    m_pTooltipBg->addChild(m_pTooltipText);
    m_bThemeDownloadFinished = false;

    NotificationCenter* center = NotificationCenter::getInstance();
    // The name is kept so that the observer is later removed under the same name it was added
    // with, even if another responder is registered meanwhile.
    m_sObservedSpinStartEvent = spinStartEventOfResponder();
    if (!m_sObservedSpinStartEvent.empty()) {
        center->addObserver(this, notification_selector(ThemeUnlockedLayer::onClose), m_sObservedSpinStartEvent);
    }
    // The next level-up tooltip closes this one.
    center->addObserver(this, notification_selector(ThemeUnlockedLayer::onClose), kTooltipShownEvent);
    m_bTooltipObserving = true;
    if (m_bObservingDownloads) addDownloadObservers();

    // Taps on the card stay on the card.
    MenuItem* shield = MenuItem::create(this, menu_selector(ModalLayer::doNothing));
    shield->setContentSize(m_pTooltipBg->getContentSize());
    shield->setPosition(onCard(m_pTooltipBg, 0.233f, 0.475f));
    shield->setVisible(true);
    shield->setEnabled(true);
    if (Menu* menu = Menu::createWithItem(shield)) {
        // The shield overlaps the buttons, so its priority of -258 has to stay behind the -259 of
        // their menus; otherwise it would take their taps.
        menu->setTouchPriority(-258);
        menu->setPosition(Vec2(0.f, 0.f));
        m_pTooltipBg->addChild(menu);
    }

    addChild(m_pTooltipBg, 16);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The two actions run side by side: the card fades in over 0.2 s while it pops to full size
    // over 0.4 s. The 8 s wait starts after the pop, so the timer fires about 8.4 s after the card
    // appears.
    m_pTooltipBg->runAction(FadeIn::create(0.2f));
    m_pTooltipBg->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.4f, 1.f)), DelayTime::create(8.0f),
                                             CallFunc::create([this] { closeTooltipByTimer(); }), nullptr));
}

void ThemeUnlockedLayer::closeTooltipByTimer() {
    // A press on Play now keeps the card up, as it shows the progress of the download. A failed
    // download clears the flag and starts a new wait.
    if (m_bPlayNowPressed || !m_pTooltipBg) return;
    // Keeps a tap from starting anything during the 0.2 s in which the card shrinks.
    if (m_pPlayNowButton) m_pPlayNowButton->setEnabled(false);
    m_pTooltipBg->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.2f, 0.f)),
                                             CallFunc::create([this] { removeTooltipBgSprite(); }), nullptr));
}

void ThemeUnlockedLayer::removeTooltipBgSprite() {
    // Runs from the card's own action, and the responder may free the layer (and with it the card): both
    // stay alive until the end of the frame.
    retain();
    autorelease();
    if (m_pTooltipBg) {
        m_pTooltipBg->retain();
        m_pTooltipBg->autorelease();
        if (m_pTooltipBg->getParent()) m_pTooltipBg->removeFromParentAndCleanup(true);
    }
    // Comes last because the responder may take the layer down. If another trigger has already
    // closed the layer, this call does nothing.
    onClose(nullptr);
}

// ---- download progress --------------------------------------------------------------------------------

void ThemeUnlockedLayer::loadDownloadProgressBars() {
    // Builds the bar for the form that is loaded. The tooltip has a frame and a bar in the place
    // of its button; the popup has a box over the banner with a text and a bar in it. The parts
    // start hidden, and the closing call to setProgressBarPercentage decides whether they show.
    int start = 0;
    if (m_bIsTooltip) {
        const Vec2 at = m_pPlayNowButton ? m_pPlayNowButton->getPosition() : onCard(m_pTooltipBg, 0.68f, 0.31f);
        m_pProgressBarFrame = spriteOrEmpty(art("unlocked_theme_tooltip_download_bar"));
        m_pProgressBarFrame->setPosition(at);
        m_pProgressBarFrame->setVisible(false);
        m_pTooltipBg->addChild(m_pProgressBarFrame);
        m_pProgressBar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL,
                                                  spriteOrEmpty(art("unlocked_theme_tooltip_download_bar_fill")));
        if (m_pProgressBar) {
            m_pProgressBar->setPosition(at);
            m_pTooltipBg->addChild(m_pProgressBar);
        }
        // The tooltip takes over the manager's current value, so a download that is already
        // running shows its progress at once.
        if (ThemeDownloadManager* downloads = themeDownloads()) start = downloads->getPercentForPackage(m_sTheme);
    } else if (m_pBanner) {
        Node* parent = m_pScreenNode ? m_pScreenNode : static_cast<Node*>(this);
        // The popup's parts have to lie over the banner, which is at 100: with the layer at
        // z-order 0 they go to 101.
        const int z = getZOrder() + 1;
        const std::string folder = kProgressArtFolder;
        const Vec2 centre = m_pBanner->getPosition();
        m_pProgressBox = spriteOrEmpty(Tools::imageNameForName(folder + "box"));
        m_pProgressBox->setPosition(centre);
        m_pProgressBox->setVisible(false);
        const float boxHeight = m_pProgressBox->getContentSize().height;
        m_pProgressBarFrame = spriteOrEmpty(Tools::imageNameForName(folder + "bar2"));
        // Bar and text sit a sixth of the box's height below and above its middle: 20 each way in
        // a box 120 high.
        m_pProgressBarFrame->setPosition(Vec2(centre.x, centre.y - boxHeight / 6.f));
        m_pProgressBarFrame->setVisible(false);
        m_pProgressBar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL,
                                                  spriteOrEmpty(Tools::imageNameForName(folder + "bar1")));
        if (m_pProgressBar) m_pProgressBar->setPosition(m_pProgressBarFrame->getPosition());
        const std::string themeFolder = FileUtils::getInstance()->getWritablePath() + "themeAssets" +
                                        Tools::getDeviceSuffix() + "/" + m_sTheme + "/";
        // The text depends on whether the machine's folder is already in the writable path, not on
        // whether its package is complete.
        const bool folderExists = FileUtils::getInstance()->isFileExist(themeFolder);
        m_pProgressText = spriteOrEmpty(Tools::imageNameForName(folder + (folderExists ? "text1" : "text2")));
        m_pProgressText->setPosition(Vec2(centre.x, centre.y + boxHeight / 6.f));
        m_pProgressText->setVisible(false);
        parent->addChild(m_pProgressBox, 100 + z);
        parent->addChild(m_pProgressBarFrame, 100 + z);
        if (m_pProgressBar) parent->addChild(m_pProgressBar, 100 + z);
        parent->addChild(m_pProgressText, 100 + z);
        // The popup always starts at 0 %.
    }
    setProgressBarPercentage(start);
}

void ThemeUnlockedLayer::setProgressBarPercentage(int percent) {
    if (m_pProgressBar) m_pProgressBar->setPercentage(static_cast<float>(percent));
    // The value is read back from the bar; the argument stands in when no bar could be made.
    const bool atZero = m_pProgressBar ? m_pProgressBar->getPercentage() == 0.f : percent == 0;
    // The bar is hidden in one case: it stands at 0 and the manager reports no running download.
    // At 0 with the manager at 35 it shows, and so it does at 40 whatever the manager says.
    const bool show = !(atZero && !isDownloadingPackage(m_sTheme));
    // Without a download there is nothing to wait for, so Play now is released again. This also
    // runs while the form loads and gives the button its enabled start.
    if (!show) setPleaseWait(false);
    if (m_pProgressBarFrame) m_pProgressBarFrame->setVisible(show);
    // Box and text exist in the popup form only.
    if (m_pProgressBox && m_pProgressText) {
        m_pProgressBox->setVisible(show);
        m_pProgressText->setVisible(show);
    }
}

// Switches the waiting state: the button is greyed and takes no taps, and the popup also shows its
// label. Nothing happens to parts that the loaded form does not have.
void ThemeUnlockedLayer::setPleaseWait(bool on) {
    if (m_pPlayNowButton) {
        if (on) {
            m_pPlayNowButton->setEnabled(false);
            m_pPlayNowButton->runAction(TintTo::create(0.5f, 125, 125, 125));
        } else {
            m_pPlayNowButton->runAction(TintTo::create(0.05f, 255, 255, 255));
            m_pPlayNowButton->setEnabled(true);
        }
    }
    if (m_pPleaseWaitLabel) m_pPleaseWaitLabel->setVisible(on);
    // The banner item follows the button, so that a tap on the banner cannot start again what the
    // disabled button holds back.
    if (m_pBannerPlayItem && m_pPlayNowButton) m_pBannerPlayItem->setEnabled(m_pPlayNowButton->isEnabled());
}

void ThemeUnlockedLayer::downloadProgressChanged(Ref* object) {
    auto* info = dynamic_cast<Dictionary*>(object);
    if (!info) return;
    auto* tag = dynamic_cast<String*>(info->objectForKey("themeTag"));
    auto* percent = dynamic_cast<Integer*>(info->objectForKey("percent"));
    // Only the unlocked machine's download moves this bar.
    if (!tag || !percent || m_sTheme != tag->getCString()) return;
    setProgressBarPercentage(percent->getValue());
}

void ThemeUnlockedLayer::themeDownloadFinished(Ref* object) {
    // Set before the name is looked at, so the end of any machine's download counts; onPlayNow
    // reads it when it decides whether to announce the stage transition.
    m_bAnyDownloadFinished = true;
    auto* name = dynamic_cast<String*>(object);
    if (!name || name->length() == 0) return;
    SmartLogger::log("finished downloading %s", name->getCString());
    if (m_sTheme != name->getCString()) return;
    m_bThemeDownloadFinished = true;
    // The tooltip does not leave the running game by itself: it swaps its button for Play now and
    // waits for a tap. The popup goes on to the machine without one.
    if (m_bIsTooltip) {
        if (m_pBanner) m_pBanner->removeChildByTag(kReadyToDownloadMarkerTag, true);
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/AllSound/download_finished_ding.mp3");
        addTooltipPlayNowButton();
    } else {
        setPleaseWait(true);
        // The flag is the way to call off the delayed opening: onClose, onExit and a failed
        // download clear it, and the action then finds it cleared and does nothing.
        m_bPlayNowScheduled = true;
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                       if (!m_bPlayNowScheduled) return;
                                       m_bPlayNowScheduled = false;
                                       onPlayNow(nullptr);
                                   }),
                                   nullptr));
    }
}

void ThemeUnlockedLayer::themeDownloadFailed(Ref* object) {
    auto* name = dynamic_cast<String*>(object);
    if (!name || m_sTheme != name->getCString()) return;
    SmartLogger::log("ThemeUnlockedLayer - the download of %s failed", name->getCString());
    // The press that started the download is over: Play now takes a tap again, and the tooltip, which a
    // press keeps up, goes by itself after its 8 s once more.
    m_bPlayNowPressed = false;
    m_bPlayNowScheduled = false;
    setPleaseWait(false);
    if (m_bIsTooltip && m_pTooltipBg) {
        m_pTooltipBg->runAction(
            Sequence::create(DelayTime::create(8.0f), CallFunc::create([this] { closeTooltipByTimer(); }), nullptr));
    }
}

// Puts a fresh Play now in the button's place, since the old one may show the download picture and
// be greyed and disabled.
void ThemeUnlockedLayer::addTooltipPlayNowButton() {
    if (!m_pTooltipBg) return;
    if (m_pPlayNowButton) {
        // The button goes together with the menu that holds it, so the pointer is cleared right
        // after, before it could be used again.
        if (Node* menu = m_pPlayNowButton->getParent()) menu->removeFromParentAndCleanup(true);
        m_pPlayNowButton = nullptr;
    }
    m_pPlayNowButton = button(art("unlocked_theme_tooltip_button_play_now_static"),
                              art("unlocked_theme_tooltip_button_play_now_pressed"), this,
                              menu_selector(ThemeUnlockedLayer::onPlayNow));
    m_pPlayNowButton->setPosition(onCard(m_pTooltipBg, 0.68f, 0.31f));
    if (Menu* menu = Menu::createWithItem(m_pPlayNowButton)) {
        menu->setTouchPriority(-259);
        menu->setPosition(Vec2(0.f, 0.f));
        m_pTooltipBg->addChild(menu);
    }
}

// ---- buttons ------------------------------------------------------------------------------------------

void ThemeUnlockedLayer::onPlayNow(Ref*) {
    // Reached from the button, from the banner item and, with no sender, from the popup's delayed
    // opening after a download.
    m_bPlayNowPressed = true;
    const bool onDevice = isThemeOnDevice(m_sTheme);
    if (m_bAnyDownloadFinished || onDevice) {
        NotificationCenter::getInstance()->postNotification("STAGE_TRANSITION_AFTER_LEVEL_UP");
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The waiting state is entered only when something will follow. Without a connection and
    // without the package the button stays enabled for another try.
    if (Tools::canDownloadThemes() || onDevice) setPleaseWait(true);
    if (!onDevice) {
        // A machine whose package is not on the device is not entered: its download starts, this bar
        // follows it (the download's progress notifications), and the machine opens when it has finished.
        handOverToDownload();
        return;
    }
    Tools::openStage(m_sTheme, this);
}

void ThemeUnlockedLayer::handOverToDownload() {
    // Starts the download unless there is no machine, no connection or already a running download.
    // In the last case nothing needs to be done, as the observers added while loading already move
    // the bar.
    if (m_sTheme.empty()) return;
    if (!Tools::canDownloadThemes()) {
        SmartLogger::log("ThemeUnlockedLayer::handOverToDownload - %s cannot be downloaded now (no connection)",
                         m_sTheme.c_str());
        return;
    }
    if (isDownloadingPackage(m_sTheme)) {
        SmartLogger::log("ThemeUnlockedLayer::handOverToDownload - %s is already downloading", m_sTheme.c_str());
        return;
    }
    if (ThemeDownloadManager* downloads = themeDownloads()) {
        SmartLogger::log("ThemeUnlockedLayer::handOverToDownload - downloading %s", m_sTheme.c_str());
        downloads->downloadSinglePackage(m_sTheme);
    }
}

void ThemeUnlockedLayer::onClose(Ref*) {
    // Every trigger of the close may fire (OK, the 8 s, a spin start, the next tooltip): the responder, and
    // with it the level-up's payment, runs for the first one only.
    if (m_bClosed) return;
    m_bClosed = true;
    if (m_bIsTooltip) {
        // The tooltip closes without the click sound, as the timer or a spin may have closed it
        // rather than a tap.
        removeTooltipObservers();
    } else if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playButtonClickSound();
    }
    if (m_bObservingDownloads) {
        // Calls off an opening that is still waiting its 0.1 s, so that a closed popup does not
        // enter the machine afterwards.
        m_bPlayNowScheduled = false;
        removeDownloadObservers();
        m_bObservingDownloads = false;
    }
    // The responder may remove the layer and drop its last other reference. This one keeps the
    // object alive until the call returns, so nothing may touch a member after the release at the
    // end.
    retain();
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)();
    } else if (BaseStage* stage = BaseStage::Instance()) {
        stage->removeLevelComplete();
    } else {
        SmartLogger::log("ThemeUnlockedLayer::onClose - no responder and no open stage");
    }
    release();
}

void ThemeUnlockedLayer::removeTooltipObservers() {
    // Both onClose and onExit come here; the flag lets the second call pass without effect.
    if (!m_bTooltipObserving) return;
    m_bTooltipObserving = false;
    NotificationCenter* center = NotificationCenter::getInstance();
    if (!m_sObservedSpinStartEvent.empty()) center->removeObserver(this, m_sObservedSpinStartEvent);
    center->removeObserver(this, kTooltipShownEvent);
}

// Adds the three download observers. removeDownloadObservers has to name the same three events, or
// one of them would still call the layer after it has closed.
void ThemeUnlockedLayer::addDownloadObservers() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(ThemeUnlockedLayer::downloadProgressChanged),
                        kProgressChangedEvent);
    center->addObserver(this, notification_selector(ThemeUnlockedLayer::themeDownloadFinished), kDownloadFinishedEvent);
    center->addObserver(this, notification_selector(ThemeUnlockedLayer::themeDownloadFailed), kDownloadFailedEvent);
}

void ThemeUnlockedLayer::removeDownloadObservers() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kProgressChangedEvent);
    center->removeObserver(this, kDownloadFinishedEvent);
    center->removeObserver(this, kDownloadFailedEvent);
}

// Covers a layer that is taken off the scene without onClose, for example with its parent:
// observers, the pending opening and the touch registration all end here, and the responder is not
// called.
void ThemeUnlockedLayer::onExit() {
    removeTooltipObservers();
    if (m_bObservingDownloads) removeDownloadObservers();
    m_bPlayNowScheduled = false;
    if (m_bTouchDelegateAdded) {
        m_bTouchDelegateAdded = false;
        if (TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher())
            dispatcher->removeDelegate(this);
    }
    ModalLayer::onExit();
}

void ThemeUnlockedLayer::removeSceneCache() {
    // The card is held for the lounge case too, where it is never added.
    if (m_pTooltipBg) {
        // Gives back the reference taken while the tooltip was loaded. Clearing the pointer makes
        // a second call harmless, and the methods that check m_pTooltipBg then leave the card
        // alone.
        m_pTooltipBg->release();
        m_pTooltipBg = nullptr;
    }
}
