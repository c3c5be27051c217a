/*
 * Runs a collectible item through a slot machine visit: draws it at spin start, lets it ride a
 * reel cell, stores it at spin end and announces it in a popup. Registration attaches the manager
 * to the stage and subscribes it to the stage's notifications, which then drive the spin handlers
 * in order: start, end of processing, end of spin. Those handlers share _itemThisSpin, the drawn
 * cell and _itemSprite, while _stageWaiting pairs one startWaiting with one stopWaiting. The
 * current item's name and number are cached and move on only through setItem, so a popup still
 * shows the item just won. Node pointers are not retained; they are cleared when their popup
 * closes or the manager detaches.
 */
#include "events/ValentineStageManager.h"

#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "events/ValentineGallery.h"
#include "events/ValentineStageManagerService.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// stopObserving removes observers by these same names, so a notification added to the registration
// must be added to its list too.
const char* const kExited = "BASESTAGE_EXITED_MACHINE";
const char* const kSpinStart = "BASESTAGE_PROCESS_SPIN_START_EVENT";
const char* const kSpinEnd = "BASESTAGE_PROCESS_SPIN_END_EVENT";
const char* const kDispMatchingInfo = "BASESTAGE_DISP_MATCHING_INFO_EVENT";
const char* const kEndOfSpin = "BASESTAGE_END_OF_SPIN_EVENT";

const char* const kPopSound = "Sound/Valentine/ValentinePop.mp3";
const char* const kItemAppearedSound = "Sound/Valentine/ValentineItemAppeared.mp3";
const char* const kBlingSound = "Sound/Valentine/ValentineBling.mp3";

// A node's position is in its parent's space, so the conversion goes through the parent. A node
// without a parent gives its raw position, and a null node gives the origin.
Vec2 worldPosition(Node* node) {
    Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(node->getPosition()) : (node ? node->getPosition() : Vec2());
}

Vec2 windowCentre() {
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(0.5f * window.width, 0.5f * window.height);
}

// A picture of the Valentine package; a stand-in of that size while the package is not on the device.
Sprite* picture(const std::string& name, float width, float height) {
    return BarStage::themePicture(Tools::imageNameForName(name), Size(width, height), "ValentineStageManager");
}

MenuItem* button(const std::string& name, Ref* target, SEL_MenuHandler selector, float width, float height) {
    return BarStage::themeButton(Tools::imageNameForName(name + "-static"), Tools::imageNameForName(name + "-pressed"),
                                 target, selector, Size(width, height), "ValentineStageManager");
}

// 0 to 1.05 in 0.1 s, a pause, 1 in `settle` s.
void popIn(Node* node, float pause, float settle) {
    // A null node is accepted, so callers can pass the result of a picture or button that could
    // not be made.
    if (!node) return;
    node->setScale(0.f);
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f), DelayTime::create(pause),
                                     ScaleTo::create(settle, 1.f), nullptr));
}

// Lasts 0.1 + 0.05 + 0.05 = 0.2 s. The closing code waits the same 0.2 s before it removes the
// popup, so a longer animation here would be cut off unless those delays grow with it.
void popOut(Node* node) {
    if (!node) return;
    node->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.05f), DelayTime::create(0.05f), ScaleTo::create(0.05f, 0.f), nullptr));
}

void click() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

void play(const char* effect) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(effect);
}

void disable(MenuItem* item) {
    if (item) item->setEnabled(false);
}

void addEffect(Node* node, const char* name) {
    if (!node) return;
    ParticleSystemQuad* effect = Tools::emitterForName(name);
    if (!effect) return;
    // The effect is a child of the node, so its position is in the node's own space: half the
    // content size puts it in the middle. Being a child, it also follows the node's scale and is
    // removed along with it.
    const Size size = node->getContentSize();
    effect->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    effect->setPositionType(ParticleSystem::PositionType::GROUPED);
    effect->setAutoRemoveOnFinish(true);
    node->addChild(effect, 1);
}

