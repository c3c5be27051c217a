/*
 * Builds the Valentine collection screen, shows which items are held and pays the reward for the
 * full set. init() leads to initLoad(), which lays out the background, the items and the buttons
 * and then opens the completion popup, the information popup or neither. Both popups follow the
 * same path: a show method builds a layer and keeps raw pointers into it, a close method shrinks
 * the pieces, and a delayed CallBlock method removes the layer and clears those pointers. Leaving
 * goes through close(), which detaches the gallery, so its callers hold a reference across that
 * call.
 */
#include "events/ValentineGallery.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "events/ValentineStageManager.h"
#include "events/ValentineStageManagerService.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "nodes/Node.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Offsets of items 01 to 10 from the window's centre, in units of item 01's width and height.
constexpr float kItemOffsets[ValentineGallery::kItemCount][2] = {
    {-1.75f, 0.7f}, {-0.875f, 0.8f}, {-0.025f, 0.9f}, {0.9f, 0.8f},   {1.825f, 0.7f},
    {-0.9f, 0.f},   {0.f, 0.f},      {0.925f, 0.f},   {-0.45f, -1.f}, {0.425f, -1.f},
};
constexpr float kPopupDarkeningTime = 0.5f;
constexpr float kPopupDarkeningOpacity = 200.f;
// Seconds from the start of the shrink to the removal of the layer. It equals the length of
// popDown()'s sequence, 0.1 + 0.05 + 0.05 = 0.2, so the two have to change together: a shorter
// delay would cut the shrink off.
constexpr float kPopupCloseDelay = 0.2f;

std::string asset(const std::string& name) {
    return Tools::imageNameForName(std::string(ValentineGallery::kAssetFolder) + name);
}

// Pads with a leading zero, so 1 gives "01" and 10 gives "10". Both the item picture names and the
// collection's item tags are built from it, so another format would break both lookups.
std::string twoDigits(int k) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", k);
    return text;
}

}  // namespace

ValentineGallery::ValentineGallery() {
    // Loaded this early because init() may start the looped effect straight away; the destructor
    // holds the matching unload.
    getSharedSoundHelper()->preloadEffect(kCompleteSound);
}

ValentineGallery::~ValentineGallery() {
    SoundHelper* sound = getSharedSoundHelper();
    // A gallery that goes with its completion popup up leaves no sound looping behind it.
    if (_completeSoundId) sound->stopEffect(_completeSoundId);
    sound->unloadEffect(kCompleteSound);
}

ValentineGallery* ValentineGallery::create() {
    auto* gallery = new (std::nothrow) ValentineGallery();
    if (gallery && gallery->init()) {
        gallery->autorelease();
        return gallery;
    }
    // Reached when the allocation or init() fails. Deleting a null pointer does nothing, and after
    // a failed init() the destructor undoes the constructor's preload.
    delete gallery;
    return nullptr;
}

// The list has to follow what initLoad() and the popup methods create, since a picture left out
// here is not announced to the opener. Two fixed pictures, twenty for the items and six for the
// buttons make 28; the completion popup raises that to 34, the information popup to 33.
std::vector<std::string> ValentineGallery::pictures() {
    std::vector<std::string> names = {asset("valentine_background"), asset("valentine_Valentine")};
    for (int k = 1; k <= kItemCount; ++k) {
        const std::string number = twoDigits(k);
        names.push_back(asset("valentine_item" + number + "_shadow"));
        names.push_back(asset("valentine_item" + number));
    }
    std::vector<const char*> buttons = {"valentine_button-play_machine-01", "valentine_button-play_machine-00",
                                        "valentine_button-Back-static",     "valentine_button-Back-pressed",
                                        "valentine_button-Info-static",     "valentine_button-Info-pressed"};
    // The popup the gallery opens with: the reward of a completed collection, else the first visit's help.
    if (hasFinishedCollection() && !AppSettings::getDidGetValentineReward()) {
        names.push_back(asset("valentine_collection_completed-popup"));
        names.push_back(Tools::imageNameForUniAssetSizeName("Coin"));
        buttons.insert(buttons.end(), {"valentine_button-Collect-static", "valentine_button-Collect-pressed",
                                       "valentine_button-X-static", "valentine_button-X-pressed"});
    } else if (!AppSettings::getDidEnterValentineGallery()) {
        const std::vector<std::string> info = infoPopupPictures();
        names.insert(names.end(), info.begin(), info.end());
    }
    for (const char* button : buttons) names.push_back(asset(button));
    return names;
}

