/*
 * Shows the popup for granted free spins, offering up to three machines or, for a VIP grant
 * without the lounge on the device, the lounge's download. A tap on a machine passes through
 * onMachine() to openStage(), which either hands over to a download or plays the transition and
 * enters. When the picked machine's download ends, the notification leads back to openStage(). The
 * flags picked and closing, with chosenTag, tie these steps together: the first pick counts, and a
 * pick still waiting when the popup closes opens nothing. Download reports find their machine by
 * its position in offeredTags.
 */
#include "store/AdminFreeSpinsLayer.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kAdminFolder = "Others/AdminFreeSpins/";
const char* const kFreeSpinsFolder = "Others/FreeSpins/";
const char* const kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
const char* const kFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
const char* const kVipLounge = "vip_lounge";
// The message's font, also the free spins' count's in the plain popup; the VIP popups count in their own.
const char* const kMessageFont = "LobbyFontBig";
const char* const kVipSpinsFont = "FreeSpinsVipFont";
constexpr int kProgressZOrder = 5;
constexpr int kTransitionZOrder = 12;
constexpr float kDimmedOpacity = 130.f;
const Color3B kYellow(255, 255, 0);

// The two folders are resolved by different lookups in Tools, so a picture has to be asked for
// through the helper of the folder it lies in.
std::string adminImage(const std::string& name) {
    return Tools::imageNameForUniAssetSizeName(kAdminFolder + name);
}

std::string freeSpinsImage(const std::string& name) {
    return Tools::imageNameForName(kFreeSpinsFolder + name);
}

std::string lobbyImage(const std::string& name) {
    return Tools::imageNameForName("Others/SelectThemeScreen/" + name);
}

// A picture, or an empty sprite of a banner's size when the file is missing, so a machine is always offered.
Sprite* pictureOrBlank(const std::string& file) {
    if (Sprite* sprite = Sprite::create(file)) return sprite;
    SmartLogger::log("AdminFreeSpinsLayer - no picture %s", file.c_str());
    Sprite* blank = Sprite::create();
    // The width matters beyond the blank itself: the first button's width spaces the row of
    // machines, and an empty size would stack them on one another.
    if (blank) blank->setContentSize(Size(240.f, 180.f));
    return blank;
}

// A machine whose block size is 2 gets a smaller button, and one such machine among those offered
// moves the texts and buttons of the whole plain popup.
bool tallTile(const std::string& tag) {
    return GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag(tag) == 2;
}

bool hasAssetFolder(const std::string& tag) {
    FileUtils* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + tag + "/";
    // Either check is enough, so the folder is found whichever of the two calls recognises a path
    // ending in a slash. The answer only chooses the caption over the progress bar; it does not
    // decide whether the machine can be entered.
    return files->isFileExist(folder) || files->isDirectoryExist(folder);
}

// The result may be null, so callers test it before use.
ThemeDownloadManager* themeDownloads() {
    return ContentManager::sharedContentManager()->getThemeDownloadManager();
}

void setShown(Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// The machines the popup offers: room for three; a VIP grant of one or two offers its first only.
std::vector<std::string> offeredOf(const AdminFreeSpins* grant) {
    const std::vector<std::string>& tags = grant->getThemeTags();
    size_t offered = std::min<size_t>(tags.size(), AdminFreeSpinsLayer::kMaxMachines);
    // A plain grant of two offers two, a VIP grant of two offers one, and a VIP grant of five
    // offers three. The list must not be empty: a VIP grant without machines would still count one
    // and read past the end, so both callers return on an empty list first.
    if (grant->isVip() && tags.size() < AdminFreeSpinsLayer::kMaxMachines) offered = 1;
    return std::vector<std::string>(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(offered));
}

// A VIP grant while the lounge is not on the device offers only the lounge's download.
bool offersLoungeDownload(const AdminFreeSpins* grant) {
    return grant->isVip() && !AppSettings::getStageAssetsAvailable(kVipLounge);
}

std::string backgroundOf(bool vip, bool multi) {
    return adminImage(!vip ? "freespins_bg"
                           : (multi ? "freespins_vip_multi_choice_bg" : "freespins_vip_single_choice_bg"));
}

std::string bannerOf(const std::string& tag, bool vip) {
    return vip ? Tools::imageNameByStageWithStage("ThemeBack_" + tag, kVipLounge) : Tools::imageNameByBannerTag(tag);
}

// The play button's pictures' name without "_static" or "_pressed".
std::string playButtonOf(bool vip, size_t offered) {
    // The single form is any VIP popup that does not fill the row of three.
    const bool vipSingle = vip && offered != AdminFreeSpinsLayer::kMaxMachines;
    return vipSingle ? "freespins_play_now" : (vip ? "freespins_vip_play" : "freespins_play");
}

std::string progressCaptionOf(const std::string& tag) {
    return lobbyImage(hasAssetFolder(tag) ? "text1" : "text2");
}

}  // namespace

