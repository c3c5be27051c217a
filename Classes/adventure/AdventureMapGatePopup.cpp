/*
 * Builds the popup once, grows it out of the gate, and ends in one of two calls on the map.
 * initWith stores the map, gate and chapter, and buildContent then fixes the price and the set of
 * buttons, which stay the same for the popup's life. Both button handlers pass through the
 * _closing flag, so one press decides the outcome. Closing runs shrinkIntoGate, whose last action
 * calls the map's onGatePopupClosed; buying calls completeChapterWithGems and shrinks only if that
 * returns false.
 */
#include "adventure/AdventureMapGatePopup.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/ButtonPictures.h"
#include "tools/Tools.h"

namespace {
// Bare names, not paths: the map resolves each one when a sprite, label or button is made.
constexpr const char* kFont = "adventure_map_stage_number_font";
constexpr const char* kBackground = "gate_popup_gate-popup";
// The order bronze, silver, gold matters: buildContent picks medals by index.
constexpr const char* kMedals[3] = {"gate_popup_gate-medal-bronze", "gate_popup_gate-medal-silver",
                                    "gate_popup_gate-medal-gold"};
constexpr const char* kTick = "gate_popup_gate-medal-glowing-V";
// The buttons' pictures, static and pressed.
constexpr ButtonPictures kKeepSpinning{"gate_popup_keep_spinning_static", "gate_popup_keep_spinning_pressed"};
constexpr ButtonPictures kCompleteChapter{"gate_popup_complete_chapter_static", "gate_popup_complete_chapter_pressed"};
constexpr ButtonPictures kOk{"gate_popup_button-ok-static", "gate_popup_button-ok-pressed"};
constexpr ButtonPictures kClose{"gate_popup_button-X-static", "gate_popup_button-X-pressed"};
}  // namespace

// Example: chapter 2 with 10 stages and 10 bronze, 6 silver and 1 gold held lacks 0, 4 and 9
// medals, so the price is (2 + 4) * (0 + 4 * 4 + 7 * 9) = 474. Without a manager the price is 0.
int AdventureMapGatePopup::priceToCompleteChapter(const AdventureModeChallengeManager* manager, int chapter) {
    if (!manager) return 0;
    const int n = static_cast<int>(manager->getStageIndicesForChapter(chapter)->count());
    const AdventureModeMedals held = manager->getProgressToNextChapter(chapter);
    // Clamped at 0 so that a surplus of one medal cannot lower the price of the others.
    const auto missing = [n](int count) { return std::max(0, n - count); };
    return (chapter + 4) * (missing(held.bronze) + 4 * missing(held.silver) + 7 * missing(held.gold));
}

float AdventureMapGatePopup::priceLabelScale(int price) {
    return price <= 999 ? 0.82f : 0.84f;
}

// Must stay in step with buildContent: the same isChapterLocked test picks the buttons, and a
// picture added there has to be listed here to be decoded in advance. A null map gives an empty
// list.
std::vector<std::string> AdventureMapGatePopup::pictures(AdventureMapLayer* map, int chapter) {
    if (!map) return {};
    const bool offersPurchase = !AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter);
    std::vector<const char*> names = {kBackground, kMedals[0], kMedals[1], kMedals[2], kTick};
    for (const ButtonPictures& button : offersPurchase
                                            ? std::vector<ButtonPictures>{kKeepSpinning, kCompleteChapter, kClose}
                                            : std::vector<ButtonPictures>{kOk, kClose}) {
        names.push_back(button.normal);
        names.push_back(button.pressed);
    }
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(map->getMapImageFullPathWithName(name));
    return paths;
}

