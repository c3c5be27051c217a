/*
 * Shows the row of closed chests from which the player picks a bonus game, then hands the picked
 * kind to whoever opened the screen. Tapping the quick or classic chest starts a loop that draws a
 * new kind at each step until the Stop button is pressed, while the themed and royal chests lead
 * straight to one kind. Three flags carry the progress: m_bSelected once a chest is tapped,
 * m_bStopped once the draw is to end, m_bPicked once the kind is final. goBonus then starts
 * decoding the game's pictures, waits, and enterBonus delivers m_nBonusNumber. The view is built
 * by one of the two initWith methods after create(), and the royal box is added only when its
 * theme and package allow it.
 */
#include "bonus/common/BonusSelectLayer.h"

#include <cstdio>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/DiamondCutter.h"
#include "bonus/common/RoyalJackpotBonusTools.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "nodes/LayerColor.h"
#include "nodes/RGBAProtocol.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFolder = "Others/BonusSelectBoxes/";
const char* const kVipFolder = "Others/VipBonusSelectBoxes/";
const char* const kOpenChestSound = "Sound/AllSound/bonus_select_open_chest.mp3";
// The chest row's lift without the royal chest, and with it (the row moves up to make room below).
constexpr float kHeightFactor = 0.08f;
constexpr float kRoyalHeightFactor = 0.14f;
// The bonus kinds run from 0 to this.
constexpr int kLastKind = 28;

std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

// Without a sound helper the effect is skipped, so callers need no check of their own.
void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

// The feature package is on the device.
bool isPackageReady(const char* feature) {
    // A missing download manager counts as not ready, which keeps an optional game off the lists
    // and the royal box off the screen.
    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    return downloads && !downloads->shouldDownloadPackage(feature);
}

// The picture; an empty sprite when the art is missing, so the screen keeps its shape and its timeline.
Sprite* spriteOrEmpty(const std::string& file) {
    return BonusArt::spriteOrEmpty(file, "BonusSelectLayer");
}

// The new sprite serves only to look up the texture and the rectangle inside it. Both are copied
// to the sprite already on screen, which keeps its position, parent and running actions. If the
// file gives no sprite, the old picture stays.
void showPicture(Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    if (Sprite* picture = Sprite::create(file)) {
        sprite->setTexture(picture->getTexture());
        sprite->setTextureRect(picture->getTextureRect());
    }
}

// Nothing keeps a pointer to the emitter: it takes itself off the parent when it finishes. Depth
// 20 puts it over the chests (0), captions (3), menu (10) and bonus icons (11) when the parent is
// this layer.
void addParticles(Node* parent, const char* name, const Vec2& at) {
    ParticleSystemQuad* emitter = Tools::emitterForName(name);
    if (!emitter || !parent) return;
    emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    emitter->setAutoRemoveOnFinish(true);
    emitter->setPosition(at);
    parent->addChild(emitter, 20);
}

}  // namespace

// Asks for the pictures of the closed state, the ones seen as soon as the screen opens. It needs
// no layer, so an opener can call it beforehand. What appears only after a tap comes from
// laterPictures(), and the two lists together should cover what the view and the chest handlers
// load.
void BonusSelectLayer::preloadPictures() {
    std::vector<std::string> pictures = {image("BonusBoxSelectBg"),    image("BonusBoxSelectShelf"),
                                         image("ClosedQuickBonusBox"), image("ClosedBonusBox"),
                                         image("QuickBonusText"),      image("ClassicBonusText")};
    // The themed chest as the machine offers it (BaseStage::dispBonusBoxedLayer), and its game's icon.
    const bool lounge = AppSettings::isVipLoungeTheme(g_sCurrentTheme);
    // No layer exists yet to say whether there will be a themed chest, so the answer is worked out
    // from the current theme. A theme with an entry in the chest table counts even if the settings
    // do not list it.
    const bool themed = lounge || AppSettings::isVipTheme(g_sCurrentTheme) ||
                        AppSettings::hasThemeSpecificBonus(g_sCurrentTheme) ||
                        !getThemedBonusChestName(g_sCurrentTheme).empty();
    if (themed) {
        const std::string tag = lounge ? "vip_lounge" : g_sCurrentTheme;
        pictures.push_back(themedChestImage("Closed", tag));
        pictures.push_back(themedCaptionImage(tag));
        const std::string icon = themedIconImage(tag);
        if (!icon.empty()) pictures.push_back(icon);
    }
    // Empty when the royal box will not be shown, so nothing is requested for it then.
    const std::vector<std::string> royal = royalBoxPictures();
    pictures.insert(pictures.end(), royal.begin(), royal.end());
    TextureCache::getInstance()->preloadImages(pictures);
}

// Lists what is needed only after a chest is tapped: open chests, the Stop button and the bonus
// icons. It reads m_bHasThemedChest and m_sThemedTag, so both must be set before initLoad() calls
// it.
std::vector<std::string> BonusSelectLayer::laterPictures() const {
    std::vector<std::string> pictures = {image("OpenQuickBonusBox"), image("OpenBonusBox"), image("StopBonus-static"),
                                         image("StopBonus-pressed")};
    if (m_bHasThemedChest) {
        pictures.push_back(themedChestImage("Open"));
        const std::string icon = themedIconImage(m_sThemedTag);
        if (!icon.empty()) pictures.push_back(icon);
    }
    // Goes through every kind from 0 to 28 rather than the two lists, because at this point the
    // lists have not been filled. Kinds without an icon, such as 7 or 15, give an empty name and
    // are skipped.
    for (int kind = 0; kind <= kLastKind; ++kind) {
        const std::string icon = getBonusIconNameByBonus(kind);
        if (!icon.empty()) pictures.push_back(image(icon));
    }
    return pictures;
}