// What the item popup and the first-time popup open alike: the modal layer on the stage with its dimmer, and
// the board picture in the window's centre. The board's size is its stand-in's while the picture is missing.
struct PopupBoard {
    LayerColor* dimmer = nullptr;
    Sprite* board = nullptr;
    Size size;
};

PopupBoard addPopupBoard(ModalLayer* popup, const std::string& board) {
    PopupBoard opened;
    opened.dimmer = Tools::initOpaqueBGEffectModalLayer(popup, 0.5f, 200.f);
    opened.board = picture(board, 620.f, 440.f);
    opened.size = opened.board ? opened.board->getContentSize() : Size(620.f, 440.f);
    if (opened.board) {
        opened.board->setPosition(windowCentre());
        popup->addChild(opened.board, 1);
    }
    return opened;
}

// The popup's two buttons in one menu above the board, taking touches before the layer under it.
Menu* addPopupMenu(ModalLayer* popup, MenuItem* first, MenuItem* second) {
    Menu* menu = Menu::create();
    if (!menu) return nullptr;
    if (first) menu->addChild(first);
    if (second) menu->addChild(second);
    // With the menu at zero, the buttons' positions can be given in the popup's coordinates, the
    // same ones the board uses.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    popup->addChild(menu, 3);
    return menu;
}

// The item's picture on the popup, under the window's centre by one and a half button heights.
Sprite* addItemPicture(ModalLayer* popup, const std::string& name, float buttonHeight) {
    Sprite* item = picture(name, 90.f, 90.f);
    if (!item) return nullptr;
    const Vec2 centre = windowCentre();
    // With a 70 high button the picture's position is 105 below the centre.
    item->setPosition(Vec2(centre.x, centre.y - 1.5f * buttonHeight));
    if (item->getTexture()) item->getTexture()->setAntiAliasTexParameters();
    popup->addChild(item, 2);
    return item;
}

}  // namespace

namespace {
ValentineStageManager* g_sharedManager = nullptr;
}  // namespace

ValentineStageManager* ValentineStageManager::sharedManager() {
    if (g_sharedManager) return g_sharedManager;
    auto* manager = new (std::nothrow) ValentineStageManager();
    // A failed init leaves g_sharedManager null, so the next call tries again from the start.
    if (manager && !manager->init()) {
        delete manager;
        return nullptr;
    }
    if (manager) {
        // The autorelease gives back the reference made by new when the pool drains; the retain is
        // the one that keeps the manager alive after that.
        manager->autorelease();
        manager->retain();
    }
    g_sharedManager = manager;
    return g_sharedManager;
}

void ValentineStageManager::releaseSharedManager() {
    // The global is cleared before the release, so a call of sharedManager() made while the old
    // manager goes cannot return it.
    ValentineStageManager* manager = g_sharedManager;
    g_sharedManager = nullptr;
    releaseShared(manager);
}

ValentineStageManager::~ValentineStageManager() {
    // The notification center must not keep a target that is gone. The two releases below balance
    // the retains made in init.
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (_collection) _collection->release();
    if (_service) _service->release();
}

bool ValentineStageManager::init() {
    if (!Node::init()) return false;
    _currentItemName.clear();
    _currentItemNumber = 1;
    // The collection has to be fetched before setItem below, which asks it what is held. Without a
    // collection the current item stays number 1 and shouldGetCollectionItem refuses each draw.
    _collection = Collections::getCollectionByTag(kCollectionTag);
    _service = ValentineStageManagerService::create();
    if (_collection) {
        _collection->retain();
    } else {
        SmartLogger::log("ValentineStageManager::init - no collection %s, no item can be won", kCollectionTag);
    }
    if (_service) _service->retain();
    setItem();
    _assetFolder = "Others/Valentine/";
    return true;
}

bool ValentineStageManager::doesStageManagerHandleTheme(std::string tag) {
    return tag == "valentine";
}

