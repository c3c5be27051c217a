/*
 * Plays a pick-a-well bonus: the player chooses one of three wells, a bucket catches the prizes
 * hidden in its hole, and the sum goes to onClose. init builds the scene and lays the start popup
 * over it; GO runs startGame, which draws the prizes of the three holes and enables the wells. A
 * chosen well leads to startMovement, then startEmmitingItems, then onBottomOfWellReached, each
 * started by the end of the previous move, while the scheduled updateCollisions catches prizes
 * along the way. Caught prizes and the chest raise m_nWin, which is reported through oweScore as
 * it grows. endGame closes the game once, whichever path reaches it.
 */
#include "bonus/common/WishingWell.h"

#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = WishingWell::kFeature;
constexpr int kGoButtonTag = 1;
// removePopup finds the menu again by this tag in order to fade it together with the popup.
constexpr int kGoMenuTag = 0;

// initScene preloads this list and the destructor unloads it, so a sound added to kPrizes or to a
// play method belongs here too.
const char* const kEffects[] = {
    "wishing_well_ambient_birds.mp3",   "wishing_well_ambient_well.mp3",   "wishing_well_bucket_drop.mp3",
    "wishing_well_chest_collected.mp3", "wishing_well_item_collect_1.mp3", "wishing_well_item_collect_2.mp3",
    "wishing_well_item_collect_3.mp3",  "wishing_well_well_chosen.mp3",    "wishing_well_bg_sound.mp3",
};

// The pictures of the screen (the prizes' are in kPrizes): pictures() hands them all to the opener.
constexpr const char* kPicBg = "wishing_well_bg";
constexpr const char* kPicBtnGoDisabled = "wishing_well_btn_go_disabled";
constexpr const char* kPicBtnGoPressed = "wishing_well_btn_go_pressed";
constexpr const char* kPicBtnGoStatic = "wishing_well_btn_go_static";
constexpr const char* kPicBucketEmpty = "wishing_well_bucket_empty";
constexpr const char* kPicBucketFull = "wishing_well_bucket_full";
constexpr const char* kPicBucketHalfFull = "wishing_well_bucket_half_full";
constexpr const char* kPicPopup = "wishing_well_popup";
constexpr const char* kPicUnderBgBottom = "wishing_well_under-bg_bottom";
constexpr const char* kPicUnderBgTop = "wishing_well_under-bg_top";
constexpr const char* kPicUnderChestOpened = "wishing_well_under_chest_opened";
constexpr const char* kPicUnderGrassEdition = "wishing_well_under_grassEdition";
constexpr const char* kPicUnderWaterBg = "wishing_well_under_water_bg";
constexpr const char* kPicUnderWaterFg = "wishing_well_under_water_fg";
constexpr const char* kPicUnderWellHoleBottom = "wishing_well_under_wellHole_bottom";
constexpr const char* kPicUnderWellHoleTop = "wishing_well_under_wellHole_top";
constexpr const char* kPicWellPressed = "wishing_well_well_pressed";
constexpr const char* kPicWellStatic = "wishing_well_well_static";
constexpr const char* kPicWinLabel = "wishing_well_win_label";
constexpr const char* kWinFont = "win label plus digits only";

// One row of kPrizes. createItem indexes that table directly with the item kind, so its rows must
// stay in the order of the enum.
struct Prize {
    int payout;
    const char* picture;
    const char* sound;
};

// By WISHING_WELL_ITEMS.
const Prize kPrizes[] = {
    {30, "wishing_well_coin", "wishing_well_item_collect_1.mp3"},
    {60, "wishing_well_gem", "wishing_well_item_collect_2.mp3"},
    {120, "wishing_well_diamond", "wishing_well_item_collect_3.mp3"},
    {WishingWell::kChestPayout, "wishing_well_under_chest", "wishing_well_chest_collected.mp3"},
};

// A picture of the feature; the big ones in 16-bit texture memory, the default restored right after. An
// empty sprite, logged, when the package lacks it.
Sprite* picture(const std::string& name, bool sixteenBit = true) {
    // The default pixel format is global to the engine, so it is saved before the change; left
    // changed, it would apply to textures loaded later by other screens.
    const Texture2D::PixelFormat previous = Texture2D::getDefaultAlphaPixelFormat();
    if (sixteenBit) Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    Sprite* sprite =
        BonusArt::existingSpriteOrEmpty(Tools::imageNameByFeatureTag(name, kFeature), "WishingWell::picture");
    if (sixteenBit) Texture2D::setDefaultAlphaPixelFormat(previous);
    return sprite;
}

// Returns the id of the started effect, or 0 when there is no sound helper.
unsigned int playEffect(const char* name) {
    SoundHelper* sound = getSharedSoundHelper();
    return sound ? sound->playFeatureEffect(name, kFeature) : 0;
}