// Returns a layer with its state reset but with nothing on it. The chests appear only after
// initWithThemedBonus or initWithoutThemedBonus, which createChooser calls. A layer whose init
// fails is deleted here, since it has not been handed to autorelease yet.
BonusSelectLayer* BonusSelectLayer::create() {
    auto* layer = new (std::nothrow) BonusSelectLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The normal way to get a finished screen. The tag matters only while themed stays true, and a
// null result means the layer could not be made.
BonusSelectLayer* BonusSelectLayer::createChooser(bool themed, const std::string& tag) {
    BonusSelectLayer* chooser = create();
    if (!chooser) return nullptr;
    // The lounge's themed game, the diamond cutter, is drawn from the lounge's package only: without it on
    // the device the game would play unseen, so its chest is not offered.
    const bool loungeGame = tag == DiamondCutter::kStageTag || AppSettings::isVipLoungeTheme(g_sCurrentTheme);
    if (themed && loungeGame && !AppSettings::getStageAssetsAvailable(DiamondCutter::kStageTag)) {
        SmartLogger::log("BonusSelectLayer::createChooser - no lounge package on the device: no themed chest");
        // Clearing the flag is enough to fall back to the plain layout: the screen is then built
        // with two chests and an empty tag, and getThemedBonus() answers -1.
        themed = false;
    }
    if (themed) {
        chooser->initWithThemedBonus(tag);
    } else {
        chooser->initWithoutThemedBonus();
    }
    return chooser;
}

BonusSelectLayer::~BonusSelectLayer() {
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
}

// Only resets the state. The window size, the lists and the nodes wait for initLoad(), because
// they depend on whether there is a themed chest.
bool BonusSelectLayer::init() {
    if (!ModalLayer::init()) return false;
    m_sThemedTag.clear();
    m_vQuickList.clear();
    m_vClassicList.clear();
    m_bSelected = false;
    m_bStopped = false;
    m_bHasThemedChest = false;
    m_bPicked = false;
    m_nBonusNumber = 0;
    return true;
}

// A registered responder gets the kind instead of the parent stage. Both target and selector must
// be set, and before the hand-off at the end of goBonus(). The selector receives an Integer object
// holding the kind, not a plain int.
void BonusSelectLayer::registerResponder(Ref* target, SEL_CallFuncO selector) {
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

// The flag and the tag are set before initLoad() because the picture list, the chest positions and
// the caption all read them. Call only one of the two initWith methods, and only once per layer:
// initLoad() adds its nodes without removing earlier ones.
void BonusSelectLayer::initWithThemedBonus(const std::string& tag) {
    m_bHasThemedChest = true;
    m_bStopped = false;
    m_sThemedTag = tag;
    m_bSelected = false;
    initLoad();
}

void BonusSelectLayer::initWithoutThemedBonus() {
    m_bHasThemedChest = false;
    m_sThemedTag.clear();
    m_bSelected = false;
    initLoad();
}

// Turns the themed chest into a kind, and the order of the tests decides it. The lounge is tested
// before the VIP themes, so a tag that satisfies both gives 8 and not 7. A tag that matches
// nothing gives 15, the machine's own bonus, for which BonusFactory builds no game. -1 means there
// is no themed chest.
int BonusSelectLayer::getThemedBonus() const {
    if (!m_bHasThemedChest) return -1;
    if (m_sThemedTag == "christmas") return StageHooks::kChristmasBonusKind;
    if (m_sThemedTag == "vip_lounge" || AppSettings::isVipLoungeTheme(g_sCurrentTheme)) return 8;
    if (AppSettings::isVipTheme(m_sThemedTag)) return 7;
    if (m_sThemedTag == "kronos_mystery") return 23;
    return 15;
}

// Returns the part of the file name shared by the closed and open pictures; the caller adds the
// prefix. VIP and lounge themes are answered first with one common chest, so the table is reached
// only by other themes. The empty result is also a signal: preloadPictures() uses it to tell that
// a theme has no chest of its own.
std::string BonusSelectLayer::getThemedBonusChestName(const std::string& tag) {
    if (tag == "vip_lounge" || AppSettings::isVipLoungeTheme(g_sCurrentTheme) || AppSettings::isVipTheme(tag)) {
        return "VipBonusBox";
    }
    static const struct {
        const char* tag;
        const char* chest;
    } kChests[] = {{"christmas", "ChristmasBonusBox"},   {"candy", "CandyBonusBox"},
                   {"dragon", "DragonBonusBox"},         {"egytian", "EgyptBonusBox"},
                   {"haunted", "HauntedBonusBox"},       {"ladybug", "LadybugBonusBox"},
                   {"flowers", "MatchFlowersBonusBox"},  {"bluestreef", "MatchBluestReefBonusBox"},
                   {"pirateslegends", "PiratesBonusBox"}};
    for (const auto& entry : kChests) {
        if (tag == entry.tag) return entry.chest;
    }
    return "";
}

// The kinds named here are the ones that can appear in the quick and classic lists, counting the
// downloaded games. A kind added to either list without a name here would still be drawn, but its
// step would show no icon. Names carry no folder; callers pass them through image().
std::string BonusSelectLayer::getBonusIconNameByBonus(int kind) {
    switch (kind) {
        case 0:
            return "BubblesBonusIcon";
        case 1:
            return "SpinBonusIcon";
        case 2:
            return "BallBonusIcon";
        case 3:
            return "VaultBonusIcon";
        case 4:
            return "SpaceGemsBonusIcon";
        case 5:
            return "MoneyGrabbersBonusIcon";
        case 6:
            return "CutTheRopeBonusIcon";
        case 9:
            return "MoneyCountIcon";
        case 10:
            return "TntIcon";
        case 11:
            return "sack_hunt_icon";
        case 12:
            return "catch_the_dwarf_icon";
        case 13:
            return "vellora_blocks_icon";
        case 14:
            return "WishingWellIcon";
        case 25:
            return "bubbles_cannon_icon";
        case 26:
            return "HiloIcon";
        case 27:
            return "DivingIcon";
        case 28:
            return "home_world_portal_bonus_icon";
        default:
            return "";
    }
}

// Looks for the picture in three places: the VIP folder for VIP themes except "kitties", then the
// stage's own folder if the file exists there, then the common chest folder. For example, prefix
// "Closed" with tag "candy", outside the VIP and lounge themes, gives the name
// "ClosedCandyBonusBox", which is taken from the candy stage if it has that file.
std::string BonusSelectLayer::themedChestImage(const std::string& prefix, const std::string& tag) {
    const std::string name = prefix + getThemedBonusChestName(tag);
    if (tag != "kitties" && AppSettings::isVipTheme(tag)) {
        return Tools::imageNameForName(kVipFolder + name);
    }
    if (!tag.empty() &&
        Tools::isStageFolderContainsAsset(Tools::assetNameWithStageAndSuffixForName(name, tag, "png"), tag)) {
        return Tools::imageNameByStageWithStage(name, tag);
    }
    return image(name);
}

// Only VIP themes other than "kitties" and the lounge have an icon for their themed game. Others
// get an empty string, which callers must check before loading anything.
std::string BonusSelectLayer::themedIconImage(const std::string& tag) {
    if (tag != "kitties" && AppSettings::isVipTheme(tag)) {
        return Tools::imageNameForName(std::string(kVipFolder) + "CoinFlowBonusIcon");
    }
    if (AppSettings::isVipLoungeTheme(g_sCurrentTheme))
        return Tools::imageNameByStageWithStage("BonusIcon", "vip_lounge");
    return "";
}

// Prefers a caption drawn for the stage and otherwise uses the common one, so unlike the icon
// lookup it never comes back empty-handed for an unknown tag.
std::string BonusSelectLayer::themedCaptionImage(const std::string& tag) {
    const std::string caption = "ThemedBonusText";
    if (!tag.empty() &&
        Tools::isStageFolderContainsAsset(Tools::assetNameWithStageAndSuffixForName(caption, tag, "png"), tag)) {
        return Tools::imageNameByStageWithStage(caption, tag);
    }
    return image(caption);
}

// The order matters. Decoding of the later pictures starts first, to use the time before a tap.
// Whether the royal chest is present must be known before the view is laid out, because it sets
// the height of the row and the side the captions go on. The royal box comes after the view, since
// its height on the screen is taken from the background sprite.
void BonusSelectLayer::initLoad() {
    m_picturesAhead.decode(laterPictures());
    m_bRoyalChestPresent = false;
    m_bRoyalBetQualifies = false;
    m_sizeWindow = Director::getInstance()->getWinSize();
    m_bRoyalChestPresent =
        RoyalJackpotBonusTools::isRoyalJackpotBonusRelevantToTheme(g_sCurrentTheme) && isPackageReady(kRoyalFeature);
    m_fHeightFactor = m_bRoyalChestPresent ? kRoyalHeightFactor : kHeightFactor;
    initViewWithHeightFactor(m_fHeightFactor);
    if (!m_bRoyalChestPresent) return;
    addRoyalJackpotBonus(false);
    // The popup is tied to a stored setting and not to this layer, so later screens skip it once
    // it has been shown. It comes last and covers the finished screen.
    if (!AppSettings::getDidUserSawRoyalJackpotBonusInfoPopup()) showRoyalJackpotBonusInfoPopup();
}

// Adds the games that come as separate downloads, one by one, if their package is on the device.
// It appends, so the two lists must already hold their built-in kinds. A package that becomes
// ready later is picked up only by the next screen.
void BonusSelectLayer::addDownloadedBonuses() {
    static const struct {
        int kind;
        const char* feature;
    } kQuick[] = {{10, "bonus_tnt"}, {26, "hilogame"}, {2, "mega_ball"}},
      kClassic[] = {{11, "sack_hunt_bonus"},      {12, "bonus_catch_the_dwarf"}, {13, "bonus_vellora_blocks"},
                    {25, "bubbles_cannon_bonus"}, {27, "diving_underwater"},     {28, "home_world_portal"},
                    {14, "wishing_well"}};
    for (const auto& entry : kQuick) {
        if (isPackageReady(entry.feature)) m_vQuickList.push_back(entry.kind);
    }
    for (const auto& entry : kClassic) {
        if (isPackageReady(entry.feature)) m_vClassicList.push_back(entry.kind);
    }
}

// Builds the background, the shelf, the chests and the captions. Each chest is two nodes at one
// position: a sprite that is seen and a MenuItem without a picture that takes the tap. Later code
// moves, fades and disables them separately, so a change to a chest's position has to reach both.
void BonusSelectLayer::initViewWithHeightFactor(float factor) {
    const float W = m_sizeWindow.width;
    const float H = m_sizeWindow.height;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playBackgroundMusic("Sound/AllSound/bonus_select_music.mp3", true);
    }
    // The kinds that need no download. Both lists start with more than one entry, which lets the
    // draw change the icon at each step.
    m_vClassicList = {0, 1, 3, 4, 5};
    m_vQuickList = {6, 9};
    addDownloadedBonuses();

    m_pBackground = spriteOrEmpty(image("BonusBoxSelectBg"));
    m_pBackground->setPosition(Vec2(0.5f * W, 0.5f * H));
    addChild(m_pBackground, -1);
    m_pShelf = spriteOrEmpty(image("BonusBoxSelectShelf"));
    // The shelf is a child of the background, so its position is measured from the background's
    // corner, while the chests are placed on the layer. The same factor lifts both, which keeps
    // the chests over the shelf when the royal box is present.
    m_pShelf->setPosition(
        Vec2(0.5f * m_pBackground->getContentSize().width, 0.31f * m_pShelf->getContentSize().height + factor * H));
    m_pBackground->addChild(m_pShelf);
    addParticles(this, "BonusSelectScreenHappyParticles", Vec2(0.5f * W, -0.25f * H));

    m_pQuickChest = spriteOrEmpty(image("ClosedQuickBonusBox"));
    m_pClassicChest = spriteOrEmpty(image("ClosedBonusBox"));
    m_pQuickChestItem = MenuItem::create(this, menu_selector(BonusSelectLayer::onQuickBonusSelected));
    m_pClassicChestItem = MenuItem::create(this, menu_selector(BonusSelectLayer::onClassicBonusSelected));
    m_pChestMenu = Menu::create();
    // sprites already made for the chests are not on the layer yet, so leaving here shows just the
    // background, the shelf and the particles. The chest handlers test their pointers for the same
    // reason.
    if (!m_pChestMenu || !m_pQuickChestItem || !m_pClassicChestItem) {
        SmartLogger::log("BonusSelectLayer::initViewWithHeightFactor - the chests could not be made");
        return;
    }
    m_pQuickChestItem->setTag(kQuickChestTag);
    m_pClassicChestItem->setTag(kClassicChestTag);
    m_pChestMenu->addChild(m_pQuickChestItem);
    m_pChestMenu->addChild(m_pClassicChestItem);
    if (m_bHasThemedChest) {
        m_pThemedChestItem = MenuItem::create(this, menu_selector(BonusSelectLayer::onThemedBonusSelected));
        m_pThemedChest = spriteOrEmpty(themedChestImage("Closed"));
        if (m_pThemedChestItem) {
            m_pThemedChestItem->setTag(kThemedChestTag);
            m_pChestMenu->addChild(m_pThemedChestItem);
        }
    }
    // With the menu at the origin, item positions are the same as layer positions. This is what
    // lets sprites, icons, captions and the Stop button reuse an item's position directly.
    m_pChestMenu->setPosition(Vec2::ZERO);
    m_pChestMenu->setTouchPriority(kTouchPriority);
    addChild(m_pChestMenu, 10);

    // Without the art the chests keep a size a finger can find.
    Size chest = m_pQuickChest->getContentSize();
    if (chest.width <= 0.f || chest.height <= 0.f) chest = Size(0.2f * W, 0.3f * H);
    // With H = 640 and a chest 200 high, the row is at 320 - 10 + 51.2 = 361.2 for the plain
    // factor 0.08, and at 320 - 10 + 89.6 = 399.6 for the royal factor 0.14.
    const float rowY = 0.5f * H - 0.05f * chest.height + factor * H;
    // Three chests need more room than two. With W = 960 and a chest 200 wide, two chests stand at
    // 340 and 620, and three at 300, 480 and 660.
    const float spread = m_bHasThemedChest ? 0.9f : 0.7f;
    struct Chest {
        MenuItem* item;
        Sprite* sprite;
        float x;
    };
    const Chest chests[] = {
        {m_pQuickChestItem, m_pQuickChest, 0.5f * W - spread * chest.width},
        {m_pClassicChestItem, m_pClassicChest, m_bHasThemedChest ? 0.5f * W : 0.5f * W + spread * chest.width},
        {m_pThemedChestItem, m_pThemedChest, 0.5f * W + spread * chest.width}};
    for (const Chest& each : chests) {
        // Without a themed chest the third entry holds null pointers, and this check drops it.
        if (!each.item || !each.sprite) continue;
        Size own = each.sprite->getContentSize();
        if (own.width <= 0.f || own.height <= 0.f) own = chest;
        // The tap area is half the sprite's width and height. Its height is also the unit for what
        // is placed around the chest: for a sprite 200 high the item is 100, so captions sit 80
        // above the row or 110 below it, and the Stop button 175 below before its lift. Changing
        // the tap area moves those too.
        each.item->setContentSize(Size(0.5f * own.width, 0.5f * own.height));
        each.item->setPosition(Vec2(each.x, rowY));
        each.sprite->setPosition(Vec2(each.x, rowY));
        addChild(each.sprite, 0);
    }

    // With the royal box below the row the captions go above the chests.
    const float captionY = rowY + m_pQuickChestItem->getContentSize().height * (m_bRoyalChestPresent ? 0.8f : -1.1f);
    m_pQuickText = spriteOrEmpty(image("QuickBonusText"));
    m_pQuickText->setPosition(Vec2(m_pQuickChestItem->getPositionX(), captionY));
    addChild(m_pQuickText, 3);
    m_pClassicText = spriteOrEmpty(image("ClassicBonusText"));
    m_pClassicText->setPosition(Vec2(m_pClassicChestItem->getPositionX(), captionY));
    addChild(m_pClassicText, 3);
    // The caption depends on the item, not on the flag, because its position is read from the
    // item.
    if (m_pThemedChestItem) {
        m_pThemedText = spriteOrEmpty(themedCaptionImage(m_sThemedTag));
        m_pThemedText->setPosition(Vec2(m_pThemedChestItem->getPositionX(), captionY));
        addChild(m_pThemedText, 3);
    }
}

// Any pointer may be null, so callers can pass the themed chest without asking whether it exists.
// The item is disabled at once, as the chest can still be seen during the half second of the fade.
void BonusSelectLayer::fadeOutChest(MenuItem* item, Sprite* chest, Sprite* text) {
    if (item) item->setEnabled(false);
    if (chest) chest->runAction(FadeTo::create(0.5f, 0));
    if (text) text->runAction(FadeTo::create(0.5f, 0));
}

// Starts the loop for the quick chest. m_bSelected is set before anything else is shown: it blocks
// taps on the other chests while they fade, and stopSelection() ignores the Stop button without
// it. The first draw comes one step later, so the chest is seen open and empty for a moment.
void BonusSelectLayer::onQuickBonusSelected(Ref*) {
    if (m_bSelected || m_bPicked) return;
    if (m_pQuickChestItem) m_pQuickChestItem->setEnabled(false);
    m_bSelected = true;
    SmartLogger::log("user selected Quick Bonus");
    playEffect(kOpenChestSound);
    fadeOutChest(m_pClassicChestItem, m_pClassicChest, m_pClassicText);
    fadeOutChest(m_pThemedChestItem, m_pThemedChest, m_pThemedText);
    fadeOutRoyalJackpotBonusBox();
    if (m_pQuickChestItem) addParticles(this, "BonusSelectHaze", m_pQuickChestItem->getPosition());
    addStopButtonForChest(m_pQuickChestItem);
    doQuickBonus();
}

// Works as the quick chest does, with the classic list and the roles of the two chests swapped. A
// change to the selection steps usually belongs in both handlers.
void BonusSelectLayer::onClassicBonusSelected(Ref*) {
    if (m_bSelected || m_bPicked) return;
    if (m_pClassicChestItem) m_pClassicChestItem->setEnabled(false);
    m_bSelected = true;
    SmartLogger::log("user selected Classic Bonus");
    playEffect(kOpenChestSound);
    fadeOutChest(m_pQuickChestItem, m_pQuickChest, m_pQuickText);
    fadeOutChest(m_pThemedChestItem, m_pThemedChest, m_pThemedText);
    fadeOutRoyalJackpotBonusBox();
    if (m_pClassicChestItem) addParticles(this, "BonusSelectHaze", m_pClassicChestItem->getPosition());
    addStopButtonForChest(m_pClassicChestItem);
    doClassicBonus();
}

// There is nothing to draw here, so no Stop button is added and the kind is settled within this
// call.
void BonusSelectLayer::onThemedBonusSelected(Ref*) {
    if (m_bSelected || m_bPicked || !m_bHasThemedChest) return;
    if (m_pThemedChestItem) m_pThemedChestItem->setEnabled(false);
    m_bSelected = true;
    SmartLogger::log("user selected Themed Bonus");
    playEffect(kOpenChestSound);
    fadeOutChest(m_pQuickChestItem, m_pQuickChest, m_pQuickText);
    fadeOutChest(m_pClassicChestItem, m_pClassicChest, m_pClassicText);
    fadeOutRoyalJackpotBonusBox();
    doThemedBonus();
}

// Skips the loop: it marks the draw as stopped, shows the icon if the theme has one, and goes
// straight to goBonus(). Without an icon only the open chest is shown, and the pick goes on as
// usual.
void BonusSelectLayer::doThemedBonus() {
    showPicture(m_pThemedChest, themedChestImage("Open"));
    if (m_bStopped) return;
    m_bStopped = true;
    const std::string icon = themedIconImage(m_sThemedTag);
    if (!icon.empty() && m_pThemedChestItem) {
        if (Sprite* picture = Sprite::create(icon)) {
            picture->setPosition(m_pThemedChestItem->getPosition());
            picture->setOpacity(0);
            addChild(picture, 11);
            picture->runAction(FadeIn::create(0.1f));
            m_pBonusIcon = picture;
        }
    }
    // Must come before goBonus(), which at once uses the number to choose the pictures to decode.
    m_nBonusNumber = getThemedBonus();
    goBonus();
}

// One turn of the loop: the sound, the open chest, a wait of kCycleStep, then quickBonusBlock().
// That call reaches cycleBlock(), which comes back here while the draw goes on. The wait is an
// action of this layer, not a loop that blocks, so the Stop button can be pressed between turns.
void BonusSelectLayer::doQuickBonus() {
    playEffect("Sound/AllSound/bonus_select_switch_bonus.mp3");
    showPicture(m_pQuickChest, image("OpenQuickBonusBox"));
    runAction(
        Sequence::create(DelayTime::create(kCycleStep), TZFuncHelper::create([this] { quickBonusBlock(); }), nullptr));
}

// The classic chest's turn of the same loop, returning through classicBonusBlock().
void BonusSelectLayer::doClassicBonus() {
    playEffect("Sound/AllSound/bonus_select_switch_bonus.mp3");
    showPicture(m_pClassicChest, image("OpenBonusBox"));
    runAction(Sequence::create(DelayTime::create(kCycleStep), TZFuncHelper::create([this] { classicBonusBlock(); }),
                               nullptr));
}

void BonusSelectLayer::quickBonusBlock() {
    cycleBlock(m_vQuickList, m_pQuickChestItem, true);
}

void BonusSelectLayer::classicBonusBlock() {
    cycleBlock(m_vClassicList, m_pClassicChestItem, false);
}

// Replaces the icon with a newly drawn kind, then either starts another turn or finishes. The flag
// quick only tells which chest's turn to start next; the list and the chest item must belong to
// that same chest.
void BonusSelectLayer::cycleBlock(const std::vector<int>& list, MenuItem* chest, bool quick) {
    // A turn may still be waiting when the kind is fixed by another route, such as the debug skip.
    // It ends here without changing the number.
    if (m_bPicked) return;
    if (m_pBonusIcon) {
        m_pBonusIcon->removeFromParentAndCleanup(true);
        m_pBonusIcon = nullptr;
    }
    // A fresh kind each step: never the one on show (0 before the first draw). A list of one kind cannot
    // change, so it keeps it.
    const uint32_t count = static_cast<uint32_t>(list.size());
    // Also keeps a modulus of zero away from the random source.
    if (count == 0) {
        SmartLogger::log("BonusSelectLayer::cycleBlock - empty list");
        return;
    }
    int drawn = list[RandomSource::nextModulo(count)];
    // Draws again while the result equals the last kind, up to 1000 times. Since the number starts
    // at 0, the first turn of the classic chest cannot show kind 0, though later turns can. The
    // quick list has no 0, so its first draw is free.
    for (int tries = 0; drawn == m_nBonusNumber && count > 1 && tries < 1000; ++tries) {
        drawn = list[RandomSource::nextModulo(count)];
    }
    if (drawn == m_nBonusNumber && count > 1) {
        // A scripted source that keeps answering the same: the next kind of the list.
        for (uint32_t i = 0; i < count; ++i) {
            if (list[i] == m_nBonusNumber) {
                // The remainder wraps from the end of the list to its start. With the list {6, 9},
                // a repeated 6 at index 0 becomes 9, and a repeated 9 at index 1 gives (1 + 1) % 2
                // = 0, which is 6.
                drawn = list[(i + 1) % count];
                break;
            }
        }
    }
    // Stored even if the icon cannot be loaded, because this number and not the picture decides
    // which game opens.
    m_nBonusNumber = drawn;
    const std::string icon = getBonusIconNameByBonus(drawn);
    if (!icon.empty() && chest) {
        if (Sprite* picture = Sprite::create(image(icon))) {
            picture->setPosition(chest->getPosition());
            addChild(picture, 11);
            m_pBonusIcon = picture;
        }
    }
    // A press of Stop takes effect here, after the new draw. The game played is therefore the kind
    // drawn at the turn that follows the press, not the one on show when the button was pressed.
    if (m_bStopped) {
        if (m_pBonusIcon) {
            m_pBonusIcon->setOpacity(0);
            m_pBonusIcon->runAction(FadeIn::create(0.02f));
        }
        goBonus();
        return;
    }
    if (quick) {
        doQuickBonus();
    } else {
        doClassicBonus();
    }
}

// Adds the button once per screen and only if the chest and the menu exist. It joins the chest
// menu, so its position is in layer coordinates like the chest's.
void BonusSelectLayer::addStopButtonForChest(MenuItem* chest) {
    if (!chest || !m_pChestMenu || m_pStopButton) return;
    MenuItem* stop = PictureButton::create(
        image("StopBonus-static"), image("StopBonus-pressed"), this, menu_selector(BonusSelectLayer::stopSelection),
        Size(0.2f * m_sizeWindow.width, 0.12f * m_sizeWindow.height), "BonusSelectLayer");
    if (!stop) return;
    // The royal box fills the space under the row, so the button moves up. With H = 640 and an
    // item 100 high it is 175 below the chest without the royal box, and 175 - 44.8 = 130.2 below
    // with it.
    const float lift = m_bRoyalChestPresent ? 0.07f * m_sizeWindow.height : 0.f;
    stop->setPosition(
        Vec2(chest->getPositionX(), chest->getPositionY() - 1.75f * chest->getContentSize().height + lift));
    stop->setTag(kStopButtonTag);
    m_pChestMenu->addChild(stop);
    // Only a button that supports opacity is faded in. Another kind of item is simply visible from
    // the start, and it can be pressed either way.
    if (auto* visible = dynamic_cast<RGBAProtocol*>(stop)) {
        visible->setOpacity(0);
        stop->runAction(FadeIn::create(0.5f));
    }
    m_pStopButton = stop;
    showInstructionSparkOnStopButton();
}

void BonusSelectLayer::showInstructionSparkOnStopButton() {
    if (!m_bSparkleShown && m_pStopButton) {
        m_bSparkleShown = true;
        addParticles(this, "InstructionEffect", m_pStopButton->getPosition());
    }
    runAction(Sequence::create(DelayTime::create(2.0f), TZFuncHelper::create([this] {
                                   if (!m_bStopped) showInstructionSparkOnStopButton();
                               }),
                               nullptr));
}

// Only raises the flag; the turn already waiting sees it in cycleBlock() and calls goBonus().
// Calling goBonus() from here as well would settle on the icon on show before that turn had drawn.
// Presses before a chest is chosen, or after the first one, are ignored.
void BonusSelectLayer::stopSelection(Ref*) {
    if (m_bStopped || !m_bSelected) return;
    m_bStopped = true;
    if (m_pStopButton) {
        m_pStopButton->setEnabled(false);
        m_pStopButton->runAction(FadeTo::create(0.5f, 0));
    }
}

// Makes the pick final. m_bPicked lets this run once, and from then on the chest handlers,
// cycleBlock() and selectBonus() return early, so m_nBonusNumber stays the same until enterBonus()
// reads it.
void BonusSelectLayer::goBonus() {
    if (m_bPicked) return;
    m_bPicked = true;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    playEffect("Sound/selectBoxesSound.mp3");
    // The game's pictures are decoded while the pick is on show; the hand-off builds the game once they are in.
    BonusFactory::preloadPictures(m_nBonusNumber);
    // Two waits follow each other: a fixed delay that leaves the picked icon on show, then the
    // wait for decoding, which can be short if the workers finished during the delay. The list
    // must be for the same kind as the preload above, otherwise the wait would be for pictures
    // nobody asked for earlier.
    runAction(Sequence::create(DelayTime::create(kHandOffDelay), TZFuncHelper::create([this] {
                                   openScreenWhenDecoded(this, BonusFactory::pictures(m_nBonusNumber),
                                                         [this] { enterBonus(); });
                               }),
                               nullptr));
}

// Delivers the kind by the first route that fits: the Christmas machine, then the registered
// responder, then the parent stage. If none fits, the pick is logged and dropped, and this screen
// stays where it is.
void BonusSelectLayer::enterBonus() {
    // The receiver removes (and may free) this screen while it takes the kind.
    RefPtr<BonusSelectLayer> keep(this);
    // The kind is copied into a local first, so what is passed on does not depend on the screen
    // after the receiver starts to take it down.
    const int kind = m_nBonusNumber;
    // Tested before the responder, so the Christmas themed chest goes to its machine even when a
    // responder is registered. The kind is compared too, because on the same screen the quick,
    // classic or royal chest may have been chosen, and those go on below.
    if (m_bHasThemedChest && m_sThemedTag == "christmas" && kind == StageHooks::kChristmasBonusKind) {
        if (ChristmasMachine* christmas = ChristmasMachine::of(getParent())) {
            christmas->dispChristmasBonusLayer();
        } else {
            SmartLogger::log("BonusSelectLayer::enterBonus - the Christmas bonus off its machine: dropped");
        }
        return;
    }
    // Returning here keeps the pick from being delivered twice when the responder's screen is also
    // placed on a stage.
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)(Integer::create(kind));
        return;
    }
    // The machine screen takes every kind (one it has no game for ends as a bonus that scored nothing).
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) {
        SmartLogger::log("BonusSelectLayer::enterBonus - not on a machine, pick %d dropped", kind);
        return;
    }
    stage->removeBonusBoxedLayer(kind);
}

