// The lobby's fixed frame: background, header with the currencies and level, settings and inbox buttons,
// and the bottom bar.

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "lobby/SettingLayer.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "renderer/RenderTexture.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "social/AdManager.h"
#include "social/FacebookManager.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "tools/BalanceTool.h"
#include "tools/LoadingBar.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Builds and runs the parts of the lobby that stay put while the theme tabs change. initLoad
// drives the build: it creates the background and bars, has addHeaderItems fill the button and
// label members, builds the remembered tab, then gathers the header items into one menu and calls
// loadBottomLayer. The later methods work on those same members, which may be null when a picture
// fails to load, so they check before use. The order inside initLoad matters, because later steps
// measure or position themselves by nodes made earlier.
constexpr float kDesignHeight = 640.f;
// Narrows the text box of the gem, black diamond and level labels. For gems the share is 0.055 *
// 0.6826923, about 0.0375, so a header 1000 wide leaves about 37.5 for the number.
constexpr float kGemLabelBoxFactor = 0.6826923f;
constexpr const char* kScreenFolder = "Others/SelectThemeScreen/";
constexpr const char* kGenericFolder = "Others/GenericUI/";
constexpr const char* kCollectionZoneFolder = "Others/Collections/CollectionZone/";
constexpr const char* kLobbyVideo = "WatchVideoForFreeCoinsFromLobby";
constexpr const char* kPromoVideo = "WatchVideoForFreeCoinsFromPromo";
constexpr const char* kInteractivePromoVideo = "InteractiveWatchVideoForFreeCoinsFromPromo";

std::string screenImage(const std::string& name) {
    return Tools::imageNameForName(kScreenFolder + name);
}

std::string genericImage(const std::string& name) {
    return Tools::imageNameForUniAssetSizeName(kGenericFolder + name);
}

// Gives the size with the node's own scale applied, but not the scale of its parents: content 100
// x 40 at scale 0.5 gives 50 x 20. Null gives a zero size, so layout sums can run without a check
// for a missing picture.
Size sizeOf(const Node* node) {
    if (!node) return Size();
    const Size size = node->getContentSize();
    return Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

// The callback keeps a plain pointer to the lobby, so the button must not outlive it. The same
// holds for tapArea.
MenuItem* imageButton(const std::string& normal, const std::string& pressed, StageSelectLayer* lobby,
                      void (StageSelectLayer::*handler)(Ref*)) {
    return MenuItemImage::create(normal, pressed, [lobby, handler](Ref* sender) { (lobby->*handler)(sender); });
}

// An invisible hit area of the size, calling the handler.
MenuItem* tapArea(const Size& size, StageSelectLayer* lobby, void (StageSelectLayer::*handler)(Ref*)) {
    MenuItem* item = MenuItem::create([lobby, handler](Ref* sender) { (lobby->*handler)(sender); });
    // With no picture the item has no size of its own, so the touchable box comes from this call
    // alone.
    if (item) item->setContentSize(size);
    return item;
}

// The smoothing is set on the label's font texture and not on the label itself. Returns null when
// the label can't be created, so callers check the result.
LabelBMFont* lobbyLabel(const std::string& text, const char* font) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(font));
    if (label && label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
    return label;
}

// The position is in the button's own coordinates, because the caption becomes its child and so
// moves, scales and hides with it.
void addCaption(MenuItem* button, const char* text, const Vec2& position, float scale) {
    if (!button) return;
    LabelBMFont* caption = lobbyLabel(text, "LobbyFont");
    if (!caption) return;
    caption->setColor(Color3B(255, 255, 255));
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(position);
    caption->setScale(scale);
    button->addChild(caption);
}

