/*
 * Collects an e-mail address from the player, registers it with the server and pays the offer's
 * currencies when the server accepts it. A tap opens the dialog, and its answer runs through
 * onEmailEntered(), onSend() and sendEmailToServer(); the reply comes back later in
 * responseSendEmailToServer(), which pays and then closes. The inherited closing flag and
 * _rewardGiven guard that path, because answers and replies can arrive after the popup's state has
 * changed. A refused address or a refused registration shows a message and leaves the popup open
 * for another try.
 */
#include "store/promotions/EmailPromoLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "net/TaskManager.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/EmailPromoData.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Not retained: init() sets it and the destructor clears it, so it never keeps a popup alive.
EmailPromoLayer* s_instance = nullptr;

constexpr const char* kInvalidAddress = "The email address you have entered is invalid, please try again";
constexpr const char* kRegistrationFailed = "There was a problem processing your email, please try again";

}  // namespace

EmailPromoLayer* EmailPromoLayer::create() {
    auto* layer = new (std::nothrow) EmailPromoLayer();
    // Both a failed allocation and a failed init() end at the delete below; deleting null does
    // nothing.
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

EmailPromoLayer* EmailPromoLayer::createWithPromoData(EmailPromoData* record) {
    return createWithRecord(new (std::nothrow) EmailPromoLayer(), &EmailPromoLayer::initWithPromoData, record);
}

bool EmailPromoLayer::initWithPromoData(EmailPromoData* record) {
    // The new record is retained before the old one is released, so passing the record already
    // held cannot free it in between.
    if (record) record->retain();
    QX_SAFE_RELEASE(_record);
    _record = record;
    // Must be set before init(), which hands oldBorder to the frame. No record means false.
    oldBorder = record && record->isOldBorder();
    return init();
}

bool EmailPromoLayer::init() {
    if (!initFramedPopup(kSinglePackFrameFolder, oldBorder, 210.f, true)) return false;
    shiftByLeftMargin();
    const Size window = Director::getInstance()->getWinSize();
    const Size back = backSize();
    const Vec2 backPosition = backImage->getPosition();
    // Offsets are taken from the back image's position: for a back of 460 by 430 the button sits
    // 200 to the right and 200 up.
    closeButton->setPosition(Vec2(backPosition.x + back.width / 2.3f, backPosition.y + back.height / 2.15f));
    actionButton->setContentSize(Size(back.width, back.height / 5.f));

    // The menu serves the lowest z first: the close button and the action area come before this area, so a
    // tap on the close button closes instead of opening the dialog through the area it overlaps.
    _lowerTapArea = MenuItem::create(this, menu_selector(EmailPromoLayer::showDialog));
    // With its anchor and position at the lower left corner, a window 800 high gives an area from
    // 0 to 640, leaving the top fifth free.
    _lowerTapArea->setContentSize(Size(window.width, window.height * 0.8f));
    _lowerTapArea->setAnchorPoint(Vec2(0.f, 0.f));
    _lowerTapArea->setPosition(Vec2(0.f, 0.f));
    menu->addChild(_lowerTapArea, 2);

    // Reached only once the frame is built, so a failed init() leaves the earlier popup
    // registered.
    s_instance = this;
    return true;
}

EmailPromoLayer::~EmailPromoLayer() {
    SmartLogger::log("EmailPromoLayer::~EmailPromoLayer");
    QX_SAFE_RELEASE(_record);
    _record = nullptr;
    _email.clear();
    removeAllChildren();
    // A newer popup may have registered itself by now; its pointer must survive the destruction of
    // this one.
    if (s_instance == this) s_instance = nullptr;
}

EmailPromoLayer* EmailPromoLayer::getInstance() {
    SmartLogger::log("EmailPromoLayer::EmailPromoLayer");
    return s_instance;
}

void EmailPromoLayer::runEntrance() {
    runPopEntrance(kOpenSound);
}

void EmailPromoLayer::onAction(Ref* sender) {
    showDialog(sender);
}

void EmailPromoLayer::showDialog(Ref*) {
    // The action area and the lower area both end up here, so this one check covers both.
    if (closing) return;
    Tools::showEmailDialog(kDialogKind);
}

void EmailPromoLayer::onEmailEntered(const std::string& text) {
    // An empty answer is dropped before anything is stored or reported, and the popup stays as it
    // is.
    if (text.empty()) return;
    // Once the popup is going, an answer of a dialog opened before changes nothing.
    if (closing) {
        SmartLogger::log("EmailPromoLayer::onEmailEntered - the offer is closing, answer ignored");
        return;
    }
    if (text == kCancelAnswer) {
        // At once, without the closing animation.
        closing = true;
        // Called directly instead of closePromo(), which is why closing is set by hand first: any
        // later answer then stops at the check above.
        removePromo();
        return;
    }
    _email = text;
    onSend();
}

void EmailPromoLayer::onSend() {
    const std::string promoId = _record ? _record->getPromoId() : std::string();
    const std::string placement = _record ? _record->getPlacement() : std::string();
    // The press is reported before the address is checked, so invalid addresses count as presses
    // too.
    reportPromoActionDictionary(promoId, placement);
    SmartLogger::log("Email promo send pressed");
    // The second event carries the promo id alone, without the placement.
    Dictionary* idOnly = Dictionary::create();
    idOnly->setObject(String::create(promoId), "promoId");
    AnalyticX::reportQXEvent(kActionEvent, "parameters", idOnly);
    // A popup built by create() stops here: its press is reported with empty texts, but no address
    // is checked or sent.
    if (!_record) return;
    if (Tools::IsValidEmail(_email)) {
        sendEmailToServer();
    } else {
        Tools::dispAlertViewMessage(kInvalidAddress, "Error", "");
    }
}

void EmailPromoLayer::sendEmailToServer() {
    // Starts from the parameters common to server requests; the address is then set under "email",
    // replacing an entry of that name if there is one.
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["email"] = _email;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(fields), kRequestTag, this,
                                           callfuncO_selector(EmailPromoLayer::responseSendEmailToServer));
}