// The id has to be kept by the caller, since stopLooped needs it to end the loop; 0 stands for
// nothing playing.
int playLooped(const char* name) {
    SoundHelper* sound = getSharedSoundHelper();
    return sound ? static_cast<int>(sound->playFeatureEffectLooped(name, kFeature)) : 0;
}

// Takes the id by reference and clears it, so a second stop does nothing. Both endGame and the
// destructor rely on this when they call stopAllSound.
void stopLooped(int& id) {
    if (id == 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopLoopedEffect(id);
    id = 0;
}

std::string winText(int value) {
    // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The spacing of the prizes below each other, in hundredths of a prize picture's height: base + a draw
// below spread, by the number of prizes in the hole.
void spacingFor(size_t count, int& base, int& spread) {
    // With 5 prizes the step is 200 to 279 hundredths, that is 2.00 to 2.79 picture heights; with
    // 9 it is 1.00 to 1.49, so fuller holes are packed closer. Random fills hold 5 to 9 prizes, so
    // the default case serves counts from elsewhere.
    switch (count) {
        case 5:
            base = 200;
            spread = 80;
            return;
        case 6:
            base = 180;
            spread = 70;
            return;
        case 7:
            base = 100;
            spread = 120;
            return;
        case 8:
            base = 100;
            spread = 60;
            return;
        case 9:
            base = 100;
            spread = 50;
            return;
        default:
            base = 100;
            spread = 120;
            return;
    }
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

std::vector<std::string> WishingWell::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {kPicBg, kPicBtnGoDisabled, kPicBtnGoPressed, kPicBtnGoStatic, kPicBucketEmpty, kPicBucketFull,
          kPicBucketHalfFull, kPicPopup, kPicUnderBgBottom, kPicUnderBgTop, kPicUnderChestOpened, kPicUnderGrassEdition,
          kPicUnderWaterBg, kPicUnderWaterFg, kPicUnderWellHoleBottom, kPicUnderWellHoleTop, kPicWellPressed,
          kPicWellStatic, kPicWinLabel})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    for (const Prize& prize : kPrizes) names.push_back(Tools::imageNameByFeatureTag(prize.picture, kFeature));
    // The font's page pictures are appended to the same list, so the opener and init decode them
    // along with the sprites.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kWinFont));
    return names;
}

WishingWell::WishingWell() {
    for (Array*& items : m_pItems) {
        // Array::create hands back an autoreleased array, so it is retained here; the matching
        // release is in generateWinItems or in the destructor.
        items = Array::create();
        items->retain();
    }
}

WishingWell* WishingWell::create() {
    auto* game = new (std::nothrow) WishingWell();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    // A failed init also goes through the destructor, which therefore has to cope with a scene
    // that was not built.
    delete game;
    return nullptr;
}

bool WishingWell::init() {
    if (!Bonus::init()) return false;
    m_bSharedPlay = false;
    m_sizeWin = Director::getInstance()->getWinSize();
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    // Its pictures are held while it lives: those it shows later in its play come after the cache may have let
    // go of what the opener had decoded.
    m_picturesAhead.decode(pictures());
    // The scene comes first because showStartPopUp disables the wells, and initScene is what
    // creates them; the other way round they would accept touches under the popup.
    initScene();
    showStartPopUp();
    return true;
}

WishingWell::~WishingWell() {
    // The loops are stopped before their effects are unloaded further down.
    stopAllSound();
    for (Array*& items : m_pItems) {
        if (items) items->release();
        items = nullptr;
    }
    // Only borrowed: it points at one of the arrays in m_pItems, which were just released.
    m_pChosenItems = nullptr;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // Unloading takes the full path, whereas preloadEffect is given the bare name and the
        // feature.
        for (const char* name : kEffects) sound->unloadEffect(Tools::getAssetsPathByFeature(kFeature) + name);
    }
}