// ---- the current item -------------------------------------------------------------------------------------

std::string ValentineStageManager::itemName(int number) {
    char name[40];
    // The longest int takes 11 characters, so the 23-letter prefix, the number and the terminator
    // need at most 35 of the 40 bytes. Numbers below 10 get a leading zero: 3 gives
    // "valentineCollectionItem03".
    std::snprintf(name, sizeof name, "valentineCollectionItem%02d", number);
    return name;
}

std::string ValentineStageManager::itemPictureName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "%svalentine_item%02d", "Others/Valentine/", number);
    return name;
}

int ValentineStageManager::getCurrentItemNumber() const {
    // Finds the first gap, not the count of held items: with 1, 2 and 4 held the result is 3. When
    // the loop finds no gap the last number is returned, and shouldGetCollectionItem then sees it
    // as already held.
    for (int n = 1; n <= kItemCount; ++n) {
        if (!_collection || !_collection->wasItemCollected(itemName(n))) return n;
    }
    return kItemCount;
}

// Name and number are set together from the collection, so they always describe the same item.
// Calling it again without a change in the collection changes nothing. Calling it between a win
// and its popup would make the popup show the next item.
void ValentineStageManager::setItem() {
    _currentItemNumber = getCurrentItemNumber();
    _currentItemName = itemName(_currentItemNumber);
}

std::string ValentineStageManager::getItemForThemeTag(const std::string&) const {
    return _currentItemName;
}

int ValentineStageManager::getItemNumberForThemeTag(const std::string&) const {
    return _currentItemNumber;
}

std::string ValentineStageManager::getThemeTagForItem(const std::string&) const {
    return "valentine";
}

bool ValentineStageManager::shouldGetCollectionItem() {
    if (!_collection || !_service) return false;
    const std::string item = getItemForThemeTag(g_sCurrentTheme);
    // The held check comes before the draw, so a complete collection, whose current item is the
    // held number 10, does not reach the service.
    if (_collection->wasItemCollected(item)) return false;
    return _service->shouldWinItem(item);
}

bool ValentineStageManager::hasFinishedCollection() const {
    return _collection && _collection->isComplete();
}

int ValentineStageManager::getCollectionCompleteWin() const {
    return _service ? _service->getWin() : 0;
}

// ---- attaching to the machine -----------------------------------------------------------------------------

void ValentineStageManager::registerStageManager(Scene* scene) {
    // An empty or null scene and a first child of another type all end as a null stage, and the
    // manager then keeps whatever attachment it had.
    auto* stage = scene && scene->getChildrenCount() > 0 ? dynamic_cast<BaseStage*>(scene->getChildren()[0]) : nullptr;
    if (!stage) {
        SmartLogger::log("ValentineStageManager::registerStageManager - the scene holds no machine");
        return;
    }
    // A visit still attached (the next machine opened straight from this one) is closed first.
    if (_stage) unregisterStageManager();
    StageManager::registerStageManager();
    // The held items as the player data has them now (a restore may have changed them since the last visit).
    if (_collection) _collection->refreshCollection();
    // Has to follow the refresh above, and to come before the first-time check at the end, which
    // looks up the flag of the current item.
    setItem();
    _scene = scene;
    _stage = stage;
    // Off the old machine before it joins the new one: a node that still has a parent cannot be added.
    attachToStage(stage, 0);
    if (_service) _service->pollServer();

    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(ValentineStageManager::unregisterStageManager), kExited);
    centre->addObserver(this, notification_selector(ValentineStageManager::onProcessSpinStart), kSpinStart);
    centre->addObserver(this, notification_selector(ValentineStageManager::onProcessSpinEnd), kSpinEnd);
    centre->addObserver(this, notification_selector(ValentineStageManager::onDispMatchingInfo), kDispMatchingInfo);
    centre->addObserver(this, notification_selector(ValentineStageManager::onEndOfSpin), kEndOfSpin);
    _observing = true;

    // The flag is kept per item name, so each new current item gets its own presentation. With
    // free spins pending the popup is held back, and the flag stays unset so that a later visit
    // can show it.
    if (!AppSettings::getDidTryToCollectValentineItem(_currentItemName) &&
        !AppSettings::hasFreeSpinsForThemeTag(g_sCurrentTheme)) {
        showFirstTimeExperience();
    }
}