AdminFreeSpinsLayer* AdminFreeSpinsLayer::createWithThemeTag(const std::string& themeTag, AdminFreeSpins* grant) {
    auto* layer = new (std::nothrow) AdminFreeSpinsLayer();
    if (layer && layer->initWithThemeTag(themeTag, grant)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool AdminFreeSpinsLayer::initWithThemeTag(const std::string&, AdminFreeSpins* record) {
    if (!record) {
        SmartLogger::log("AdminFreeSpinsLayer::initWithThemeTag - no grant");
        return false;
    }
    if (!ModalLayer::init()) return false;
    // The machines come from the grant's own list, whatever tag is passed. The grant is retained
    // because its texts and machines are read while the popup is built; the destructor releases
    // it.
    grant = record;
    grant->retain();
    const std::vector<std::string>& tags = grant->getThemeTags();
    machineCount = static_cast<int>(tags.size());
    closing = false;
    picked = false;
    // A grant without machines still gives a valid layer, but one with no container, no buttons
    // and no observers. close() has a branch of its own for this state.
    if (tags.empty()) return true;

    offeredTags = offeredOf(grant);
    if (offersLoungeDownload(grant)) {
        displayFirstTimeVIPLoungeFreeSpins();
    } else {
        displayFreeSpinsWithThemes();
    }
    return true;
}

// Lists the files the popup for this grant would load, without building it. It has to take the
// same branches as the two display methods, so a picture added or changed there must be changed
// here too; the helpers for background, banner, play button and caption are shared for that
// reason.
std::vector<std::string> AdminFreeSpinsLayer::pictures(AdminFreeSpins* grant) {
    if (!grant || grant->getThemeTags().empty()) return {};
    if (offersLoungeDownload(grant)) {
        std::vector<std::string> pictures = {
            adminImage("freespins_vip_first_time_bg"), freeSpinsImage("freespins_vip_x_static"),
            adminImage("freespins_vip_x_pressed"), adminImage("freespins_play_lounge_static"),
            adminImage("freesins_play_lounge_pressed")};
        for (const char* font : {kVipSpinsFont, kMessageFont})
            BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName(font));
        return pictures;
    }
    const bool vip = grant->isVip();
    // This counts the machines granted, not those offered, just as the display does through
    // machineCount; counting differently here would list the wrong background.
    const bool multi = grant->getThemeTags().size() > 1;
    std::vector<std::string> pictures = {backgroundOf(vip, multi)};
    if (vip) BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName(kVipSpinsFont));
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName(kMessageFont));
    if (!vip) {
        pictures.push_back(freeSpinsImage("freespins_awarded"));
        if (multi) pictures.push_back(freeSpinsImage("freespins_pick_a_machine"));
        pictures.push_back(freeSpinsImage("freespins_x_static"));
        pictures.push_back(freeSpinsImage("freespins_x_pressed"));
    } else {
        if (multi) pictures.push_back(adminImage("freespins_vip_pick_machine"));
        pictures.push_back(freeSpinsImage("freespins_vip_x_static"));
        pictures.push_back(freeSpinsImage("freespins_vip_x_pressed"));
    }
    const std::vector<std::string> offered = offeredOf(grant);
    const std::string play = playButtonOf(vip, offered.size());
    pictures.push_back(adminImage(play + "_static"));
    pictures.push_back(adminImage(play + "_pressed"));
    if (!vip) pictures.push_back(Tools::adminFreeSpinsIndicatorPicture(false));
    for (const char* part : {"box", "bar2", "bar1"}) pictures.push_back(lobbyImage(part));
    for (const std::string& tag : offered) {
        pictures.push_back(bannerOf(tag, vip));
        // The caption depends on whether the machine's folder exists at this moment.
        // loadProgressBar() asks again while building, so the two can differ if the folder appears
        // in between.
        pictures.push_back(progressCaptionOf(tag));
    }
    return pictures;
}