// The layers of the screen are the background at 0, the underground at 2, the bucket at 3, and the
// win frame and popup at 4. The bucket thus passes in front of the soil but stays behind the win
// frame.
void WishingWell::initScene() {
    const float w = m_sizeWin.width;
    const float h = m_sizeWin.height;

    m_pBackground = picture(kPicBg);
    m_pBackground->setPosition(Vec2(0.5f * w, 0.5f * h));
    addChild(m_pBackground, 0);
    const Size background = m_pBackground->getContentSize();

    m_pWinFrame = picture(kPicWinLabel, false);
    const Size frame = m_pWinFrame->getContentSize();
    m_pWinFrame->setPosition(Vec2(0.5f * w - frame.width, h - frame.height));
    addChild(m_pWinFrame, 4);
    m_pWinLabel = LabelBMFont::create("0", Tools::fontNameForName(kWinFont));
    if (m_pWinLabel) {
        m_pWinLabel->setScale(m_fLabelScale);
        m_pWinLabel->setPosition(Vec2(0.7f * frame.width, 0.54f * frame.height));
        m_pWinFrame->addChild(m_pWinLabel, 0);
    } else {
        // The game goes on without the label: setWinLabel checks for it, and the win is counted in
        // m_nWin.
        SmartLogger::log("WishingWell::initScene - the win font is missing");
    }

    const SEL_MenuHandler handlers[kHoles] = {menu_selector(WishingWell::leftWellPressed),
                                              menu_selector(WishingWell::centerWellPressed),
                                              menu_selector(WishingWell::rightWellPressed)};
    Menu* wells = Menu::create();
    // The index i ties together handler, well, hole and prize array, so all of them must keep the
    // order left, centre, right. The wells stand one width apart around the middle: on a
    // background 1000 wide with wells 200 wide, at x 300, 500 and 700.
    for (int i = 0; i < kHoles; ++i) {
        MenuItemSprite* well =
            MenuItemSprite::create(picture(kPicWellStatic), picture(kPicWellPressed), this, handlers[i]);
        const float side = well->getContentSize().width;
        well->setPosition(Vec2(0.5f * background.width + (i - 1) * side, 0.5f * background.height));
        well->setTag(kWellTagBase + i);
        wells->addChild(well);
        m_pWells[i] = well;
    }
    // With the menu at the origin, a well's position is also valid in the background's
    // coordinates; wellPressed relies on that for its overlay.
    wells->setPosition(Vec2::ZERO);
    wells->setTouchPriority(kTouchPriority);
    m_pBackground->addChild(wells, 0);

    m_pBucket = picture(kPicBucketEmpty);
    // The tag records which fill picture the bucket shows, and updateBucketAppearance decides by
    // it.
    m_pBucket->setTag(kBucketEmpty);
    // Parked just above the screen, its lower edge on the top border, until startEmmitingItems
    // lowers it.
    m_pBucket->setPosition(Vec2(0.5f * w, h + 0.5f * m_pBucket->getContentSize().height));
    addChild(m_pBucket, 3);

    Sprite* soilTop = picture(kPicUnderBgTop);
    Sprite* soilBottom = picture(kPicUnderBgBottom);
    const Size bottom = soilBottom->getContentSize();
    m_pUnderground = Node::create();
    // The soil halves are laid out above and below the node's origin, so local y runs from minus
    // the bottom half's height upwards. The content size is set by hand because startEmmitingItems
    // derives the scroll distance from it.
    m_pUnderground->setContentSize(Size(bottom.width, 2.f * bottom.height));
    // Below the screen until a well is chosen.
    m_pUnderground->setPosition(Vec2(0.5f * w, -soilTop->getContentSize().height));
    addChild(m_pUnderground, 2);
    soilTop->setPosition(Vec2(0.f, 0.5f * soilTop->getContentSize().height));
    m_pUnderground->addChild(soilTop, 0);
    soilBottom->setPosition(Vec2(0.f, -0.5f * bottom.height));
    m_pUnderground->addChild(soilBottom, 0);
    Sprite* grass = picture(kPicUnderGrassEdition);
    // Three quarters of the grass lie below the upper end of the content height and one quarter
    // above it: grass 40 high covers 30 below that line and 10 over it.
    grass->setPosition(
        Vec2(0.f, 0.5f * m_pUnderground->getContentSize().height - 0.25f * grass->getContentSize().height));
    m_pUnderground->addChild(grass, 1);

    for (int i = 0; i < kHoles; ++i) {
        Sprite* holeBottom = picture(kPicUnderWellHoleBottom);
        Sprite* holeTop = picture(kPicUnderWellHoleTop);
        const Size hb = holeBottom->getContentSize();
        Node* hole = Node::create();
        hole->setContentSize(Size(hb.width, 2.f * hb.height));
        // The holes sit at y 0 in the underground and are split around their origin just as it is.
        // A height within a hole is therefore the same height in the underground, which
        // placeWinningItems depends on.
        hole->setPosition(Vec2((i - 1) * hb.width, 0.f));
        m_pUnderground->addChild(hole, 0);
        holeBottom->setPosition(Vec2(0.f, -0.5f * hb.height));
        hole->addChild(holeBottom, 0);
        holeTop->setPosition(Vec2(0.f, 0.5f * holeTop->getContentSize().height));
        hole->addChild(holeTop, 0);
        m_pHoles[i] = hole;
    }

    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* name : kEffects) sound->preloadEffect(name, kFeature);
    }
    m_nAmbientEffectId = playLooped("wishing_well_ambient_birds.mp3");
}