void ValentineStageManager::stopObserving() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name : {kExited, kSpinStart, kSpinEnd, kDispMatchingInfo, kEndOfSpin}) {
        centre->removeObserver(this, name);
    }
    _observing = false;
}

void ValentineStageManager::unregisterStageManager(Ref* object) {
    // A null _stage means already detached, so a second call does nothing.
    if (!_stage || isAnotherStagesExit(object)) return;
    stopObserving();
    // The ride and the delayed steps are stopped before the pointers are cleared. The steps check
    // _stage, but that is set again by the next registration: a machine left 1 s into the 3 s
    // flight would otherwise have its item popup open on the next machine.
    unschedule(schedule_selector(ValentineStageManager::updateItemSprite));
    stopAllActions();
    // The nodes of this visit are the old machine's and go with it; an item already won stays in the
    // collection (it was saved before its popup opened).
    _itemThisSpin = false;
    _stageWaiting = false;
    _itemSprite = nullptr;
    _itemPopup = nullptr;
    _itemPopupPicture = nullptr;
    _myCollectionButton = nullptr;
    _itemCloseButton = nullptr;
    _itemPopupDimmer = nullptr;
    _itemPopupItem = nullptr;
    _itemPopupMenu = nullptr;
    _firstTimePopup = nullptr;
    _firstTimePicture = nullptr;
    _playButton = nullptr;
    _firstTimeCloseButton = nullptr;
    _firstTimeDimmer = nullptr;
    _stage = nullptr;
    _scene = nullptr;
    // If the machine was left while an item was being announced, this moves on to the next item,
    // since the popup's own close will not run.
    setItem();
    StageManager::unregisterStageManager(object);
}

// ---- the spin ---------------------------------------------------------------------------------------------

void ValentineStageManager::onProcessSpinStart(Ref*) {
    if (!_stage) return;
    // Drawn once per spin and kept; the later handlers read the stored answer and do not draw
    // again.
    _itemThisSpin = shouldGetCollectionItem();
}

void ValentineStageManager::onProcessSpinEnd(Ref*) {
    if (!_stage || !_itemThisSpin) return;
    // Row 0 to 2 and reel 0 to 4, for example draws of 7 and 12 give row 1, reel 2. The ride looks
    // the symbol up again by this cell on each update, so the pair must not change until the spin
    // ends.
    _itemRow = static_cast<int>(RandomSource::next() % 3u);
    _itemReel = static_cast<int>(RandomSource::next() % 5u);
    SymbolSprite* symbol = _stage->getNextResultSymbolAtRow(_itemRow, _itemReel);
    Sprite* shown = symbol ? symbol->getM_sprite() : nullptr;
    Sprite* item = picture(itemPictureName(_currentItemNumber), 90.f, 90.f);
    if (!item) {
        // Still won at the end of the spin: only its ride is missing.
        SmartLogger::log("ValentineStageManager::onProcessSpinEnd - no picture for %s", _currentItemName.c_str());
        // _itemThisSpin stays true here, so onEndOfSpin still adds the item; with no sprite to fly
        // it goes straight to the popup.
        return;
    }
    // When the cell has no symbol, worldPosition gives the origin, and the item starts there until
    // updateItemSprite finds a symbol to follow.
    item->setPosition(_stage->convertToNodeSpace(worldPosition(shown)));
    _stage->addChild(item);
    _itemSprite = item;
    schedule(schedule_selector(ValentineStageManager::updateItemSprite));
}