// Lets the group switches below run over buttons that were not created.
void setItemEnabled(MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

// Only collects file names and loads nothing itself. The names repeat those used where the nodes
// are built, such as ThemeMainBg in initLoad, so a picture renamed there must be renamed here as
// well.
std::vector<std::string> StageSelectLayer::picturesToDecodeAhead() {
    std::vector<std::string> pictures;
    // The background first: the largest, so a worker starts on it at once.
    for (const char* name : {"ThemeMainBg",
                             "ThemeBottomBg",
                             "balanceBackground",
                             "ThemeSetting_on",
                             "ThemeSetting_off",
                             "inbox-btn-lobby",
                             "inbox-btn-lobby-pressed",
                             "ThemeFb_on",
                             "ThemeFb_off",
                             "fb_connected",
                             "ThemebtBottomBuy_on",
                             "ThemebtBottomBuy_off",
                             "ThemeLevelPro",
                             "ThemeLock",
                             "ThemeGemLock",
                             "ThemeBack_comming",
                             "vip",
                             "vipGem",
                             "box",
                             "bar1",
                             "bar2",
                             "text2",
                             "main_lobby_theme_ready_for_download_icon",
                             "banner_download_in_progress_loader",
                             "banner_download_no_connection",
                             "banner_download_in_progress_tall",
                             "banner_download_in_progress_small",
                             "collectArrow_0",
                             "collectArrow_1"}) {
        pictures.push_back(screenImage(name));
    }
    // These go through the same name lookup as the header sprite and plus buttons. A different
    // lookup could give another file name, and the early decoding would then miss the picture in
    // use.
    for (const char* name : {"generic_ui_lobby_header_bg", "generic_ui_btn_more_01", "generic_ui_btn_more_02"}) {
        pictures.push_back(genericImage(name));
    }
    for (const char* name :
         {"LobbyComponents/QX_lobby_frame_popular", "LobbyComponents/QX_lobby_scroller_tabs_shadow_overlay",
          "LobbyComponents/QX_lobby_theme_velloratrail", "LobbyComponents/QX_lobby_theme_vip",
          "LobbyComponents/QX_lobby_theme_vip-lock", "LobbyComponents/QX_lobby_Back_All",
          "HourlyCollect/hourly_collect_wheel", "HourlyCollect/hourly_collect_wheel_frame",
          "HourlyCollect/hourly_collect_button", "HourlyCollect/hourly_collect_background_for_button",
          "HourlyCollect/hourly_collect_glow", "HourlyCollect/hourly_collect_dark_step",
          "HourlyCollect/hourly_collect_button_white"}) {
        pictures.push_back(Tools::imageNameForName(std::string("Others/") + name));
    }
    for (const char* name : {"collection_zone_btn_collections", "collection_zone_btn_collections-1"}) {
        pictures.push_back(Tools::imageNameForName(std::string(kCollectionZoneFolder) + name));
    }
    // The buy buttons' flip-books: the most pictures of the first build.
    for (int n = 0; n < 43; ++n) {
        // n runs from 0 to 42, so the names end in _0 up to _42.
        pictures.push_back(Tools::imageNameForName(
            "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_" + std::to_string(n)));
    }
    const std::vector<std::string> shine = buyButtonShinePictures();
    pictures.insert(pictures.end(), shine.begin(), shine.end());
    // The pictures to keep are part of the early list too, at its end. Nothing here filters out
    // names that occur twice.
    const std::vector<std::string> kept = picturesKeptDecoded();
    pictures.insert(pictures.end(), kept.begin(), kept.end());
    return pictures;
}

// Joins the picture lists that the tools report for themselves, so a picture added to one of those
// tools reaches this list without a change here.
std::vector<std::string> StageSelectLayer::picturesKeptDecoded() {
    std::vector<std::string> pictures = Tools::transitionCoverPictures();
    const std::vector<std::string> balance = BalanceTool::pictures();
    pictures.insert(pictures.end(), balance.begin(), balance.end());
    const std::vector<std::string> currency = Tools::flyingCurrencyPictures();
    pictures.insert(pictures.end(), currency.begin(), currency.end());
    const std::vector<std::string> loading = LoadingBar::pictures();
    pictures.insert(pictures.end(), loading.begin(), loading.end());
    return pictures;
}

// ---- the layout step ------------------------------------------------------------------------------

void StageSelectLayer::initLoad() {
    clearStageMarkTables();
    // The reference is needed to clear the array's own entries; a copy would leave the old
    // pointers in place. The theme loop further down skips slots that are null.
    for (auto& banner : stageBanners) banner = nullptr;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playLobbyBackgroundMusic();

    // The observers are registered under this layer as target, which is what lets
    // displayAppForceClosePopup drop them all with one removeAllObservers call.
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, "POPULAR_STAGES_FROM_SERVER_CHANGED",
                        [this](Ref* object) { onPopularStagesChangedFromServer(object); });
    center->addObserver(this, "SCROLLER_FINISHED_MOVING", [this](Ref* object) { onScrollerFinishedMoving(object); });
    settingsOpen = false;
    // Must be set before addHeaderItems and loadBottomLayer, which both place buttons relative to
    // this x. The y stays 0.
    _centerPoint = Vec2(Tools::getCenterScreenX(), 0.f);
    _winSize = Director::getInstance()->getWinSize();
    const float centerX = _centerPoint.x;

    // The default format is shared by all textures created afterwards. RGB565 takes 2 bytes a
    // pixel instead of 4, so a 1024 x 1024 picture needs 2 MB rather than 4 MB, at the price of
    // having no alpha.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    _background = Sprite::create(screenImage("ThemeMainBg"));
    // Put back at once, or the header, buttons and other pictures loaded next would lose their
    // transparency.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    if (_background) {
        _background->setPosition(Tools::getPositionForBackgrounds());
        addChild(_background);
    }

    _headerSprite = Sprite::create(genericImage("generic_ui_lobby_header_bg"));
    if (_headerSprite) {
        // A sprite is placed by its centre, so going down half the height puts its top edge on the
        // design height: a header 100 high sits at y = 590.
        _headerSprite->setPosition(Vec2(centerX, kDesignHeight - sizeOf(_headerSprite).height * 0.5f));
        addChild(_headerSprite, kHeaderZOrder);
    }

    _bottomBarSprite = Sprite::create(screenImage("ThemeBottomBg"));
    if (_bottomBarSprite) {
        const Size bar = sizeOf(_bottomBarSprite);
        // Half the height up from 0 puts the bar's lower edge on the bottom of the layer.
        _bottomBarSprite->setPosition(Vec2(centerX, bar.height * 0.5f));
        addChild(_bottomBarSprite, kHeaderZOrder);
        // The blocker covers the whole bar, including the gaps between its buttons. It needs a
        // menu of its own because touch priority is set for a menu, not for an item.
        MenuItem* blocker = tapArea(bar, this, &StageSelectLayer::onBlocker);
        if (blocker) {
            blocker->setPosition(_bottomBarSprite->getPosition());
            Menu* blockerMenu = Menu::create(blocker, nullptr);
            // With the menu at the origin, item positions are the layer's coordinates. The blocker
            // can therefore take the bar's position unchanged.
            blockerMenu->setPosition(Vec2::ZERO);
            blockerMenu->setTouchPriority(kBottomBlockerPriority);
            addChild(blockerMenu);
        }
    }

    // Starts empty and is filled further down, once the settings and inbox buttons exist too.
    Menu* headerMenu = Menu::create();
    addHeaderItems(headerMenu);
    // From here the labels show the _shown values, formatted and scaled to the header, in place of
    // the text they were created with.
    dispBalanceLabel();
    dispGemsLabel();
    dispBlackDiamondLabel();
    if (_levelLabel) _levelLabel->setString(String::createWithFormat("%d", g_nLevel)->getString());
    dispLevelLabel();

    // Has to come before the loop below, which reads stageBanners, cleared at the start of this
    // method.
    buildRememberedTab();

    for (const std::string& tag : AppSettings::getEasterEggThemesAll()) {
        const int index = AppSettings::getStageIndex(tag);
        for (int slot = 0; slot < kMarkPassSlots; ++slot) {
            MenuItemSprite* banner = stageBanners[slot];
            // A banner's tag holds its stage index, which is how a theme is matched to its slots.
            // The scan goes on after a match, so a theme that fills several slots gets its details
            // on each of them.
            if (!banner || banner->getTag() != index || !Tools::isThemeDownloaded(tag)) continue;
            Tools::addSpecialDetailsToThemeImage(banner, tag);
        }
    }

    _settingsButton = imageButton(screenImage("ThemeSetting_on"), screenImage("ThemeSetting_off"), this,
                                  &StageSelectLayer::onSetting);
    _inboxButton = imageButton(screenImage("inbox-btn-lobby"), screenImage("inbox-btn-lobby-pressed"), this,
                               &StageSelectLayer::onInboxPress);
    // Placed by the gem button's width and the coin button's height, so addHeaderItems must have
    // run. With a plus button 40 wide, the x is 315.2 to the right of the header's centre.
    if (_settingsButton && _headerSprite && gemPlusButton) {
        _settingsButton->setPosition(Vec2(_headerSprite->getPositionX() + 7.88f * sizeOf(gemPlusButton).width,
                                          coinPlusButton ? coinPlusButton->getPositionY() : 0.f));
    }

    if (headerMenu) {
        // The inbox button belongs to this menu although it stands at the bottom; loadBottomLayer
        // gives it its position. Items that could not be created are left out.
        for (MenuItem* item : {coinPlusButton, _coinTapArea, gemPlusButton, _gemTapArea, blackDiamondPlusButton,
                               _blackDiamondTapArea, _settingsButton, _inboxButton}) {
            if (item) headerMenu->addChild(item);
        }
        headerMenu->setPosition(Vec2::ZERO);
        headerMenu->setTouchPriority(kHeaderMenuPriority);
        addChild(headerMenu, kHeaderZOrder);
    }

    // Needs _inboxButton to exist already, and creates the Facebook and video items that are
    // tested next.
    loadBottomLayer();

    FacebookManager* facebook = FacebookManager::getInstance();
    if (facebook->isConnectedToFacebook() && _facebookConnectButton && _facebookConnectButton->isVisible()) {
        _connectedToFacebook = true;
        // The video area lies over the same spot as the Facebook buttons. While it is visible, the
        // connected button stays hidden so that the two don't compete for the place.
        if (!_watchVideoArea || !_watchVideoArea->isVisible()) {
            _facebookConnectButton->setVisible(false);
            if (_facebookConnectedButton) {
                _facebookConnectedButton->setVisible(true);
                _facebookConnectedButton->setEnabled(true);
            }
        }
    }

    scheduleUpdate();
    // Repeated outside the block above because a connected player must be recorded even when the
    // connect button is missing or hidden.
    if (facebook->isConnectedToFacebook()) _connectedToFacebook = true;

    // Registered after the header, tab and bottom bar are built, so this notification can't open
    // the lounge on a half-built lobby.
    center->addObserver(this, "VIP_UNLOCKED_BY_SERVER", [this](Ref* object) { openVIPLounge(object); });

    // Comes after all the buttons are made, since it switches them as a group and starts the
    // highlight of the buy buttons.
    setBtnEnable(true);
    displayPromoOrRateUs();
}