// Serves two callers: pictures() adds it for a first visit, and initLoad() hands it to
// _infoPopupAhead at each opening, whichever popup comes up.
std::vector<std::string> ValentineGallery::infoPopupPictures() {
    return {asset("valentine_info-popup"), asset("valentine_button-My-Collection-static"),
            asset("valentine_button-My-Collection-pressed"), asset("valentine_button-X-static"),
            asset("valentine_button-X-pressed")};
}

bool ValentineGallery::init() {
    // The base comes first, because initLoad() derives its positions from getContentSize() and
    // adds children to this layer.
    if (!ModalLayer::init()) return false;
    _infoLayer = nullptr;
    initLoad();
    Tools::logEvent("valentine collection screen opened");
    return true;
}

std::string ValentineGallery::itemTag(int k) {
    return "valentineCollectionItem" + twoDigits(k);
}

// A collection that cannot be found counts as unfinished, so the completion popup does not open
// for it.
bool ValentineGallery::hasFinishedCollection() {
    const Collection* collection = Collections::getCollectionByTag(kCollectionTag);
    return collection && collection->isComplete();
}

int ValentineGallery::collectionCompleteWin() {
    // The Valentine machine's manager holds the server's win factor (the shipped one until it arrives).
    if (ValentineStageManager* manager = ValentineStageManager::sharedManager())
        return manager->getCollectionCompleteWin();
    // Without a shared manager the win is read through a service object created for this call; if
    // that cannot be created either, the result is 0.
    ValentineStageManagerService* service = ValentineStageManagerService::create();
    return service ? service->getWin() : 0;
}

// Returns null, after logging, when the item cannot be created, so callers test the result before
// they tag or place it. The target is the gallery, so the handler has to be one of its own
// methods.
MenuItem* ValentineGallery::makeButton(const std::string& normal, const std::string& pressed, SEL_MenuHandler handler) {
    MenuItem* item = MenuItemImage::create(asset(normal), asset(pressed), this, handler);
    if (!item) SmartLogger::log("ValentineGallery - no button %s", normal.c_str());
    return item;
}

