/*
 * Builds what is drawn on top of a pack offer's picture and finds the point an amount of currency
 * should fly to. addOfferContent picks one of three builders by the record; they share the small
 * helpers for sprites, amounts and prices, and what they made comes back in a PackOfferContent.
 * Positions are fractions from a PackOfferLayout, so the same builders serve both layouts. Bundle
 * and single content hangs on the text parent, all-in-one content and patches on the picture
 * itself. The balance functions ask a screen for its label position, which can then serve as the
 * target of shootAtBalance.
 */
#include "store/promotions/PackOfferElements.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "net/CoinStoreService.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/BundleBoostsService.h"
#include "store/inbox/PackPromoData.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/VideoPokerScreen.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kFlightCount = 20;
// Gems and black diamonds fly this far above the popup's z-order, so a popup at 100 gives 109.
// Coins use the popup's own z-order.
constexpr int kJewelZAbovePopup = 9;

// The values are matched to the fields of PackOfferLayout by position, so one that is added or
// moved here shifts the meaning of those after it. Each braced pair is indexed by the text
// alignment: column 0 first, then column 1.
const PackOfferLayout kSinglePack = {
    Vec2(0.5f, 0.045f),
    Vec2(0.5f, 0.137f),
    Vec2(0.1f, 0.9f),
    Vec2(0.f, 0.f),
    0.32f,
    0.26f,
    {-0.275f, 0.22f},
    {-0.25f, 0.25f},
    {-0.235f, 0.27f},
    0.12f,
    -0.085f,
    {-0.13f, -0.13f},
    {-0.362f, -0.362f},
    0.16f,
    Vec2(-0.365f, -0.36f),
    Vec2(-0.395f, -0.37f),
    Vec2(0.28f, -0.362f),
    Vec2(0.9045f, 0.767f),
    Vec2(0.9045f, 0.825f),
};

const PackOfferLayout kVipSliding = {
    Vec2(0.53f, 0.04f),
    Vec2(0.525f, 0.132f),
    Vec2(0.13f, 0.88f),
    Vec2(0.1f, -0.1f),
    0.22f,
    0.2f,
    {-0.2f, 0.2f},
    {-0.185f, 0.226f},
    {-0.16f, 0.246f},
    0.12f,
    -0.085f,
    {-0.119f, -0.115f},
    {-0.346f, -0.345f},
    0.2f,
    Vec2(-0.345f, -0.365f),
    Vec2(-0.378f, -0.375f),
    Vec2(0.29f, -0.37f),
    Vec2(0.912f, 0.745f),
    Vec2(0.912f, 0.808f),
};

// Logs the name when the picture can't be made and returns null, so callers only test the result
// and leave that element out.
Sprite* universal(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameForUniAssetSizeName(name));
    if (!sprite) SmartLogger::log("PackOfferElements - no picture %s", name.c_str());
    return sprite;
}

LabelBMFont* label(const std::string& text, const std::string& font) {
    LabelBMFont* made = LabelBMFont::create(text, Tools::fontNameForName(font));
    if (!made) SmartLogger::log("PackOfferElements - no font %s", font.c_str());
    return made;
}

std::string commas(int64_t amount) {
    return ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(amount);
}

// The picture as it shows: its scaled size and its position (its centre) in its parent.
struct Frame {
    Vec2 centre;
    Size size;
};

// getContentSize leaves the node's scale out, so it is multiplied in here. The absolute value
// keeps the size positive for a mirrored picture, where a negative one would flip the offsets
// taken from the centre: a width of 400 at scale -0.5 counts as 200.
Frame frameOf(const Sprite* picture) {
    const Size content = picture->getContentSize();
    return {picture->getPosition(),
            Size(content.width * std::fabs(picture->getScaleX()), content.height * std::fabs(picture->getScaleY()))};
}

// x and y are fractions of the shown size counted from the centre, so -0.5 and 0.5 are the edges.
// With the centre at 300 and a width of 200, x = 0.25 gives 350.
Vec2 fromCentre(const Frame& frame, float x, float y) {
    return Vec2(frame.centre.x + x * frame.size.width, frame.centre.y + y * frame.size.height);
}