// ---- the royal jackpot box ----

namespace {

std::string royalImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, BonusSelectLayer::kRoyalFeature);
}

// The font path is resolved at the first call and kept for the rest of the run. royalBoxPictures()
// uses the same function, so the font pages it preloads are those the labels use.
const std::string& royalFont() {
    static const std::string kFont = Tools::fontNameForName(std::string("Others/CoinStoreScreen/") +
                                                            "vip-coin-store-numbers-font-bm-white_vip_lounge");
    return kFont;
}

// Falls back to the lobby font when the first font gives no label. The result can still be null,
// so callers test it. Smoothing is turned on because these labels are drawn scaled.
LabelBMFont* royalLabel(const std::string& text) {
    LabelBMFont* label = LabelBMFont::create(text, royalFont());
    if (!label) label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
    if (label && label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
    return label;
}

// A tier's row on the box, in the order the box is built (grand first, mini last).
struct RoyalRow {
    int tier;
    // The %s takes "full" or "empty", depending on whether the bet reaches the tier. The result
    // goes into a buffer of 64 characters, so a longer name needs a larger buffer in both places
    // that fill it.
    const char* format;
    // Positions in a row are shares of a parent's size, not points: this one of the box, amountAt
    // and minBetAt of the row's own sprite.
    Vec2 at;
    int depth;
    // The largest width and height the amount may take, as shares of the row's sprite. The label
    // is scaled to fit inside.
    Size amountBox;
    Vec2 amountAt;
    Vec2 minBetAt;
    int minBetDepth;
};

// Depths rise from grand to mini, so a later row is drawn over an earlier one, and all stay under
// the lid at 10 and the shine at 11. On a box 400 by 200, the grand row is placed at 0.705 * 400 =
// 282 and 0.265 * 200 = 53.
const RoyalRow kRoyalRows[] = {
    {RoyalJackpotBonusTools::kGrand, "royal_jackpot_bonus_box_grand_%s", Vec2(0.705f, 0.265f), 2, Size(0.7f, 0.36f),
     Vec2(0.59f, 0.43f), Vec2(0.55f, 0.22f), 3},
    {RoyalJackpotBonusTools::kMega, "royal_jackpot_bonus_box_mega_%s", Vec2(0.305f, 0.265f), 4, Size(0.7f, 0.36f),
     Vec2(0.582f, 0.43f), Vec2(0.55f, 0.22f), 5},
    {RoyalJackpotBonusTools::kMinor, "royal_jackpot_bonus_box_minor_%s", Vec2(0.8f, 0.6f), 6, Size(0.7f, 0.38f),
     Vec2(0.59f, 0.48f), Vec2(0.75f, 0.23f), 7},
    {RoyalJackpotBonusTools::kMini, "royal_jackpot_bonus_box_mini_%s", Vec2(0.2f, 0.6f), 8, Size(0.7f, 0.38f),
     Vec2(0.606f, 0.47f), Vec2(0.45f, 0.23f), 9},
};

// Turns shares into a position inside the node, so the layout follows the size of the art. For a
// node of zero size the result is its origin.
Vec2 share(const Node* node, const Vec2& at) {
    const Size size = node->getContentSize();
    return Vec2(at.x * size.width, at.y * size.height);
}

}  // namespace