// The z orders keep the layers apart: background and particles at 0, character and items at 1, the
// button menu at 2, popups at kPopupZOrder. The popup is opened last, when the screen beneath it
// is complete.
void ValentineGallery::initLoad() {
    const Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    getSharedSoundHelper()->playBackgroundMusic(kMusic, true);

    if (Sprite* background = Sprite::create(asset("valentine_background"))) {
        background->setPosition(Vec2(w / 2.f, h / 2.f));
        addChild(background);
    } else {
        SmartLogger::log("ValentineGallery::initLoad - no background");
    }
    if (ParticleSystemQuad* effect = Tools::emitterForName("ValentineGalleryBackgroundEffect")) {
        // The emitter sits just under the lower edge: in a layer 1000 high it is 50 below it.
        effect->setPosition(Vec2(w / 2.f, -0.05f * h));
        addChild(effect);
    } else {
        SmartLogger::log("ValentineGallery::initLoad - no background particles");
    }

    // The character hangs on a node of its own, so the drift moves the node while the sprite keeps
    // its position inside it.
    Node* floating = Node::create();
    addChild(floating, 1);
    Sprite* character = Sprite::create(asset("valentine_Valentine"));
    if (character) {
        character->setPosition(Vec2(0.85f * w, 0.25f * h));
        floating->addChild(character);
    }

    loadValentineItems();

    _playButton = makeButton("valentine_button-play_machine-01", "valentine_button-play_machine-00",
                             menu_selector(ValentineGallery::onPlayMachine));
    _backButton = makeButton("valentine_button-Back-static", "valentine_button-Back-pressed",
                             menu_selector(ValentineGallery::onBackPressed));
    _infoButton = makeButton("valentine_button-Info-static", "valentine_button-Info-pressed",
                             menu_selector(ValentineGallery::showFirstExperience));
    Menu* menu = Menu::create();
    menu->setTouchPriority(kTouchPriority);
    menu->setPosition(Vec2(0.f, 0.f));
    if (_backButton) {
        _backButton->setTag(kBackTag);
        _backButton->setPosition(Vec2(0.3f * w, 0.1f * h));
        menu->addChild(_backButton);
    } else {
        // Never a gallery the player cannot leave.
        closeOnAnyTap();
    }
    if (_playButton) {
        _playButton->setTag(kPlayTag);
        _playButton->setPosition(Vec2(0.6f * w, 0.1f * h));
        menu->addChild(_playButton);
    }
    if (_infoButton) {
        _infoButton->setTag(kInfoTag);
        _infoButton->setPosition(Vec2(0.1f * w, 0.1f * h));
        menu->addChild(_infoButton);
    }
    addChild(menu, 2);

    if (character) {
        // The node goes down a tenth of the character's height in one second and back up in the
        // next, so a sprite 500 high swings by 50. The two moves cancel out, which keeps the
        // endless loop from wandering off.
        const float drift = 0.1f * character->getContentSize().height;
        floating->runAction(RepeatForever::create(
            Sequence::create(EaseInOut::create(MoveBy::create(1.f, Vec2(0.f, -drift)), 2.f),
                             EaseInOut::create(MoveBy::create(1.f, Vec2(0.f, drift)), 2.f), nullptr)));
    }

    // Has to come after the buttons are made: showOnlyBackButton() skips null ones, and an earlier
    // call would leave the play button visible for a machine that cannot be entered.
    if (!Tools::canEnterTheme(kMachine)) showOnlyBackButton();
    _infoPopupAhead.decode(infoPopupPictures());

    // The same two tests in the same order as in pictures(), which names the pictures of the popup
    // chosen here; change both together. A due reward goes before the first visit's help, so a
    // player for whom both hold gets the completion popup now.
    if (hasFinishedCollection() && !AppSettings::getDidGetValentineReward()) {
        showCollectionCompletePopup();
    } else if (!AppSettings::getDidEnterValentineGallery()) {
        showFirstExperience();
    }
}

void ValentineGallery::loadValentineItems() {
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    const Collection* collection = Collections::getCollectionByTag(kCollectionTag);
    Menu* menu = Menu::create();
    menu->setTouchPriority(kTouchPriority);
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 1);
    Size unit;
    for (int k = 1; k <= kItemCount; ++k) {
        const std::string number = twoDigits(k);
        const std::string shadow = asset("valentine_item" + number + "_shadow");
        // The third picture is the one shown while the item is disabled. Disabling an item
        // therefore does two things: it swaps the shadow for the item's own picture and stops it
        // from taking presses.
        MenuItem* item = MenuItemImage::create(shadow, shadow, asset("valentine_item" + number), this,
                                               menu_selector(ValentineGallery::onValentineItemPressed));
        // Stored even when null, so that _items[k - 1] stays item k. Users of getItems() have to
        // test each entry.
        _items.push_back(item);
        if (!item) {
            SmartLogger::log("ValentineGallery::loadValentineItems - no item %d", k);
            continue;
        }
        // Item 01 sets the unit for the whole layout, so it has to be handled first. If it
        // measures 200 by 160, its offsets (-1.75, 0.7) put it 350 left of the centre and 112
        // above it.
        if (k == 1) unit = item->getContentSize();
        item->setTag(k);
        item->setPosition(
            Vec2(centre.x + kItemOffsets[k - 1][0] * unit.width, centre.y + kItemOffsets[k - 1][1] * unit.height));
        // Collected means disabled. When the collection is not found, the items stay enabled and
        // show as shadows.
        item->setEnabled(!(collection && collection->wasItemCollected(itemTag(k))));
        menu->addChild(item);
    }
}