// Fills the members and leaves the menu argument alone; initLoad adds the items to the menu later.
// The labels hang on the plus buttons as children, so a missing button also means a missing label.
void StageSelectLayer::addHeaderItems(Menu* menu) {
    (void)menu;
    // Without a header sprite the layout falls back to the top centre of the screen, so the
    // buttons still get a position.
    const Vec2 header = _headerSprite ? _headerSprite->getPosition() : Vec2(_centerPoint.x, kDesignHeight);

    coinPlusButton =
        MenuItemImage::create(genericImage("generic_ui_btn_more_01"), genericImage("generic_ui_btn_more_02"),
                              [this](Ref* sender) { onCoinsBalanceButtonClicked(sender); });
    gemPlusButton =
        MenuItemImage::create(genericImage("generic_ui_btn_more_01"), genericImage("generic_ui_btn_more_02"),
                              [this](Ref* sender) { onGemsBalanceButtonClicked(sender); });
    blackDiamondPlusButton =
        MenuItemImage::create(genericImage("generic_ui_btn_more_01"), genericImage("generic_ui_btn_more_02"),
                              [this](Ref* sender) { onBuyBlackDiamonds(sender); });

    const Size coinSize = sizeOf(coinPlusButton);
    const Size gemSize = sizeOf(gemPlusButton);
    // The gem and black diamond buttons share this height. It stays at the header's centre if the
    // coin button is missing, and otherwise rises by 13 percent of that button's height, 6.5 for a
    // height of 50.
    float buttonsY = header.y;
    if (coinPlusButton) {
        coinPlusButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        buttonsY = header.y + 0.13f * coinSize.height;
        // Offsets are counted in button widths, so the row keeps its proportions at other asset
        // sizes. For a width of 40, the coin button is 132 left of the centre, the gem button 8.8
        // right and the black diamond button 170 right.
        coinPlusButton->setPosition(Vec2(header.x - 3.3f * coinSize.width, buttonsY));
    }
    if (gemPlusButton) {
        gemPlusButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        gemPlusButton->setPosition(Vec2(header.x + 0.22f * gemSize.width, buttonsY));
    }

    balanceBackground = Sprite::create(screenImage("balanceBackground"));
    if (balanceBackground) {
        const Size size = sizeOf(balanceBackground);
        balanceBackground->setAnchorPoint(Vec2(1.f, 1.f));
        // The two g_rY terms add up to minus one g_rY, so with g_rY = 1 the top edge is at 639,
        // just below the design height.
        balanceBackground->setPosition(
            Vec2(_centerPoint.x - g_rY - 55.f * g_rX - 0.4f * size.width, kDesignHeight - 6.f * g_rY + 5.f * g_rY));
        // Hidden, but still needed: its size and corner define the coin tap area, and its size
        // also gives the tap boxes of the other two currencies.
        balanceBackground->setVisible(false);
        addChild(balanceBackground, kHeaderZOrder);
        _coinTapArea =
            tapArea(Size(size.width * 0.8f, size.height), this, &StageSelectLayer::onCoinsBalanceButtonClicked);
        if (_coinTapArea) {
            // Both have the top right corner as anchor, so the narrower tap area keeps the right
            // edge and gives up space on the left. For a background 200 wide it covers the right
            // 160.
            _coinTapArea->setAnchorPoint(balanceBackground->getAnchorPoint());
            _coinTapArea->setPosition(balanceBackground->getPosition());
        }
    }

    if (gemPlusButton) {
        // The text is a placeholder until dispLevelLabel runs. That call also replaces the 0.8
        // scale below, unless there is no header sprite to measure against.
        _levelLabel = lobbyLabel("11", "LobbyFontBig");
        if (_levelLabel) {
            _levelLabel->setScale(0.8f);
            // About seven button widths to the right of the gem button, whose child the label is:
            // moving or hiding that button takes the level number along.
            _levelLabel->setPosition(Vec2(7.08f * gemSize.width, 0.45f * gemSize.height));
            gemPlusButton->addChild(_levelLabel);
        }
    }

    if (blackDiamondPlusButton) {
        blackDiamondPlusButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        blackDiamondPlusButton->setPosition(Vec2(header.x + 4.25f * gemSize.width, buttonsY));
    }

    // Half the background's width at full height, for gems and black diamonds alike. Without the
    // background the box has no size, and only the plus buttons remain to tap.
    const Size tapBox =
        balanceBackground ? Size(sizeOf(balanceBackground).width * 0.5f, sizeOf(balanceBackground).height) : Size();
    if (gemPlusButton) {
        gemBalanceLabel =
            lobbyLabel(String::createWithFormat("%ld", static_cast<long>(g_rMyGems))->getString(), "LobbyFontBig");
        if (gemBalanceLabel) {
            gemBalanceLabel->setPosition(Vec2(-0.6f * gemSize.width, 0.45f * gemSize.height));
            gemPlusButton->addChild(gemBalanceLabel);
            _gemTapArea = tapArea(tapBox, this, &StageSelectLayer::onGemsBalanceButtonClicked);
            // The label's position is relative to the button, while the tap area will sit in the
            // header menu at the origin. The button has no parent yet, so the conversion applies
            // just its own transform and the result fits the menu. Adding the button to a shifted
            // parent first would change the result.
            if (_gemTapArea)
                _gemTapArea->setPosition(gemPlusButton->convertToWorldSpace(gemBalanceLabel->getPosition()));
        }
    }
    if (blackDiamondPlusButton) {
        const Size size = sizeOf(blackDiamondPlusButton);
        blackDiamondBalanceLabel = lobbyLabel(
            String::createWithFormat("%lld", static_cast<long long>(g_rMyBlackDiamonds))->getString(), "LobbyFontBig");
        if (blackDiamondBalanceLabel) {
            // The negative x puts the number to the left of the plus button, on which it hangs.
            blackDiamondBalanceLabel->setPosition(Vec2(-0.65f * size.width, 0.43f * size.height));
            blackDiamondPlusButton->addChild(blackDiamondBalanceLabel);
            _blackDiamondTapArea = tapArea(tapBox, this, &StageSelectLayer::onBuyBlackDiamonds);
            if (_blackDiamondTapArea) {
                _blackDiamondTapArea->setPosition(
                    blackDiamondPlusButton->convertToWorldSpace(blackDiamondBalanceLabel->getPosition()));
            }
        }
        _blackDiamondAnimationSprite = Sprite::create(Tools::imageNameForUniAssetSizeName(
            "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"));
        if (_blackDiamondAnimationSprite) {
            _blackDiamondAnimationSprite->setPosition(Vec2(-1.9f * size.width, 0.53f * size.height));
            blackDiamondPlusButton->addChild(_blackDiamondAnimationSprite);
            // Plays the flip-book, rests two seconds and starts over. If there is no animation,
            // the first picture stays as a still image.
            if (Animate* animation = Tools::getBlackDiamondAnimation()) {
                _blackDiamondAnimationSprite->runAction(
                    RepeatForever::create(Sequence::create(animation, DelayTime::create(2.f), nullptr)));
            }
        }
    }

    if (coinPlusButton) {
        coinBalanceLabel = lobbyLabel("11", "LobbyFontBig");
        if (coinBalanceLabel) {
            coinBalanceLabel->setColor(Color3B(255, 255, 255));
            coinBalanceLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            // For a button 40 wide this is 58 to the left of its lower left corner.
            coinBalanceLabel->setPosition(Vec2(-1.45f * coinSize.width, 0.45f * coinSize.height));
            coinPlusButton->addChild(coinBalanceLabel);
        }
    }
}