// Repeats the choices of buildRoyalJackpotBox() without building anything, under the same theme
// and package test as initLoad(). When the box gains or loses a picture, this list has to follow,
// or that picture will not be decoded ahead of time.
std::vector<std::string> BonusSelectLayer::royalBoxPictures() {
    if (!RoyalJackpotBonusTools::isRoyalJackpotBonusRelevantToTheme(g_sCurrentTheme) || !isPackageReady(kRoyalFeature))
        return {};
    // The line bet is compared here with the tier minimums; the total bet is used only for the
    // text on the box.
    const double lineBet = RoyalJackpotBonusTools::getCurrentBet();
    const bool ready = lineBet >= RoyalJackpotBonusTools::getMiniPrizeMinimumBetForRoyalJackpotBonus();
    // The info popup comes with a copy of the box, closed and with every row empty.
    const bool infoPopup = !AppSettings::getDidUserSawRoyalJackpotBonusInfoPopup();
    std::vector<std::string> names;
    for (const char* name : {"royal_jackpot_bonus_box", "royal_jackpot_bonus_box_lid", "royal_jackpot_bonus_box_title"})
        names.push_back(royalImage(name));
    for (const RoyalRow& row : kRoyalRows) {
        const bool full = lineBet >= RoyalJackpotBonusTools::getMinimumBetForTier(row.tier);
        char name[64];
        std::snprintf(name, sizeof name, row.format, full ? "full" : "empty");
        names.push_back(royalImage(name));
        // The box on the screen shows a reached tier as full while the popup's copy shows it as
        // empty, so both pictures are needed. A tier not reached uses the empty one in both
        // places, and it is already in the list.
        if (full && infoPopup) {
            std::snprintf(name, sizeof name, row.format, "empty");
            names.push_back(royalImage(name));
        }
    }
    if (ready) names.push_back(royalImage("royal_jackpot_bonus_box_lid_shine"));
    // When the bet is high enough the screen's own box has the shine and no lock, but the popup's
    // copy is still locked.
    if (!ready || infoPopup) names.push_back(royalImage("royal_jackpot_bonus_box_lock"));
    if (infoPopup) {
        for (const char* name :
             {"royal_jackpot_bonus_info_screen_text", "royal_jackpot_bonus_info_screen_got_it_button_static",
              "royal_jackpot_bonus_info_screen_got_it_button_pressed"})
            names.push_back(royalImage(name));
    }
    // Labels draw from font pages, which are pictures as well, so the pages of both the royal font
    // and the fallback font are added to the names.
    BMFontConfiguration::addPagePicturesOf(names, royalFont());
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName("LobbyFont"));
    return names;
}