AdminFreeSpinsLayer::~AdminFreeSpinsLayer() {
    // Only the popup with machines registers for notifications; the lounge form and the empty
    // popup have nothing to remove.
    if (observing) NotificationCenter::getInstance()->removeAllObservers(this);
    if (grant) grant->release();
}

// ---- building ---------------------------------------------------------------------------------------

Sprite* AdminFreeSpinsLayer::addPicture(const std::string& file, float x, float y) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    // Positions are fractions of the background's size, measured from the popup's middle, where
    // the container has its origin. In a box 600 by 400, x = 0.25 and y = -0.25 mean 150 to the
    // right and 100 down.
    sprite->setPosition(Vec2(x * box.width, y * box.height));
    container->addChild(sprite, 1);
    return sprite;
}

void AdminFreeSpinsLayer::addFreeSpinsLabel(const char* font, float x, float y, float scale) {
    const std::string text = std::to_string(grant->getFreeSpins()) + " FREE SPINS";
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName(font))) {
        label->setColor(kYellow);
        label->setScale(scale);
        label->setPosition(Vec2(x * box.width, y * box.height));
        container->addChild(label, 2);
    }
}

void AdminFreeSpinsLayer::addMessageLabel(float x, float y, float scale, bool yellow) {
    if (LabelBMFont* label = LabelBMFont::create(grant->getMessage(), Tools::fontNameForName(kMessageFont))) {
        if (yellow) label->setColor(kYellow);
        label->setScale(scale);
        label->setPosition(Vec2(x * box.width, y * box.height));
        container->addChild(label, 2);
    }
}

void AdminFreeSpinsLayer::addCloseButton(const std::string& normal, const std::string& pressed, float x, float y,
                                         SEL_MenuHandler selector, Menu* menu) {
    closeButton = MenuItemImage::create(normal, pressed, this, selector);
    if (!closeButton) return;
    closeButton->setTag(kCloseButtonTag);
    closeButton->setPosition(Vec2(x * box.width, y * box.height));
    // With a menu given, the button joins it and shares its touch priority. Without one it gets a
    // menu of its own at order 3, above the machine and play menus at order 2.
    if (menu) {
        menu->addChild(closeButton);
        return;
    }
    Menu* own = Menu::create(closeButton, nullptr);
    own->setPosition(Vec2::ZERO);
    own->setTouchPriority(ModalLayer::kTouchPriority);
    container->addChild(own, 3);
}

