/*
 * Shows an offer to exchange an amount of one currency for an amount of another and carries out
 * the exchange. Placing the picture draws both amounts and reports the opening; a tap on the offer
 * opens a confirmation prompt, and only its accept button leads to the deal. The deal checks the
 * balance, moves both sides in one wallet credit, shows the new balance and closes the popup. The
 * prompt can be dismissed and reopened, but the deal flag is never reset, so a popup makes at most
 * one attempt. Currency names select pictures, fonts and display options through one small table.
 */
#include "store/promotions/ConversionPromoLayer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/LoadingManager.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/inbox/ConversionPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// One row ties a currency's name to its icon, its font and the options for the balance display.
// The names are compared exactly.
struct CurrencyArt {
    const char* currency;
    const char* icon;
    const char* font;
    unsigned int balanceToolOptions;
};

// Black diamonds are called "diamonds" in this offer.
const CurrencyArt kCurrencies[] = {
    {"coins", "Coin", "Bodega_BIG_Yellow_Coins", 0x1BF},
    {"gems", "Gem", "Bodega_BIG_Pink_Gems", 0x6BB},
    {"diamonds", "Diamond", "Bodega_BIG_Blue_Diamond", 0x18BB},
};

// Null means an unknown currency. Callers turn that into an empty picture or font name, or into
// the default display options.
const CurrencyArt* artOf(const std::string& currency) {
    for (const CurrencyArt& art : kCurrencies) {
        if (currency == art.currency) return &art;
    }
    return nullptr;
}

std::string promptPictureName() {
    return Tools::imageNameForUniAssetSizeName(std::string(ConversionPromoLayer::kArtFolder) +
                                               "conversion_promo_prompt");
}

std::string promptCloseName() {
    return Tools::imageNameForName(std::string(ConversionPromoLayer::kArtFolder) + "sale_close");
}

std::string formatted(int64_t amount) {
    return ResourceManager::sharedResourceManager()->returnFormattedDoubleString(static_cast<double>(amount));
}

// The label shrunk to fit the width (and the height, when given); never enlarged.
void fitLabel(LabelBMFont* label, float width, float height = 0.f) {
    // The content size ignores the scale, so both limits are measured against the unscaled label.
    // A 500 by 100 label with limits 400 and 70 first gets 0.8; its height would then be 80, so
    // the scale drops to 0.7, which satisfies both.
    const Size size = label->getContentSize();
    float scale = 1.f;
    if (size.width > 0.f && size.width > width) scale = width / size.width;
    if (height > 0.f && size.height > 0.f && size.height * scale > height) scale = height / size.height;
    label->setScale(scale);
}

LabelBMFont* amountLabel(int64_t amount, const std::string& currency) {
    LabelBMFont* label = LabelBMFont::create(formatted(amount), ConversionPromoLayer::getFontByCurrency(currency));
    // The general font stands in when the currency's font cannot be loaded. This may fail too, so
    // the result can still be null and placeAmount tests it.
    if (!label) label = LabelBMFont::create(formatted(amount), Tools::fontNameForName("LobbyFont"));
    return label;
}

Sprite* iconSprite(const std::string& currency) {
    Sprite* icon = Sprite::create(ConversionPromoLayer::getCurrencyImageName(currency));
    // An empty sprite replaces a missing icon, so callers can position and scale the result
    // without a null test.
    return icon ? icon : Sprite::create();
}

// The amount in its currency's font at the point, fitted to the width (and to that share of its own height),
// added at z 3 with its icon to its left, the gap between them past the label's left edge.
LabelBMFont* placeAmount(Node* parent, int64_t amount, const std::string& currency, const Vec2& at, float width,
                         float heightShare, Sprite* icon, float gap) {
    LabelBMFont* label = amountLabel(amount, currency);
    // Without a label the icon is neither moved nor added here; an icon that already has a parent
    // stays where it is.
    if (!label) return nullptr;
    label->setPosition(at);
    // A share of 0 gives a height of 0, which fitLabel reads as no height limit. A share of 0.7
    // caps the scale at 0.7 even when the width would fit.
    fitLabel(label, width, heightShare * label->getContentSize().height);
    parent->addChild(label, 3);
    // Uses the scaled width, so the scale must be set first. At x 300, a label 200 wide scaled to
    // 0.5 with a gap of 20 puts the icon at 300 - 50 - 20 = 230.
    icon->setPosition(Vec2(at.x - label->getContentSize().width * label->getScale() / 2.f - gap, at.y));
    // The popup adds its icons beforehand while the prompt does not, so only an icon without a
    // parent is added.
    if (!icon->getParent()) parent->addChild(icon, 3);
    return label;
}

}  // namespace