// Called by initLoad() and open to the gallery's opener as well; a second call sets the same state
// again and changes nothing.
void ValentineGallery::showOnlyBackButton() {
    if (_playButton) {
        _playButton->setEnabled(false);
        _playButton->setVisible(false);
    }
    const Size size = getContentSize();
    if (_backButton) _backButton->setPosition(Vec2(0.5f * size.width, 0.1f * size.height));
}

// Holds one pair, so a later call replaces an earlier one. The target is a raw pointer and has to
// stay alive until the player goes back or the pair is replaced with null.
void ValentineGallery::registerOnBackPressedCallback(Ref* target, SEL_CallFunc selector) {
    _backTarget = target;
    _backSelector = selector;
}

// ---- the popups ------------------------------------------------------------------------------------------------

ModalLayer* ValentineGallery::makePopupLayer() {
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return nullptr;
    addChild(layer, kPopupZOrder);
    return layer;
}

// Grows the node from nothing to 1.05 in 0.1 seconds, holds it for 0.05 and settles at exactly 1
// in another 0.05. A node that needs another final scale must not go through here. Null is
// accepted, so callers can pass pieces that failed to load.
void ValentineGallery::popUp(Node* node) {
    if (!node) return;
    node->setScale(0.f);
    node->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.05f), DelayTime::create(0.05f), ScaleTo::create(0.05f, 1.f), nullptr));
}

// Leaves the node in place at scale 0; taking it out of the tree is the work of the CallBlock
// methods.
void ValentineGallery::popDown(Node* node) {
    if (!node) return;
    node->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.05f), DelayTime::create(0.05f), ScaleTo::create(0.05f, 0.f), nullptr));
}

void ValentineGallery::showFirstExperience(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    // _infoLayer stays set until the CallBlock method has run, so a press during the shrink cannot
    // open a second popup over the first.
    if (_infoLayer || _closed) return;
    ModalLayer* layer = makePopupLayer();
    if (!layer) return;
    _infoLayer = layer;
    _infoClosing = false;
    _infoDarkening = Tools::initOpaqueBGEffectModalLayer(layer, kPopupDarkeningTime, kPopupDarkeningOpacity);
    const Size size = getContentSize();
    _infoPicture = Sprite::create(asset("valentine_info-popup"));
    const Size popup = _infoPicture ? _infoPicture->getContentSize() : Size();
    if (_infoPicture) {
        _infoPicture->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        layer->addChild(_infoPicture);
    }
    _infoCollectionButton =
        makeButton("valentine_button-My-Collection-static", "valentine_button-My-Collection-pressed",
                   menu_selector(ValentineGallery::closeFirstExperience));
    _infoCloseButton = makeButton("valentine_button-X-static", "valentine_button-X-pressed",
                                  menu_selector(ValentineGallery::closeFirstExperience));
    // The menu stays at the window's centre: the buttons stand relative to it.
    Menu* menu = Menu::create();
    menu->setTouchPriority(kTouchPriority);
    if (_infoCollectionButton) {
        _infoCollectionButton->setTag(kInfoCollectionTag);
        const Size button = _infoCollectionButton->getContentSize();
        // Relative to the centre, this puts the button on the popup's lower edge. With a popup 600
        // high and a button of 200 by 100, it stands at x = 11 and y = 1 - 300 = -299.
        _infoCollectionButton->setPosition(Vec2(0.055f * button.width, 0.01f * button.height - 0.5f * popup.height));
        menu->addChild(_infoCollectionButton);
    }
    if (_infoCloseButton) {
        _infoCloseButton->setTag(kInfoCloseTag);
        _infoCloseButton->setPosition(Vec2(0.485f * popup.width, 0.28f * popup.height));
        menu->addChild(_infoCloseButton);
    }
    layer->addChild(menu, 1);
    if (!_infoCollectionButton && !_infoCloseButton) {
        SmartLogger::log("ValentineGallery::showFirstExperience - no buttons: a tap closes the popup");
        closeFirstExperienceCallBlock();
        return;
    }
    popUp(_infoPicture);
    popUp(_infoCollectionButton);
    popUp(_infoCloseButton);
}