// The popup comes back autoreleased, so the caller has to add it to a parent to keep it alive.
AdventureMapGatePopup* AdventureMapGatePopup::create(AdventureMapLayer* map, qx::Sprite* gate, int chapter) {
    auto* popup = new (std::nothrow) AdventureMapGatePopup();
    if (popup && popup->initWith(map, gate, chapter)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool AdventureMapGatePopup::initWith(AdventureMapLayer* map, qx::Sprite* gate, int chapter) {
    // Later methods use _map and _gate without checking them, so a null one must be refused here.
    if (!map || !gate || !qx::Layer::init()) return false;
    _map = map;
    _gate = gate;
    _chapter = chapter;
    // Needed before buildContent, which takes the window's centre from this size.
    setContentSize(qx::Director::getInstance()->getWinSize());
    // Its buttons come first; every other touch stops here, so nothing under it is tapped while it is up.
    setTouchPriority(kTouchPriority + 1);
    setTouchEnabled(true);
    Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 200.f);
    _container = qx::Node::create();
    addChild(_container, 6);
    buildContent();
    // Grows out of the gate.
    _container->setPosition(gateWorldPosition());
    // The content is laid out in window coordinates, so the container's final place is zero at
    // scale 1. At scale 0 everything collapses onto the container's origin, which is why that
    // origin starts on the gate.
    _container->setScale(0.f);
    _container->runAction(
        qx::Spawn::create(qx::MoveTo::create(kGrowSeconds, qx::Vec2::ZERO), qx::ScaleTo::create(kGrowSeconds, 1.f)));
    return true;
}

// The result is used directly as the container's position, which fits as long as the popup itself
// sits unmoved and unscaled at the world's origin. It is worked out again on closing, so the gate
// must outlive the popup's shrinking.
qx::Vec2 AdventureMapGatePopup::gateWorldPosition() const {
    return _gate->getParent() ? _gate->getParent()->convertToWorldSpace(_gate->getPosition()) : _gate->getPosition();
}

// May return null; buildContent then leaves that button out and goes on.
qx::MenuItem* AdventureMapGatePopup::makeButton(const char* normal, const char* pressed, int tag, bool purchase) {
    qx::MenuItemImage* item = qx::MenuItemImage::create(
        _map->getMapImageFullPathWithName(normal), _map->getMapImageFullPathWithName(pressed), this,
        purchase ? menu_selector(AdventureMapGatePopup::onCompleteChapter)
                 : menu_selector(AdventureMapGatePopup::onClose));
    if (item) item->setTag(tag);
    return item;
}

void AdventureMapGatePopup::buildContent() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const AdventureModeMedals required = manager->getRequiredProgressToNextChapter(_chapter);
    const AdventureModeMedals held = manager->getProgressToNextChapter(_chapter);
    // Kept in _price so that the label shows the same amount that onCompleteChapter later passes
    // to the map.
    _price = priceToCompleteChapter(manager, _chapter);
    _offersPurchase = !manager->isChapterLocked(_chapter);

    const qx::Size win = getBoundingBox().size;
    const qx::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    // Stays empty when the background is missing, which puts the X at the centre.
    qx::Size p;
    if (qx::Sprite* picture = _map->createMapSpriteWithName(kBackground)) {
        picture->setPosition(centre);
        _container->addChild(picture);
        p = picture->getContentSize();
    }

    qx::Menu* menu = qx::Menu::create();
    menu->setPosition(qx::Vec2::ZERO);
    // Lower numbers are served first, so the menu at -259 gets a press before the layer at -258
    // claims it.
    menu->setTouchPriority(kTouchPriority);
    _container->addChild(menu, 1);
    if (_offersPurchase) {
        if (qx::MenuItem* keep = makeButton(kKeepSpinning.normal, kKeepSpinning.pressed, kKeepSpinningTag, false)) {
            const qx::Size b = keep->getContentSize();
            // Offsets scale with the button's own size. For 200 x 60 buttons and a centre of (500,
            // 300), this one lands at (628, 120), the purchase button at (412, 120) and its price
            // at (481, 120).
            keep->setPosition(qx::Vec2(centre.x + b.width * 0.64f, centre.y - b.height * 3.f));
            menu->addChild(keep);
        }
        if (qx::MenuItem* buy =
                makeButton(kCompleteChapter.normal, kCompleteChapter.pressed, kCompleteChapterTag, true)) {
            const qx::Size b = buy->getContentSize();
            buy->setPosition(qx::Vec2(centre.x - b.width * 0.44f, centre.y - b.height * 3.f));
            menu->addChild(buy);
            _priceLabel = _map->createMapFontWithName(kFont, std::to_string(_price));
            if (_priceLabel) {
                _priceLabel->setScale(priceLabelScale(_price));
                _priceLabel->setPosition(buy->getPosition() + qx::Vec2(b.width * 0.345f, 0.f));
                _container->addChild(_priceLabel, 2);
            }
        }
    } else if (qx::MenuItem* ok = makeButton(kOk.normal, kOk.pressed, kOkTag, false)) {
        ok->setPosition(qx::Vec2(centre.x, centre.y - ok->getContentSize().height * 2.8f));
        menu->addChild(ok);
    }
    if (qx::MenuItem* close = makeButton(kClose.normal, kClose.pressed, kCloseTag, false)) {
        close->setPosition(qx::Vec2(centre.x + p.width * 0.46f, centre.y + p.height * 0.44f));
        menu->addChild(close);
    }

    qx::Sprite* bronze = _map->createMapSpriteWithName(kMedals[0]);
    qx::Sprite* silver = _map->createMapSpriteWithName(kMedals[1]);
    qx::Sprite* gold = _map->createMapSpriteWithName(kMedals[2]);
    // The bronze width spaces both outer medals, keeping the row symmetrical around silver.
    const float bronzeWidth = bronze ? bronze->getContentSize().width : 0.f;
    const float y = centre.y - (silver ? silver->getContentSize().height : 0.f) * 0.1f;
    addMedal(bronze, 1, qx::Vec2(centre.x - bronzeWidth * 1.2f, y), held.bronze, required.bronze);
    addMedal(silver, 2, qx::Vec2(centre.x, y), held.silver, required.silver);
    addMedal(gold, 3, qx::Vec2(centre.x + bronzeWidth * 1.2f, y), held.gold, required.gold);
}