// ---- header labels --------------------------------------------------------------------------------

void StageSelectLayer::fitHeaderLabel(LabelBMFont* label, const std::string& text, float widthShare, float heightShare,
                                      bool enlarge) {
    if (!label) return;
    label->setString(text);
    // The text is updated even without a header; only the scaling is skipped, as there is nothing
    // to measure the box by.
    if (!_headerSprite) return;
    const Size header = sizeOf(_headerSprite);
    // Back to natural size first, so the helper gets the label in the same state whatever scale an
    // earlier, longer or shorter text left behind.
    label->setScale(1.f);
    // The box is a share of the scaled header. For a header of 1000 x 100, the coin label's shares
    // of 0.087 and 0.45 give a box of 87 x 45.
    label->setScale(Tools::getLabelScaleByContainerMaxWidth(widthShare * header.width, heightShare * header.height,
                                                            label, enlarge));
}

// Shows _shownBalance, the value on display, which is a separate member from the balance itself.
// Callers change that member first and then call this.
void StageSelectLayer::dispBalanceLabel() {
    fitHeaderLabel(coinBalanceLabel,
                   ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(_shownBalance),
                   0.087f, 0.45f, false);
}

void StageSelectLayer::dispGemsLabel() {
    fitHeaderLabel(gemBalanceLabel,
                   ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(_shownGems),
                   0.055f * kGemLabelBoxFactor, 0.42f, false);
}