// Dollars and raised cents as two labels of the parent, the dollars' right edge at `at`.
Node* addPriceLabels(Node* parent, const std::string& productId, const std::string& font, const Vec2& at,
                     float centsRaise) {
    std::string dollarsText;
    std::string centsText;
    PackOfferElements::splitPrice(PackOfferElements::priceOf(productId), dollarsText, centsText);
    LabelBMFont* dollars = label(dollarsText, font);
    LabelBMFont* cents = label(centsText, font);
    // Both labels are tested before either is attached, so a price shows complete or not at all.
    if (!dollars || !cents) return nullptr;
    Node* price = Node::create();
    const Size dollarsSize = dollars->getContentSize();
    dollars->setAnchorPoint(Vec2(1.f, 0.5f));
    // The dollars end at the node's origin and the cents start just right of it. The node's
    // position is therefore the seam between them, and longer dollars grow to the left without
    // moving the cents' side.
    dollars->setPosition(Vec2::ZERO);
    dollars->setTag(PackOfferElements::kDollarsTag);
    cents->setScale(0.5f);
    cents->setAnchorPoint(Vec2(0.f, 0.5f));
    // Smooths the glyphs, which are drawn at half size. The setting belongs to the texture and not
    // to the label, so whatever else draws from that texture is filtered the same way.
    cents->getTexture()->setAntiAliasTexParameters();
    cents->setPosition(Vec2(0.02f * dollarsSize.width, centsRaise * dollarsSize.height));
    cents->setTag(PackOfferElements::kCentsTag);
    price->addChild(dollars);
    price->addChild(cents);
    price->setPosition(at);
    parent->addChild(price, PackOfferElements::kContentZOrder);
    return price;
}

// An amount label and its currency icon left of it, on the parent. The label stands `iconShift` of the icon's
// width right of `at` (nothing is shifted while the line is not placed).
void addAmountLine(Node* parent, int64_t amount, OfferCurrency currency, Vec2 at, float iconShift, float maxWidth,
                   LabelBMFont*& amountLabel, Sprite*& icon) {
    // Both out parameters are set on every call, to null when the font or picture is missing, and
    // one half is still placed without the other.
    amountLabel = label(commas(amount), PackOfferElements::amountFontOf(currency));
    icon = universal(PackOfferElements::indicatorImageOf(currency));
    const float iconWidth = icon ? icon->getContentSize().width : 0.f;
    // The icon is to stand on the left, so the label gives way to the right. Without an icon the
    // width is 0 and the label stays at the given point.
    at.x += iconShift * iconWidth;
    if (amountLabel) {
        // The label has to be scaled before the icon is placed, because the icon is set against
        // the label's shown width.
        amountLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(maxWidth, amountLabel, false));
        amountLabel->setPosition(at);
        parent->addChild(amountLabel, PackOfferElements::kContentZOrder);
    }
    if (icon) {
        const float labelWidth = amountLabel ? amountLabel->getContentSize().width * amountLabel->getScaleX() : 0.f;
        // The icon's centre lies a quarter of its width left of the label's left edge, so the two
        // overlap by a quarter of the icon. With at.x = 200, a label of 100 and an icon of 40, the
        // centre is 200 - 50 - 10 = 140; the icon ends at 160 and the label begins at 150.
        icon->setPosition(Vec2(at.x - labelWidth / 2.f - iconWidth / 4.f, at.y));
        parent->addChild(icon, PackOfferElements::kContentZOrder);
    }
}

// A missing key and an entry of another type both end as null, since dynamic_cast gives null for
// either.
Dictionary* entryOf(Dictionary* bundleData, const char* key) {
    return bundleData ? dynamic_cast<Dictionary*>(bundleData->objectForKey(key)) : nullptr;
}

