// The content row of an all-in-one promotion: up to three currency packs joined by plus signs, the second
// and third possibly as gift pictures, and each amount's former value crossed out above it while the
// promotion multiplies the amounts.

#include <cmath>
#include <cstdio>
#include <string>

#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The trailing slash matters, since the helpers below append the file name directly.
constexpr const char* kFolder = "Others/AllInOnePromo/";

// Takes a bare name without extension; high-resolution devices get the "-hd" variant of the same
// picture, so each piece of art needs both files.
std::string imageIn(const std::string& name) {
    return std::string(kFolder) + name + (Tools::isHighRes() ? "-hd.png" : ".png");
}

std::string fontIn(const std::string& name) {
    return std::string(kFolder) + name + (Tools::isHighRes() ? "-hd.fnt" : ".fnt");
}

std::string commas(long long amount) {
    return ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(amount);
}

// One slot of the offer. A type of "none" marks an empty slot, and its amount then stays at
// ParseUtils::MISSING.
struct Pack {
    std::string type;
    long long amount = ParseUtils::MISSING;
};

Pack packOf(Dictionary* offer, int slot) {
    char key[8];
    std::snprintf(key, sizeof key, "pack%d", slot);
    Pack pack;
    // An entry of some other class casts to null and so counts as an empty slot.
    Dictionary* entry = dynamic_cast<Dictionary*>(offer->objectForKey(key));
    if (!entry) {
        pack.type = "none";
        return pack;
    }
    pack.type = ParseUtils::parseString(entry, "type");
    // An entry without a type is folded into "none", so that later code has a single test for an
    // empty slot.
    if (pack.type.empty()) pack.type = "none";
    pack.amount = ParseUtils::parseLongLong(entry, "amount");
    return pack;
}

// With the anchor at the middle of the left edge, a node's x is its left edge and a shared y of 0
// lines up nodes of different heights on their centres.
Node* leftAnchored(Node* node) {
    node->setAnchorPoint(Vec2(0.f, 0.5f));
    return node;
}

// The former amount over a pack's icon, crossed out.
void addFormerAmount(Sprite* icon, LabelBMFont* amountLabel, const Pack& pack, double multiplier) {
    // Undoes the promotion: 1500 at a multiplier of 1.5 gives 1000, and 1000 at 3 gives 333 after
    // rounding. The caller only gets here with a multiplier above zero, which keeps the division
    // valid.
    const long long former = std::llround(static_cast<double>(pack.amount) / multiplier);
    Sprite* smallIcon =
        Sprite::create(imageIn(Tools::getCurrencyIndicatorNameByCurrencyNameAllInOne(pack.type, "small")));
    LabelBMFont* formerLabel =
        LabelBMFont::create(commas(former), fontIn(Tools::getFontNameByCurrencyAllInOne(pack.type, "small")));
    if (!smallIcon || !formerLabel) {
        SmartLogger::log("Tools::getAllInOneOffer - no small art for '%s'", pack.type.c_str());
        return;
    }
    const float smallIconWidth = smallIcon->getContentSize().width;
    const float formerWidth = formerLabel->getContentSize().width;

    Node* group = Node::create();
    group->setAnchorPoint(Vec2(0.5f, 0.f));
    leftAnchored(smallIcon)->setPosition(Vec2(0.f, 0.f));
    leftAnchored(formerLabel)->setPosition(Vec2(smallIconWidth, 0.f));
    group->addChild(smallIcon);
    group->addChild(formerLabel);
    // Width of the icon and amount as laid out by addAmountPack, where the label starts at 95% of
    // the icon's width.
    const float shownWidth = icon->getContentSize().width * 0.95f + amountLabel->getContentSize().width;
    // The group is a child of the icon, so this is in the icon's coordinates, not the row's. With
    // a shown width of 200, a small icon of 50 and a former amount of 60, x is 100 - (40 + 60) / 2
    // = 50.
    group->setPosition(
        Vec2(shownWidth / 2.f - (smallIconWidth * 0.8f + formerWidth) / 2.f, amountLabel->getContentSize().height));
    icon->addChild(group);

    // Without a line picture for this currency the former amount still appears, just not crossed
    // out.
    if (Sprite* line = Sprite::create(imageIn("all_in_one_" + pack.type + "_path"))) {
        const float lineWidth = line->getContentSize().width;
        // Stretches the line to 112% of the number's width so that it sticks out past the digits;
        // a 30 wide line over a 60 wide number is scaled by 2.24. The check avoids dividing by
        // zero.
        if (lineWidth > 0.f) line->setScaleX(formerWidth * 1.12f / lineWidth);
        line->setPosition(Vec2(smallIconWidth + formerWidth * 0.5f, 0.f));
        group->addChild(line);
    }
}