void StageSelectLayer::dispBlackDiamondLabel() {
    fitHeaderLabel(
        blackDiamondBalanceLabel,
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(_shownBlackDiamonds),
        0.056f * kGemLabelBoxFactor, 0.43f, false);
}

// The one header label that passes true for enlarge, so the helper may also scale a short number
// up to fill its box.
void StageSelectLayer::dispLevelLabel() {
    fitHeaderLabel(_levelLabel,
                   ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(_shownLevel),
                   0.051f * kGemLabelBoxFactor, 0.43f, true);
}

void StageSelectLayer::updateLevelLabel(Ref* object) {
    (void)object;
    // Changes just the text, taken from the global level. The scale from the last dispLevelLabel
    // call stays as it was.
    if (_levelLabel) _levelLabel->setString(String::createWithFormat("%d", g_nLevel)->getString());
}

// ---- the bottom bar -------------------------------------------------------------------------------

void StageSelectLayer::loadBottomLayer() {
    loadHourlyCollectLayer();

    _facebookConnectButton =
        imageButton(screenImage("ThemeFb_on"), screenImage("ThemeFb_off"), this, &StageSelectLayer::onFaceBook);
    // Shared by the connect and connected buttons, which lie on top of each other, so one of them
    // has to be hidden. With g_rX = 1 the left edge is at x = 390.
    const Vec2 connectAt(g_rX * (480.f + 150.f - 240.f), 0.f);
    Size connectSize;
    if (_facebookConnectButton) {
        _facebookConnectButton->setAnchorPoint(Vec2::ZERO);
        _facebookConnectButton->setPosition(connectAt);
        connectSize = sizeOf(_facebookConnectButton);
        addCaption(_facebookConnectButton, "CONNECT", Vec2(35.f * g_rX, 15.f * g_rY), 0.95f * _assetScale);
    }

    _facebookConnectedButton =
        imageButton(screenImage("fb_connected"), screenImage("fb_connected"), this, &StageSelectLayer::onFBConnected);
    if (_facebookConnectedButton) {
        _facebookConnectedButton->setAnchorPoint(Vec2::ZERO);
        _facebookConnectedButton->setPosition(connectAt);
    }

    // Sized from the connect button: 100 x 50 there gives an area of 100 x 115, which then moves
    // 15 right and 4 down. If that button is missing, connectSize is zero and so is the area.
    _watchVideoArea =
        tapArea(Size(connectSize.width, connectSize.height * 2.3f), this, &StageSelectLayer::onWatchVideoForFreeCoins);
    if (_watchVideoArea) {
        _watchVideoArea->setAnchorPoint(Vec2::ZERO);
        _watchVideoArea->setPosition(
            Vec2(connectAt.x + 0.15f * connectSize.width, connectAt.y - 0.08f * connectSize.height));
        // Starts hidden and disabled, so it can't take taps meant for the Facebook buttons beneath
        // it before a video is ready.
        _watchVideoArea->setVisible(false);
        _watchVideoArea->setEnabled(false);
    }

    if (_inboxButton) {
        _inboxButton->setAnchorPoint(Vec2::ZERO);
        _inboxButton->setPosition(Vec2(_centerPoint.x + 50.f * g_rX, 0.f));
    }

    _storeButton = imageButton(screenImage("ThemebtBottomBuy_on"), screenImage("ThemebtBottomBuy_off"), this,
                               &StageSelectLayer::onBottomStoreButtonClicked);
    if (_storeButton) {
        // The anchor is the lower right corner, so the x below is the button's right edge: 90 with
        // g_rX = 1. The collections button, anchored alike, ends at 190.
        _storeButton->setAnchorPoint(Vec2(1.f, 0.f));
        _storeButton->setPosition(Vec2(g_rX * (480.f - 150.f - 240.f), 0.f));
        addCaption(_storeButton, "STORE", Vec2(32.f * g_rX, 15.f * g_rY), 0.95f * _assetScale);
    }

    _collectionZoneButton =
        imageButton(Tools::imageNameForName(std::string(kCollectionZoneFolder) + "collection_zone_btn_collections"),
                    Tools::imageNameForName(std::string(kCollectionZoneFolder) + "collection_zone_btn_collections-1"),
                    this, &StageSelectLayer::onCollectionZonePressed);
    if (_collectionZoneButton) {
        _collectionZoneButton->setAnchorPoint(Vec2(1.f, 0.f));
        _collectionZoneButton->setPosition(Vec2(g_rX * (480.f - 50.f - 240.f), 0.f));
    }
    updateUnseenSuperCardsCount();

    Menu* bottomMenu = Menu::create();
    if (bottomMenu) {
        for (MenuItem* item :
             {_facebookConnectButton, _watchVideoArea, _facebookConnectedButton, _collectionZoneButton, _storeButton}) {
            if (item) bottomMenu->addChild(item);
        }
        bottomMenu->setPosition(Vec2::ZERO);
        bottomMenu->setTouchPriority(kHeaderMenuPriority);
        addChild(bottomMenu, kHeaderZOrder);
    }
    // The connect button is the starting state. initLoad shows and enables this one later if the
    // player is connected and the video area is hidden.
    if (_facebookConnectedButton) {
        _facebookConnectedButton->setVisible(false);
        _facebookConnectedButton->setEnabled(false);
    }

    AdManager* ads = AdManager::sharedManager();
    // Runs after the items are built and hidden, as the toggle changes their visibility. If no
    // video is cached yet, one is requested and the Facebook button keeps its place for now.
    if (ads->isVideoCachedInPlacement(kLobbyVideo)) {
        toggleFreeCoinsButtonWithFacebookButton(true);
    } else {
        ads->cacheVideo(kLobbyVideo);
    }
    // These two placements are only cached ahead; the bar's look doesn't depend on them.
    if (!ads->isVideoCachedInPlacement(kPromoVideo)) ads->cacheVideo(kPromoVideo);
    if (!ads->isVideoCachedInPlacement(kInteractivePromoVideo)) ads->cacheVideo(kInteractivePromoVideo);
}