int64_t ConversionPromoLayer::getBalanceForCurrency(const std::string& currency) {
    if (currency == "coins") {
        const double balance = AppSettings::getBalance();
        // Coins are held as a double. Converting a NaN or an infinity to an integer is undefined,
        // so those count as 0; a fraction is cut off, so 99.9 coins count as 99.
        return std::isfinite(balance) ? static_cast<int64_t>(std::trunc(balance)) : 0;
    }
    if (currency == "gems") return AppSettings::getGems();
    if (currency == "diamonds") return AppSettings::getBlackDiamonds();
    return 0;
}

std::string ConversionPromoLayer::getCurrencyImageName(const std::string& currency) {
    const CurrencyArt* art = artOf(currency);
    return art ? Tools::imageNameForUniAssetSizeName(std::string(kArtFolder) + art->icon) : std::string();
}

std::string ConversionPromoLayer::getFontByCurrency(const std::string& currency) {
    const CurrencyArt* art = artOf(currency);
    return art ? Tools::fontNameForName(art->font) : std::string();
}

unsigned int ConversionPromoLayer::balanceToolOptionsFor(const std::string& currency) {
    const CurrencyArt* art = artOf(currency);
    // An unknown currency gets the same options as diamonds.
    return art ? art->balanceToolOptions : 0x18BB;
}

ConversionPromoLayer* ConversionPromoLayer::createWithPromoData(ConversionPromoData* record) {
    return createWithRecord(new (std::nothrow) ConversionPromoLayer(), &ConversionPromoLayer::initWithPromoData,
                            record);
}

bool ConversionPromoLayer::initWithPromoData(ConversionPromoData* record) {
    // The null test must stand first, since the second half reads the record's frame style.
    // Leaving here means that nothing has been retained yet.
    if (!record || !initFramedPopup(kArtFolder, record->oldBorder, 230.f, true)) return false;
    // Balanced by the release in the destructor, so every later method can read the offer's terms.
    record->retain();
    promoData = record;
    closeButton->setTag(kCloseButtonTag);
    actionButton->setTag(kOfferButtonTag);
    // The tap area lies over the button drawn at the lower right of the picture.
    const Size back = backSize();
    const Vec2 backPosition = backImage->getPosition();
    // Whole numbers are kept for size and position. A 550 by 300 back image at (410, 300) gives an
    // area of 203 by 100 at (557, 173): 410 * 1.36 = 557.6, and 300 - 166.7 + 40 = 173.3.
    const Size item(std::trunc(back.width / 2.7f), std::trunc(back.height / 3.f));
    actionButton->setContentSize(item);
    actionButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    actionButton->setPosition(
        Vec2(std::trunc(backPosition.x * 1.36f), std::trunc(backPosition.y - back.height / 1.8f + item.height / 2.5f)));
    return true;
}

ConversionPromoLayer::~ConversionPromoLayer() {
    // Null when init refused the record or the framed setup failed.
    if (promoData) promoData->release();
}

bool ConversionPromoLayer::placePromoPicture(Sprite* picture) {
    if (!FramedPromoPopupLayer::placePromoPicture(picture)) return false;
    promoPicture = picture;
    // Comes after promoPicture is set, because the text is measured against the picture and added
    // to it.
    initDynamicText();
    return true;
}