// Icon and amount of a pack, the icon's left edge at x; the row's new right edge, or x when the pack's
// currency has no art.
float addAmountPack(Node* row, const Pack& pack, const std::string& size, float x, double multiplier) {
    Sprite* icon = Sprite::create(imageIn(Tools::getCurrencyIndicatorNameByCurrencyNameAllInOne(pack.type, size)));
    LabelBMFont* label =
        LabelBMFont::create(commas(pack.amount), fontIn(Tools::getFontNameByCurrencyAllInOne(pack.type, size)));
    // Both parts are checked before either joins the row, so a pack is shown whole or not at all,
    // and the unchanged x leaves no hole for it.
    if (!icon || !label) {
        SmartLogger::log("Tools::getAllInOneOffer - no art for the pack type '%s'", pack.type.c_str());
        return x;
    }
    leftAnchored(icon)->setPosition(Vec2(x, 0.f));
    row->addChild(icon);
    leftAnchored(label)->setPosition(Vec2(x + icon->getContentSize().width * 0.95f, 0.f));
    row->addChild(label);
    // A multiplier of zero or less means no promotion, and the amount stands alone.
    if (multiplier > 0.0) addFormerAmount(icon, label, pack, multiplier);
    // The label is left-anchored, so position plus width is its right edge: an icon of 100 at x 0
    // puts a 105 wide label at 95, and the row ends at 200.
    return label->getPositionX() + label->getContentSize().width;
}

// The plus sign after the row so far; the new right edge.
float addPlus(Node* row, float rowWidth, float* plusWidth) {
    Sprite* plus = Sprite::create(imageIn("all_in_one_plus_sign"));
    if (!plus) {
        SmartLogger::log("Tools::getAllInOneOffer - no plus sign");
        *plusWidth = 0.f;
        // The zero plus width also removes the gaps the caller derives from it.
        return rowWidth;
    }
    *plusWidth = plus->getContentSize().width;
    // Leaves a gap of a fifth of the sign's width: after a row of 200, a 40 wide plus sits at 208
    // and the new edge is 248.
    leftAnchored(plus)->setPosition(Vec2(rowWidth + *plusWidth * 0.2f, 0.f));
    row->addChild(plus);
    return plus->getPositionX() + *plusWidth;
}

// Shows only a picture chosen by the pack's type; the amount is not displayed.
float addGift(Node* row, const Pack& pack, float x) {
    Sprite* gift = Sprite::create(imageIn("all_in_one_gift_" + pack.type));
    if (!gift) {
        SmartLogger::log("Tools::getAllInOneOffer - no gift picture for '%s'", pack.type.c_str());
        return x;
    }
    leftAnchored(gift)->setPosition(Vec2(x, 0.f));
    row->addChild(gift);
    return x + gift->getContentSize().width;
}

}  // namespace

// Matches the currency exactly, including case, and yields an empty name for any other. The result
// is a bare name to which fontIn adds folder and extension.
std::string Tools::getFontNameByCurrencyAllInOne(std::string currency, std::string size) {
    if (currency == "coins") return "Miso_Yellow_coins_" + size;
    if (currency == "gems") return "Miso_Pink_gems_" + size;
    if (currency == "black_diamonds") return "Miso_Blue_BD_" + size;
    return "";
}

std::string Tools::getCurrencyIndicatorNameByCurrencyNameAllInOne(std::string currency, std::string size) {
    if (currency == "coins") return "all_in_one_coins_indicator_" + size;
    if (currency == "gems") return "all_in_one_gems_indicator_" + size;
    if (currency == "black_diamonds") return "all_in_one_black_diamonds_indicator_" + size;
    return "";
}

// Returns a node even for a null offer, in which case it has no children, so callers need no null
// check.
Node* Tools::getAllInOneOffer(Dictionary* offer, double multiplier) {
    Node* row = Node::create();
    if (!offer) {
        SmartLogger::log("Tools::getAllInOneOffer - no offer");
        return row;
    }
    const Pack packs[3] = {packOf(offer, 1), packOf(offer, 2), packOf(offer, 3)};
    int filled = 0;
    for (const Pack& pack : packs) {
        if (pack.type != "none") ++filled;
    }
    const bool withGift = ParseUtils::parseBool(offer, "is_with_gift");
    // Three amounts side by side take the smaller art; with gifts, only the first pack shows a
    // number and the big size is kept.
    const std::string size = (!withGift && filled == 3) ? "medium" : "big";

    // The first pack is drawn as an amount even in a gift offer. From here on rowWidth carries the
    // right edge from one piece to the next.
    float rowWidth = addAmountPack(row, packs[0], size, 0.f, multiplier);
    for (int slot = 1; slot < 3 && slot < filled; ++slot) {
        float plusWidth = 0.f;
        rowWidth = addPlus(row, rowWidth, &plusWidth);
        if (withGift) {
            // Only the second gift is set off from its plus sign, by 8% of the sign's width; the
            // first one touches it.
            const float gap = slot == 2 ? plusWidth * 0.08f : 0.f;
            rowWidth = addGift(row, packs[slot], rowWidth + gap);
        } else {
            rowWidth = addAmountPack(row, packs[slot], size, rowWidth + plusWidth * 0.2f, multiplier);
        }
    }
    // The height is zero because the pieces are centred on y = 0 and reach above and below it;
    // only the width describes the content.
    row->setContentSize(Size(rowWidth, 0.f));
    return row;
}