// Works out whether the bet qualifies before building, because the builder reads
// m_bRoyalBetQualifies to choose the shine or the lock, and the tap handler checks it again later.
// The popup's copy needs m_pRoyalInfoLayer as its parent. Only the screen's own box is stored in
// m_pRoyalBox, so the later fade leaves the copy alone.
void BonusSelectLayer::addRoyalJackpotBonus(bool inPopup) {
    const double lineBet = RoyalJackpotBonusTools::getCurrentBet();
    m_bRoyalBetQualifies = lineBet >= RoyalJackpotBonusTools::getMiniPrizeMinimumBetForRoyalJackpotBonus();
    if (inPopup) {
        if (m_pRoyalInfoLayer) buildRoyalJackpotBox(m_pRoyalInfoLayer, 20, true);
        return;
    }
    m_pRoyalBox = buildRoyalJackpotBox(this, 0, false);
}

// Builds either the live box or the popup's copy. The copy is shown with empty rows and a lock
// whatever the bet is, and it has no tap area. Nodes get tags so that they can be found under
// their parents afterwards.
Sprite* BonusSelectLayer::buildRoyalJackpotBox(Node* parent, int depth, bool inPopup) {
    const double lineBet = RoyalJackpotBonusTools::getCurrentBet();
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    Sprite* box = spriteOrEmpty(royalImage("royal_jackpot_bonus_box"));
    // The height comes from the background sprite, or from the window when the background is
    // absent or has no size. With a background 640 high the box is placed at 0.21 * 640 = 134.4.
    const float backgroundHeight = m_pBackground ? m_pBackground->getContentSize().height : m_sizeWindow.height;
    box->setPosition(
        Vec2(0.5f * m_sizeWindow.width, 0.21f * (backgroundHeight > 0.f ? backgroundHeight : m_sizeWindow.height)));
    box->setTag(kRoyalBoxTag);
    parent->addChild(box, depth);

    for (const RoyalRow& row : kRoyalRows) {
        const bool full = !inPopup && lineBet >= RoyalJackpotBonusTools::getMinimumBetForTier(row.tier);
        char name[64];
        std::snprintf(name, sizeof name, row.format, full ? "full" : "empty");
        Sprite* rowSprite = spriteOrEmpty(royalImage(name));
        rowSprite->setPosition(share(box, row.at));
        // The tier is added to a base tag, so each row under one box can be looked up by its tier.
        // New tags in the box must stay clear of that range.
        rowSprite->setTag(kRoyalRowTag + row.tier);
        box->addChild(rowSprite, row.depth);
        const Size rowSize = rowSprite->getContentSize();
        if (LabelBMFont* amount = royalLabel(
                resources->returnDoubleThousandCommaStringNoPoint(RoyalJackpotBonusTools::getPrizeForTier(row.tier)))) {
            // Without the art the row has no size to fit into, and the label keeps its own scale
            // instead of being scaled to zero.
            if (rowSize.width > 0.f && rowSize.height > 0.f) {
                amount->setScale(Tools::getLabelScaleByContainerMaxWidth(
                    row.amountBox.width * rowSize.width, row.amountBox.height * rowSize.height, amount, false));
            }
            amount->setPosition(share(rowSprite, row.amountAt));
            amount->setColor(full ? Color3B(255, 255, 255) : Color3B(166, 166, 166));
            amount->setTag(kRoyalAmountTag);
            rowSprite->addChild(amount, row.depth);
        }
        // A tier that is already reached needs no minimum bet under its prize, so the rest of the
        // turn is only for empty rows.
        if (full) continue;
        // Shows the minimum as a total bet, although the test above compares line bets. The two
        // values come from separate functions and should not be swapped.
        const std::string minBet = "MIN BET: " + RoyalJackpotBonusTools::getValueAsShortString(
                                                     RoyalJackpotBonusTools::getMinimumTotalBetForTier(row.tier));
        if (LabelBMFont* label = royalLabel(minBet)) {
            label->setScale(0.4f);
            label->setAnchorPoint(Vec2(0.5f, 1.f));
            label->setColor(Color3B(255, 255, 255));
            label->setPosition(share(rowSprite, row.minBetAt));
            label->setTag(kRoyalMinBetTag);
            rowSprite->addChild(label, row.minBetDepth);
        }
    }

    Sprite* lid = spriteOrEmpty(royalImage("royal_jackpot_bonus_box_lid"));
    lid->setPosition(share(box, Vec2(0.5f, 0.82f)));
    lid->setTag(kRoyalLidTag);
    box->addChild(lid, 10);
    Sprite* title = spriteOrEmpty(royalImage("royal_jackpot_bonus_box_title"));
    title->setPosition(share(lid, Vec2(0.5f, 0.774f)));
    // The title hangs on the lid and not on the box, so it moves along when the lid is raised
    // below.
    lid->addChild(title, 13);

    // The tap area, the shine and the raised lid depend on the lowest tier only: reaching the mini
    // prize's minimum opens the box even if the other rows are still empty.
    const bool ready = !inPopup && m_bRoyalBetQualifies;
    std::string footnote;
    if (ready) {
        Sprite* shine = spriteOrEmpty(royalImage("royal_jackpot_bonus_box_lid_shine"));
        shine->setPosition(share(box, Vec2(0.505f, 0.79f)));
        shine->setTag(kRoyalShineTag);
        box->addChild(shine, 11);
        // Raises the lid by 4 percent of its height in the box, so it looks ajar. For a box 200
        // high it goes from 164 to 170.56.
        lid->setPositionY(1.04f * lid->getPositionY());
    } else {
        Sprite* lock = spriteOrEmpty(royalImage("royal_jackpot_bonus_box_lock"));
        // Attached to the lid with shares of the lid's size, so it stays in place on it.
        lock->setPosition(share(lid, Vec2(0.49f, 0.13f)));
        lock->setTag(kRoyalLockTag);
        lid->addChild(lock, 12);
        if (!inPopup) footnote = kRoyalFootnote;
    }

    if (ready) {
        // Without the art the box keeps a size a finger can find.
        Size area = box->getContentSize();
        if (area.width <= 0.f || area.height <= 0.f)
            area = Size(0.4f * m_sizeWindow.width, 0.25f * m_sizeWindow.height);
        // Only a box that is ready gets an item. Otherwise m_pRoyalChestItem stays null, and the
        // code that disables it has to check for that.
        m_pRoyalChestItem = MenuItem::create(this, menu_selector(BonusSelectLayer::onRoyalJackpotBonusSelected));
        if (m_pRoyalChestItem) {
            m_pRoyalChestItem->setTag(kRoyalChestTag);
            m_pRoyalChestItem->setContentSize(Size(area.width, 1.2f * area.height));
            m_pRoyalChestItem->setPosition(
                Vec2(0.5f * box->getContentSize().width, 0.5f * box->getContentSize().height));
            // The box has a menu of its own, because this item is placed in the box's coordinates
            // and not in the layer's as the other chests are.
            if (Menu* menu = Menu::create(m_pRoyalChestItem, nullptr)) {
                menu->setPosition(Vec2::ZERO);
                menu->setTouchPriority(kTouchPriority);
                box->addChild(menu, 0);
            }
        }
    }

    if (LabelBMFont* note = LabelBMFont::create(footnote, Tools::fontNameForName("LobbyFont"))) {
        note->setScale(0.75f);
        // The anchor is the middle of the label's top edge. Together with a height of 0 this makes
        // the note hang just below the box.
        note->setAnchorPoint(Vec2(0.5f, 1.f));
        note->setPosition(Vec2(0.5f * box->getContentSize().width, 0.f));
        note->setColor(Color3B(255, 255, 0));
        if (note->getTexture()) note->getTexture()->setAntiAliasTexParameters();
        note->setTag(kRoyalFootnoteTag);
        box->addChild(note, 1);
    }
    return box;
}