void WishingWell::showStartPopUp() {
    // The wells stay disabled until startGame has drawn the prizes.
    setButtonState(false);
    m_bPopupRemoved = false;
    m_pStartPopup = picture(kPicPopup, false);
    m_pStartPopup->setPosition(Vec2(0.5f * m_sizeWin.width, 0.5f * m_sizeWin.height));
    addChild(m_pStartPopup, 4);
    MenuItemSprite* go =
        MenuItemSprite::create(picture(kPicBtnGoStatic, false), picture(kPicBtnGoPressed, false),
                               picture(kPicBtnGoDisabled, false), this, menu_selector(WishingWell::startGame));
    go->setPosition(Vec2(0.5f * m_pStartPopup->getContentSize().width, go->getContentSize().height));
    go->setTag(kGoButtonTag);
    m_pGoButton = go;
    Menu* menu = Menu::create(go, nullptr);
    menu->setTag(kGoMenuTag);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    m_pStartPopup->addChild(menu);
}

// ---- the start ---------------------------------------------------------------------------------------------

void WishingWell::startGame(Ref*) {
    // GO can be pressed again while the popup is still shrinking; without this check that press
    // would start a second music loop and draw new prizes.
    if (m_bPopupRemoved) return;
    m_nMusicEffectId = playLooped("wishing_well_bg_sound.mp3");
    removePopup();
    m_bWellChosen = false;
    m_nWin = 0;
    m_nCaughtCount = 0;
    m_nChosenItemCount = 0;
    setWinLabel(0);
    generateWinItems();
    // Comes last, so that a well can be chosen only once its hole has been filled.
    setButtonState(true);
}

void WishingWell::removePopup() {
    if (m_bPopupRemoved || !m_pStartPopup) return;
    // Set at the start of the animation rather than at its end, since startGame uses it to refuse
    // further presses.
    m_bPopupRemoved = true;
    if (m_pGoButton) m_pGoButton->setEnabled(false);
    m_pStartPopup->runAction(
        Sequence::create(ScaleTo::create(0.5f, 0.1f), TZFuncHelper::create([this] { removePopUpBlock(); }), nullptr));
    // The fade ends at 0.3 s, before the shrinking ends at 0.5 s and removes the popup. The menu
    // gets a fade of its own because the popup's does not reach its children.
    m_pStartPopup->runAction(FadeOut::create(0.3f));
    if (Node* menu = m_pStartPopup->getChildByTag(kGoMenuTag)) menu->runAction(FadeOut::create(0.3f));
}

void WishingWell::removePopUpBlock() {
    if (!m_pStartPopup) return;
    m_pStartPopup->stopAllActions();
    m_pStartPopup->removeFromParentAndCleanup(true);
    // The GO button lives inside the popup and goes with it, so both pointers are cleared
    // together.
    m_pStartPopup = nullptr;
    m_pGoButton = nullptr;
}

// ---- the prizes --------------------------------------------------------------------------------------------

void WishingWell::generateWinItems() {
    for (Array*& items : m_pItems) {
        // A second draw would leave the first's prizes under the holes.
        for (Ref* object : *items) static_cast<Node*>(object)->removeFromParentAndCleanup(true);
        // The array is replaced rather than emptied, so a pointer obtained from getItemsOfHole
        // must not be kept across a draw.
        items->release();
        items = Array::create();
        items->retain();
    }
    if (m_pChest) m_pChest->removeFromParentAndCleanup(true);
    m_pChest = nullptr;
    m_pChestWater = nullptr;
    // Drawn before the holes are filled, because the loop compares against it. Once it is 0 to 2,
    // wellPressed accepts a choice.
    m_nChestHole = static_cast<int>(RandomSource::nextModulo(kHoles));
    for (int i = 0; i < kHoles; ++i) generateWinItemsOnWellHole(m_pHoles[i], m_pItems[i], i == m_nChestHole);
}

void WishingWell::generateWinItemsOnWellHole(Node* hole, Array* items, bool withChest) {
    const int r = static_cast<int>(RandomSource::nextModulo(350));
    SmartLogger::log("hole win %d", 250 + r);
    fillItemsArray(items, withChest ? r + 50 : r + 250);
    placeWinningItems(items, hole);
    // The chest has to exist before addWaterAtWell, which hangs it on the water. It stays out of
    // the items array, so it counts neither towards the fill range nor towards the prizes the
    // bucket catches.
    if (withChest) m_pChest = createChest();
    addWaterAtWell(hole, withChest);
}

WishingWellItem* WishingWell::generateRandomItem() {
    // The draw is 0 to 100: 50 of the 101 values give a coin, 35 a gem and 16 a diamond.
    const uint32_t k = RandomSource::nextModulo(101);
    if (k < 50) return createCoin();
    if (k < 85) return createGem();
    return createDiamond();
}