void ValentineGallery::closeFirstExperience(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    // Both buttons lead here, and _infoClosing lets the first press through alone. A second one
    // would start another shrink and another delayed removal.
    if (!_infoLayer || _infoClosing) return;
    _infoClosing = true;
    if (_infoCollectionButton) _infoCollectionButton->setEnabled(false);
    if (_infoCloseButton) _infoCloseButton->setEnabled(false);
    popDown(_infoPicture);
    popDown(_infoCollectionButton);
    popDown(_infoCloseButton);
    // Runs on the gallery and not on the popup's layer, because the callback removes that layer.
    runAction(Sequence::create(DelayTime::create(kPopupCloseDelay),
                               TZFuncHelper::create([this] { closeFirstExperienceCallBlock(); }), nullptr));
}

// The pointers name children of the layer and do not own them, so they are cleared together with
// it. Clearing _infoLayer is also what lets the info button open the popup again. The visit is
// recorded here, at closing, so a gallery left with the popup still up does not record it.
void ValentineGallery::closeFirstExperienceCallBlock() {
    if (_infoLayer) _infoLayer->removeFromParentAndCleanup(true);
    _infoLayer = nullptr;
    _infoPicture = nullptr;
    _infoCollectionButton = _infoCloseButton = nullptr;
    _infoDarkening = nullptr;
    _infoClosing = false;
    AppSettings::setDidEnterValentineGallery(true);
}

void ValentineGallery::showCollectionCompletePopup() {
    _rewardPaid = false;
    // The amount is read once and kept, so the label and the later payment agree even if the win
    // changes while the popup is up.
    _reward = collectionCompleteWin();
    AnalyticX::reportQXEvent("VALENTINE_COLLECTION_COMPLETE",
                             "parameters={\"reward\":" + std::to_string(_reward) + "}");
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    // The id is kept because the effect loops until it is stopped, either when the popup is
    // removed or in the destructor.
    _completeSoundId = sound->playEffectLooped(kCompleteSound);

    ModalLayer* layer = makePopupLayer();
    if (!layer) return;
    _finishedLayer = layer;
    _finishedClosing = false;
    _finishedDarkening = Tools::initOpaqueBGEffectModalLayer(layer, kPopupDarkeningTime, kPopupDarkeningOpacity);
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    if (ParticleSystemQuad* effect = Tools::emitterForName("ValentineCollectionComplete")) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPositionType(ParticleSystem::PositionType::GROUPED);
        effect->setPosition(centre);
        layer->addChild(effect);
    } else {
        SmartLogger::log("ValentineGallery::showCollectionCompletePopup - no particles");
    }
    _finishedPicture = Sprite::create(asset("valentine_collection_completed-popup"));
    const Size popup = _finishedPicture ? _finishedPicture->getContentSize() : Size();
    if (_finishedPicture) {
        _finishedPicture->setPosition(centre);
        layer->addChild(_finishedPicture);
    }
    // Collect and X share one handler, so closing the popup with X pays the reward too.
    _collectButton = makeButton("valentine_button-Collect-static", "valentine_button-Collect-pressed",
                                menu_selector(ValentineGallery::collectRewardCollectFinishedPopup));
    _finishedCloseButton = makeButton("valentine_button-X-static", "valentine_button-X-pressed",
                                      menu_selector(ValentineGallery::collectRewardCollectFinishedPopup));
    Menu* menu = Menu::create();
    menu->setTouchPriority(kTouchPriority);
    const float collectHeight = _collectButton ? _collectButton->getContentSize().height : 0.f;
    // The menu is left at its default position, so this is measured from the centre. With a popup
    // 600 high and a button 100 high, the button goes to x = -12 and y = 60 - 300 = -240.
    if (_collectButton) {
        _collectButton->setTag(kCollectTag);
        // The horizontal offset is a share of the button's height, as the popup's art is laid out.
        _collectButton->setPosition(Vec2(-0.12f * collectHeight, 0.6f * collectHeight - 0.5f * popup.height));
        menu->addChild(_collectButton);
    }
    if (_finishedCloseButton) {
        _finishedCloseButton->setTag(kFinishedCloseTag);
        _finishedCloseButton->setPosition(Vec2(0.425f * popup.width, 0.27f * popup.height));
        menu->addChild(_finishedCloseButton);
    }
    layer->addChild(menu, 1);

    _coin = Sprite::create(Tools::imageNameForUniAssetSizeName("Coin"));
    if (_coin && _coin->getTexture()) _coin->getTexture()->setAntiAliasTexParameters();
    _rewardLabel = LabelBMFont::create(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(_reward)),
        Tools::fontNameForName("LobbyFontBig"));
    // The coin and the label are children of the layer, not of the menu, so their positions start
    // from centre. With a collect button 100 high, a coin 60 wide and a label 300 wide, the label
    // is 21 right and 178 below, the coin 150 left and 170 below.
    const float coinWidth = _coin ? _coin->getContentSize().width : 0.f;
    if (_rewardLabel) {
        _rewardLabel->setScale(0.7f);
        _rewardLabel->setPosition(Vec2(centre.x + 0.35f * coinWidth, centre.y - 1.78f * collectHeight));
        layer->addChild(_rewardLabel, 2);
    }
    if (_coin) {
        const float labelWidth = _rewardLabel ? _rewardLabel->getContentSize().width : 0.f;
        _coin->setPosition(Vec2(centre.x - 0.5f * labelWidth, centre.y - 1.7f * collectHeight));
        layer->addChild(_coin, 2);
    }
    if (!_collectButton && !_finishedCloseButton) {
        // The reward is still paid: a tap anywhere on the popup collects it.
        SmartLogger::log("ValentineGallery::showCollectionCompletePopup - no buttons: a tap collects");
        MenuItem* anywhere = MenuItem::create(this, menu_selector(ValentineGallery::collectRewardCollectFinishedPopup));
        anywhere->setContentSize(size);
        menu->addChild(anywhere);
    }
    // The reward label is left out, because popUp() ends at scale 1 and would undo its scale of
    // 0.7.
    popUp(_finishedPicture);
    popUp(_collectButton);
    popUp(_finishedCloseButton);
    popUp(_coin);
}