// Builds the popup with machines: observers, dimmed background, container, texts, then one banner
// and one play button per machine, and the download displays last. The box must be known before
// any text or button is placed, since all of them are placed by fractions of it.
void AdminFreeSpinsLayer::displayFreeSpinsWithThemes() {
    const bool vip = grant->isVip();
    const size_t count = offeredTags.size();
    const bool multi = machineCount > 1;
    bool tall = false;
    for (const std::string& tag : offeredTags) {
        if (tallTile(tag)) {
            tall = true;
            break;
        }
    }

    NotificationCenter* centre = NotificationCenter::getInstance();
    // Both forms listen to the same two events. The handlers differ by form, but they meet again
    // in progressChanged() and downloadFinished().
    if (vip) {
        centre->addObserver(this, notification_selector(AdminFreeSpinsLayer::downloadVIPProgressChanged),
                            kProgressEvent);
        centre->addObserver(this, notification_selector(AdminFreeSpinsLayer::themeVIPDownloadFinished), kFinishedEvent);
    } else {
        centre->addObserver(this, notification_selector(AdminFreeSpinsLayer::downloadProgressChanged), kProgressEvent);
        centre->addObserver(this, notification_selector(AdminFreeSpinsLayer::themeDownloadFinished), kFinishedEvent);
    }
    observing = true;
    closing = false;
    Tools::initOpaqueBGEffect(this, 0.5f, 210.f, false);

    const Size win = Director::getInstance()->getWinSize();
    container = Node::create();
    // The lobby places the popup over the whole window (it undoes its own left margin), so the window's middle
    // is the popup's middle: taking the margin off again would put the popup off centre on a wide screen.
    container->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    addChild(container, 1);

    // This size stands in when the background picture is missing, so the fractions still spread
    // the parts over the window.
    box = Size(win.width * 0.6f, win.height * 0.8f);
    if (Sprite* background = Sprite::create(backgroundOf(vip, multi))) {
        box = background->getContentSize();
        container->addChild(background, 0);
    }

    if (!vip) {
        addPicture(freeSpinsImage("freespins_awarded"), 0.f, 0.4f);
        if (multi) addPicture(freeSpinsImage("freespins_pick_a_machine"), 0.f, tall ? 0.24f : 0.19f);
        addFreeSpinsLabel(kMessageFont, 0.f, tall ? 0.32f : 0.29f, tall ? 0.75f : 1.f);
        addMessageLabel(0.f, -0.415f, 0.45f, true);
        addCloseButton(freeSpinsImage("freespins_x_static"), freeSpinsImage("freespins_x_pressed"), 0.47f, 0.47f,
                       menu_selector(AdminFreeSpinsLayer::close));
    } else {
        if (multi) addPicture(adminImage("freespins_vip_pick_machine"), 0.f, 0.17f);
        if (multi) {
            addFreeSpinsLabel(kVipSpinsFont, 0.f, 0.275f, 1.f);
            addMessageLabel(0.f, -0.45f, 0.45f, true);
        } else {
            addFreeSpinsLabel(kVipSpinsFont, -0.16f, -0.12f, 1.f);
            addMessageLabel(0.f, -0.315f, 0.7f, false);
        }
        addCloseButton(freeSpinsImage("freespins_vip_x_static"), freeSpinsImage("freespins_vip_x_pressed"), 0.49f,
                       multi ? 0.432f : 0.49f, menu_selector(AdminFreeSpinsLayer::close));
    }

    machineMenu = Menu::create();
    playMenu = Menu::create();
    // Both menus sit at the container's origin, so a button's position can be used unchanged in
    // either menu and in the container; the play buttons and the VIP progress bars rely on it.
    for (Menu* menu : {machineMenu, playMenu}) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        container->addChild(menu, 2);
    }
    const bool vipRow = vip && count == kMaxMachines;
    const bool vipSingle = vip && !vipRow;
    float b = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const std::string& tag = offeredTags[i];
        const std::string picture = bannerOf(tag, vip);
        MenuItemSprite* button = MenuItemSprite::create(pictureOrBlank(picture), pictureOrBlank(picture), this,
                                                        menu_selector(AdminFreeSpinsLayer::onMachine));
        if (!button) continue;
        if (!vip) Tools::addAdminFreeSpinsIndicatorToThemeButton(button, tag, true, false);
        // The width is read before scaling and serves as the unit for the whole row, so all
        // machines are spaced by the first one's banner.
        if (i == 0) b = button->getContentSize().width;
        float scale = vip ? (vipRow ? 0.65f : 0.8f) : (count == 1 ? 0.95f : 0.8f);
        // This comes after the choice by count and overrides it: a tall machine is drawn at 0.7
        // even when it stands alone.
        if (!vip && tallTile(tag)) scale = 0.7f;
        button->setScale(scale);
        Vec2 position;
        float playY = 0.f;
        if (vipSingle) {
            position = Vec2(0.275f * box.width, 0.f);
        } else if (vipRow) {
            // With b = 240 the three machines stand at -168, 0 and 168. At scale 0.65 each is 156
            // wide, which leaves a gap of 12 between them.
            position = Vec2((static_cast<float>(i) - 1.f) * 0.7f * b, -0.11f * box.height);
            playY = -0.36f * box.height;
        } else {
            // Two machines are placed half a width to either side of the middle, three at a full
            // width: with b = 240 that is -120 and 120, or -240, 0 and 240.
            const float offset = count == 2 ? static_cast<float>(i) - 0.5f : static_cast<float>(i) - 1.f;
            const float y = count == 1 ? (tall ? -0.03f : 0.f) : (tall ? -0.08f : -0.03f);
            position = Vec2(count == 1 ? 0.f : offset * b, y * box.height);
            playY = (count == 1 ? (tall ? -0.26f : -0.23f) : (tall ? -0.31f : -0.23f)) * box.height;
        }
        button->setPosition(position);
        button->setTag(kMachineButtonTag + static_cast<int>(i));
        machineMenu->addChild(button);
        machineButtons.push_back(button);

        const std::string playName = playButtonOf(vip, count);
        MenuItemImage* play = MenuItemImage::create(adminImage(playName + "_static"), adminImage(playName + "_pressed"),
                                                    this, menu_selector(AdminFreeSpinsLayer::onMachine));
        if (play) {
            // A single VIP machine stands to the right, with its play button centred on the lower
            // edge of the box; in the other layouts each play button stands under its own machine.
            play->setPosition(vipSingle ? Vec2(0.f, -0.5f * box.height) : Vec2(position.x, playY));
            play->setTag(kPlayButtonTag + static_cast<int>(i));
            playMenu->addChild(play);
        }
        // A button that could not be made is stored as null, so that playButtons keeps the same
        // positions as machineButtons; onMachine() compares both lists at one index.
        playButtons.push_back(play);
    }

    // The displays come after the loop because they are placed by the finished buttons: by their
    // size in the plain form, by their position in the VIP form.
    if (vip) {
        loadVIPDownloadProgressBars();
    } else {
        loadDownloadProgressBars();
    }
    // The container starts at scale 0 and grows, so the whole popup opens as one piece; close()
    // runs the reverse.
    container->setScale(0.f);
    container->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.f)));
}

