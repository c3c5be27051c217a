/*
 * Walks the player through a rating prompt: each answer takes down one popup and either puts up
 * the next or ends the prompt. Creating the container shows the first popup and starts decoding
 * the pictures of both possible followers. One builder lays out all three popups from a small
 * description of pictures and handlers. Buttons reach the container through a shared cell that its
 * destructor empties, because the rate-now popup hangs on the running scene and can outlive the
 * container.
 */
#include "lobby/RateUsLayer.h"

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/PictureButton.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

using Handler = void (RateUsLayer::*)(Ref*);

// What tells one popup from another. It holds bare pointers to names, so they must outlive the
// look; the looks here are static and point at literals. The first choice goes on the left and the
// second on the right.
struct RateUsLayer::PopupLook {
    const char* background;
    const char* first;
    Handler onFirst;
    const char* second;
    Handler onSecond;
    Handler onClose;
};

namespace {

constexpr float kDimSeconds = 0.2f;
constexpr float kDimOpacity = 200.f;

const char* const kLoveUs = "rateus_loveus_bg";
const char* const kRateNow = "rateus_rateus_bg";
const char* const kSorry = "rateus_sorry_bg";
const char* const kRateNowButton = "rateus_ratenow_btn";
const char* const kLaterButton = "rateus_later_btn";
const char* const kContactButton = "rateus_contact_btn";
const char* const kNoThanksButton = "rateus_nothanks_btn";

// The pictures of a popup: its background and its two choices, each with its pressed form.
void addPopupPictures(std::vector<std::string>& pictures, const char* background, const char* first,
                      const char* second) {
    pictures.push_back(Tools::imageNameForName(background));
    for (const char* name : {first, second}) {
        pictures.push_back(Tools::imageNameForName(name));
        // The pressed form must carry the same "_on" suffix that button() adds, otherwise the
        // preloaded names would not be the ones the popup asks for. One call adds five names.
        pictures.push_back(Tools::imageNameForName(std::string(name) + "_on"));
    }
}

// A button of the popup: it reaches the container while the container lives, else it only closes its popup.
// Without its art it is a stand-in of the picture's size (design points), still where a finger finds it.
MenuItem* button(const std::string& name, const Size& standIn, const std::shared_ptr<RateUsLayer*>& self,
                 Handler handler, ModalLayer* popup) {
    // The lambda holds its own share of the cell, so the cell can still be read after the
    // container is destroyed. The popup is captured as a bare pointer, as the button lives inside
    // it.
    return PictureButton::create(
        Tools::imageNameForName(name), Tools::imageNameForName(name + "_on"),
        [self, handler, popup](Ref* sender) {
            // Read at the moment of the tap, not when the button is built: the container may have
            // gone in between.
            if (RateUsLayer* container = *self) {
                (container->*handler)(sender);
            } else if (popup->getParent()) {
                popup->removeFromParentAndCleanup(true);
            }
        },
        standIn, "RateUsLayer");
}

const Size kCloseSize(64.f, 64.f);
const Size kChoiceSize(220.f, 80.f);
const Size kBackgroundSize(640.f, 420.f);

void removeNode(Node* node) {
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

}  // namespace

RateUsLayer* RateUsLayer::create() {
    auto* layer = new (std::nothrow) RateUsLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RateUsLayer::init() {
    const Size win = Director::getInstance()->getWinSize();
    // Goes straight to LayerColor and so skips ModalLayer's own init. The colour is fully
    // transparent; the dimming belongs to the popups.
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    displayDoYouLoveUsPopup();
    decodeAnswersAhead();
    return true;
}

void RateUsLayer::decodeAnswersAhead() {
    // The popup that follows the first answer (rate now after a yes, sorry to hear after a no) is built in the
    // tap's frame: both are decoded on the workers meanwhile.
    std::vector<std::string> followUps;
    addPopupPictures(followUps, kRateNow, kRateNowButton, kLaterButton);
    addPopupPictures(followUps, kSorry, kContactButton, kNoThanksButton);
    TextureCache::getInstance()->preloadImages(followUps);
}

// The cell is emptied first, so that buttons of a rate-now popup still on the scene find null from
// here on.
RateUsLayer::~RateUsLayer() {
    *self = nullptr;
    // Gives back the reference taken in onRateUsYes. The popup is not removed: the scene's
    // reference keeps it on screen.
    if (rateNowPopup) rateNowPopup->release();
}

// The hosts place their content off the window's origin (the lobby is centred): the container's origin is
// put on the window's, so its popups are laid out on the window.
void RateUsLayer::onEnter() {
    ModalLayer::onEnter();
    // Done on entering because the parent is known only then. Under an unscaled parent at (100,
    // 50) in the window, the container goes to (-100, -50).
    if (Node* parent = getParent()) setPosition(parent->convertToNodeSpace(Vec2::ZERO));
}

ModalLayer* RateUsLayer::buildPopup(Node* parent, const PopupLook& look) {
    ModalLayer* popup = ModalLayer::create();
    // The parent is null when the rate-now popup is asked for with no running scene. Callers store
    // the null, and the hide methods accept it.
    if (!popup || !parent) return nullptr;
    popup->setAnchorPoint(Vec2::ZERO);
    popup->setPosition(Vec2::ZERO);
    Tools::initOpaqueBGEffect(popup, kDimSeconds, kDimOpacity, false);
    const Size win = Director::getInstance()->getWinSize();
    Sprite* background =
        StandInPicture::create(Tools::imageNameForName(look.background), kBackgroundSize, "RateUsLayer");
    Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    Size box(win.width * 0.5f, win.height * 0.5f);
    if (background) {
        background->setPosition(centre);
        popup->addChild(background, 1);
        box = background->getContentSize();
    } else {
        SmartLogger::log("RateUsLayer::buildPopup - no picture %s", look.background);
    }
    const Vec2 corner(centre.x - box.width * 0.5f, centre.y - box.height * 0.5f);
    MenuItem* close = button("rateus_x_btn", kCloseSize, self, look.onClose, popup);
    MenuItem* first = button(look.first, kChoiceSize, self, look.onFirst, popup);
    MenuItem* second = button(look.second, kChoiceSize, self, look.onSecond, popup);
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    if (close) {
        const Size size = close->getContentSize();
        // The button's position lies 35% of its size inside the top right corner: 22.4 points in
        // from both edges for a 64 point button.
        close->setPosition(
            Vec2(corner.x + box.width - size.width * 0.35f, corner.y + box.height - size.height * 0.35f));
        menu->addChild(close);
    }
    // The choices go in as a pair or not at all; with one missing, the popup keeps just its close
    // button.
    if (first && second) {
        const float width = first->getContentSize().width;
        const float gap = 1.05f * second->getContentSize().width;
        // Both choices sit evenly about the centre. With a second button 220 wide the gap is 231,
        // so they stand 115.5 points to either side of it.
        const float left = centre.x - gap * 0.5f;
        const float y = corner.y + box.height * 0.2f;
        first->setPosition(Vec2(left, y));
        second->setPosition(Vec2(left + gap, y));
        (void)width;
        menu->addChild(first);
        menu->addChild(second);
    }
    popup->addChild(menu, 2);
    parent->addChild(popup, kPopupZOrder);
    return popup;
}

void RateUsLayer::displayDoYouLoveUsPopup() {
    // The close button counts as a no, so it leads to the sorry popup as well.
    static const PopupLook look{kLoveUs,         "rateus_yes_btn",         &RateUsLayer::onRateUsYes,
                                "rateus_no_btn", &RateUsLayer::onRateUsNo, &RateUsLayer::onRateUsNo};
    hideDoYouLoveUsPopup();
    loveUsPopup = buildPopup(this, look);
}

void RateUsLayer::initLoad() {
    displayDoYouLoveUsPopup();
}

void RateUsLayer::onRateUsYes(Ref*) {
    static const PopupLook look{kRateNow,
                                kRateNowButton,
                                &RateUsLayer::onRateNow,
                                kLaterButton,
                                &RateUsLayer::onMaybeLater,
                                &RateUsLayer::onDeclinedToRate};
    hideDoYouLoveUsPopup();
    // An earlier rate-now popup is released before its pointer is overwritten, which keeps one
    // retain for one release.
    hideThenRateUsPopup();
    Scene* scene = Director::getInstance()->getRunningScene();
    rateNowPopup = buildPopup(scene, look);
    // The scene may drop the popup on its own; the extra reference keeps this pointer valid until
    // hideThenRateUsPopup or the destructor.
    if (rateNowPopup) rateNowPopup->retain();
}

void RateUsLayer::onRateUsNo(Ref*) {
    static const PopupLook look{kSorry,          kContactButton,           &RateUsLayer::onContactUs,
                                kNoThanksButton, &RateUsLayer::onNoThanks, &RateUsLayer::onNoThanks};
    hideDoYouLoveUsPopup();
    // Removed directly and not through hideSorryToHearPopup, which would take the container away
    // too, just before the new popup is added to it.
    if (sorryPopup) removeNode(sorryPopup);
    sorryPopup = buildPopup(this, look);
}

void RateUsLayer::onRateNow(Ref*) {
    PromotionsManager::getPromotionsManager()->getPromoByPlacement(kRateNowPlacement);
    hideThenRateUsPopup();
    removeContainer();
}

void RateUsLayer::onMaybeLater(Ref*) {
    hideThenRateUsPopup();
    removeContainer();
}

// Takes down the popup alone; the container stays on its host, unlike after onMaybeLater.
void RateUsLayer::onDeclinedToRate(Ref*) {
    hideThenRateUsPopup();
}

void RateUsLayer::onContactUs(Ref*) {
    const bool vip = g_sCurrentTheme == "vip_lounge" && AppSettings::getIsVIPRegistered();
    // The scene, not the container, is handed to the feedback screen: hiding the popup below also
    // removes the container and may destroy it.
    Scene* scene = Director::getInstance()->getRunningScene();
    hideSorryToHearPopup();
    if (vip) {
        AppServices::get().showVipFeedbackScreen(scene);
    } else {
        AppServices::get().showFeedbackScreen(scene);
    }
}

void RateUsLayer::onNoThanks(Ref*) {
    hideSorryToHearPopup();
}

void RateUsLayer::hideDoYouLoveUsPopup() {
    ModalLayer* popup = loveUsPopup;
    // The pointer is cleared before the removal, so a call made during it finds no popup.
    loveUsPopup = nullptr;
    removeNode(popup);
}

void RateUsLayer::hideThenRateUsPopup() {
    ModalLayer* popup = rateNowPopup;
    rateNowPopup = nullptr;
    if (!popup) return;
    removeNode(popup);
    // Released after the removal, so the popup stays alive while it is being detached.
    popup->release();
}

void RateUsLayer::hideSorryToHearPopup() {
    ModalLayer* popup = sorryPopup;
    sorryPopup = nullptr;
    removeNode(popup);
    // Hiding this popup ends the whole prompt. It comes last because the container may not survive
    // it.
    removeContainer();
}

// The container may be released by its removal: nothing of it is touched afterwards.
void RateUsLayer::removeContainer() {
    removeNode(this);
}
