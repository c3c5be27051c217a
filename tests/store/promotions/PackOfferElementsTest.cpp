// What the pack offers draw over their picture: prices from the catalogue, the three kinds of content, the
// boost patches, the countdown and the currency flights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PackOfferCountdown.h"
#include "store/promotions/PackOfferElements.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Checks the pieces drawn on a pack offer without going through the manager. A record built from
// plain values is handed to PackOfferElements or PackOfferCountdown, which hang labels and sprites
// on a bare popup node or on its picture, and the tests read those nodes back by pointer, tag and
// position. Most tests run a table of cases against one shared popup and picture, so a case clears
// what it drew before the next one starts.
constexpr const char* kPack499 = "com.kestrova.quorvex.coinpack4";   // USD4.99 in the product table
// Serves as the price before the discount, so a discounted offer shows $9 beside the $4 of the
// other pack.
constexpr const char* kPack999 = "com.kestrova.quorvex.coinpack14";  // USD9.99

std::string textOf(qx::Node* parent, int tag) {
    // A null parent, a missing tag and a child that is no bitmap label all end as "(none)", so a
    // failed lookup shows up as a text mismatch and not as a crash.
    auto* label = parent ? dynamic_cast<qx::LabelBMFont*>(parent->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "(none)";
}

// The amount is stored as text here, while the all-in-one test stores it as a number; both forms
// have to be read.
qx::Dictionary* packEntry(const std::string& type, const std::string& amount) {
    qx::Dictionary* entry = qx::Dictionary::create();
    entry->setObject(qx::String::create(type), "type");
    entry->setObject(qx::String::create(amount), "amount");
    return entry;
}

// What a record varies in for the content cases.
struct Offer {
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    // On by default, because with it off none of the content is drawn.
    bool dynamicText = true;
    bool bundle = false;
    // A plain pointer that this struct does not retain; the record is built from it within the
    // same case.
    qx::Dictionary* bundleData = nullptr;
    int offerType = 0;
    qx::Dictionary* allInOneData = nullptr;
    bool discount = false;
    bool extra = false;
    double extraMultiplier = 0.0;
    bool timed = false;
    int duration = 0;
    int postDuration = 0;
};

SinglePackPromoData* recordOf(const Offer& offer) {
    PackOfferTerms terms = offertest::packTerms("p1", offer.coins);
    // The same product for every record, which is why the content tests expect "$4" and "99"
    // throughout.
    terms.productId = kPack499;
    terms.gems = offer.gems;
    terms.blackDiamonds = offer.blackDiamonds;
    terms.dynamicText = offer.dynamicText;
    terms.bundle = offer.bundle;
    terms.bundleData = offer.bundleData;
    terms.timed = offer.timed;
    terms.timerDuration = offer.duration;
    terms.timerPostDuration = offer.postDuration;
    terms.allInOneData = offer.allInOneData;
    terms.offerType = offer.offerType;
    terms.isWithDiscount = offer.discount;
    // Set even when the offer has no discount. The drawing has to go by isWithDiscount, not by
    // whether an old product is named.
    terms.packBeforeDiscountProductId = kPack999;
    terms.isWithExtraMultiplier = offer.extra;
    terms.extraMultiplier = offer.extraMultiplier;
    return SinglePackPromoData::createWithCoinPack(terms, false);
}

// Gives each test a fresh popup node with its picture. The node has no offer logic of its own, so
// whatever appears on it was put there by the code under test.
class PackOfferElementsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        popup = qx::Node::create();
        popup->setContentSize(qx::Size(1136.f, 640.f));
        scene->addChild(popup);
        picture = qx::Sprite::create(Tools::imageNameForName("Others/SinglePackPromo/sale_back_image"));
        // The tests measure the picture and hang content on it, so a missing image stops the test
        // here.
        ASSERT_NE(picture, nullptr);
        // The centre of the 1136 by 640 popup. The left, right, above and below checks compare
        // against this point.
        picture->setPosition(568.f, 320.f);
        popup->addChild(picture, 2);
    }

    qx::Scene* scene = nullptr;
    qx::Node* popup = nullptr;
    qx::Sprite* picture = nullptr;
};

}  // namespace