void addBundle(PackPromoData* record, Sprite* picture, Node* parent, const PackOfferLayout& layout,
               PackOfferContent& content) {
    Dictionary* data = record->bundleData;
    const bool gift = data && ParseUtils::parseBool(data, "bundle_with_gift");
    // The -1 used for no data matches neither column, so such an offer counts as not aligned.
    const int alignment = data ? ParseUtils::parseInt(data, "text_alignment") : -1;
    Dictionary* first = entryOf(data, "bundle_pack1");
    Dictionary* second = entryOf(data, "bundle_pack2");
    const OfferCurrency firstCurrency = PackOfferElements::currencyOfType(PackPromoData::getBundleType(first));
    const OfferCurrency secondCurrency = PackOfferElements::currencyOfType(PackPromoData::getBundleType(second));
    const Frame frame = frameOf(picture);
    // Another alignment places nothing relative to the picture: the texts stay at the parent's origin.
    const bool aligned = alignment == 0 || alignment == 1;
    // Any alignment but 1 reads column 0, which keeps the index in range. When the offer is not
    // aligned the value read has no effect, because the lambda below then returns the origin.
    const int column = alignment == 1 ? 1 : 0;
    auto at = [&](float x, float y) { return aligned ? fromCentre(frame, x, y) : Vec2::ZERO; };
    const float iconShift = aligned ? 0.4f : 0.f;

    addAmountLine(parent, PackPromoData::getBundleAmount(first), firstCurrency, at(layout.lineX[column], layout.firstY),
                  iconShift, layout.firstMaxWidth * frame.size.width, content.firstAmount, content.firstIcon);
    // A gift replaces the whole second line with one picture: its amount is not shown, and
    // secondAmount and secondIcon are not touched.
    if (gift) {
        static const char* const kGifts[] = {"CoinsGift", "GemsGift", "BlackDiamondsGift"};
        // Indexed by the numeric value of the currency, so the names must stay in the order of
        // OfferCurrency. currencyOfType returns Coins for an unknown type, which keeps the index
        // within the three names.
        content.giftIcon = universal(kGifts[static_cast<int>(secondCurrency)]);
        if (content.giftIcon) {
            content.giftIcon->setPosition(at(layout.giftX[column], layout.giftY[column]));
            parent->addChild(content.giftIcon, PackOfferElements::kContentZOrder);
        }
    } else {
        addAmountLine(parent, PackPromoData::getBundleAmount(second), secondCurrency,
                      at(layout.lineX[column], layout.secondY), iconShift, layout.secondMaxWidth * frame.size.width,
                      content.secondAmount, content.secondIcon);
    }
    content.price = addPriceLabels(parent, record->productId, "Miso_White",
                                   at(layout.priceX[column], layout.priceY[column]), layout.centsRaise);
}

void addSingle(PackPromoData* record, Sprite* picture, Node* parent, const PackOfferLayout& layout,
               PackOfferContent& content) {
    OfferCurrency currency = OfferCurrency::Coins;
    int64_t amount = 0;
    std::string priceFont = "Miso_White";
    // The first currency with at least 1 wins, in the order coins, gems, black diamonds: 0 coins,
    // 50 gems and 10 black diamonds show as 50 gems. With none of them, the line shows 0 in the
    // coin look.
    if (record->coins >= 1) {
        amount = record->coins;
    } else if (record->gems >= 1) {
        currency = OfferCurrency::Gems;
        amount = record->gems;
        priceFont = "Miso_Dark";
    } else if (record->blackDiamonds >= 1) {
        currency = OfferCurrency::BlackDiamonds;
        amount = record->blackDiamonds;
    }
    const Frame frame = frameOf(picture);
    content.firstAmount = label(commas(amount), PackOfferElements::amountFontOf(currency));
    if (content.firstAmount) {
        // Anchored at its left edge, so the start stays put and a longer amount grows to the
        // right. Unlike addAmountLine, nothing here fits the label to a width.
        content.firstAmount->setAnchorPoint(Vec2(0.f, 0.5f));
        content.firstAmount->setPosition(fromCentre(frame, layout.singleAmount.x, layout.singleAmount.y));
        parent->addChild(content.firstAmount, PackOfferElements::kContentZOrder);
    }
    content.firstIcon = universal(PackOfferElements::indicatorImageOf(currency));
    if (content.firstIcon) {
        content.firstIcon->setPosition(fromCentre(frame, layout.singleIcon.x, layout.singleIcon.y));
        parent->addChild(content.firstIcon, PackOfferElements::kContentZOrder);
    }
    content.price = addPriceLabels(parent, record->productId, priceFont,
                                   fromCentre(frame, layout.singlePrice.x, layout.singlePrice.y), layout.centsRaise);
}

// The centre is a point on the picture plus a shift in the patch's own size, so a layout can move
// the patch by a share of itself. On a 1000 by 600 picture, (0.13, 0.88) with a shift of (0.1,
// -0.1) and an 80 by 80 patch gives (130 + 8, 528 - 8) = (138, 520).
Vec2 patchCentre(const Size& picture, const Sprite* patch, const PackOfferLayout& layout) {
    const Size own = patch->getContentSize();
    return Vec2(layout.patchOnPicture.x * picture.width + layout.patchOnPatch.x * own.width,
                layout.patchOnPicture.y * picture.height + layout.patchOnPatch.y * own.height);
}