void WishingWell::fillItemsArray(Array* items, int) {
    // The amount plays no part: every hole is filled to 250..600.
    for (int draw = 0; draw < kMaxFillDraws; ++draw) {
        items->removeAllObjects();
        const uint32_t count = 5 + RandomSource::nextModulo(5);
        for (uint32_t i = 0; i < count; ++i) items->addObject(generateRandomItem());
        const int sum = sumItemsOnWell(items);
        if (sum >= kMinHoleWin && sum <= kMaxHoleWin) return;
    }
    SmartLogger::log("WishingWell::fillItemsArray - no fill within %d..%d after %d draws: %d gems", kMinHoleWin,
                     kMaxHoleWin, kMaxFillDraws, kFallbackFillCount);
    // Clears the last rejected draw, which is still in the array, before the fixed fill goes in.
    items->removeAllObjects();
    for (int i = 0; i < kFallbackFillCount; ++i) items->addObject(createItem(kFallbackFillKind));
}

void WishingWell::placeWinningItems(Array* items, Node* hole) {
    const float holeHeight = hole->getContentSize().height;
    const float top = 0.25f * holeHeight;
    // Prizes are added to the underground and not to the hole, hence the hole's own x. The first
    // one starts a quarter of the hole's content height above its middle, and the rest follow
    // downwards, so index 0 is the topmost; updateCollisions depends on that order.
    Vec2 p(hole->getPositionX(), top);
    int base = 0;
    int spread = 0;
    spacingFor(items->count(), base, spread);
    for (size_t i = 0; i < items->count(); ++i) {
        auto* item = static_cast<WishingWellItem*>(items->objectAtIndex(i));
        if (p.y < top) SmartLogger::log("next placement exceeds max position %d", static_cast<int>(i));
        const Size size = item->getSprite() ? item->getSprite()->getContentSize() : Size();
        const uint32_t a = RandomSource::nextModulo(20);
        const uint32_t b = RandomSource::nextModulo(20);
        const uint32_t sx = RandomSource::next();
        const uint32_t sy = RandomSource::next();
        // Shifts the prize by 0 to 19 hundredths of its size: for a picture 100 wide, a = 15 with
        // an odd sx moves it 15 to the right, with an even one 15 to the left.
        const float dx = a / 100.f * size.width * ((sx % 2) ? 1.f : -1.f);
        const float dy = b / 100.f * size.height * ((sy % 2) ? -1.f : 1.f);
        p = Vec2(p.x + dx, p.y + dy);
        item->setPosition(p);
        m_pUnderground->addChild(item, 0);
        // With base 200, a draw of 30 and a height of 50 the step is 115. It is at least one full
        // height, while the upward shift stays below a fifth of one, so prizes of similar size
        // keep their order from top to bottom.
        const float step = (base + static_cast<float>(RandomSource::nextModulo(spread))) / 100.f * size.height;
        // The x returns to the middle of the hole so that sideways shifts do not add up; the
        // vertical shift does carry over into the next position.
        p = Vec2(hole->getPositionX(), p.y - step);
    }
}

WishingWellItem* WishingWell::createItem(WISHING_WELL_ITEMS kind) {
    WishingWellItem* item = WishingWellItem::create();
    // There is no range check: a new kind needs its row in kPrizes, and a case in
    // playItemCollectedSound to be heard.
    const Prize& prize = kPrizes[kind];
    item->setItemType(kind);
    item->setItemPayout(prize.payout);
    item->setSprite(picture(prize.picture));
    return item;
}

void WishingWell::addWaterAtWell(Node* hole, bool withChest) {
    Sprite* water = picture(kPicUnderWaterBg);
    const Size size = water->getContentSize();
    // Puts the lower edge of the water on the lower end of the hole: water 100 high in a hole 800
    // high is centred at -350 and spans -400 to -300.
    water->setPosition(Vec2(0.f, 0.5f * size.height - 0.5f * hole->getContentSize().height));
    hole->addChild(water, 0);
    if (withChest && m_pChest) {
        Sprite* chestPicture = m_pChest->getSprite();
        chestPicture->setPosition(Vec2(0.5f * size.width, 0.85f * size.height));
        // As a child of the rear water the chest is drawn over it and behind the front water,
        // which is added to the hole at a higher z.
        water->addChild(m_pChest);
        // Remembered so that onBottomOfWellReached can tell from its parent whether the chosen
        // hole has the chest.
        m_pChestWater = water;
        const float bob = 0.1f * chestPicture->getContentSize().height;
        // The picture bobs, not the chest node: up a tenth of its height and back by the same
        // amount, so it does not drift.
        chestPicture->runAction(RepeatForever::create(
            Sequence::create(EaseInOut::create(MoveBy::create(1.f, Vec2(0.f, bob)), 2.f),
                             EaseInOut::create(MoveBy::create(1.f, Vec2(0.f, -bob)), 2.f), nullptr)));
    }
    Sprite* front = picture(kPicUnderWaterFg);
    front->setPosition(water->getPosition());
    hole->addChild(front, 1);
}