// First the split of a number into its two texts, then the same split on labels made for product
// ids.
TEST_F(PackOfferElementsTest, PricesAreWholeDollarsAndRaisedCentsOfTheCatalogue) {
    struct Case {
        double price;
        const char* dollars;
        const char* cents;
    };
    // The price is rounded to whole cents before it is split: 0.29 times 100 is slightly under 29
    // in floating point and would lose a cent if cut off, and 9.999 becomes 1000 cents, so $10 and
    // 0. Zero cents are written as a single "0", and a negative price reads as zero.
    for (const Case& c : std::vector<Case>{{4.99, "$4", "99"},
                                           {2.5, "$2", "50"},
                                           {10.0, "$10", "0"},
                                           {0.29, "$0", "29"},
                                           {9.999, "$10", "0"},
                                           {-3.0, "$0", "0"}}) {
        SCOPED_TRACE(c.price);
        std::string dollars, cents;
        PackOfferElements::splitPrice(c.price, dollars, cents);
        EXPECT_EQ(dollars, c.dollars);
        EXPECT_EQ(cents, c.cents);
    }

    struct Product {
        const char* productId;
        const char* dollars;
        const char* cents;
    };
    // An unknown or empty product id still gives a label node, reading $0 and 0, so callers get
    // something to place.
    for (const Product& p : std::vector<Product>{{kPack499, "$4", "99"},
                                                 {kPack999, "$9", "99"},
                                                 {"com.kestrova.quorvex.coinpack99", "$0", "0"},
                                                 {"", "$0", "0"}}) {
        SCOPED_TRACE(p.productId);
        qx::Node* price = PackOfferElements::getPriceLabelForPackName(p.productId, "Miso_White_price_big");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(textOf(price, PackOfferElements::kDollarsTag), p.dollars);
        EXPECT_EQ(textOf(price, PackOfferElements::kCentsTag), p.cents);
        qx::Node* dollars = price->getChildByTag(PackOfferElements::kDollarsTag);
        qx::Node* cents = price->getChildByTag(PackOfferElements::kCentsTag);
        // The cents are drawn at 0.65 of their own size; the width check below depends on this
        // factor.
        EXPECT_FLOAT_EQ(cents->getScale(), 0.65f);
        EXPECT_GT(cents->getPositionY(), dollars->getPositionY()) << "the cents stand raised";
        // A content size leaves out the node's own scale, so the cents' width is multiplied by
        // 0.65 before it is added. A parent width without that factor would put the price off
        // centre.
        EXPECT_FLOAT_EQ(price->getContentSize().width,
                        dollars->getContentSize().width + cents->getContentSize().width * 0.65f);
    }
}