// The nodes made here are the picture's descendants, so they follow its scale by themselves.
// Positions therefore use the plain content size; frameOf would apply the scale twice.
void addAllInOne(PackPromoData* record, Sprite* picture, const PackOfferLayout& layout, PackOfferContent& content) {
    const Size size = picture->getContentSize();
    // The prices stand on this background, so without it none is shown. The offer row and the
    // extra patch further down do not depend on it.
    if (Sprite* background = universal("Others/AllInOnePromo/all_in_one_promo_buy_btn_bg")) {
        background->setPosition(Vec2(layout.buyBackground.x * size.width, layout.buyBackground.y * size.height));
        picture->addChild(background);
        const Size back = background->getContentSize();
        content.price = PackOfferElements::getPriceLabelForPackName(record->productId, "Miso_White_price_big");
        if (content.price) {
            const float width = content.price->getContentSize().width;
            if (record->isWithDiscount) {
                content.oldPrice = PackOfferElements::getPriceLabelForPackName(record->packBeforeDiscountProductId,
                                                                               "Miso_White_price_big");
                // The new price goes half its width right of the middle and the old one the same
                // distance left. On a 300 wide background with an 80 wide new price, x is 190 and
                // 110; the old price's own width plays no part.
                content.price->setPosition(Vec2(back.width / 2.f + width / 2.f, 0.6f * back.height));
                if (content.oldPrice) {
                    content.oldPrice->setScale(0.85f);
                    content.oldPrice->setPosition(Vec2(back.width / 2.f - width / 2.f, 0.6f * back.height));
                    background->addChild(content.oldPrice);
                    content.discountCross = universal("Others/AllInOnePromo/all_in_one_x_discount");
                    if (content.discountCross) {
                        const Size cross = content.discountCross->getContentSize();
                        content.discountCross->setPosition(content.oldPrice->getPosition() +
                                                           Vec2(-0.05f * cross.width, -0.15f * cross.height));
                        // Z-order 1 keeps the cross above both prices, although the new price is
                        // added after it.
                        background->addChild(content.discountCross, 1);
                    }
                }
            } else {
                content.price->setPosition(Vec2(0.52f * back.width, 0.6f * back.height));
            }
            background->addChild(content.price);
        }
    }
    // With an extra multiplier the row moves down by 0.03 of the picture's height, which is 18 on
    // a height of 600.
    const float shift = record->isWithExtraMultiplier ? 0.03f * size.height : 0.f;
    Node* area = Node::create();
    area->setContentSize(Size(0.88f * size.width, 0.15f * size.height));
    area->setPosition(Vec2(layout.contentArea.x * size.width, layout.contentArea.y * size.height - shift));
    picture->addChild(area, 1);
    // extraMultiplier is the share that comes on top: 0.5 gives a factor of 1.5 here and "50%" on
    // the patch below. Without the extra, the factor passed on is 0 and not 1.
    const double factor = record->isWithExtraMultiplier ? record->extraMultiplier + 1.0 : 0.0;
    content.offerRow = record->allInOneData ? Tools::getAllInOneOffer(record->allInOneData, factor) : nullptr;
    if (content.offerRow) {
        const float rowWidth = content.offerRow->getContentSize().width;
        const float areaWidth = area->getContentSize().width;
        // The row is shrunk to fit but never enlarged: 600 in an area of 440 gives a scale of
        // about 0.73, while a row of 300 keeps 1.
        const float scale = rowWidth > areaWidth && rowWidth > 0.f ? areaWidth / rowWidth : 1.f;
        content.offerRow->setScale(scale);
        // The row's origin is its left edge: its centre goes on the area's left edge.
        content.offerRow->setPosition(Vec2(-rowWidth * scale / 2.f, area->getContentSize().height / 2.f));
        area->addChild(content.offerRow);
    }
    if (record->isWithExtraMultiplier) {
        content.extraPatch = universal("Others/AllInOnePromo/all_in_one_extra_patch");
        if (content.extraPatch) {
            content.extraPatch->setPosition(patchCentre(size, content.extraPatch, layout));
            picture->addChild(content.extraPatch, 5);
            char text[32];
            const double percent = record->extraMultiplier * 100.0;
            // Converting a double that doesn't fit an int is undefined in C++, so a percentage
            // that is not finite, or is 1e9 or more either way, shows as "0%". The cast cuts the
            // fraction: 12.9 shows as "12%".
            std::snprintf(text, sizeof text, "%d%%",
                          std::isfinite(percent) && std::fabs(percent) < 1e9 ? static_cast<int>(percent) : 0);
            content.extraLabel = label(text, "Bodega_Pink_extra_multiplier");
            if (content.extraLabel) {
                const Size patch = content.extraPatch->getContentSize();
                content.extraLabel->setPosition(Vec2(0.5f * patch.width, 0.62f * patch.height));
                content.extraPatch->addChild(content.extraLabel);
            }
        }
    }
}

}  // namespace