void ValentineStageManager::updateItemSprite(float) {
    if (!_stage || !_itemSprite) return;
    SymbolSprite* symbol = _stage->getNextResultSymbolAtRow(_itemRow, _itemReel);
    Sprite* shown = symbol ? symbol->getM_sprite() : nullptr;
    // While the cell's symbol is missing or out of the scene graph, the item keeps its last
    // position.
    if (!shown || !shown->getParent()) return;
    Node* parent = _itemSprite->getParent();
    const Vec2 world = worldPosition(shown);
    // The symbol and the item can have different parents, so the position goes from the symbol's
    // parent to world space and from there into the item's parent.
    _itemSprite->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    if (parent) parent->reorderChild(_itemSprite, shown->getZOrder());
}

void ValentineStageManager::onDispMatchingInfo(Ref*) {}

void ValentineStageManager::onEndOfSpin(Ref*) {
    if (!_stage || !_itemThisSpin) return;
    // Must stop before _itemSprite is replaced by the flying copy below, otherwise the ride would
    // keep pulling the copy back to the reel cell.
    unschedule(schedule_selector(ValentineStageManager::updateItemSprite));
    // Cleared at once, so a repeated end-of-spin notification does not award the item or start the
    // waiting a second time.
    _itemThisSpin = false;
    // Held from here on, whatever happens to the popups.
    if (_collection) _collection->addItemToCollection(_currentItemName);
    SmartLogger::log("ValentineStageManager::onEndOfSpin - %s won", _currentItemName.c_str());
    // From here each way out must reach releaseStage, or the machine stays waiting. The flag set
    // below is what lets releaseStage undo the wait exactly once.
    _stage->startWaiting();
    _stageWaiting = true;

    Layer* layer = Layer::create();
    _stage->addChild(layer, kPopupZOrder);
    Sprite* flying = nullptr;
    if (_itemSprite && _itemSprite->getTexture()) {
        // The flight uses a copy on the new layer. It takes its place from the riding sprite, so
        // the layer has to be on the stage already and the original can be removed only after the
        // copy is positioned.
        flying = Sprite::createWithTexture(_itemSprite->getTexture());
        if (flying) {
            flying->setPosition(layer->convertToNodeSpace(worldPosition(_itemSprite)));
            layer->addChild(flying, kPopupZOrder);
        }
    }
    if (_itemSprite) _itemSprite->removeFromParentAndCleanup(true);
    _itemSprite = flying;
    CShadowLayer* shadow = Tools::initOpaqueBGEffect(layer, 0.5f, 200.f, true);
    if (shadow) shadow->setPositionX(0.f);
    if (!flying) {
        // No picture to fly: the popup announces the item at once.
        layer->removeFromParentAndCleanup(true);
        showGetValentineItem();
        return;
    }
    // 1.5 s to the centre, 1 s of rest and a 0.5 s fade add up to the 3 s the manager waits below
    // before it removes the sprite. Change the two together.
    flying->runAction(
        Sequence::create(EaseIn::create(MoveTo::create(1.5f, layer->convertToNodeSpace(windowCentre())), 2.f),
                         DelayTime::create(1.f), FadeOut::create(0.5f), nullptr));
    // The steps that remove nodes run on the manager, never on the node they remove.
    RefPtr<Node> shade(shadow);
    // The references held by the step keep both nodes valid until it runs, even if they have left
    // the scene graph by then. Stopping the action drops them.
    RefPtr<Node> holder(layer);
    runAction(Sequence::create(
        DelayTime::create(3.f), TZFuncHelper::create([this, shade, holder] {
            if (_itemSprite) _itemSprite->removeFromParentAndCleanup(true);
            _itemSprite = nullptr;
            if (Node* dark = shade.get()) {
                dark->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
            }
            if (Node* emptied = holder.get()) {
                // The layer stays for the 0.5 s that the shade takes to fade, while the popup
                // already opens.
                emptied->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
            }
            showGetValentineItem();
        }),
        nullptr));
}