std::vector<std::string> ConversionPromoLayer::picturesWithPicture() const {
    // The coin icon is listed even when the offer involves no coins, because initDynamicText uses
    // its size as a unit of distance. If one of the two currencies is coins, its name appears
    // twice.
    std::vector<std::string> names = {getCurrencyImageName("coins")};
    for (const std::string& currency : {promoData->fromCurrency, promoData->toCurrency}) {
        names.push_back(getCurrencyImageName(currency));
        BMFontConfiguration::addPagePicturesOf(names, getFontByCurrency(currency));
    }
    return names;
}

void ConversionPromoLayer::initDynamicText() {
    const Size picture = promoPicture->getContentSize();
    // Created only to be measured and never added to a parent. Without it the unit is zero and the
    // first amount loses its offsets.
    Sprite* reference = Sprite::create(getCurrencyImageName("coins"));
    const Size unit = reference ? reference->getContentSize() : Size();

    fromIcon = iconSprite(promoData->fromCurrency);
    toIcon = iconSprite(promoData->toCurrency);
    // Added before the amounts are placed, so the icons are on the picture even if no label can be
    // made.
    promoPicture->addChild(fromIcon, 3);
    promoPicture->addChild(toIcon, 3);

    const Size fromIconSize = fromIcon->getContentSize();
    const Size toIconSize = toIcon->getContentSize();
    // On a 600 by 400 picture with a 50 by 50 coin icon the amount given stands at x 240 + 200 =
    // 440 and y 200 + 82.5 = 282.5, at most 240 wide. The amount received is offset by its own
    // icon's size instead.
    fromLabel = placeAmount(promoPicture, promoData->fromAmount, promoData->fromCurrency,
                            Vec2(0.4f * picture.width + 4.f * unit.width, 0.5f * picture.height + 1.65f * unit.height),
                            0.4f * picture.width, 0.f, fromIcon, 0.4f * fromIconSize.width);
    toLabel = placeAmount(
        promoPicture, promoData->toAmount, promoData->toCurrency,
        Vec2(0.4f * picture.width + 2.4f * toIconSize.width, 0.5f * picture.height - 0.66f * toIconSize.height),
        0.4f * picture.width, 0.f, toIcon, 0.35f * toIconSize.width);
    SmartLogger::log("conversion promo opened");
    // The opening is reported once the picture and its amounts are in place, not when show is
    // called.
    reportConversionEvent(kOpenedEvent);
}

// The opened and accepted events share these parameters. All values are sent as text, and both
// amounts are the offer's terms, not wallet balances.
void ConversionPromoLayer::reportConversionEvent(const char* name) const {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(promoData->promoId), "promo_id");
    parameters->setObject(String::create(promoData->fromCurrency), "currencytype");
    parameters->setObject(String::create(std::to_string(promoData->fromAmount)), "amountbefore");
    parameters->setObject(String::create(std::to_string(promoData->toAmount)), "collect_amount");
    AnalyticX::reportQXEvent(name, "parameters", parameters);
}

std::vector<std::string> ConversionPromoLayer::promptPictures() {
    return {promptPictureName(), promptCloseName()};
}

void ConversionPromoLayer::show() {
    FramedPromoPopupLayer::show();
    // Prepares the prompt's two pictures while the player looks at the offer. The names come from
    // the same helpers that build the prompt, so they cannot drift apart.
    promptAhead.decode(promptPictures());
}

void ConversionPromoLayer::onAction(Ref*) {
    promtUserForAccept();
}