void ValentineGallery::collectRewardCollectFinishedPopup(Ref*) {
    if (_rewardPaid || !_finishedLayer) return;
    // Raised before the credit, so further presses while the balance display is up return at the
    // guard above.
    _rewardPaid = true;
    // Read before the credit, because the display counts from the old balance to the new one: 5000
    // with a reward of 2000 runs from 5000 to 7000.
    const double before = g_rMyBalance;
    // A negative win counts as 0, so the credit cannot take coins away.
    const double reward = _reward > 0 ? static_cast<double>(_reward) : 0.0;
    Vec2 from(getContentSize().width / 2.f, getContentSize().height / 2.f);
    // The button's position is relative to its menu and has to be converted to world space.
    // Without a button the coins start from the middle of the window.
    if (_collectButton && _collectButton->getParent()) {
        from = _collectButton->getParent()->convertToWorldSpace(_collectButton->getPosition());
    }
    // The reward and its paid flag land in one store commit: a reward is never paid twice, nor lost.
    Wallet::Credit credit;
    credit.coins = reward;
    if (!Wallet::creditWithRecords(credit, {{"didGetValentineReward", true}},
                                   "ValentineGallery::collectRewardCollectFinishedPopup")) {
        SmartLogger::log("ValentineGallery - the collection reward could not be stored; it stays to collect");
        // With nothing stored the reward flag stays unset, so the next gallery opens the
        // completion popup again.
        closeFinishedPopup();
        return;
    }
    const Size size = getContentSize();
    // Gems and black diamonds are passed with equal old and new values, so the coins are the one
    // amount that changes. The popup stays up until the display calls closeFinishedPopup().
    BalanceTool* tool = BalanceTool::showAsChildOfNode(
        this, kPopupZOrder, Vec2(size.width / 2.f, size.height / 2.f), from, 3.0f, before, before + reward,
        static_cast<long long>(g_rMyGems), static_cast<long long>(g_rMyGems),
        static_cast<long long>(g_rMyBlackDiamonds), static_cast<long long>(g_rMyBlackDiamonds), 0x1FF, this,
        callfunc_selector(ValentineGallery::closeFinishedPopup));
    if (!tool) {
        // No balance display to wait for: the popup closes at once.
        SmartLogger::log("ValentineGallery - no balance display");
        closeFinishedPopup();
    }
}