// Puts a modal layer over the chests with a dark sheet, the text, a button and a copy of the royal
// box. The chest menu is at depth 10 and the icons at 11, so depth 16 places the popup above them.
void BonusSelectLayer::showRoyalJackpotBonusInfoPopup() {
    // Marked first: the popup comes at most once per player, even if this screen goes before it is read.
    AppSettings::setDidUserSawRoyalJackpotBonusInfoPopup(true);
    if (m_pRoyalInfoPopup) return;
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    addChild(popup, 16);
    m_pRoyalInfoPopup = popup;
    LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 210), m_sizeWindow.width, m_sizeWindow.height);
    if (!dark) return;
    popup->addChild(dark, 17);
    // Has to be set before addRoyalJackpotBonus(true) at the end, which builds nothing while this
    // pointer is null.
    m_pRoyalInfoLayer = dark;
    Sprite* text = spriteOrEmpty(royalImage("royal_jackpot_bonus_info_screen_text"));
    text->setPosition(Vec2(0.5f * m_sizeWindow.width, 0.5f * m_sizeWindow.height));
    dark->addChild(text, 17);
    m_pRoyalInfoButton =
        PictureButton::create(royalImage("royal_jackpot_bonus_info_screen_got_it_button_static"),
                              royalImage("royal_jackpot_bonus_info_screen_got_it_button_pressed"), this,
                              menu_selector(BonusSelectLayer::removeRoyalJackpotBonusInfoPopup),
                              Size(0.2f * m_sizeWindow.width, 0.1f * m_sizeWindow.height), "BonusSelectLayer");
    if (m_pRoyalInfoButton) {
        m_pRoyalInfoButton->setTag(kRoyalInfoButtonTag);
        m_pRoyalInfoButton->setPosition(Vec2(0.5f * m_sizeWindow.width, 0.56f * m_sizeWindow.height));
        if (Menu* menu = Menu::create(m_pRoyalInfoButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            dark->addChild(menu, 19);
        }
    }
    addRoyalJackpotBonus(true);
}