// ---- the choice and the scroll -----------------------------------------------------------------------------

void WishingWell::leftWellPressed(Ref*) {
    wellPressed(0);
}

void WishingWell::centerWellPressed(Ref*) {
    wellPressed(1);
}

void WishingWell::rightWellPressed(Ref*) {
    wellPressed(2);
}

void WishingWell::wellPressed(int hole) {
    // Before GO there is nothing to collect.
    if (m_bWellChosen || m_nChestHole < 0) return;
    setButtonState(false);
    m_bWellChosen = true;
    // The menu item falls back to its static picture after the touch, so a pressed picture laid
    // over it keeps the choice visible. It belongs to the background and scrolls away with it.
    if (MenuItem* well = m_pWells[hole]) {
        Sprite* pressed = picture(kPicWellPressed);
        pressed->setPosition(well->getPosition());
        m_pBackground->addChild(pressed, 1);
    }
    const float centreWidth = m_pHoles[1]->getContentSize().width;
    // Lines the bucket up with the chosen hole, whose x is counted from the middle of the screen
    // in the same way: with holes 300 wide on a screen of 960, at 180, 480 or 780.
    m_pBucket->setPositionX(0.5f * m_sizeWin.width + (hole - 1) * centreWidth);
    m_pChosenItems = m_pItems[hole];
    m_pChosenHole = m_pHoles[hole];
    m_nChosenHole = hole;
    startMovement();
}

void WishingWell::startMovement() {
    playWellChosenSound();
    stopLooped(m_nAmbientEffectId);
    // Taken before the first catch, because the array shrinks with each one;
    // updateBucketAppearance needs the original count.
    m_nChosenItemCount = static_cast<int>(m_pChosenItems->count());
    schedule(schedule_selector(WishingWell::updateCollisions), kCollisionInterval);
    // Background and underground get the same distance, time and easing, so they move as one
    // picture.
    const Vec2 up(0.f, m_pBackground->getContentSize().height);
    m_pBackground->runAction(EaseIn::create(MoveBy::create(kDescendTime, up), 2.f));
    m_pUnderground->runAction(Sequence::create(EaseIn::create(MoveBy::create(kDescendTime, up), 2.f),
                                               TZFuncHelper::create([this] { startEmmitingItems(); }), nullptr));
}

void WishingWell::startEmmitingItems() {
    playBucketDropSound();
    // One full height brings the bucket from just above the top border to just inside it.
    const float drop = m_pBucket->getContentSize().height;
    m_pBucket->runAction(Sequence::create(EaseIn::create(MoveBy::create(0.7f, Vec2(0.f, -drop)), 2.f),
                                          TZFuncHelper::create([this] { onBucketDropped(); }), nullptr));
    m_pUnderground->stopAllActions();
    // With a background as high as the screen and equal soil halves, this ends with the soil's
    // lower edge on the bottom border. For a screen of 640 and halves of 1000, the descent leaves
    // the origin at -360 and the lower edge at -1360, and the rise is 1360.
    const float rise = m_pUnderground->getContentSize().height - m_sizeWin.height;
    m_pUnderground->runAction(Sequence::create(MoveBy::create(kScrollTime, Vec2(0.f, rise)),
                                               TZFuncHelper::create([this] { onBottomOfWellReached(); }), nullptr));
}

void WishingWell::updateCollisions(float) {
    // Only the first prize is tested on a tick, since the array runs from top to bottom and the
    // next one down cannot reach the bucket earlier.
    if (!m_pChosenItems || m_pChosenItems->count() == 0) return;
    auto* item = static_cast<WishingWellItem*>(m_pChosenItems->objectAtIndex(0));
    Sprite* sprite = item->getSprite();
    if (!sprite || !itemsIntersect(sprite, m_pBucket)) return;
    ++m_nCaughtCount;
    // The array held the prize's second reference; the scene graph keeps it while it shrinks away.
    RefPtr<WishingWellItem> keep(item);
    // Out of the array before its animation starts, so the next tick cannot catch the same prize
    // again.
    m_pChosenItems->removeObjectAtIndex(0);
    playItemCollected(item);
}

// Compares heights only, as the bucket already stands over the chosen hole. A prize 100 high
// centred at 500 reaches 570 by this measure, a bucket 200 high centred at 660 begins at 560, so
// they meet. The result stays true once a prize has risen past that edge, so a late tick does not
// miss it.
bool WishingWell::itemsIntersect(Sprite* a, Sprite* b) {
    if (!a || !b || !a->getParent() || !b->getParent()) return false;
    // The prize and the bucket have different parents, so both positions are converted to world
    // space first.
    const float y1 = a->getParent()->convertToWorldSpace(a->getPosition()).y + 0.7f * a->getContentSize().height;
    const float y2 = b->getParent()->convertToWorldSpace(b->getPosition()).y - 0.5f * b->getContentSize().height;
    return y1 > y2;
}

