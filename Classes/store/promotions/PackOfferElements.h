#pragma once
// What the two pack offers (the single-pack popup and the VIP sliding tab) draw over their downloaded
// picture, once, for both: the price label of a store product, the offer's content (an all-in-one row, a
// bundle of two lines, or a single pack's amount), the extra-multiplier and bundle-boost patches, and the
// currency that flies to the balance after a purchase. Where the two popups place things differently, a
// PackOfferLayout holds the fractions; the popup passes its own.
//
// Positions are fractions of the picture's unscaled content size. A price is the catalogue's text read as a
// number; a product the catalogue does not list, or a text that is no finite amount of at least 0, is $0 and
// 0 (logged). Nothing here credits: the wallet has been credited before any flight starts. Game thread only.

#include <cstdint>
#include <string>

#include "base/Types.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class Node;
class Sprite;
}  // namespace qx
class PackPromoData;

// The fractions in which the single-pack popup and the VIP tab differ. Bundle columns are indexed by the
// bundle's "text_alignment" (0 left of the picture's centre line, 1 right of it).
struct PackOfferLayout {
    // All-in-one: the buy-button background and the content area's lower-left corner, of the picture.
    qx::Vec2 buyBackground;
    qx::Vec2 contentArea;
    // Centre of the extra-multiplier and boost patches: picture fraction plus patch fraction.
    qx::Vec2 patchOnPicture;
    qx::Vec2 patchOnPatch;
    // Bundle: maximum label widths, x offsets from the picture's centre by alignment, y offsets.
    float firstMaxWidth;
    float secondMaxWidth;
    float lineX[2];
    float giftX[2];
    float priceX[2];
    float firstY;
    float secondY;
    float giftY[2];
    float priceY[2];
    // How far the cents stand above the dollars, of the dollars' height (bundle and single kinds).
    float centsRaise;
    // Single kind: amount, icon and the dollars' right edge, from the picture's centre.
    qx::Vec2 singleAmount;
    qx::Vec2 singleIcon;
    qx::Vec2 singlePrice;
    // The countdown's label and its background, of the picture.
    qx::Vec2 timerLabel;
    qx::Vec2 timerBackground;

    static const PackOfferLayout& singlePack();
    static const PackOfferLayout& vipSliding();
};

enum class OfferCurrency { Coins, Gems, BlackDiamonds };

// The nodes one offer's content drew, for the popup (and its tests) to find again.
struct PackOfferContent {
    enum class Kind { None, AllInOne, Bundle, Single };
    Kind kind = Kind::None;
    qx::Node* price = nullptr;
    qx::Node* oldPrice = nullptr;
    qx::Sprite* discountCross = nullptr;
    qx::Node* offerRow = nullptr;
    qx::Sprite* extraPatch = nullptr;
    qx::LabelBMFont* extraLabel = nullptr;
    qx::LabelBMFont* firstAmount = nullptr;
    qx::Sprite* firstIcon = nullptr;
    qx::LabelBMFont* secondAmount = nullptr;
    qx::Sprite* secondIcon = nullptr;
    qx::Sprite* giftIcon = nullptr;
};

class PackOfferElements {
public:
    PackOfferElements() = delete;

    static constexpr int kDollarsTag = 1;
    static constexpr int kCentsTag = 2;
    static constexpr int kContentZOrder = 3;

    // The catalogue's price of the product in dollars; 0 when it has none or an unusable one (logged).
    static double priceOf(const std::string& productId);
    // "$4" and "99" for 4.99: whole dollars and the cents rounded, a rounding to 100 cents carried over.
    static void splitPrice(double price, std::string& dollars, std::string& cents);
    // A plain node holding the dollars (tag kDollarsTag, anchor (1, 0.5)) and the raised cents (kCentsTag,
    // scale 0.65), sized to both; nullptr when the font cannot be read.
    static qx::Node* getPriceLabelForPackName(const std::string& productId, const std::string& fontName);

    // Draws the record's content over the picture when its dynamic text is on: an all-in-one row (offer type
    // 2) on the picture, else a bundle or a single pack's amount on textParent (z-order 3), placed from the
    // picture's position and scaled size. A boost that came before the picture is the popup's to draw, and
    // only on an all-in-one offer.
    static PackOfferContent addOfferContent(PackPromoData* record, qx::Sprite* picture, qx::Node* textParent,
                                            const PackOfferLayout& layout);

    // The boost patch of "boost_type" on the picture (an hourly collect one with "X<multiplier>"); nullptr for
    // another type or no picture.
    static qx::Sprite* addBoostPatch(qx::Sprite* picture, qx::Dictionary* boostParameters,
                                     const PackOfferLayout& layout);

    // The balance label of that currency on the screen the node stands for (the lobby, a slot machine, the
    // match-any machine or video poker that is not on its way back), in world space; false when it has none.
    static bool balanceTargetOfScreen(qx::Node* screen, OfferCurrency currency, qx::Vec2& target);
    // The same chosen by the page showing (3 slot machine, 5 match-any machine, 6 video poker).
    static bool balanceTargetOfPage(int page, OfferCurrency currency, qx::Vec2& target);
    // 20 coins at the popup's z-order, 20 gems or black diamonds 9 above it, from `from` to the target in
    // the parent; nothing without a parent.
    static void shootAtBalance(OfferCurrency currency, const qx::Vec2& from, const qx::Vec2& target, qx::Node* parent,
                               int popupZOrder);

    // "coins" unless "gems" or "black_diamonds".
    static OfferCurrency currencyOfType(const std::string& type);
    static std::string amountFontOf(OfferCurrency currency);
    static std::string indicatorImageOf(OfferCurrency currency);
};