// The reference is to a constant with static lifetime, so a caller may hold on to it.
const PackOfferLayout& PackOfferLayout::singlePack() {
    return kSinglePack;
}

const PackOfferLayout& PackOfferLayout::vipSliding() {
    return kVipSliding;
}

// The price arrives as text. atof reads the number at its start and gives 0 when there is none, so
// "9.99 USD" becomes 9.99. An empty text returns 0 without a log line, a number outside the range
// is logged first.
double PackOfferElements::priceOf(const std::string& productId) {
    const std::string text = CoinStoreService::getPriceForCoinPack(productId);
    if (text.empty()) return 0.0;
    const double price = std::atof(text.c_str());
    // A price shows as whole dollars and cents: anything else would print nonsense or overflow the format.
    if (!std::isfinite(price) || price < 0.0 || price > 1e9) {
        SmartLogger::log("PackOfferElements::priceOf - %s has the price '%s', shown as 0", productId.c_str(),
                         text.c_str());
        return 0.0;
    }
    return price;
}

void PackOfferElements::splitPrice(double price, std::string& dollars, std::string& cents) {
    // Tested here as well, because this function can be called with a price that did not come from
    // priceOf.
    if (!std::isfinite(price) || price < 0.0) price = 0.0;
    double whole = std::floor(price);
    // Rounded and not cut, because most decimal prices have no exact double: for 4.35 the product
    // comes out just below 35, and cutting would show 34 cents.
    double hundredths = std::round((price - whole) * 100.0);
    // Rounding can reach a full dollar. 4.999 leaves 0.999, which rounds to 100 hundredths, so it
    // becomes 5 dollars and 0 cents instead of 4 dollars and 100 cents.
    if (hundredths >= 100.0) {
        whole += 1.0;
        hundredths = 0.0;
    }
    char text[48];
    std::snprintf(text, sizeof text, "$%.0f", whole);
    dollars = text;
    std::snprintf(text, sizeof text, "%.0f", hundredths);
    cents = text;
}

// Splits the price as addPriceLabels does, but gives the node a content size, which addAllInOne
// needs to set two prices side by side. The node comes back without a parent, and it is null when
// either label can't be made.
Node* PackOfferElements::getPriceLabelForPackName(const std::string& productId, const std::string& fontName) {
    std::string dollarsText;
    std::string centsText;
    splitPrice(priceOf(productId), dollarsText, centsText);
    LabelBMFont* dollars = label(dollarsText, fontName);
    LabelBMFont* cents = label(centsText, fontName);
    if (!dollars || !cents) return nullptr;
    const Size dollarsSize = dollars->getContentSize();
    const Size centsSize = cents->getContentSize();
    dollars->setAnchorPoint(Vec2(1.f, 0.5f));
    dollars->setTag(kDollarsTag);
    cents->setScale(0.65f);
    cents->setAnchorPoint(Vec2(0.f, 0.5f));
    cents->getTexture()->setAntiAliasTexParameters();
    cents->setTag(kCentsTag);
    Node* node = Node::create();
    // The width counts the cents at their 0.65 scale: dollars of 100 and cents of 40 make 126.
    node->setContentSize(
        Size(dollarsSize.width + centsSize.width * 0.65f, dollarsSize.height + centsSize.height * 0.65f));
    // Reads the node's height, so it must follow setContentSize. With the anchor on the right
    // edge, this x makes the dollars begin at the node's left edge.
    dollars->setPosition(Vec2(dollarsSize.width, node->getContentSize().height / 2.f));
    // The cents sit raised against the dollars, slightly into them.
    cents->setPosition(dollars->getPosition() + Vec2(-0.12f * dollarsSize.width, 0.05f * dollarsSize.height));
    node->addChild(dollars);
    node->addChild(cents);
    return node;
}