// Builds the form for a VIP grant while the lounge is missing. It offers no machine and registers
// no observers, since the popup goes away as soon as the download has been asked for.
void AdminFreeSpinsLayer::displayFirstTimeVIPLoungeFreeSpins() {
    Tools::initOpaqueBGEffect(this, 0.5f, 210.f, false);
    const Size win = Director::getInstance()->getWinSize();
    container = Node::create();
    container->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    addChild(container, 1);
    box = Size(win.width * 0.6f, win.height * 0.8f);
    if (Sprite* background = Sprite::create(adminImage("freespins_vip_first_time_bg"))) {
        box = background->getContentSize();
        container->addChild(background, 0);
    }
    addFreeSpinsLabel(kVipSpinsFont, 0.f, 0.24f, 1.f);
    addMessageLabel(0.f, -0.33f, 0.7f, true);

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    container->addChild(menu, 3);
    // The close button has the same handler as the play button here, so leaving the popup by
    // either one asks for the lounge's download.
    addCloseButton(freeSpinsImage("freespins_vip_x_static"), adminImage("freespins_vip_x_pressed"), 0.49f, 0.49f,
                   menu_selector(AdminFreeSpinsLayer::downloadLoungeAndClose), menu);
    playLoungeButton =
        MenuItemImage::create(adminImage("freespins_play_lounge_static"), adminImage("freesins_play_lounge_pressed"),
                              this, menu_selector(AdminFreeSpinsLayer::downloadLoungeAndClose));
    if (playLoungeButton) {
        playLoungeButton->setTag(kPlayLoungeButtonTag);
        playLoungeButton->setPosition(Vec2(0.005f * box.width, -0.49f * box.height));
        menu->addChild(playLoungeButton);
    }
}

// ---- download display -------------------------------------------------------------------------------

void AdminFreeSpinsLayer::loadProgressBar(int index, Node* parent, const Vec2& centre) {
    const std::string& tag = offeredTags[static_cast<size_t>(index)];
    Sprite* frame = Sprite::create(lobbyImage("box"));
    // The bar lies a sixth of the frame's height below the centre and the caption as far above it:
    // for a frame 60 high, 10 down and 10 up.
    const float step = frame ? frame->getContentSize().height / 6.f : 0.f;
    Sprite* back = Sprite::create(lobbyImage("bar2"));
    ProgressTimer* bar = nullptr;
    if (Sprite* fill = Sprite::create(lobbyImage("bar1"))) {
        bar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill);
        // A midpoint at the left edge makes the bar fill from left to right.
        if (bar) bar->setMidpoint(Vec2(0.f, 0.f));
    }
    Sprite* caption = Sprite::create(progressCaptionOf(tag));
    // All four parts share one order, so the later ones are drawn over the earlier: frame, empty
    // bar, filled bar, caption. A part whose picture is missing is skipped, and its place in the
    // arrays holds null.
    const std::pair<Node*, Vec2> parts[] = {{frame, centre},
                                            {back, Vec2(centre.x, centre.y - step)},
                                            {bar, Vec2(centre.x, centre.y - step)},
                                            {caption, Vec2(centre.x, centre.y + step)}};
    for (const auto& [node, position] : parts) {
        if (!node) continue;
        node->setPosition(position);
        node->setVisible(false);
        parent->addChild(node, kProgressZOrder);
    }
    progressFrames[static_cast<size_t>(index)] = frame;
    progressBarBacks[static_cast<size_t>(index)] = back;
    progressBars[static_cast<size_t>(index)] = bar;
    progressCaptions[static_cast<size_t>(index)] = caption;
    ThemeDownloadManager* downloads = themeDownloads();
    // The display starts from what the download has reached already, so one that was under way
    // before the popup opened is shown at once.
    setProgressBarPercentage(downloads ? downloads->getPercentForPackage(tag) : 0, index);
}

