/*
 * Offers a reward for an email address. A tap on either tap area opens the address dialog, and
 * onEmailEntered() takes its answer; onSend() checks the address and posts it, and a "success"
 * reply pays the record's currencies and closes the popup. An invalid address or a refused reply
 * shows an alert and leaves the popup open for another try. The closing flag shuts out late dialog
 * answers, _rewardGiven a second payment. init() builds the holders and the menu, and
 * updateBorder() has to follow it to attach the menu.
 */
#include "lobby/EmailPromoLayer.h"

#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "net/HttpResponse.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/EmailPromoData.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

EmailPromoLayer* s_instance = nullptr;

constexpr const char* kInvalidAddress = "The email address you have entered is invalid, please try again";
constexpr const char* kRegistrationFailed = "There was a problem processing your email, please try again";

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

}  // namespace

EmailPromoLayer* EmailPromoLayer::create() {
    auto* layer = new (std::nothrow) EmailPromoLayer();
    if (layer && layer->init()) {
        // Needed even without a record: init() leaves the menu without a parent, and this call
        // attaches it.
        layer->updateBorder();
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

EmailPromoLayer* EmailPromoLayer::createWithPromoData(EmailPromoData* record) {
    auto* layer = new (std::nothrow) EmailPromoLayer();
    if (layer && layer->initWithPromoData(record)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool EmailPromoLayer::initWithPromoData(EmailPromoData* record) {
    // Retained before the old one is released, so passing the record already held does not destroy
    // it in between. The destructor gives the reference back, also when init() fails and the layer
    // is deleted. A null record is accepted and means the frameless look, no request and no
    // reward.
    if (record) record->retain();
    QX_SAFE_RELEASE(_record);
    _record = record;
    _oldBorder = record && record->isOldBorder();
    if (!init()) return false;
    updateBorder();
    return true;
}

bool EmailPromoLayer::init() {
    if (!initPromoPopup()) return false;
    const Size window = Director::getInstance()->getWinSize();
    _shadow = addBackdrop();

    _framedHolder = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    _framedHolder->setPosition(Vec2(0.f, 0.f));
    addChild(_framedHolder, 1);
    // Without its back image the layout falls back to the window's size.
    _backImage = framePicture(kBackImage);
    _backImage->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    _framedHolder->addChild(_backImage);
    Sprite* border = framePicture(kBorderImage);
    border->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    _framedHolder->addChild(border, 3);

    _framelessHolder = Node::create();
    _framelessHolder->setContentSize(window);
    _framelessHolder->setPosition(Vec2(0.f, 0.f));
    addChild(_framelessHolder, 1);

    Size back = _backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = window;
    const Vec2 backPosition = _backImage->getPosition();

    _closeButton = createCloseButton(menu_selector(EmailPromoLayer::onClose));
    // With a back image of 460 by 430 centred in a 1024 by 768 window the button lies at 512 + 200
    // = 712 and 384 + 200 = 584, just inside the image's upper right corner.
    _closeButton->setPosition(Vec2(backPosition.x + back.width / 2.3f, backPosition.y + back.height / 2.15f));

    _lowerTapArea = MenuItem::create(this, menu_selector(EmailPromoLayer::showDialog));
    _lowerTapArea->setContentSize(Size(window.width, window.height * 0.8f));
    _lowerTapArea->setAnchorPoint(Vec2(0.f, 0.f));
    _lowerTapArea->setPosition(Vec2(0.f, 0.f));

    _bottomTapArea = MenuItem::create(this, menu_selector(EmailPromoLayer::showDialog));
    // The lowest fifth of the back image, measured from its lower left corner: 460 by 430 in the
    // same window gives an area of 460 by 86 at (282, 169).
    _bottomTapArea->setContentSize(Size(back.width, back.height / 5.f));
    _bottomTapArea->setAnchorPoint(Vec2(0.f, 0.f));
    _bottomTapArea->setPosition(Vec2(backPosition.x - back.width / 2.f, backPosition.y - back.height / 2.f));

    // The menu serves the lowest z first: the close button sits below the tap areas, so a tap on it
    // closes instead of opening the dialog through the areas it overlaps.
    _menu = Menu::create();
    _menu->setPosition(Vec2(0.f, 0.f));
    _menu->setTouchPriority(ModalLayer::kTouchPriority);
    _menu->addChild(_closeButton, 0);
    _menu->addChild(_bottomTapArea, 1);
    _menu->addChild(_lowerTapArea, 2);

    s_instance = this;
    return true;
}

EmailPromoLayer::~EmailPromoLayer() {
    SmartLogger::log("EmailPromoLayer::~EmailPromoLayer");
    QX_SAFE_RELEASE(_record);
    _record = nullptr;
    _email.clear();
    removeAllChildren();
    // A newer popup may have taken the pointer over in its init(), and the end of the older one
    // must not clear that.
    if (s_instance == this) s_instance = nullptr;
}

EmailPromoLayer* EmailPromoLayer::getInstance() {
    SmartLogger::log("EmailPromoLayer::EmailPromoLayer");
    return s_instance;
}

Node* EmailPromoLayer::pictureHolder() const {
    return _oldBorder ? static_cast<Node*>(_framedHolder) : _framelessHolder;
}

void EmailPromoLayer::updateBorder() {
    // The menu exists once init() has run. Depth 4 below keeps it above the promo picture at 2 and
    // the border at 3.
    if (!_menu) return;
    if (_menu->getParent()) _menu->removeFromParentAndCleanup(false);
    _framedHolder->setVisible(_oldBorder);
    pictureHolder()->addChild(_menu, 4);
}

bool EmailPromoLayer::placePromoPicture(Sprite* picture) {
    const Size window = Director::getInstance()->getWinSize();
    Size back = _backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = window;
    const Size size = picture->getContentSize();
    // Width and height are scaled separately, so the picture fills the back image exactly and may
    // be distorted: 920 by 1075 on 460 by 430 gives 0.5 and 0.4. The picture's size is a divisor
    // and must not be zero.
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    picture->setPosition(Vec2(window.width / 2.f - Tools::getLeftMargin(), window.height / 2.f));
    pictureHolder()->addChild(picture, 2);
    return true;
}

void EmailPromoLayer::runEntrance() {
    playSound(kOpenSound);
    // Taps are blocked until the close button has faded in, at 0.38 + 0.3 = 0.68 s.
    _menu->setEnabled(false);
    if (promoPicture) {
        Tools::scaleRecursivelyFrom(promoPicture, 0.28f, 1.08f, 0.f);
        Tools::fadeRecursivelyFrom(promoPicture, 0.35f, 135.f, 0.f);
    }
    _closeButton->setOpacity(0);
    Menu* menu = _menu;
    _closeButton->runAction(Sequence::create(DelayTime::create(0.38f), FadeTo::create(0.3f, 255),
                                             CallFunc::create([this, menu] {
                                                 // A closing begun meanwhile has disabled the menu,
                                                 // and enabling it here would let taps through again.
                                                 if (!closing) menu->setEnabled(true);
                                             }),
                                             nullptr));
}

void EmailPromoLayer::showDialog(Ref*) {
    if (closing) return;
    Tools::showEmailDialog(kDialogKind);
}

void EmailPromoLayer::onEmailEntered(const std::string& text) {
    if (text.empty()) return;
    // Once the popup is going, an answer of a dialog opened before changes nothing.
    if (closing) {
        SmartLogger::log("EmailPromoLayer::onEmailEntered - the offer is closing, answer ignored");
        return;
    }
    if (text == kCancelAnswer) {
        // At once, without the closing animation.
        closing = true;
        removePromo();
        return;
    }
    _email = text;
    onSend();
}

void EmailPromoLayer::onSend() {
    const std::string promoId = _record ? _record->getPromoId() : std::string();
    const std::string placement = _record ? _record->getPlacement() : std::string();
    // Reported before the address is checked, so invalid ones count too. Without a record both
    // texts are empty, and the method ends after the reports.
    reportPromoActionDictionary(promoId, placement);
    SmartLogger::log("Email promo send pressed");
    Dictionary* idOnly = Dictionary::create();
    idOnly->setObject(String::create(promoId), "promoId");
    AnalyticX::reportQXEvent(kActionEvent, "parameters", idOnly);
    if (!_record) return;
    if (Tools::IsValidEmail(_email)) {
        sendEmailToServer();
    } else {
        Tools::dispAlertViewMessage(kInvalidAddress, "Error", "");
    }
}

void EmailPromoLayer::sendEmailToServer() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["email"] = _email;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(fields), kRequestTag, this,
                                           callfuncO_selector(EmailPromoLayer::responseSendEmailToServer));
}

void EmailPromoLayer::responseSendEmailToServer(Ref* response) {
    auto* delivered = dynamic_cast<HttpResponse*>(response);
    SmartLogger::log("EmailPromoLayer::responseSendEmailToServer - status %lld",
                     delivered ? static_cast<long long>(delivered->getStatus()) : -1LL);
    HttpResponse* reply = ReplyReader::answered(response);
    if (!reply) return;
    // The reward is the popup's once: a second submission answered "success" (two taps, two addresses) pays
    // nothing more.
    if (_rewardGiven) {
        SmartLogger::log("EmailPromoLayer::responseSendEmailToServer - the reward was given, reply ignored");
        return;
    }
    rapidjson::Document document;
    std::string status;
    // Three cases share one alert: an unreadable body, no status text, and a status other than
    // "success". They are tested in that order, so the status is looked up only after the body was
    // read. The log names the status only when there is one.
    if (!ReplyReader::readBody(reply->getBody(), document, "EmailPromoLayer::responseSendEmailToServer") ||
        !ReplyReader::readString(document, "status", status) || status != "success") {
        if (document.IsObject() && !status.empty())
            SmartLogger::log("EmailPromoLayer::responseSendEmailToServer - status %s", status.c_str());
        Tools::dispAlertViewMessage(kRegistrationFailed, "Error", "");
        return;
    }
    // A success that arrives while the popup is closing still pays, as closing is not tested here.
    // The reward comes first because the flying pictures are put on the popup's parent, which is
    // lost at removal.
    giveReward();
    closePromo();
}

void EmailPromoLayer::giveReward() {
    if (_rewardGiven || !_record) return;
    // Set before the balances change, so that a call arriving from within one of those updates
    // cannot pay again.
    _rewardGiven = true;
    const int64_t coins = _record->getCoins();
    const int gems = _record->getGems();
    const int64_t blackDiamonds = _record->getBlackDiamonds();
    // The balances take any amount but 0, while pictures fly only for amounts above 0. The counts
    // passed below are pictures, not currency: 5000 coins still send 15.
    if (coins != 0) Tools::addToCoinBalance(coins, "EmailPromoLayer::giveReward");
    if (gems != 0) Tools::addToGemBalance(gems, "EmailPromoLayer::giveReward");
    if (blackDiamonds != 0) Tools::addToBlackDiamondsBalance(blackDiamonds, "EmailPromoLayer::giveReward");
    const Size window = Director::getInstance()->getWinSize();
    // In a window 1024 wide, gems and black diamonds fly to x 512 when the page state is 1 and to
    // 358.4 otherwise.
    const float counterX = g_nPageState == 1 ? 0.5f * window.width : 0.35f * window.width;
    if (coins > 0) shootCurrency("coins", 15, Vec2(20.f, window.height - 20.f));
    if (gems > 0) shootCurrency("gems", 10, Vec2(counterX, window.height - 20.f));
    if (blackDiamonds > 0) shootCurrency("black_diamonds", 10, Vec2(counterX, window.height - 20.f));
}

void EmailPromoLayer::shootCurrency(const std::string& kind, int count, const Vec2& target) {
    std::string image;
    if (kind == "coins") {
        image = Tools::imageNameForUniAssetSizeName("Coin");
    } else if (kind == "gems") {
        image = Tools::imageNameForName("Others/CurrencySymbols/gem");
    } else if (kind == "black_diamonds") {
        image = Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_blackDiamond");
    } else {
        return;
    }
    // On the parent, so the flight outlives the popup.
    Node* parent = getParent();
    if (!parent) return;
    const Size window = Director::getInstance()->getWinSize();
    Tools::shootCoins(Vec2(window.width / 2.f, window.height / 2.f), target, count, parent, 100, image);
}

void EmailPromoLayer::onClose(Ref*) {
    SmartLogger::log("Email promo close button pressed");
    AnalyticX::reportQXEvent("Email promo close button pressed");
    closePromo();
}

// Returns the seconds to allow for the animation: 0.15 for the shrink, or for the delay that
// replaces it without a picture, then 0.14 for the fade, 0.29 together. If either step gets
// longer, the result has to grow with it.
float EmailPromoLayer::runClosing() {
    // The whole menu: the lower tap area would otherwise still open the dialog during the animation.
    _menu->setEnabled(false);
    _closeButton->setEnabled(false);
    _bottomTapArea->setEnabled(false);
    if (_shadow) {
        _shadow->removeFromParentAndCleanup(true);
        _shadow = nullptr;
    }
    playSound(kCloseSound);
    _closeButton->runAction(ScaleTo::create(0.12f, 0.5f));
    Node* animated = promoPicture ? static_cast<Node*>(promoPicture) : this;
    // ScaleTo ends at an absolute scale, so the target is built from the current one: 0.5 by 0.4
    // shrinks to 0.125 by 0.1 and keeps the stretch given by placePromoPicture(). A plain 0.25
    // would change the proportions.
    FiniteTimeAction* shrink = promoPicture
                                   ? static_cast<FiniteTimeAction*>(ScaleTo::create(
                                         0.15f, promoPicture->getScaleX() * 0.25f, promoPicture->getScaleY() * 0.25f))
                                   : static_cast<FiniteTimeAction*>(DelayTime::create(0.15f));
    animated->runAction(
        Sequence::create(shrink, CallFunc::create([this] { Tools::fadeRecursively(this, 0.14f, 0.f); }), nullptr));
    return 0.3f;
}

void EmailPromoLayer::removePromo() {
    SmartLogger::log("Email promo removed");
    PromoPopupLayer::removePromo();
}