void ConversionPromoLayer::promtUserForAccept() {
    // One prompt at a time: the pointer stays set until onPromptClose clears it, which also
    // enables the offer button again.
    if (closing || prompt) return;
    actionButton->setEnabled(false);
    const Size window = Director::getInstance()->getWinSize();
    prompt = Sprite::create(promptPictureName());
    if (!prompt) {
        SmartLogger::log("ConversionPromoLayer::promtUserForAccept - no prompt picture");
        prompt = Sprite::create();
        prompt->setContentSize(Size(window.width / 2.f, window.height / 2.f));
    }
    const Size size = prompt->getContentSize();
    prompt->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    prompt->setTag(kPromptTag);

    const std::string closeImage = promptCloseName();
    promptCloseButton =
        MenuItemImage::create(closeImage, closeImage, this, menu_selector(ConversionPromoLayer::onPromptClose));
    // Without its picture the close button becomes an item with an empty sprite, because the lines
    // below use it unconditionally.
    if (!promptCloseButton)
        promptCloseButton =
            MenuItemSprite::create(Sprite::create(), nullptr, this, menu_selector(ConversionPromoLayer::onPromptClose));
    promptCloseButton->setPosition(Vec2(0.87f * size.width, 0.85f * size.height));
    promptCloseButton->setScale(promptCloseButton->getScale() * 0.6f);
    promptCloseButton->setTag(kPromptCloseButtonTag);
    promptAcceptButton = MenuItem::create(this, menu_selector(ConversionPromoLayer::onAccept));
    promptAcceptButton->setContentSize(Size(std::trunc(0.4f * size.width), std::trunc(0.25f * size.height)));
    promptAcceptButton->setPosition(Vec2(0.5f * size.width, 0.1f * size.width));
    promptAcceptButton->setTag(kPromptAcceptButtonTag);
    Menu* promptMenu = Menu::create();
    promptMenu->setPosition(Vec2(0.f, 0.f));
    promptMenu->setTouchPriority(ModalLayer::kTouchPriority);
    promptMenu->setTag(kPromptMenuTag);
    promptMenu->addChild(promptCloseButton, 0);
    promptMenu->addChild(promptAcceptButton, 1);
    prompt->addChild(promptMenu, 102);

    // The prompt must lie above the darkening and outside anything hidden. In the old frame style
    // both go into the container. In the other style the container is hidden, so the prompt goes
    // straight into the content node and a separate layer just below it, z 4 under 5, carries the
    // shadow.
    Node* darkened = container;
    if (oldBorder) {
        container->setVisible(true);
        container->addChild(prompt, 5);
    } else {
        container->setVisible(false);
        contentNode->addChild(prompt, 5);
        promptHolder = Layer::create();
        contentNode->addChild(promptHolder, 4);
        darkened = promptHolder;
    }
    // The shadow moves to z 4 of its parent, so that in the old style it lies under the prompt at
    // 5. A null result only means no darkening.
    if (CShadowLayer* shadow = Tools::initOpaqueBGEffect(darkened, 0.3f, 200.f, true)) {
        darkened->reorderChild(shadow, 4);
        promptBackground = shadow;
    }

    // The gaps are based on the unscaled icons of the popup itself, while the icons drawn in the
    // prompt are new sprites at 0.7: a node has one parent, and the popup's icons stay on its
    // picture.
    const float fromIconWidth = fromIcon ? fromIcon->getContentSize().width : 0.f;
    const float toIconWidth = toIcon ? toIcon->getContentSize().width : 0.f;
    Sprite* reference = Sprite::create(getCurrencyImageName("coins"));
    const float referenceWidth = reference ? reference->getContentSize().width : 0.f;
    Sprite* icon = iconSprite(promoData->fromCurrency);
    icon->setScale(0.7f);
    // On a 500 by 400 prompt this amount stands at (250, 224), is at most 400 wide and is never
    // scaled above 0.7; the received amount stands lower, at y 128, with a cap of 0.6.
    placeAmount(prompt, promoData->fromAmount, promoData->fromCurrency, Vec2(0.5f * size.width, 0.56f * size.height),
                0.8f * size.width, 0.7f, icon, 0.3f * fromIconWidth);
    icon = iconSprite(promoData->toCurrency);
    icon->setScale(0.7f);
    placeAmount(prompt, promoData->toAmount, promoData->toCurrency,
                Vec2(0.5f * size.width + 0.3f * referenceWidth, 0.32f * size.height), 0.8f * size.width, 0.6f, icon,
                0.25f * toIconWidth);
}