void AdminFreeSpinsLayer::loadDownloadProgressBars() {
    for (size_t i = 0; i < machineButtons.size(); ++i) {
        const Size size = machineButtons[i]->getContentSize();
        // The bar is a child of the button here, so its centre is given in the button's own
        // coordinates and it is scaled with the banner.
        loadProgressBar(static_cast<int>(i), machineButtons[i], Vec2(size.width * 0.5f, size.height * 0.5f));
    }
}

void AdminFreeSpinsLayer::loadVIPDownloadProgressBars() {
    for (size_t i = 0; i < machineButtons.size(); ++i) {
        // In the VIP form the bar belongs to the container instead: it keeps its full size over a
        // banner drawn smaller, and its order of 5 puts it above the menus at 2.
        loadProgressBar(static_cast<int>(i), container, machineButtons[i]->getPosition());
    }
}

void AdminFreeSpinsLayer::setProgressBarPercentage(int percent, int index) {
    if (index < 0 || static_cast<size_t>(index) >= offeredTags.size()) return;
    const size_t i = static_cast<size_t>(index);
    ProgressTimer* bar = progressBars[i];
    if (bar) bar->setPercentage(static_cast<float>(percent));
    ThemeDownloadManager* downloads = themeDownloads();
    // A download that is running but still at 0 percent is shown too. At 0 percent with no
    // download running, all four parts are hidden.
    const bool shown =
        (bar && bar->getPercentage() > 0.f) || (downloads && downloads->isCurrentlyDownloadingPackage(offeredTags[i]));
    setShown(progressFrames[i], shown);
    setShown(progressBarBacks[i], shown);
    setShown(bar, shown);
    setShown(progressCaptions[i], shown);
}

void AdminFreeSpinsLayer::setVIPLoungeProgressBarPercentage(int percent, int index) {
    setProgressBarPercentage(percent, index);
}

Sprite* AdminFreeSpinsLayer::getProgressFrame(int index) const {
    return index >= 0 && index < kMaxMachines ? progressFrames[static_cast<size_t>(index)] : nullptr;
}

ProgressTimer* AdminFreeSpinsLayer::getProgressBar(int index) const {
    return index >= 0 && index < kMaxMachines ? progressBars[static_cast<size_t>(index)] : nullptr;
}

void AdminFreeSpinsLayer::progressChanged(Ref* progress, bool vip) {
    // A report is a dictionary with the machine's name under "themeTag" and a whole number under
    // "percent". If either is missing or of another type, the report is logged and the bars stay
    // as they are.
    auto* report = dynamic_cast<Dictionary*>(progress);
    auto* tag = report ? dynamic_cast<String*>(report->objectForKey("themeTag")) : nullptr;
    auto* percent = report ? dynamic_cast<Integer*>(report->objectForKey("percent")) : nullptr;
    if (!tag || !percent) {
        SmartLogger::log("AdminFreeSpinsLayer - unreadable download progress");
        return;
    }
    for (size_t i = 0; i < offeredTags.size(); ++i) {
        // The loop does not stop at the first match, so a machine listed twice in the grant has
        // both its bars moved.
        if (offeredTags[i] != tag->getString()) continue;
        if (vip) {
            setVIPLoungeProgressBarPercentage(percent->getValue(), static_cast<int>(i));
        } else {
            setProgressBarPercentage(percent->getValue(), static_cast<int>(i));
        }
    }
}

void AdminFreeSpinsLayer::downloadProgressChanged(Ref* progress) {
    progressChanged(progress, false);
}

void AdminFreeSpinsLayer::downloadVIPProgressChanged(Ref* progress) {
    progressChanged(progress, true);
}