PackOfferContent PackOfferElements::addOfferContent(PackPromoData* record, Sprite* picture, Node* textParent,
                                                    const PackOfferLayout& layout) {
    PackOfferContent content;
    // When an argument is null or the record has no dynamicText, the fresh content goes back as it
    // is and nothing is added to the scene.
    if (!record || !picture || !textParent || !record->dynamicText) return content;
    // Tested before the bundle flag, so an all-in-one record that is also marked as a bundle is
    // still built as all-in-one. That builder does not use textParent, yet a null one has already
    // ended the call above.
    if (record->offerType == PackPromoData::kAllInOneOfferType) {
        content.kind = PackOfferContent::Kind::AllInOne;
        addAllInOne(record, picture, layout, content);
    } else if (record->bundle) {
        content.kind = PackOfferContent::Kind::Bundle;
        addBundle(record, picture, textParent, layout, content);
    } else {
        content.kind = PackOfferContent::Kind::Single;
        addSingle(record, picture, textParent, layout, content);
    }
    return content;
}

Sprite* PackOfferElements::addBoostPatch(Sprite* picture, Dictionary* boostParameters, const PackOfferLayout& layout) {
    if (!picture || !boostParameters) return nullptr;
    const BUNDLE_BOOST_TYPE type =
        BundleBoostsService::BoostStringToType(ParseUtils::parseString(boostParameters, "boost_type"));
    // Stays null for a boost type other than the two below and for a scratch card picture that
    // can't be made, so the end of the function has to allow for null.
    Sprite* patch = nullptr;
    if (type == BUNDLE_BOOST_TYPE_SCRATCH_CARD) {
        patch = universal("Others/AllInOnePromo/all_in_one_scratch_card_patch");
        if (patch) picture->addChild(patch, 10);
    } else if (type == BUNDLE_BOOST_TYPE_HOURLY_COLLECT) {
        patch = universal("Others/AllInOnePromo/all_in_one_hourly_collect_patch");
        // Leaves early because the multiplier is placed by the patch's size and hung on the patch.
        if (!patch) return nullptr;
        picture->addChild(patch, 10);
        LabelBMFont* x = label("X", "all_in_one_impact_dark_small");
        char text[16];
        std::snprintf(text, sizeof text, "%d", ParseUtils::parseInt(boostParameters, "multiplier"));
        LabelBMFont* number = label(text, "all_in_one_impact_dark_big");
        // The multiplier is drawn with both labels or not at all; the patch itself shows either
        // way.
        if (x && number) {
            const Size own = patch->getContentSize();
            const Size xSize = x->getContentSize();
            // The shared node lets the two labels be placed as one. Its origin is where the X
            // stands, not the middle of the pair.
            Node* pair = Node::create();
            x->setPosition(Vec2::ZERO);
            number->setPosition(Vec2(0.9f * xSize.width, -0.06f * xSize.height));
            pair->addChild(x);
            pair->addChild(number);
            pair->setPosition(Vec2(0.5f * own.width, 0.7f * own.height));
            patch->addChild(pair);
        }
    }
    if (patch) patch->setPosition(patchCentre(picture->getContentSize(), patch, layout));
    return patch;
}

// Matching is exact and case-sensitive, and an unknown type counts as coins, so callers need no
// error case.
OfferCurrency PackOfferElements::currencyOfType(const std::string& type) {
    if (type == "gems") return OfferCurrency::Gems;
    if (type == "black_diamonds") return OfferCurrency::BlackDiamonds;
    return OfferCurrency::Coins;
}

// Coins go through the default branch. A currency added to the enum would therefore take the coin
// look here and in indicatorImageOf until it gets its own case, while shootAtBalance would send
// nothing for it.
std::string PackOfferElements::amountFontOf(OfferCurrency currency) {
    switch (currency) {
        case OfferCurrency::Gems:
            return "Miso_Pink";
        case OfferCurrency::BlackDiamonds:
            return "Miso_Blue";
        default:
            return "Miso_Yellow_Coins";
    }
}

std::string PackOfferElements::indicatorImageOf(OfferCurrency currency) {
    switch (currency) {
        case OfferCurrency::Gems:
            return "GemsCurrencyIndicator";
        case OfferCurrency::BlackDiamonds:
            return "BlackDiamondCurrencyIndicator";
        default:
            return "CoinCurrencyIndicator";
    }
}