void ConversionPromoLayer::onPromptClose(Ref*) {
    // A repeated press finds no prompt and changes nothing.
    if (!prompt) return;
    // The prompt takes its menu with it; the next press builds a new one.
    pictureHolder()->removeChildByTag(kPromptTag, false);
    prompt = nullptr;
    promptCloseButton = promptAcceptButton = nullptr;
    // The holder contains the shadow, so removing it removes both. In the old style the shadow is
    // a direct child of the container and has to be removed by itself.
    if (promptHolder) {
        promptHolder->removeFromParentAndCleanup(true);
        promptHolder = nullptr;
    } else if (promptBackground) {
        promptBackground->removeFromParentAndCleanup(true);
    }
    promptBackground = nullptr;
    if (!oldBorder) container->setVisible(false);
    // While the popup is closing, the offer button stays disabled so that no new prompt can be
    // opened.
    if (!closing) actionButton->setEnabled(true);
}

void ConversionPromoLayer::onAccept(Ref*) {
    // Standing before the report, this test keeps a second press from sending another accepted
    // event as well as from moving currency.
    if (closing || dealDone) {
        SmartLogger::log("ConversionPromoLayer::onAccept - %s: the deal is made or the offer is closing, nothing moved",
                         promoData->promoId.c_str());
        return;
    }
    SmartLogger::log("conversion promo accept pressed");
    reportConversionEvent(kAcceptedEvent);
    performConversionDeal();
}

void ConversionPromoLayer::performConversionDeal() {
    if (dealDone || closing) return;
    // Set before the checks and the wallet call, so a call arriving meanwhile does nothing. It
    // stays set when the deal is refused, since each refusal closes the popup.
    dealDone = true;
    const std::string& from = promoData->fromCurrency;
    const std::string& to = promoData->toCurrency;
    const int64_t held = getBalanceForCurrency(from);
    // Both names are checked up front because the lambda below ignores an unknown one, which would
    // move only one side of the deal. Holding exactly the amount asked is enough: 800 held for 800
    // asked goes through, while 799 moves nothing.
    if (!ConversionPromoData::isKnownCurrency(from) || !ConversionPromoData::isKnownCurrency(to) ||
        held < promoData->fromAmount) {
        SmartLogger::log("ConversionPromoLayer::performConversionDeal - %s: %lld %s held, %lld asked: nothing moved",
                         promoData->promoId.c_str(), static_cast<long long>(held), from.c_str(),
                         static_cast<long long>(promoData->fromAmount));
        LoadingManager::sharedLoadingManager()->stopLoading();
        closePromo();
        return;
    }
    Wallet::Credit credit;
    auto add = [&credit](const std::string& currency, int64_t amount) {
        if (currency == "coins") credit.coins += static_cast<double>(amount);
        if (currency == "gems") credit.gems += amount;
        if (currency == "diamonds") credit.blackDiamonds += amount;
    };
    // Both sides go into a single credit, so they are accepted or refused together: 1000 coins for
    // 50 gems becomes coins -1000 and gems +50.
    add(from, -promoData->fromAmount);
    add(to, promoData->toAmount);
    if (!Wallet::creditWithRecords(credit, {}, "ConversionPromoLayer::performConversionDeal")) {
        SmartLogger::log("ConversionPromoLayer::performConversionDeal - %s: the wallet refused the deal, nothing moved",
                         promoData->promoId.c_str());
        closePromo();
        return;
    }
    // Only the received currency counts up on the panel.
    const double coins = g_rMyBalance;
    const long long gems = g_rMyGems;
    const long long blackDiamonds = g_rMyBlackDiamonds;
    const long long received = promoData->toAmount;
    const Size window = Director::getInstance()->getWinSize();
    // No callback is passed: the popup closes itself below and does not wait for the panel.
    BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(0.57f * window.width, 0.93f * window.height), contentNode->getPosition(), 1.5f,
        to == "coins" ? coins - static_cast<double>(received) : coins, coins, to == "gems" ? gems - received : gems,
        gems, to == "diamonds" ? blackDiamonds - received : blackDiamonds, blackDiamonds, balanceToolOptionsFor(to),
        nullptr, nullptr);
    playPromoSound(kDealSound);
    closePromo();
}

void ConversionPromoLayer::onClose(Ref*) {
    SmartLogger::log("conversion promo close button pressed");
    closePromo();
}

void ConversionPromoLayer::removePromo() {
    SmartLogger::log("conversion promo removed");
    FramedPromoPopupLayer::removePromo();
}