void AdminFreeSpinsLayer::downloadFinished(Ref* tagObject, bool vip) {
    SmartLogger::log(vip ? "finished downloading vip theme" : "finished downloading theme");
    auto* text = dynamic_cast<String*>(tagObject);
    if (!text || text->getString().empty()) return;
    // Only the machine the player picked opens: another download ending meanwhile (a banner of the lobby,
    // another machine of the grant) must not carry the player into a machine they did not choose.
    if (!picked || text->getString() != chosenTag) {
        SmartLogger::log("AdminFreeSpinsLayer - %s is not the picked machine", text->getString().c_str());
        return;
    }
    openStage(chosenTag);
}

void AdminFreeSpinsLayer::themeDownloadFinished(Ref* tag) {
    downloadFinished(tag, false);
}

void AdminFreeSpinsLayer::themeVIPDownloadFinished(Ref* tag) {
    downloadFinished(tag, true);
}

// ---- picking and opening ----------------------------------------------------------------------------

void AdminFreeSpinsLayer::onMachine(Ref* item) {
    // picked is not set back afterwards, so one popup takes one choice; later taps on any machine
    // do nothing, also while the chosen one is downloading.
    if (picked || closing || machineButtons.empty()) return;
    picked = true;
    size_t chosen = machineButtons.size();
    for (size_t i = 0; i < machineButtons.size(); ++i) {
        // The banner and the play button of a machine lead to the same choice. A sender that is
        // neither leaves chosen at the list's size, which the next step turns into the first
        // machine.
        if (item == machineButtons[i] || item == playButtons[i]) chosen = i;
    }
    if (chosen == machineButtons.size()) chosen = 0;
    for (size_t i = 0; i < machineButtons.size(); ++i) {
        // The machines not chosen fade to 130 of 255, which marks the choice during the wait that
        // follows.
        if (i != chosen) machineButtons[i]->runAction(FadeTo::create(0.3f, static_cast<GLubyte>(kDimmedOpacity)));
    }
    chosenTag = offeredTags[chosen];
    // The wait lasts as long as the fade. closing is tested again when it ends, because the player
    // may have tapped close in the meantime.
    runAction(Sequence::create(DelayTime::create(0.3f), TZFuncHelper::create([this] {
                                   if (!closing) openStage(chosenTag);
                               }),
                               nullptr));
}

// Reached twice for a machine that is not on the device: first from the tap, which starts the
// download and returns early, then from the end of that download, when the machine can be entered.
void AdminFreeSpinsLayer::openStage(const std::string& tag) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (!Tools::canEnterTheme(tag)) {
        // Downloads the machine (or tells the player why not); the popup stays with its download display.
        Tools::openStage(tag, this);
        return;
    }
    // The entry is reported only past the check above, so a tap that merely starts a download is
    // not counted as entering the machine.
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(tag), "themeTag");
    parameters->setObject(String::create("Admin_Free_Spin"), "lobbyTab");
    parameters->setObject(Integer::create(-1), "stagePositionOnPage");
    AnalyticX::reportQXEvent("STAGE_ENTER", "parameters", parameters);
    // openChosenStage() runs as a callback without arguments, so the machine's name has to wait in
    // this member until the transition calls it.
    chosenTag = tag;
    Tools::addTransitionLayer(this, kTransitionZOrder, this, callfunc_selector(AdminFreeSpinsLayer::openChosenStage));
}

void AdminFreeSpinsLayer::openChosenStage() {
    Tools::openStage(chosenTag, this);
}

// ---- closing ----------------------------------------------------------------------------------------

void AdminFreeSpinsLayer::close(Ref*) {
    if (closing) return;
    // Set before the animation starts, so a second tap cannot start it again and a pick still in
    // its 0.3 s wait does not open the machine.
    closing = true;
    // Without a container there is nothing to animate, so the layer is removed at once, provided
    // it has a parent.
    if (!container) {
        if (getParent()) removeFromParentAndCleanup(true);
        return;
    }
    // The popup removes itself (not the container's action) so nothing runs on a node being taken away.
    container->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0.f)));
    // The delay equals the shrinking time of 0.5 s; a shorter one would cut the animation off.
    runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
}

void AdminFreeSpinsLayer::downloadLoungeAndClose(Ref*) {
    // close() sets the flag tested here, so a second tap during the closing animation does not ask
    // for the download again. The popup closes even when there is no download manager.
    if (closing) return;
    if (ThemeDownloadManager* downloads = themeDownloads()) downloads->downloadSinglePackage(kVipLounge);
    close();
}