// ---- the item popup ---------------------------------------------------------------------------------------

void ValentineStageManager::showGetValentineItem() {
    if (!_stage) return;
    play(kItemAppearedSound);
    ModalLayer* popup = ModalLayer::create();
    if (!popup) {
        SmartLogger::log("ValentineStageManager::showGetValentineItem - no popup, the machine goes on");
        // Does what closing the popup would have done: moves on to the next item and ends the
        // stage's wait, which would otherwise have no button left to end it.
        setItem();
        releaseStage();
        return;
    }
    _stage->addChild(popup, kPopupZOrder);
    _itemPopup = popup;
    const PopupBoard opened = addPopupBoard(popup, _assetFolder + "valentine_specific_machine_gift_added-popup");
    _itemPopupDimmer = opened.dimmer;
    _itemPopupPicture = opened.board;
    const Size board = opened.size;
    const Vec2 centre = windowCentre();
    _myCollectionButton =
        button(_assetFolder + "valentine_button-My-Collection", this,
               menu_selector(ValentineStageManager::closeGetPopupAndShowValentineCollection), 240.f, 70.f);
    _itemCloseButton = button(_assetFolder + "valentine_button-X", this,
                              menu_selector(ValentineStageManager::closeGetPopupAndContinueMachine), 60.f, 60.f);
    if (_myCollectionButton) _myCollectionButton->setTag(kMyCollectionTag);
    if (_itemCloseButton) _itemCloseButton->setTag(kItemCloseTag);
    const float buttonHeight = _myCollectionButton ? _myCollectionButton->getContentSize().height : 70.f;
    if (_myCollectionButton) {
        // On a 440 high board with a 70 high button the offset is -220 + 42 = -178, just inside
        // the lower edge. The close button below goes to the upper right: 257.3 across and 154 up
        // on a 620 by 440 board.
        _myCollectionButton->setPosition(centre + Vec2(0.f, -0.5f * board.height + 0.6f * buttonHeight));
    }
    if (_itemCloseButton) _itemCloseButton->setPosition(centre + Vec2(0.415f * board.width, 0.35f * board.height));
    _itemPopupMenu = addPopupMenu(popup, _myCollectionButton, _itemCloseButton);
    // The number is still that of the item just won, because setItem runs again only when the
    // popup closes.
    _itemPopupItem = addItemPicture(popup, itemPictureName(_currentItemNumber), buttonHeight);
    if (_itemPopupItem) {
        addEffect(_itemPopupItem, "ValentineGiftHearts");
        popIn(_itemPopupItem, 0.1f, 0.1f);
    }
    popIn(_itemPopupPicture, 0.05f, 0.05f);
    popIn(_myCollectionButton, 0.05f, 0.05f);
    popIn(_itemCloseButton, 0.05f, 0.05f);
}

// The item grows for 0.5 s, rests 0.7 s and shrinks for 0.5 s. The move starts at 1.2 s and also
// takes 0.5 s, so the item reaches the button at 1.7 s, just as its scale gets to zero, and then
// `arrived` is called.
void ValentineStageManager::flyItemToCollectionButton(void (ValentineStageManager::*arrived)()) {
    Node* item = _itemPopupItem;
    // With nothing to fly or nowhere to fly to, the next step runs at once, so the close still
    // completes and the machine is not left waiting.
    if (!item || !_myCollectionButton) {
        (this->*arrived)();
        return;
    }
    item->runAction(Sequence::create(EaseIn::create(ScaleTo::create(0.5f, 1.25f), 2.f), DelayTime::create(0.7f),
                                     ScaleTo::create(0.5f, 0.f), nullptr));
    Node* parent = item->getParent();
    // The target is computed in the space of the item's parent, because MoveTo works on the item's
    // own position.
    const Vec2 target = parent ? parent->convertToNodeSpace(worldPosition(_myCollectionButton)) : item->getPosition();
    // On the manager: the arrival may take the popup, and the item with it, away.
    runAction(Sequence::create(DelayTime::create(1.2f), TZFuncHelper::create([this, target] {
                                   // The item is looked up through the member again, since the
                                   // popup may have been removed during the 1.2 s; removeItemPopup
                                   // clears the pointer.
                                   addEffect(_itemPopupItem, "ValentineGiftDisappear");
                                   if (_itemPopupItem) _itemPopupItem->runAction(MoveTo::create(0.5f, target));
                               }),
                               DelayTime::create(0.5f), TZFuncHelper::create([this, arrived] { (this->*arrived)(); }),
                               nullptr));
}