void EmailPromoLayer::responseSendEmailToServer(Ref* response) {
    // Used for the log line only: an object of another type is logged as status -1.
    auto* delivered = dynamic_cast<HttpResponse*>(response);
    SmartLogger::log("EmailPromoLayer::responseSendEmailToServer - status %lld",
                     delivered ? static_cast<long long>(delivered->getStatus()) : -1LL);
    HttpResponse* reply = ReplyReader::answered(response);
    // Without a usable reply the method ends quietly: no message, no reward, and the popup stays
    // open.
    if (!reply) return;
    // The reward is the popup's once: a second submission answered "success" (two taps, two addresses) pays
    // nothing more.
    if (_rewardGiven) {
        SmartLogger::log("EmailPromoLayer::responseSendEmailToServer - the reward was given, reply ignored");
        return;
    }
    rapidjson::Document document;
    std::string status;
    // The order matters: the status is read only from a body that parsed. A bad body, a missing
    // status and any status other than "success" all lead to the same message.
    if (!ReplyReader::readBody(reply->getBody(), document, "EmailPromoLayer::responseSendEmailToServer") ||
        !ReplyReader::readString(document, "status", status) || status != "success") {
        if (document.IsObject() && !status.empty())
            SmartLogger::log("EmailPromoLayer::responseSendEmailToServer - status %s", status.c_str());
        Tools::dispAlertViewMessage(kRegistrationFailed, "Error", "");
        return;
    }
    // The reward comes before the close because the icons need the popup's parent, which is gone
    // once the popup has been removed.
    giveReward();
    closePromo();
}

void EmailPromoLayer::giveReward() {
    // Keeps the payment single for direct callers too, since this method is public.
    if (_rewardGiven || !_record) return;
    const int64_t coins = _record->getCoins();
    const int gems = _record->getGems();
    const int64_t blackDiamonds = _record->getBlackDiamonds();
    // The offer's amounts of at least 1, in the wallet's one step.
    Wallet::Credit credit;
    // When offerCredit() finds nothing to credit, the wallet is not called and the reward still
    // counts as given. When the wallet refuses, the return below leaves the flag unset and no
    // icons fly.
    if (offerCredit(coins, gems, blackDiamonds, credit) &&
        !Wallet::creditWithRecords(credit, {}, "EmailPromoLayer::giveReward")) {
        SmartLogger::log("EmailPromoLayer::giveReward - the reward could not be credited");
        return;
    }
    _rewardGiven = true;
    const Size window = Director::getInstance()->getWinSize();
    // In a window 1000 wide the gems and black diamonds fly to x = 500 on page state 1 and to x =
    // 350 on the others.
    const float counterX = g_nPageState == 1 ? 0.5f * window.width : 0.35f * window.width;
    // The number of icons is fixed and independent of the amount: 500 coins and 50000 coins both
    // send 15.
    if (coins > 0) shootReward("coins", 15, Vec2(20.f, window.height - 20.f));
    if (gems > 0) shootReward("gems", 10, Vec2(counterX, window.height - 20.f));
    if (blackDiamonds > 0) shootReward("black_diamonds", 10, Vec2(counterX, window.height - 20.f));
}

void EmailPromoLayer::shootReward(const std::string& kind, int count, const Vec2& target) {
    std::string image;
    if (kind == "coins") {
        image = Tools::imageNameForUniAssetSizeName("Coin");
    } else if (kind == "gems") {
        image = Tools::imageNameForName("Others/CurrencySymbols/gem");
    } else if (kind == "black_diamonds") {
        image = Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_blackDiamond");
    } else {
        // An unknown kind has no image, so nothing flies.
        return;
    }
    // On the parent, so the flight outlives the popup.
    Node* parent = getParent();
    // Only the animation is lost here; giveReward() has credited the amounts already.
    if (!parent) return;
    const Size window = Director::getInstance()->getWinSize();
    Tools::shootCoins(Vec2(window.width / 2.f, window.height / 2.f), target, count, parent, 100, image);
}

void EmailPromoLayer::onClose(Ref*) {
    SmartLogger::log("Email promo close button pressed");
    AnalyticX::reportQXEvent("Email promo close button pressed");
    closePromo();
}

float EmailPromoLayer::runClosing() {
    // The whole menu: the lower tap area would otherwise still open the dialog during the animation.
    menu->setEnabled(false);
    disableButtons();
    removeBackground();
    runShrinkAway(kCloseSound);
    return 0.3f;
}

void EmailPromoLayer::removePromo() {
    SmartLogger::log("Email promo removed");
    PromoPopupLayer::removePromo();
}