// ---- buttons as a group ---------------------------------------------------------------------------

void StageSelectLayer::setBtnEnable(bool enabled) {
    SmartLogger::log("Set Btn Enable: %d", enabled ? 1 : 0);
    // The store button, the video area and the connected button are not part of the group and keep
    // their own state.
    for (MenuItem* item : {coinPlusButton, gemPlusButton, _coinTapArea, _gemTapArea, blackDiamondPlusButton,
                           _blackDiamondTapArea, _facebookConnectButton}) {
        setItemEnabled(item, enabled);
    }
    // The highlight follows the buttons' state, so that disabled buy buttons don't go on drawing
    // the eye.
    if (enabled) {
        highlightBuyButtons();
    } else {
        stopHighlightingBuyButtons();
    }
    setItemEnabled(collectButton, enabled);
    setItemEnabled(_settingsButton, enabled);
    FeatureDownloadManager* features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    // While the inbox package still has to be downloaded, the inbox button keeps the state it has,
    // so a general enable can't open it too early. Without a feature manager it follows the group.
    if (!features || !features->shouldDownloadPackage("inbox")) setItemEnabled(_inboxButton, enabled);
    setItemEnabled(_collectionZoneButton, enabled);
}

void StageSelectLayer::setBtnState(bool enabled) {
    // Touches the connect button alone, unlike setBtnEnable, which switches the whole group.
    setItemEnabled(_facebookConnectButton, enabled);
}