void WishingWell::playItemCollected(WishingWellItem* item) {
    SmartLogger::log("item collected");
    playItemCollectedSound(item);
    playItemCollectParticles(item->getSprite());
    // The payout is added when this 0.4 s animation ends, not at the moment of the catch;
    // m_nCaughtCount has already gone up by then.
    item->runAction(Sequence::create(
        ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.3f, 0.1f),
        TZFuncHelper::create([this, item](Node* sender) { removeItemAfterCollected(sender, item); }), nullptr));
}

void WishingWell::playItemCollectParticles(Sprite*) {
    ParticleSystemQuad* particles = Tools::emitterByFeatureWithFeature("coin_collect_wishing_well", kFeature);
    if (!particles) return;
    const Size bucket = m_pBucket->getContentSize();
    particles->setPosition(Vec2(0.5f * bucket.width, 0.2f * bucket.height));
    particles->setStartSize(2.f * particles->getStartSize());
    // The emitter hangs on the bucket and removes itself when done, so nothing keeps a pointer to
    // it.
    particles->setAutoRemoveOnFinish(true);
    m_pBucket->addChild(particles);
}

void WishingWell::removeItemAfterCollected(Node*, WishingWellItem* item) {
    // The payout is read before the removal below, which may free the prize.
    m_nWin += item->getItemPayout();
    setWinLabel(m_nWin);
    // The win grows prize by prize as the bucket catches them: owed as it stands.
    oweScore(static_cast<double>(m_nWin));
    item->removeFromParentAndCleanup(true);
    updateBucketAppearance();
}

void WishingWell::updateBucketAppearance() {
    if (m_nChosenItemCount <= 0) return;
    // With 7 prizes, two caught give 0.29 and the bucket stays empty, three give 0.43 and it turns
    // half full, six give 0.86 and it turns full. The tag makes each change happen once, and full
    // can only follow half full.
    const double ratio = static_cast<double>(m_nCaughtCount) / m_nChosenItemCount;
    const char* next = nullptr;
    int tag = m_pBucket->getTag();
    if (ratio < 0.3) {
        m_pBucket->setTag(kBucketEmpty);
        return;
    }
    if (ratio < 0.8) {
        if (tag != kBucketEmpty) return;
        next = kPicBucketHalfFull;
        tag = kBucketHalfFull;
    } else {
        if (tag != kBucketHalfFull) return;
        next = kPicBucketFull;
        tag = kBucketFull;
    }
    Sprite* bucket = picture(next);
    bucket->setPosition(m_pBucket->getPosition());
    bucket->setTag(tag);
    // Fetched before the removal, after which the old bucket has no parent and may be gone. The
    // new sprite takes over position and z 3; actions and particles of the old one end with it.
    Node* parent = m_pBucket->getParent();
    m_pBucket->removeFromParentAndCleanup(true);
    m_pBucket = bucket;
    if (parent) parent->addChild(bucket, 3);
}

// ---- the end -----------------------------------------------------------------------------------------------

void WishingWell::onBottomOfWellReached() {
    // Both waits below are longer than the 0.4 s a caught prize needs before it is paid, so the
    // last catches are in m_nWin by the end.
    const bool chestHere = m_pChestWater && m_pChestWater->getParent() == m_pChosenHole;
    if (chestHere) {
        runAction(
            Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { openChestAndEndGame(); }), nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(2.f), TZFuncHelper::create([this] { endGame(); }), nullptr));
    }
}

void WishingWell::openChestAndEndGame() {
    if (!m_pChest) {
        endGame();
        return;
    }
    SmartLogger::log("winning chest");
    m_pChest->stopAllActions();
    playItemCollectChestSound();
    Sprite* closed = m_pChest->getSprite();
    // Read while the picture bobs, so the open chest appears exactly where the closed one was.
    const Vec2 at = closed ? closed->getPosition() : Vec2::ZERO;
    Sprite* opened = picture(kPicUnderChestOpened);
    m_pChest->setSprite(opened);
    opened->setPosition(at);
    const float height = opened->getContentSize().height;
    LabelBMFont* label = LabelBMFont::create(winText(kChestPayout), Tools::fontNameForName(kWinFont));
    if (label && m_pChest->getParent()) {
        label->setScale(m_fLabelScale);
        label->setPosition(at);
        m_pChest->getParent()->addChild(label);
        // The label's own sequence leads to endGame after 1.5 + 2 = 3.5 s, the same time as the
        // wait in the other branch. The fade runs beside it and is over after 2 s.
        label->runAction(Sequence::create(TZFuncHelper::create([this] { playOpenChestParticles(); }),
                                          MoveBy::create(1.5f, Vec2(0.f, 0.6f * height)), DelayTime::create(2.f),
                                          TZFuncHelper::create([this] { endGame(); }), nullptr));
        label->runAction(FadeOut::create(2.f));
    } else {
        // Without its label the wait still comes before the end.
        playOpenChestParticles();
        runAction(Sequence::create(DelayTime::create(3.5f), TZFuncHelper::create([this] { endGame(); }), nullptr));
    }
    // Added at once and not after the animation, so the chest is already owed while the label is
    // still rising.
    m_nWin += kChestPayout;
    setWinLabel(m_nWin);
    oweScore(static_cast<double>(m_nWin));
}