TEST_F(PackOfferElementsTest, TheCountdownReadsHoursMinutesSecondsAndEndsAfterItsPostDuration) {
    struct Text {
        int seconds;
        const char* text;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so "1:02:05". Minutes and seconds take two
    // digits, hours as many as they need, and a negative time reads as zero.
    for (const Text& t :
         std::vector<Text>{{3725, "1:02:05"}, {0, "0:00:00"}, {59, "0:00:59"}, {36000, "10:00:00"}, {-7, "0:00:00"}}) {
        EXPECT_EQ(PackOfferCountdown::textOf(t.seconds), t.text) << t.seconds;
    }

    struct Case {
        int duration, postDuration;
        int endsOnTick;
    };
    // The end comes on the tick after both durations have run out: 10 + 5 + 1 = 16, and 0 + 0 + 1
    // = 1. A negative post duration adds nothing, so 2 and -4 end on tick 3. A negative duration
    // is not raised to zero first: -5 and 2 end on tick 1, where 0 and 2 by the same sum would
    // give 3.
    for (const Case& c : std::vector<Case>{{10, 5, 16}, {0, 0, 1}, {3, 0, 4}, {2, -4, 3}, {-5, 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.duration) + "/" + std::to_string(c.postDuration));
        Offer offer;
        offer.timed = true;
        offer.duration = c.duration;
        offer.postDuration = c.postDuration;
        PackOfferCountdown countdown;
        ASSERT_TRUE(countdown.start(recordOf(offer), picture, PackOfferLayout::singlePack()));
        ASSERT_NE(countdown.getLabel(), nullptr);
        EXPECT_EQ(countdown.getLabel()->getParent(), picture);
        // The label carries the full time as soon as start returns, before the first tick.
        EXPECT_EQ(countdown.getLabel()->getString(), PackOfferCountdown::textOf(c.duration));
        int tick = 0;
        PackOfferCountdown::Tick result = PackOfferCountdown::Tick::Running;
        // The limit of 100 keeps a countdown that does not end from hanging the test; the result
        // check after the loop then fails.
        while (result == PackOfferCountdown::Tick::Running && tick < 100) {
            result = countdown.tick();
            ++tick;
            // Zero is first shown on the tick equal to the duration. Cases with a duration of zero
            // or less skip this, since the count here begins at 1.
            if (tick == c.duration) {
                EXPECT_EQ(countdown.getLabel()->getString(), "0:00:00");
            }
        }
        EXPECT_EQ(result, PackOfferCountdown::Tick::Ended);
        EXPECT_EQ(tick, c.endsOnTick);
        EXPECT_EQ(countdown.getLabel()->getString(), "0:00:00") << "zero shows through the post duration";
        // The label is shrunk to fit 7 percent of the picture's width. The scaled width is
        // compared, with a hundredth of a point allowed for rounding.
        EXPECT_LE(countdown.getLabel()->getContentSize().width * countdown.getLabel()->getScale(),
                  0.07f * picture->getContentSize().width + 0.01f);
        // Takes the label off, so that the empty picture expected of the untimed offer below means
        // something.
        picture->removeAllChildren();
    }

    PackOfferCountdown untimed;
    // A default offer is not timed: start refuses it and draws nothing, and a tick afterwards
    // answers Idle, not Ended, so a caller can tell "no countdown" from "over".
    EXPECT_FALSE(untimed.start(recordOf(Offer()), picture, PackOfferLayout::singlePack()));
    EXPECT_EQ(untimed.tick(), PackOfferCountdown::Tick::Idle);
    EXPECT_TRUE(picture->getChildren().empty());
}

// One currency is drawn even if the pack holds several.
TEST_F(PackOfferElementsTest, ThePlainPackShowsTheFirstCurrencyItHasWithItsPrice) {
    struct Case {
        const char* what;
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        const char* amount;
        const char* font;
        const char* icon;
    };
    // Coins come before gems and gems before black diamonds: 40 gems with 3 black diamonds show
    // "40". With all three at zero it falls back to the coin line and shows "0", so the content
    // has its label and icon in every case.
    for (const Case& c :
         std::vector<Case>{{"coins first", 250000, 5, 0, "250,000", "Miso_Yellow_Coins", "CoinCurrencyIndicator"},
                           {"then gems", 0, 40, 3, "40", "Miso_Pink", "GemsCurrencyIndicator"},
                           {"then black diamonds", 0, 0, 7, "7", "Miso_Blue", "BlackDiamondCurrencyIndicator"},
                           {"nothing: 0 coins", 0, 0, 0, "0", "Miso_Yellow_Coins", "CoinCurrencyIndicator"}}) {
        SCOPED_TRACE(c.what);
        Offer offer;
        offer.coins = c.coins;
        offer.gems = c.gems;
        offer.blackDiamonds = c.blackDiamonds;
        const PackOfferContent content =
            PackOfferElements::addOfferContent(recordOf(offer), picture, popup, PackOfferLayout::singlePack());
        EXPECT_EQ(content.kind, PackOfferContent::Kind::Single);
        ASSERT_NE(content.firstAmount, nullptr);
        ASSERT_NE(content.firstIcon, nullptr);
        ASSERT_NE(content.price, nullptr);
        EXPECT_EQ(content.firstAmount->getString(), c.amount);
        EXPECT_EQ(content.firstAmount->getFntFile(), Tools::fontNameForName(c.font));
        // The content of a plain pack hangs on the popup, not on the picture, so its positions can
        // be compared directly with the picture's.
        EXPECT_EQ(content.firstIcon->getParent(), popup);
        EXPECT_EQ(content.firstAmount->getZOrder(), PackOfferElements::kContentZOrder);
        EXPECT_LT(content.firstIcon->getPositionX(), content.firstAmount->getPositionX()) << "icon left of amount";
        EXPECT_LT(content.firstAmount->getPositionX(), picture->getPositionX()) << "lower left";
        EXPECT_GT(content.price->getPositionX(), picture->getPositionX()) << "price right of the centre";
        EXPECT_EQ(textOf(content.price, PackOfferElements::kDollarsTag), "$4");
        EXPECT_EQ(textOf(content.price, PackOfferElements::kCentsTag), "99");
        // The texture's name tells which currency's icon was chosen.
        EXPECT_NE(content.firstIcon->getTexture()->getName().find(c.icon), std::string::npos);
        popup->removeAllChildren();
        // Clearing the popup took the picture off too, so it goes back at the z-order SetUp gave
        // it.
        popup->addChild(picture, 2);
    }
}

// The alignment number picks the column, and the gift flag decides whether the second entry is a
// line of text or an icon.
TEST_F(PackOfferElementsTest, ABundleShowsTwoLinesOrAGiftInItsColumn) {
    struct Case {
        const char* what;
        int alignment;
        bool gift;
        const char* secondType;
        int side;  // +1 right of the picture's centre line, -1 left, 0 at the parent's origin
    };
    // Alignment 1 is the right column and 0 the left. The 7 matches neither, and its content is
    // still made but stays at the origin.
    for (const Case& c : std::vector<Case>{{"right column", 1, false, "gems", 1},
                                           {"left column with a gift", 0, true, "black_diamonds", -1},
                                           {"no known alignment", 7, false, "coins", 0}}) {
        SCOPED_TRACE(c.what);
        qx::Dictionary* data = qx::Dictionary::create();
        data->setObject(packEntry("coins", "100000"), "bundle_pack1");
        data->setObject(packEntry(c.secondType, "20"), "bundle_pack2");
        data->setObject(qx::Bool::create(c.gift), "bundle_with_gift");
        data->setObject(qx::Integer::create(c.alignment), "text_alignment");
        Offer offer;
        // Differs on purpose from the 100000 in the bundle data, so the "100,000" expected below
        // can only come from the bundle's own entry.
        offer.coins = 5;
        offer.bundle = true;
        offer.bundleData = data;
        const PackOfferContent content =
            PackOfferElements::addOfferContent(recordOf(offer), picture, popup, PackOfferLayout::singlePack());
        EXPECT_EQ(content.kind, PackOfferContent::Kind::Bundle);
        ASSERT_NE(content.firstAmount, nullptr);
        EXPECT_EQ(content.firstAmount->getString(), "100,000");
        // A long amount is scaled down to at most 32 percent of the picture's width.
        EXPECT_LE(content.firstAmount->getContentSize().width * content.firstAmount->getScale(),
                  0.32f * picture->getContentSize().width + 0.01f);
        ASSERT_NE(content.price, nullptr);
        if (c.gift) {
            // The gift takes the place of the second amount, although the data still holds 20
            // black diamonds for it.
            EXPECT_EQ(content.secondAmount, nullptr);
            ASSERT_NE(content.giftIcon, nullptr);
            // The gift icon matches the currency of the second entry.
            EXPECT_EQ(content.giftIcon->getTexture()->getName().find("BlackDiamondsGift") != std::string::npos, true);
        } else {
            ASSERT_NE(content.secondAmount, nullptr);
            EXPECT_EQ(content.secondAmount->getString(), "20");
            EXPECT_EQ(content.giftIcon, nullptr);
        }
        // Offset from the picture's centre line. Multiplied by the side it is positive on the
        // expected side: an offset of -100 with side -1 gives 100.
        const float x = content.firstAmount->getPositionX() - picture->getPositionX();
        if (c.side == 0) {
            EXPECT_FLOAT_EQ(content.firstAmount->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(content.price->getPositionY(), 0.f);
        } else {
            EXPECT_GT(x * static_cast<float>(c.side), 0.f);
            EXPECT_GT(content.firstAmount->getPositionY(), picture->getPositionY()) << "first line above the centre";
            EXPECT_LT(content.price->getPositionY(), picture->getPositionY()) << "price below it";
        }
        popup->removeAllChildren();
        popup->addChild(picture, 2);
    }
}

// The discount and the extra patch are switched separately, so the cases cover neither, both, and
// the patch alone.
TEST_F(PackOfferElementsTest, AnAllInOneOfferDrawsItsRowPricesAndExtraPatchOnThePicture) {
    struct Case {
        const char* what;
        bool discount;
        bool extra;
        double multiplier;
        const char* percent;
    };
    // The percent text is the multiplier times 100: 0.25 reads "25%" and 0.5 reads "50%".
    for (const Case& c : std::vector<Case>{{"plain", false, false, 0.0, ""},
                                           {"discounted, +25%", true, true, 0.25, "25%"},
                                           {"+50%", false, true, 0.5, "50%"}}) {
        SCOPED_TRACE(c.what);
        qx::Dictionary* packs = qx::Dictionary::create();
        qx::Dictionary* first = qx::Dictionary::create();
        first->setObject(qx::String::create("coins"), "type");
        first->setObject(qx::Number::createWithLong(1500), "amount");
        packs->setObject(first, "pack1");
        Offer offer;
        // Type 2 selects the all-in-one drawing; the default of 0 gives the plain pack in the
        // tests above.
        offer.offerType = 2;
        offer.allInOneData = packs;
        offer.discount = c.discount;
        offer.extra = c.extra;
        offer.extraMultiplier = c.multiplier;
        const PackOfferContent content =
            PackOfferElements::addOfferContent(recordOf(offer), picture, popup, PackOfferLayout::singlePack());
        EXPECT_EQ(content.kind, PackOfferContent::Kind::AllInOne);
        ASSERT_NE(content.price, nullptr);
        EXPECT_EQ(textOf(content.price, PackOfferElements::kDollarsTag), "$4");
        ASSERT_NE(content.offerRow, nullptr);
        EXPECT_NE(content.offerRow->getParent(), popup) << "drawn on the picture";
        // The row sits two levels below the picture, inside a node that is itself the picture's
        // child.
        EXPECT_EQ(content.offerRow->getParent()->getParent(), picture);
        // The old price and the cross over it come and go together with the discount flag. The
        // record names an old product in all three cases.
        EXPECT_EQ(content.oldPrice != nullptr, c.discount);
        EXPECT_EQ(content.discountCross != nullptr, c.discount);
        if (c.discount) {
            // Comes from the product before the discount, at 9.99, while the current price keeps
            // its $4.
            EXPECT_EQ(textOf(content.oldPrice, PackOfferElements::kDollarsTag), "$9");
            EXPECT_LT(content.oldPrice->getPositionX(), content.price->getPositionX()) << "old price left of new";
        }
        EXPECT_EQ(content.extraPatch != nullptr, c.extra);
        if (c.extra) {
            ASSERT_NE(content.extraLabel, nullptr);
            EXPECT_EQ(content.extraLabel->getString(), c.percent);
            EXPECT_EQ(content.extraPatch->getParent(), picture);
        }
        // Clearing the picture is enough for the next case, and the picture itself stays on the
        // popup.
        picture->removeAllChildren();
    }
}

TEST_F(PackOfferElementsTest, DynamicTextOffShowsThePictureAlone) {
    Offer offer;
    offer.coins = 5000;
    // Coins and the all-in-one type are both set, so this shows that the switch overrules either
    // kind of content.
    offer.dynamicText = false;
    offer.offerType = 2;
    const PackOfferContent content =
        PackOfferElements::addOfferContent(recordOf(offer), picture, popup, PackOfferLayout::singlePack());
    EXPECT_EQ(content.kind, PackOfferContent::Kind::None);
    // The one child left is the picture itself.
    EXPECT_EQ(popup->getChildren().size(), 1u);
    EXPECT_TRUE(picture->getChildren().empty());
}

TEST_F(PackOfferElementsTest, BoostPatchesByTypeOnThePictureCorner) {
    struct Case {
        const char* type;
        bool drawn;
        const char* multiplier;
    };
    // Type names are matched exactly, so the upper-case spelling draws nothing. All the cases
    // carry a multiplier of 3; an empty text in the table means that no multiplier label is
    // checked.
    for (const Case& c : std::vector<Case>{{"hourly_collect", true, "3"},
                                           {"scratch_card", true, ""},
                                           {"no_boost", false, ""},
                                           {"HOURLY_COLLECT", false, ""}}) {
        SCOPED_TRACE(c.type);
        qx::Dictionary* parameters = qx::Dictionary::create();
        parameters->setObject(qx::String::create(c.type), "boost_type");
        parameters->setObject(qx::Integer::create(3), "multiplier");
        qx::Sprite* patch = PackOfferElements::addBoostPatch(picture, parameters, PackOfferLayout::singlePack());
        EXPECT_EQ(patch != nullptr, c.drawn);
        // A refused type must leave no half-built node behind on the picture.
        if (!patch) {
            EXPECT_TRUE(picture->getChildren().empty());
            continue;
        }
        EXPECT_EQ(patch->getParent(), picture);
        const qx::Size size = picture->getContentSize();
        // The patch is placed by shares of the picture's size, a tenth in from the left and nine
        // tenths up, so it keeps to the upper left corner of a picture of another size.
        EXPECT_FLOAT_EQ(patch->getPositionX(), 0.1f * size.width);
        EXPECT_FLOAT_EQ(patch->getPositionY(), 0.9f * size.height);
        if (*c.multiplier) {
            ASSERT_EQ(patch->getChildren().size(), 1u);
            // The labels are not direct children of the patch: a single node holds both, "X" first
            // and the number second.
            qx::Node* pair = patch->getChildren().at(0);
            std::vector<std::string> texts;
            for (qx::Node* child : pair->getChildren())
                texts.push_back(dynamic_cast<qx::LabelBMFont*>(child)->getString());
            EXPECT_EQ(texts, (std::vector<std::string>{"X", c.multiplier}));
        }
        picture->removeAllChildren();
    }
    // Without a picture there is nothing to draw on, and null comes back.
    EXPECT_EQ(PackOfferElements::addBoostPatch(nullptr, qx::Dictionary::create(), PackOfferLayout::singlePack()),
              nullptr);
}

// First the lookups that must find no target, then the flights themselves.
TEST_F(PackOfferElementsTest, FlightsGoToTheBalanceOfAKnownScreenOnly) {
    qx::Vec2 target;
    // A null screen, a scene without balance labels and the two pages must answer false for each
    // currency, so a caller knows there is nowhere to fly to.
    for (OfferCurrency currency : {OfferCurrency::Coins, OfferCurrency::Gems, OfferCurrency::BlackDiamonds}) {
        EXPECT_FALSE(PackOfferElements::balanceTargetOfScreen(nullptr, currency, target));
        EXPECT_FALSE(PackOfferElements::balanceTargetOfScreen(scene, currency, target)) << "no balance labels";
        EXPECT_FALSE(PackOfferElements::balanceTargetOfPage(2, currency, target)) << "the VIP lounge";
        EXPECT_FALSE(PackOfferElements::balanceTargetOfPage(3, currency, target)) << "no machine open";
    }

    struct Case {
        OfferCurrency currency;
        int zOrder;
    };
    // With a base z-order of 17, coins fly at 17 itself, while gems and black diamonds fly 9
    // higher, at 26.
    for (const Case& c :
         std::vector<Case>{{OfferCurrency::Coins, 17}, {OfferCurrency::Gems, 26}, {OfferCurrency::BlackDiamonds, 26}}) {
        qx::Node* parent = qx::Node::create();
        scene->addChild(parent);
        PackOfferElements::shootAtBalance(c.currency, qx::Vec2(568.f, 0.f), qx::Vec2(100.f, 600.f), parent, 17);
        // Counted right after the call, so the 20 sprites must exist from the start, whatever
        // delay they fly with.
        ASSERT_EQ(parent->getChildren().size(), 20u);
        for (qx::Node* flying : parent->getChildren()) EXPECT_EQ(flying->getZOrder(), c.zOrder);
        // Outlasts the flights; each sprite has to remove itself, since nothing else clears the
        // parent.
        advanceSeconds(6.0);
        EXPECT_TRUE(parent->getChildren().empty()) << "every flight lands";
        parent->removeFromParentAndCleanup(true);
    }
    // Has no expectation after it: the call just has to return without a parent to draw on.
    PackOfferElements::shootAtBalance(OfferCurrency::Coins, qx::Vec2(), qx::Vec2(), nullptr, 17);
}