void StageSelectLayer::enableTouch() {
    // Both are needed: the buttons are switched item by item, while the layer's own touch handling
    // is a separate setting.
    setBtnEnable(true);
    setTouchEnabled(true);
}

// ---- inbox and settings ---------------------------------------------------------------------------

void StageSelectLayer::setInboxButtonState(bool enabled) {
    if (!_inboxButton) return;
    _inboxButton->setEnabled(enabled);
    // The tint shows the state: a half-second fade to the full colours when enabled, and a quick
    // one to about 39 percent brightness (100 of 255) when disabled.
    if (enabled) {
        _inboxButton->runAction(TintTo::create(0.5f, 255, 255, 255));
    } else {
        _inboxButton->runAction(TintTo::create(0.1f, 100, 100, 100));
    }
}

void StageSelectLayer::onInboxPress(Ref* sender) {
    (void)sender;
    if (Tools::isConnectedToInternet()) {
        // The inbox is not opened from here; whoever observes this notification does that.
        // Offline, the player gets a message instead and no click sound.
        NotificationCenter::getInstance()->postNotification("STAGE_SELECT_INBOX_PRESSED");
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    } else {
        Tools::dispAlertViewMessage("Please connect to the internet to access the inbox", "Not Connected", "");
    }
}

void StageSelectLayer::onSetting(Ref* sender) {
    (void)sender;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    dispSettingLayer();
}

void StageSelectLayer::dispSettingLayer() {
    // Built the frame after its pictures are decoded (the taps meanwhile wait for it).
    openScreenWhenDecoded(this, SettingLayer::pictures(), [this] {
        // This runs later than the tap, so settingsOpen turns true only once the layer really
        // exists. If creation fails, the state stays as it was.
        SettingLayer* settings = SettingLayer::create();
        if (!settings) return;
        // Shifts the layer left by the screen's left margin, so it begins that far outside the
        // lobby's own origin.
        settings->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
        addChild(settings, kSettingsZOrder);
        PopupEntrance::run(settings);
        _settingLayer = settings;
        settingsOpen = true;
    });
}

void StageSelectLayer::removeSettingLayer() {
    if (_settingLayer) _settingLayer->removeFromParentAndCleanup(true);
    // Removal may free the layer, so the pointer is cleared at once. With nothing open, the call
    // just resets the state.
    _settingLayer = nullptr;
    settingsOpen = false;
}

void StageSelectLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(_background);
    resources->removeSprite(_headerSprite);
    resources->removeSprite(_levelSprite);
    resources->removeSprite(_bottomBarSprite);
    resources->removeMenuItem(_settingsButton);
    // The sprites are given up above, so these pointers must not be used again. With _headerSprite
    // null, fitHeaderLabel goes on setting text but no longer scales it.
    _background = nullptr;
    _headerSprite = nullptr;
    _levelSprite = nullptr;
    _bottomBarSprite = nullptr;
}

// ---- level progress, outlined text, bottom panels -------------------------------------------------