void ValentineGallery::closeFinishedPopup() {
    // Reached from the balance display's callback and directly from the collect handler; the guard
    // makes a repeated call harmless.
    if (!_finishedLayer || _finishedClosing) return;
    _finishedClosing = true;
    if (_collectButton) _collectButton->setEnabled(false);
    if (_finishedCloseButton) _finishedCloseButton->setEnabled(false);
    popDown(_finishedPicture);
    popDown(_collectButton);
    popDown(_finishedCloseButton);
    runAction(Sequence::create(DelayTime::create(kPopupCloseDelay),
                               TZFuncHelper::create([this] { closeFinishedPopupCallBlock(); }), nullptr));
}

// Ends the popup's hold on the sound as well as on the screen: the looped effect stops before the
// gallery's music starts again, so the two do not overlap. The coin and the label have no shrink
// of their own and vanish with the layer.
void ValentineGallery::closeFinishedPopupCallBlock() {
    if (_finishedLayer) _finishedLayer->removeFromParentAndCleanup(true);
    _finishedLayer = nullptr;
    _finishedPicture = nullptr;
    _collectButton = _finishedCloseButton = nullptr;
    _finishedDarkening = nullptr;
    _coin = nullptr;
    _rewardLabel = nullptr;
    _finishedClosing = false;
    SoundHelper* sound = getSharedSoundHelper();
    if (_completeSoundId) sound->stopEffect(_completeSoundId);
    // Zero means nothing is looping, which keeps the destructor from stopping the same id a second
    // time.
    _completeSoundId = 0;
    sound->playBackgroundMusic(kMusic, true);
}

// ---- leaving -----------------------------------------------------------------------------------------------------

void ValentineGallery::onValentineItemPressed(Ref*) {}

void ValentineGallery::close() {
    // Set before the removal, since dropping the parent's reference may destroy the gallery. A
    // caller that touches members afterwards has to hold its own reference.
    _closed = true;
    removeFromParentAndCleanup(true);
}

void ValentineGallery::onPlayMachine(Ref*) {
    if (_closed) return;
    SoundHelper* sound = getSharedSoundHelper();
    sound->playButtonClickSound();
    sound->stopBackgroundMusic();
    Tools::logEvent("valentine machine openend from gallery");
    PromotionsManager::getPromotionsManager()->disableDisplay();
    // Keeps the gallery alive while the stage opens with it as an argument and while close()
    // detaches it; release() must stay the last use of this object.
    retain();
    Tools::openStage(kMachine, this);
    close();
    release();
}

void ValentineGallery::onBackPressed(Ref*) {
    if (_closed) return;
    SoundHelper* sound = getSharedSoundHelper();
    sound->playButtonClickSound();
    sound->stopBackgroundMusic();
    // Started before the callback runs, so a target that wants other music can still replace it.
    sound->playLobbyBackgroundMusic();
    // The callback pair is read after close(), which may have dropped the last other reference.
    retain();
    close();
    // The Valentine machine's callback closes its item popup at once and lets the machine go on.
    if (_backTarget && _backSelector) {
        // Copied to locals and cleared first, so the callback runs once even if it leads back into
        // this gallery.
        Ref* target = _backTarget;
        SEL_CallFunc selector = _backSelector;
        _backTarget = nullptr;
        _backSelector = nullptr;
        (target->*selector)();
    }
    release();
}