// The dark sheet and the button are inside the popup and leave with it, so their pointers are
// cleared together with the popup's own. Clearing them also makes a second press do nothing.
void BonusSelectLayer::removeRoyalJackpotBonusInfoPopup(Ref*) {
    if (!m_pRoyalInfoPopup) return;
    m_pRoyalInfoPopup->removeFromParentAndCleanup(true);
    m_pRoyalInfoPopup = nullptr;
    m_pRoyalInfoLayer = nullptr;
    m_pRoyalInfoButton = nullptr;
}

// Leads straight to one kind, as the themed chest does, so the draw is marked as stopped without a
// loop. The bet must still qualify according to the value saved when the box was built. The royal
// box itself is not faded: it stays on show while the other chests and the shelf disappear.
void BonusSelectLayer::onRoyalJackpotBonusSelected(Ref*) {
    if (m_bSelected || m_bPicked || !m_bRoyalBetQualifies) return;
    if (m_pRoyalChestItem) m_pRoyalChestItem->setEnabled(false);
    m_bSelected = true;
    SmartLogger::log("user selected Royal Jackpot Bonus");
    playEffect(kOpenChestSound);
    fadeOutChest(m_pQuickChestItem, m_pQuickChest, m_pQuickText);
    fadeOutChest(m_pClassicChestItem, m_pClassicChest, m_pClassicText);
    fadeOutChest(m_pThemedChestItem, m_pThemedChest, m_pThemedText);
    if (m_pShelf) m_pShelf->runAction(FadeTo::create(0.5f, 0));
    m_bStopped = true;
    // Set before goBonus(), which reads it at once for the preload.
    m_nBonusNumber = kRoyalJackpotBonusKind;
    goBonus();
}