void ValentineStageManager::closeGetPopupAndShowValentineCollection(Ref*) {
    if (!_itemPopup) return;
    // _itemPopup stays set during the whole flight, so the check above does not stop a second tap.
    // Disabling both buttons does, and it also keeps the other close from starting.
    disable(_myCollectionButton);
    disable(_itemCloseButton);
    click();
    flyItemToCollectionButton(&ValentineStageManager::openGalleryFromItemPopup);
}

void ValentineStageManager::openGalleryFromItemPopup() {
    play(kBlingSound);
    if (!_stage) return;
    ValentineGallery* gallery = ValentineGallery::create();
    if (!gallery) {
        SmartLogger::log("ValentineStageManager::openGalleryFromItemPopup - no gallery, back to the machine");
        closeGetPopupInstantlyAndContinueMachine();
        return;
    }
    gallery->showOnlyBackButton();
    // The item popup stays open and the stage keeps waiting while the gallery is up; its back
    // button ends both through this callback.
    gallery->registerOnBackPressedCallback(
        this, callfunc_selector(ValentineStageManager::closeGetPopupInstantlyAndContinueMachine));
    _stage->addChild(gallery, kPopupZOrder);
}

void ValentineStageManager::closeGetPopupAndContinueMachine(Ref*) {
    if (!_itemPopup) return;
    // Moving on this early does not alter the popup, whose picture was already made for the won
    // item.
    setItem();
    disable(_myCollectionButton);
    disable(_itemCloseButton);
    click();
    flyItemToCollectionButton(&ValentineStageManager::shrinkItemPopupAndContinue);
}

void ValentineStageManager::shrinkItemPopupAndContinue() {
    play(kBlingSound);
    popOut(_itemPopupPicture);
    popOut(_myCollectionButton);
    popOut(_itemCloseButton);
    // The wait matches the length of popOut. The popup is removed before the stage is released, so
    // the machine does not resume beneath it.
    runAction(Sequence::create(DelayTime::create(0.2f), TZFuncHelper::create([this] {
                                   removeItemPopup();
                                   releaseStage();
                               }),
                               nullptr));
}

void ValentineStageManager::closeGetPopupInstantlyAndContinueMachine() {
    setItem();
    disable(_myCollectionButton);
    disable(_itemCloseButton);
    removeItemPopup();
    releaseStage();
}

void ValentineStageManager::removeItemPopup() {
    // The members are cleared before the removal, so code that runs during or after it finds null
    // and not nodes that are gone. The buttons and pictures leave with the popup that holds them.
    ModalLayer* popup = _itemPopup;
    _itemPopup = nullptr;
    _itemPopupPicture = nullptr;
    _myCollectionButton = nullptr;
    _itemCloseButton = nullptr;
    _itemPopupDimmer = nullptr;
    _itemPopupItem = nullptr;
    _itemPopupMenu = nullptr;
    if (popup) popup->removeFromParentAndCleanup(true);
}

void ValentineStageManager::releaseStage() {
    // Once per won item: a second close (the gallery's back after the popup went) releases nothing more.
    if (!_stageWaiting || !_stage) return;
    // Cleared before stopWaiting, so that a call coming back here from the resumed machine does
    // not release it twice.
    _stageWaiting = false;
    _stage->stopWaiting();
}