// The label is the medal's child and moves with it, while the tick is the container's child, one
// level above the medal. A missing medal picture drops its label and tick too.
void AdventureMapGatePopup::addMedal(qx::Sprite* medal, int tag, const qx::Vec2& at, int held, int required) {
    if (!medal) return;
    if (medal->getTexture()) medal->getTexture()->setAntiAliasTexParameters();
    medal->setPosition(at);
    _container->addChild(medal, 1, tag);
    // The held count is capped for display: 12 held of 10 required reads "10/10".
    const std::string text = std::to_string(std::min(held, required)) + "/" + std::to_string(required);
    if (qx::LabelBMFont* label = _map->createMapFontWithName(kFont, text)) {
        const qx::Size m = medal->getContentSize();
        // In the medal's own coordinates, so the negative height puts the label's centre below the
        // bottom edge: 15 under a medal 100 high.
        label->setPosition(qx::Vec2(m.width * 0.5f, m.height * -0.15f));
        label->setScale(Tools::isHighRes() ? 1.f : 0.5f);
        medal->addChild(label, 0, 0);
    }
    // A requirement of 0 counts as met and gets its tick.
    if (held < required) return;
    if (qx::Sprite* tick = _map->createMapSpriteWithName(kTick)) {
        tick->setPosition(at);
        _container->addChild(tick, 2);
    }
}

void AdventureMapGatePopup::shrinkIntoGate(bool giveTouchesBack) {
    // A press can come while the popup is still growing; the old move and scale would otherwise
    // run against the new ones.
    _container->stopAllActions();
    _container->runAction(qx::MoveTo::create(kGrowSeconds, gateWorldPosition()));
    AdventureMapLayer* map = _map;
    // The move and this scale run side by side for the same time, so the map is told only once the
    // content has vanished into the gate.
    _container->runAction(qx::Sequence::create(
        qx::ScaleTo::create(kGrowSeconds, 0.f),
        qx::CallFunc::create([this, map, giveTouchesBack] { map->onGatePopupClosed(this, giveTouchesBack); }),
        nullptr));
}

// Claims the touch whatever its position, also during the shrinking.
bool AdventureMapGatePopup::ccTouchBegan(qx::Touch*, qx::Event*) {
    return true;
}

void AdventureMapGatePopup::onClose(qx::Ref*) {
    // The buttons remain in place for the half second of shrinking. Without this check a second
    // press would restart the animation, or a purchase could follow a close.
    if (_closing) return;
    _closing = true;
    shrinkIntoGate(true);
}

void AdventureMapGatePopup::onCompleteChapter(qx::Ref*) {
    if (_closing) return;
    // Set before the payment so that another press cannot pay twice, and never cleared. After a
    // successful call nothing here touches the popup again; keep it so, since the map that owns it
    // is being rebuilt.
    _closing = true;
    // Short of gems the gem store opens (its closing gives the touches back); else the map is rebuilt.
    if (!_map->completeChapterWithGems(_chapter, _price)) shrinkIntoGate(false);
}