// Called when another chest is chosen. The item is disabled first, since the box can be seen until
// the fade ends. The fade is run on the children too, because the rows, labels, lid and lock are
// nodes of their own.
void BonusSelectLayer::fadeOutRoyalJackpotBonusBox() {
    if (!m_pRoyalBox) return;
    if (m_pRoyalChestItem) m_pRoyalChestItem->setEnabled(false);
    Tools::runActionRecursively(m_pRoyalBox, FadeTo::create(0.5f, 0));
}

// Picks a kind from code, without a tap or any show. The three flags are set together so that
// chest taps, the Stop button and a later goBonus() do nothing. It calls enterBonus() directly, so
// there is no music fade, no delay and no wait for decoding, and the screen may be gone when it
// returns.
void BonusSelectLayer::selectBonus(int kind) {
    if (m_bPicked || m_bSelected) return;
    m_bSelected = true;
    m_bStopped = true;
    m_bPicked = true;
    m_nBonusNumber = kind;
    enterBonus();
}

#ifdef QX_DEBUG_TOOLS
void BonusSelectLayer::onDebugSkip(Ref*) {
    if (m_bPicked) return;
    // Marks the pick as made without choosing a kind, which ends a running draw at its next turn
    // and blocks the chests. The stage is then given this screen, and without a stage as parent
    // nothing more happens.
    m_bPicked = true;
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) stage->debugBlock(this);
}
#endif