// ---- the first-time popup ---------------------------------------------------------------------------------

void ValentineStageManager::showFirstTimeExperience() {
    // At most one first-time popup is open at a time. Unlike the item popup, this one does not put
    // the stage into waiting, so its close has nothing to release.
    if (!_stage || _firstTimePopup) return;
    play(kPopSound);
    ModalLayer* popup = ModalLayer::create();
    if (!popup) {
        SmartLogger::log("ValentineStageManager::showFirstTimeExperience - no popup");
        return;
    }
    _stage->addChild(popup, kFirstTimePopupZOrder);
    _firstTimePopup = popup;
    const PopupBoard opened = addPopupBoard(popup, _assetFolder + "valentine_specific_machine-popup");
    _firstTimeDimmer = opened.dimmer;
    _firstTimePicture = opened.board;
    const Size board = opened.size;
    const Vec2 centre = windowCentre();
    _playButton = button(_assetFolder + "valentine_button-Play", this,
                         menu_selector(ValentineStageManager::removeFirstTimeExperience), 200.f, 70.f);
    _firstTimeCloseButton = button(_assetFolder + "valentine_button-X", this,
                                   menu_selector(ValentineStageManager::removeFirstTimeExperience), 60.f, 60.f);
    if (_playButton) _playButton->setTag(kPlayButtonTag);
    if (_firstTimeCloseButton) _firstTimeCloseButton->setTag(kFirstTimeCloseTag);
    const float buttonHeight = _playButton ? _playButton->getContentSize().height : 70.f;
    if (_playButton) {
        // On a 440 high board with a 70 high button the offset is -3.5 across and -220 + 21 = -199
        // down, lower than the button of the item popup.
        _playButton->setPosition(centre + Vec2(-0.05f * buttonHeight, -0.5f * board.height + 0.3f * buttonHeight));
    }
    if (_firstTimeCloseButton) {
        _firstTimeCloseButton->setPosition(centre + Vec2(0.415f * board.width, 0.325f * board.height));
    }
    addPopupMenu(popup, _playButton, _firstTimeCloseButton);
    // The item picture is not kept in a member: it takes no part in the closing animation and
    // disappears with the popup. A missing picture comes back null, which popIn ignores.
    popIn(addItemPicture(popup, itemPictureName(_currentItemNumber), buttonHeight), 0.05f, 0.05f);
    popIn(_firstTimePicture, 0.05f, 0.05f);
    popIn(_playButton, 0.05f, 0.05f);
    popIn(_firstTimeCloseButton, 0.05f, 0.05f);
}

void ValentineStageManager::removeFirstTimeExperience(Ref*) {
    if (!_firstTimePopup) return;
    // Play and close share this handler, and _firstTimePopup stays set until the delayed step, so
    // disabling both buttons is what stops a second tap from running the close twice.
    disable(_playButton);
    disable(_firstTimeCloseButton);
    click();
    popOut(_firstTimePicture);
    popOut(_playButton);
    popOut(_firstTimeCloseButton);
    runAction(Sequence::create(DelayTime::create(0.2f),
                               TZFuncHelper::create([this] { removeFirstTimeExperienceCallBlock(); }), nullptr));
}

void ValentineStageManager::removeFirstTimeExperienceCallBlock() {
    ModalLayer* popup = _firstTimePopup;
    _firstTimePopup = nullptr;
    _firstTimePicture = nullptr;
    _playButton = nullptr;
    _firstTimeCloseButton = nullptr;
    _firstTimeDimmer = nullptr;
    // Stored only here, once the popup is really closed. If the machine is left while it is open
    // or still shrinking, the flag stays unset and the item is presented again on the next visit.
    AppSettings::setDidTryToCollectValentineItem(_currentItemName, true);
    if (popup) popup->removeFromParentAndCleanup(true);
}