namespace {

// The screen's balance label of the currency through its three getters; false (target kept) for a screen
// on its way back to the lobby.
template <typename Screen>
bool labelOfCurrency(Screen* screen, bool leaving, OfferCurrency currency, Vec2 (Screen::*coins)(),
                     Vec2 (Screen::*gems)(), Vec2 (Screen::*blackDiamonds)(), Vec2& target) {
    // Tested before a getter runs, so a leaving screen is not asked for a position. The screen
    // classes name their getters and their leaving test differently, which is why both come in as
    // arguments.
    if (leaving) return false;
    target = currency == OfferCurrency::Coins  ? (screen->*coins)()
             : currency == OfferCurrency::Gems ? (screen->*gems)()
                                               : (screen->*blackDiamonds)();
    return true;
}

}  // namespace

// The first class that matches decides: if that screen is leaving, the answer is false and the
// later classes are not tried. The lobby is passed as not leaving, so it gives a target whenever
// it is the screen.
bool PackOfferElements::balanceTargetOfScreen(Node* screen, OfferCurrency currency, Vec2& target) {
    // balanceTargetOfPage passes the Instance() results straight in, so a null from them ends
    // here.
    if (!screen) return false;
    if (LobbyScreen* lobby = LobbyScreen::of(screen)) {
        return labelOfCurrency(lobby, false, currency, &LobbyScreen::getGlobalBalancePosition,
                               &LobbyScreen::getGlobalGemBalancePosition,
                               &LobbyScreen::getGlobalBlackDiamondBalancePosition, target);
    }
    if (auto* stage = dynamic_cast<BaseStage*>(screen)) {
        return labelOfCurrency(stage, stage->isExiting(), currency, &BaseStage::getGlobalBalancePosition,
                               &BaseStage::getGlobalGemBalancePosition,
                               &BaseStage::getGlobalBlackDiamondBalancePosition, target);
    }
    if (auto* machine = dynamic_cast<MatchAnyMachine*>(screen)) {
        return labelOfCurrency(machine, machine->isLeaving(), currency, &MatchAnyMachine::getBalanceLabelGlobalPosition,
                               &MatchAnyMachine::getGemBalanceLabelGlobalPosition,
                               &MatchAnyMachine::getBlackDiamondsBalanceLabelGlobalPosition, target);
    }
    if (VideoPokerScreen* poker = VideoPokerScreen::of(screen)) {
        return labelOfCurrency(poker, poker->isLeaving(), currency, &VideoPokerScreen::getGlobalLabelBalancePosition,
                               &VideoPokerScreen::getGlobalLabelGemsPosition,
                               &VideoPokerScreen::getBlackDiamondsBalanceLabelGlobalPosition, target);
    }
    return false;
}

// Picks the screen that belongs to the page number and leaves the rest to balanceTargetOfScreen.
// Pages other than 3, 5 and 6 return false and leave target as it was.
bool PackOfferElements::balanceTargetOfPage(int page, OfferCurrency currency, Vec2& target) {
    switch (page) {
        case 3:
            return balanceTargetOfScreen(BaseStage::Instance(), currency, target);
        case 5:
            return balanceTargetOfScreen(MatchAnyMachine::Instance(), currency, target);
        case 6:
            // The poker screen comes through a hook that may give null. It is handed on as its
            // node, from which balanceTargetOfScreen finds the screen again through
            // VideoPokerScreen::of.
            if (VideoPokerScreen* poker = PromotionsScreenHooks::get().videoPoker()) {
                return balanceTargetOfScreen(poker->screenNode(), currency, target);
            }
            return false;
        default:
            return false;
    }
}

// from and target are passed on without conversion, and the flight is hung on parent, so a null
// parent means no flight. The currencies differ in the Tools call and the z-order; the number of
// pieces is the same.
void PackOfferElements::shootAtBalance(OfferCurrency currency, const Vec2& from, const Vec2& target, Node* parent,
                                       int popupZOrder) {
    if (!parent) return;
    switch (currency) {
        case OfferCurrency::Coins:
            Tools::shootCoins(from, target, kFlightCount, parent, popupZOrder,
                              Tools::imageNameForUniAssetSizeName("Coin"));
            break;
        case OfferCurrency::Gems:
            Tools::shootGems(from, target, kFlightCount, parent, popupZOrder + kJewelZAbovePopup);
            break;
        case OfferCurrency::BlackDiamonds:
            Tools::shootBlackDiamonds(from, target, kFlightCount, parent, popupZOrder + kJewelZAbovePopup);
            break;
    }
}