Sprite* StageSelectLayer::dispLevelSprite() {
    // The bar is returned without being added to a parent, so the caller has to add it to keep it
    // alive and on screen. Returns null if the picture is missing.
    Sprite* bar = Sprite::create(screenImage("ThemeLevelPro"));
    if (!bar) return nullptr;
    const float experience = AppServices::get().getCurrentExperience();
    float needed = AppServices::get().getNeededScoreForNextLevel();
    // Keeps the division below from running on zero or a negative requirement.
    if (needed <= 0.f) needed = 200.f;
    // Limited to 0 through 1, so experience beyond the requirement can't ask for more than the
    // whole picture. 50 of 200 gives 0.25, which shows 75 of a bar 300 wide.
    const float share = std::max(0.f, std::min(1.f, experience / needed));
    const Size size = bar->getContentSize();
    // Cuts the picture instead of scaling it, so its shape isn't squeezed. The rectangle starts at
    // the left, and so does the anchor, which makes the bar grow to the right.
    bar->setTextureRect(Rect(0.f, 0.f, std::floor(size.width * share), size.height));
    bar->setAnchorPoint(Vec2(0.f, 1.f));
    bar->setPosition(Vec2(34.f * g_rX, 38.f * g_rY));
    _levelSprite = bar;
    return bar;
}

Sprite* StageSelectLayer::labelWithString(const std::string& text, const std::string& font, float size,
                                          const Color3B& color, float outline, const Color3B& outlineColor) {
    LabelBMFont* label = LabelBMFont::create(text, font);
    if (!label) return nullptr;
    (void)size;
    const Size labelSize = label->getContentSize();
    // The outline sticks out on both sides, so it is added twice: a label of 100 x 30 with an
    // outline of 2 needs 104 x 34. Without the margin the edges would be cut off.
    RenderTexture* target = RenderTexture::create(static_cast<int>(labelSize.width + 2.f * outline),
                                                  static_cast<int>(labelSize.height + 2.f * outline));
    if (!target) return nullptr;
    const Vec2 centre(labelSize.width * 0.5f + outline, labelSize.height * 0.5f + outline);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    target->begin();
    label->setColor(outlineColor);
    // Draws the text 33 times in the outline colour, at 0, 11 and so on up to 352 degrees, each
    // shifted by the outline's width. Together the copies form a rim around the letters.
    for (int degrees = 0; degrees <= 352; degrees += 11) {
        const float radians = static_cast<float>(degrees) * 3.14159265f / 180.f;
        label->setPosition(Vec2(centre.x + std::sin(radians) * outline, centre.y + std::cos(radians) * outline));
        label->visit();
    }
    // The real colour goes last and in the centre, so it covers the copies and leaves just their
    // rim showing.
    label->setColor(color);
    label->setPosition(centre);
    label->visit();
    target->end();
    // The result is a fixed picture, so a changed text needs a new call.
    return target->getTexture() ? Sprite::createWithTexture(target->getTexture()) : nullptr;
}

void StageSelectLayer::onBottomRight(Ref* sender) {
    (void)sender;
    // Stops at the last panel. With no panels and the index at 0, 1 >= 0 holds, so an empty list
    // returns here too.
    if (_bottomPanelIndex + 1 >= static_cast<int>(_bottomPanels.size())) return;
    // Called before the index changes: the neighbours of the old panel include the one about to
    // slide in, so it is visible from the start of the move.
    setVisibleFBUserGroup();
    ++_bottomPanelIndex;
    for (Node* panel : _bottomPanels) {
        // All panels go to the same x, set by the index: for index 2 and a width of 960 that is
        // -1920.
        panel->runAction(MoveTo::create(0.3f, Vec2(-_bottomPanelIndex * _winSize.width, panel->getPositionY())));
    }
    // The delay equals the length of the slide, so panels are hidden only after they have left the
    // view.
    scheduleOnce([this](float dt) { onBottomDelayTimer(dt); }, 0.3f, "StageSelectLayer::bottomPanels");
}

void StageSelectLayer::onBottomLeft(Ref* sender) {
    (void)sender;
    // The mirror of onBottomRight, with the first panel as the limit.
    if (_bottomPanelIndex <= 0 || _bottomPanels.empty()) return;
    setVisibleFBUserGroup();
    --_bottomPanelIndex;
    for (Node* panel : _bottomPanels) {
        panel->runAction(MoveTo::create(0.3f, Vec2(-_bottomPanelIndex * _winSize.width, panel->getPositionY())));
    }
    scheduleOnce([this](float dt) { onBottomDelayTimer(dt); }, 0.3f, "StageSelectLayer::bottomPanels");
}

void StageSelectLayer::onBottomDelayTimer(float dt) {
    (void)dt;
    for (size_t i = 0; i < _bottomPanels.size(); ++i) {
        // The cast matters: the index is unsigned, and without it panel 0 minus index 1 would wrap
        // to a huge number instead of giving -1. At index 2, panels 1 to 3 stay visible.
        const int distance = static_cast<int>(i) - _bottomPanelIndex;
        _bottomPanels[i]->setVisible(distance >= -1 && distance <= 1);
    }
}

void StageSelectLayer::setVisibleFBUserGroup() {
    for (size_t i = 0; i < _bottomPanels.size(); ++i) {
        const int distance = static_cast<int>(i) - _bottomPanelIndex;
        // Only shows panels and hides none, so the one sliding out stays visible until
        // onBottomDelayTimer runs.
        if (distance >= -1 && distance <= 1) _bottomPanels[i]->setVisible(true);
    }
}
