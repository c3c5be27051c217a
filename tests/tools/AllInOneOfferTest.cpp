/*
 * Checks the row of icons and labels that Tools::getAllInOneOffer builds from an offer's JSON: its
 * pieces, their order, fonts and places. The fixture parses the JSON into the dictionary the call
 * takes and turns the resulting row into a list of words, so a test can compare the list first and
 * then measure single children by index. Positions are checked against the widths of the loaded
 * art, which is why the asset resolution is fixed before the scene runs. The last test also covers
 * the name lookups for fonts and indicators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "labels/LabelBMFont.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

class AllInOneOfferTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The rows are read in the package's plain names, the sizes its list gives them.
        app()->launch().highResolutionAssets = false;
        runScene();
    }

    // An offer as the promotion reply gives it.
    static Dictionary* offer(const std::string& json) {
        Dictionary* dictionary = JsonConverter::parseDictionary(json);
        // EXPECT rather than ASSERT, because gtest's fatal macros return without a value and
        // cannot be used in a function that has a result.
        EXPECT_NE(dictionary, nullptr);
        return dictionary;
    }

    static std::string font(const std::string& name) { return "Others/AllInOnePromo/" + name + ".fnt"; }

    // The row's direct children, kinds told apart by their placeholder widths (sizes of the package list).
    static std::vector<std::string> kinds(Node* row) {
        // The list keeps the children's order, so a place in it is also the index into
        // getChildren(). Widths are compared exactly, and one outside the four becomes "?", which
        // makes an unexpected picture visible in the failure.
        std::vector<std::string> out;
        for (Node* child : row->getChildren()) {
            if (auto* label = dynamic_cast<LabelBMFont*>(child)) {
                out.push_back("label " + label->getString());
            } else {
                const float w = child->getContentSize().width;
                out.push_back(w == 50.f   ? "big icon"
                              : w == 40.f ? "medium icon"
                              : w == 25.f ? "plus"
                              : w == 80.f ? "gift"
                                          : "?");
            }
        }
        return out;
    }
};

TEST_F(AllInOneOfferTest, OneCoinPackIsTheBigIconAndItsAmount) {
    Node* row = Tools::getAllInOneOffer(offer(R"({"pack1": {"type": "coins", "amount": 1000000},
        "pack2": {"type": "none"}, "pack3": {"type": "none"}, "is_with_gift": false})"),
                                        0.0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(kinds(row), (std::vector<std::string>{"big icon", "label 1,000,000"}));
    auto* icon = dynamic_cast<Sprite*>(row->getChildren()[0]);
    auto* label = dynamic_cast<LabelBMFont*>(row->getChildren()[1]);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFntFile(), font("Miso_Yellow_coins_big"));
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(icon->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.f, 0.5f));
    // The label starts at 95% of the icon's width, 47.5, and so overlaps the icon's box by 2.5;
    // the row then ends where the label ends.
    EXPECT_FLOAT_EQ(label->getPositionX(), 50.f * 0.95f);
    EXPECT_FLOAT_EQ(row->getContentSize().width, 50.f * 0.95f + label->getContentSize().width);
    EXPECT_EQ(row->getContentSize().height, 0.f);
    EXPECT_EQ(icon->getChildrenCount(), 0u) << "no former amount without a multiplier";
}

TEST_F(AllInOneOfferTest, ThreePacksTakeTheMediumArtUnlessTheyCarryGifts) {
    const char* packs = R"("pack1": {"type": "coins", "amount": 2500000}, "pack2": {"type": "gems", "amount": 120},
        "pack3": {"type": "black_diamonds", "amount": 40})";
    Node* plain = Tools::getAllInOneOffer(offer(std::string("{") + packs + R"(, "is_with_gift": false})"), 0.0);
    EXPECT_EQ(kinds(plain), (std::vector<std::string>{"medium icon", "label 2,500,000", "plus", "medium icon",
                                                      "label 120", "plus", "medium icon", "label 40"}));
    const std::vector<Node*>& parts = plain->getChildren();
    EXPECT_EQ(dynamic_cast<LabelBMFont*>(parts[1])->getFntFile(), font("Miso_Yellow_coins_medium"));
    EXPECT_EQ(dynamic_cast<LabelBMFont*>(parts[4])->getFntFile(), font("Miso_Pink_gems_medium"));
    EXPECT_EQ(dynamic_cast<LabelBMFont*>(parts[7])->getFntFile(), font("Miso_Blue_BD_medium"));
    // Each piece starts where the previous one ends, the icons a fifth of a plus sign further.
    auto right = [](Node* n) { return n->getPositionX() + n->getContentSize().width; };
    // 25 * 0.2 = 5 separates the plus from the label before it, and the next icon from the plus.
    // The label after a medium icon instead starts 40 * 0.95 = 38 from that icon's left edge.
    EXPECT_FLOAT_EQ(parts[2]->getPositionX(), right(parts[1]) + 25.f * 0.2f);
    EXPECT_FLOAT_EQ(parts[3]->getPositionX(), right(parts[2]) + 25.f * 0.2f);
    EXPECT_FLOAT_EQ(parts[4]->getPositionX(), parts[3]->getPositionX() + 40.f * 0.95f);
    EXPECT_FLOAT_EQ(plain->getContentSize().width, right(parts[7]));

    Node* gifts = Tools::getAllInOneOffer(offer(std::string("{") + packs + R"(, "is_with_gift": true})"), 0.0);
    // With gifts only the first pack shows its amount; the second and third each become a gift
    // picture without a label, so eight pieces shrink to six.
    EXPECT_EQ(kinds(gifts), (std::vector<std::string>{"big icon", "label 2,500,000", "plus", "gift", "plus", "gift"}));
    const std::vector<Node*>& giftParts = gifts->getChildren();
    EXPECT_FLOAT_EQ(giftParts[3]->getPositionX(), right(giftParts[2]));
    EXPECT_FLOAT_EQ(giftParts[5]->getPositionX(), right(giftParts[4]) + 25.f * 0.08f);
    EXPECT_FLOAT_EQ(gifts->getContentSize().width, right(giftParts[5]));

    // Two packs without gift stay big.
    Node* two = Tools::getAllInOneOffer(offer(R"({"pack1": {"type": "gems", "amount": 10},
        "pack2": {"type": "coins", "amount": 5}, "pack3": {"type": "none"}})"),
                                        0.0);
    // This offer has no is_with_gift field and is laid out as one without gifts; the pack of type
    // none adds neither an icon nor a plus.
    EXPECT_EQ(kinds(two), (std::vector<std::string>{"big icon", "label 10", "plus", "big icon", "label 5"}));
}

TEST_F(AllInOneOfferTest, AMultiplierShowsTheFormerAmountsCrossedOut) {
    Node* row = Tools::getAllInOneOffer(offer(R"({"pack1": {"type": "coins", "amount": 5},
        "pack2": {"type": "gems", "amount": 3001}, "pack3": {"type": "none"}, "is_with_gift": false})"),
                                        2.0);
    ASSERT_EQ(row->getChildrenCount(), 5u);
    struct Expect {
        size_t icon;
        std::string former;
        std::string font;
    };
    // 2.5 and 1500.5 round away from zero.
    for (const Expect& e : {Expect{0, "3", "Miso_Yellow_coins_small"}, Expect{3, "1,501", "Miso_Pink_gems_small"}}) {
        // The multiplier divides the amounts: 5 / 2 = 2.5 shows as 3 and 3001 / 2 = 1500.5 as
        // 1,501, where rounding to even would give 2 and 1,500. The amount label directly follows
        // its icon in the row.
        Node* icon = row->getChildren()[e.icon];
        auto* amount = dynamic_cast<LabelBMFont*>(row->getChildren()[e.icon + 1]);
        ASSERT_EQ(icon->getChildrenCount(), 1u);
        Node* group = icon->getChildren()[0];
        ASSERT_EQ(group->getChildrenCount(), 3u);
        Node* smallIcon = group->getChildren()[0];
        auto* former = dynamic_cast<LabelBMFont*>(group->getChildren()[1]);
        Node* strike = group->getChildren()[2];
        ASSERT_NE(former, nullptr);
        EXPECT_EQ(former->getString(), e.former);
        EXPECT_EQ(former->getFntFile(), font(e.font));
        EXPECT_EQ(smallIcon->getContentSize().width, 25.f);
        EXPECT_FLOAT_EQ(former->getPositionX(), 25.f);
        EXPECT_EQ(group->getAnchorPoint(), Vec2(0.5f, 0.f));
        const float formerWidth = former->getContentSize().width;
        // The group is a child of the icon, so its x is relative to the icon. It is half the width
        // of icon and amount, less half of 20 plus the former label: with an amount 102.5 wide and
        // a former one 40 wide, 75 - 30 = 45.
        EXPECT_FLOAT_EQ(group->getPositionX(),
                        (50.f * 0.95f + amount->getContentSize().width) / 2.f - (25.f * 0.8f + formerWidth) / 2.f);
        EXPECT_FLOAT_EQ(group->getPositionY(), amount->getContentSize().height);
        // The strike is stretched by its scale, so the scale has to be multiplied in. Over a
        // former label 40 wide it measures 44.8 and is placed at 25 + 20 = 45, the label's middle.
        EXPECT_FLOAT_EQ(strike->getContentSize().width * strike->getScaleX(), formerWidth * 1.12f);
        EXPECT_FLOAT_EQ(strike->getPositionX(), 25.f + formerWidth * 0.5f);
    }
}

TEST_F(AllInOneOfferTest, MissingValuesAndNames) {
    Node* row = Tools::getAllInOneOffer(offer(R"({"pack1": {"type": "coins"}, "pack2": {"type": "none"},
        "pack3": {"type": "none"}})"),
                                        0.0);
    // A pack without an amount still gets its label, which then shows -999.
    EXPECT_EQ(kinds(row), (std::vector<std::string>{"big icon", "label -999"}));

    ASSERT_NE(Tools::getAllInOneOffer(nullptr, 0.0), nullptr);
    Node* odd = Tools::getAllInOneOffer(offer(R"({"pack1": {"type": "stars", "amount": 1}, "pack2": {"type": "none"},
        "pack3": {"type": "none"}})"),
                                        2.0);
    // An unknown pack type leaves the row without pieces and logs the type; the multiplier of 2.0
    // shows that no former amount is built for it either.
    EXPECT_EQ(odd->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("no art for the pack type 'stars'"));

    struct Name {
        std::string currency, size, font, indicator;
    };
    const Name names[] = {
        {"coins", "big", "Miso_Yellow_coins_big", "all_in_one_coins_indicator_big"},
        {"gems", "medium", "Miso_Pink_gems_medium", "all_in_one_gems_indicator_medium"},
        {"black_diamonds", "small", "Miso_Blue_BD_small", "all_in_one_black_diamonds_indicator_small"},
        {"stars", "big", "", ""},
    };
    for (const Name& n : names) {
        EXPECT_EQ(Tools::getFontNameByCurrencyAllInOne(n.currency, n.size), n.font);
        EXPECT_EQ(Tools::getCurrencyIndicatorNameByCurrencyNameAllInOne(n.currency, n.size), n.indicator);
    }
}

}  // namespace