void WishingWell::playOpenChestParticles() {
    ParticleSystemQuad* particles = Tools::emitterByFeatureWithFeature("chest_coin_burst", kFeature);
    if (!particles || !m_pChest || !m_pChest->getSprite()) return;
    particles->setPosition(m_pChest->getSprite()->getPosition());
    particles->setAutoRemoveOnFinish(true);
    m_pChest->addChild(particles, 1);
}

void WishingWell::endGame() {
    // Lets onClose be called a single time, even if several delayed callbacks arrive here.
    if (m_bEnded) return;
    m_bEnded = true;
    stopAllSound();
    unschedule(schedule_selector(WishingWell::updateCollisions));
    // The responder removes (and may free) this game while it takes the win.
    RefPtr<WishingWell> keep(this);
    onClose(static_cast<double>(m_nWin));
}

// ---- offered beside the flow -------------------------------------------------------------------------------

void WishingWell::setButtonState(bool enabled) {
    for (MenuItem* well : m_pWells) {
        if (well) well->setEnabled(enabled);
    }
}

void WishingWell::setWinLabel(int value) {
    if (m_pWinLabel) m_pWinLabel->setString(winText(value));
}

// Raises m_nWin itself along with the text, so the amount also becomes part of what endGame hands
// to onClose.
void WishingWell::addToWinLabel(Ref*, int amount) {
    m_nWin += amount;
    setWinLabel(m_nWin);
}

// Counts the prizes in the array and so leaves out the chest; a null or empty array gives 0.
int WishingWell::sumItemsOnWell(const Array* items) {
    int sum = 0;
    if (!items) return sum;
    for (Ref* object : *items) sum += static_cast<WishingWellItem*>(object)->getItemPayout();
    return sum;
}

void WishingWell::playItemCollectedSound(WishingWellItem* item) {
    if (!item) return;
    switch (item->getItemType()) {
        case WISHING_WELL_COIN:
            playItemCollectCoinSound();
            return;
        case WISHING_WELL_GEM:
            playItemCollectGemSound();
            return;
        case WISHING_WELL_DIAMOND:
            playItemCollectDiamondSound();
            return;
        case WISHING_WELL_CHEST:
            playItemCollectChestSound();
            return;
    }
}

void WishingWell::playBucketDropSound() {
    playEffect("wishing_well_bucket_drop.mp3");
}

// Ends the two loops; short effects that are still sounding play to their end.
void WishingWell::stopAllSound() {
    stopLooped(m_nMusicEffectId);
    stopLooped(m_nAmbientEffectId);
}

void WishingWell::playWellChosenSound() {
    playEffect("wishing_well_well_chosen.mp3");
}

// This and the next three take their sound from kPrizes, so a prize's sound is changed in that
// table alone.
void WishingWell::playItemCollectCoinSound() {
    playEffect(kPrizes[WISHING_WELL_COIN].sound);
}

void WishingWell::playItemCollectGemSound() {
    playEffect(kPrizes[WISHING_WELL_GEM].sound);
}

void WishingWell::playItemCollectDiamondSound() {
    playEffect(kPrizes[WISHING_WELL_DIAMOND].sound);
}

void WishingWell::playItemCollectChestSound() {
    playEffect(kPrizes[WISHING_WELL_CHEST].sound);
}

// Lends the array without passing on ownership; an index outside 0 to kHoles - 1 gives nullptr, as
// in the two getters below.
const Array* WishingWell::getItemsOfHole(int hole) const {
    return hole >= 0 && hole < kHoles ? m_pItems[hole] : nullptr;
}

Node* WishingWell::getHole(int hole) const {
    return hole >= 0 && hole < kHoles ? m_pHoles[hole] : nullptr;
}

MenuItem* WishingWell::getWell(int hole) const {
    return hole >= 0 && hole < kHoles ? m_pWells[hole] : nullptr;
}
