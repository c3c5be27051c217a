// The reply to a placement's request: which group of the chain is honoured, how the single-pack, VIP sliding
// and gift offers are read (lenient types, defaults, the keep test), the range checks that refuse an offer,
// the bundle boost announced for every offer that carries one, and the 120-second duplicate test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "data/Values.h"
#include "nodes/Node.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "support/GameTest.h"

namespace {

// A single pack that passes the keep test; extra members are appended inside the object.
// Members are looked up first come, so the extra ones, written first, replace the usual ones.
std::string singlePack(const std::string& extra = "", const std::string& id = "sp1") {
    // The comma is written only when there are extra members, so an empty extra still gives valid
    // JSON. With "coins":-5000 as the extra, the object holds coins twice, -5000 and then 5000,
    // and the reader takes -5000.
    return "{" + (extra.empty() ? "" : extra + ",") + R"("coinpack":"coinpack3","promoid":")" + id +
           R"(","image":"https://cdn/o/sp.png","coins":5000})";
}
std::string vipTab(const std::string& extra = "", const std::string& id = "vip1") {
    // Takes extra members the same way as singlePack(), so an offer made with "gems":-3 is
    // complete and acceptable in everything but its gems.
    return "{" + (extra.empty() ? "" : extra + ",") + R"("coinpack":"coinpack4","promoid":")" + id +
           R"(","image":"https://cdn/o/vip.png","coins":7000})";
}
// A gift needs no pack tag: an id, a picture and an amount are enough for it to be kept. In the
// chain cases it is the offer that would show up if its group got the turn.
const std::string kGift = R"({"promoid":"g1","image":"https://cdn/o/gift.png","coins":100})";

// The tests feed a reply through the fixture's answer() and then look at the manager's three lists
// of held popups. A reply goes to one group at most, so the three counts together tell which one
// was honoured.
class PromotionReplyTest : public offertest::OfferPopupTest<> {
protected:
    // Gives the record of the last popup in the list, or null when none is held. Check for null or
    // check the count before using it, and call it again after a reply or a reset, because the
    // held popup may then be another one.
    static SinglePackPromoData* heldSinglePack() {
        const auto& held = promotions()->getSinglePackPromoLayers();
        return held.empty() ? nullptr : held.back()->getPromoData();
    }
    static size_t singles() { return promotions()->getSinglePackPromoLayers().size(); }
    static size_t gifts() { return promotions()->getGiftPromoLayers().size(); }
    static size_t vips() { return promotions()->getVipSlidingPromoLayers().size(); }
};

}  // namespace

// The chain moves on only past a group that has nothing in it. Once a group has an element, that
// group decides the outcome, even when its offer is then dropped.
TEST_F(PromotionReplyTest, TheFirstNonEmptyGroupOfTheChainIsTheOneHonoured) {
    struct Case {
        const char* what;
        std::string body;
        int status;
        size_t singles, gifts, vips;
    };
    // An empty list and a value that is not a list both pass the turn on. A list holding one
    // unusable offer does not: a single pack without a picture followed by a good gift gives 0, 0,
    // 0. Within a group, a good second element does not make up for a bad first one.
    const std::vector<Case> cases = {
        {"a single pack over a gift", R"({"singlepackpromos":[)" + singlePack() + R"(],"giftpromos":[)" + kGift + "]}",
         200, 1, 0, 0},
        {"an empty single-pack group gives the turn to the gift",
         R"({"singlepackpromos":[],"giftpromos":[)" + kGift + "]}", 200, 0, 1, 0},
        {"a group that is not a list gives the turn on", R"({"singlepackpromos":{},"giftpromos":[)" + kGift + "]}", 200,
         0, 1, 0},
        {"a single pack refused by its keep test ends the chain",
         R"({"singlepackpromos":[{"coinpack":"coinpack3","promoid":"x","coins":5}],"giftpromos":[)" + kGift + "]}", 200,
         0, 0, 0},
        {"only the first element is read", R"({"singlepackpromos":[{"promoid":"bad"},)" + singlePack() + "]}", 200, 0,
         0, 0},
        {"an earlier kind's group ends it, even one not read here",
         R"({"infopromos":[{"promoid":"i"}],"giftpromos":[)" + kGift + "]}", 200, 0, 0, 0},
        {"the VIP tab after the gift", R"({"giftpromos":[],"vipslidingpromos":[)" + vipTab() + "]}", 200, 0, 0, 1},
        {"an offer that is not an object", R"({"singlepackpromos":[7],"giftpromos":[)" + kGift + "]}", 200, 0, 0, 0},
        {"a failed request", R"({"singlepackpromos":[)" + singlePack() + "]}", 500, 0, 0, 0},
        {"a transfer that failed", R"({"singlepackpromos":[)" + singlePack() + "]}", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Popups held from the previous case would otherwise be counted again, and an offer with
        // the same id would meet the duplicate test instead of the rule under test.
        promotions()->resetAllPromotions();
        answer(c.body, "lobby", c.status);
        EXPECT_EQ(singles(), c.singles);
        EXPECT_EQ(gifts(), c.gifts);
        EXPECT_EQ(vips(), c.vips);
        // This holds for the statuses 500 and 0 as well: a failed request also takes its placement
        // off the list, unlike the unreadable JSON of the next test.
        EXPECT_TRUE(promotions()->getPendingPlacements().empty());
    }
}

// The placement named in a reply serves to match it against the pending list. The record made from
// the reply takes the manager's current placement, which is the one asked for last.
TEST_F(PromotionReplyTest, OnlyAPendingPlacementsReplyIsReadAndItsRecordsTakeTheCurrentPlacement) {
    // The reply is handed straight to the manager without a request before it. Its body holds an
    // offer that would be kept, so only the unknown placement can explain the empty list.
    promotions()->responseGetPromo(
        HttpResponse::create(200, R"({"singlepackpromos":[)" + singlePack() + "]}", "never_asked"));
    EXPECT_EQ(singles(), 0u) << "nobody asked for it";

    promotions()->getPromoByPlacement("collected_hourly_bonus");
    promotions()->responseGetPromo(HttpResponse::create(200, "{not json", "collected_hourly_bonus"));
    EXPECT_EQ(promotions()->getPendingPlacements(), std::vector<std::string>{"collected_hourly_bonus"})
        << "an unreadable reply leaves its placement pending";

    // A second request while the first is still pending: both placements now wait, and "level_up"
    // becomes the current one.
    promotions()->getPromoByPlacement("level_up");
    promotions()->responseGetPromo(
        HttpResponse::create(200, R"({"singlepackpromos":[)" + singlePack() + "]}", "collected_hourly_bonus"));
    ASSERT_NE(heldSinglePack(), nullptr);
    EXPECT_EQ(heldSinglePack()->placement, "level_up") << "the latest request's placement, not the reply's";
    // Only the answered placement is taken off; "level_up" stays until its own reply comes.
    EXPECT_EQ(promotions()->getPendingPlacements(), std::vector<std::string>{"level_up"});
}

// A value of another type is converted where it can be and otherwise falls back to its default.
// Whether the offer is kept is decided afterwards, on the converted values.
TEST_F(PromotionReplyTest, ValuesAreReadLenientlyWithTheirDefaults) {
    // The last three members are compared only for a kept offer; the rows with kept false fill
    // them with blanks.
    struct Case {
        const char* what;
        std::string offer;
        bool kept;
        std::string promoId;
        int64_t coins;
        int gems;
    };
    // The rows mark out the keep test. An ordinary pack needs a known pack tag, a picture and
    // something to give, so coins "0" alone is dropped, while a missing id is not a reason to
    // refuse and reads as "NO-SALE". Gems of 2.5 count as 0, and that offer survives on its 1
    // coin. An all-in-one layout counts only together with offer type 2.
    const std::vector<Case> cases = {
        {"coins as a text of digits", R"({"coinpack":"coinpack1","promoid":"a","image":"i.png","coins":"5000"})", true,
         "a", 5000, 0},
        {"a fraction of gems counts none",
         R"({"coinpack":"coinpack1","promoid":"b","image":"i.png","coins":1,)"
         R"("gems":2.5})",
         true, "b", 1, 0},
        {"no promotion id", R"({"coinpack":"coinpack1","image":"i.png","gems":3})", true, "NO-SALE", 0, 3},
        {"a numeric promotion id", R"({"coinpack":"coinpack1","promoid":42,"image":"i.png","coins":1})", true, "42", 1,
         0},
        {"an all-in-one offer needs neither pack, id nor picture",
         R"({"offer_type":2,"all_in_one_data":{"is_with_gift":true,"pack1":{"type":"coins","amount":"10"},)"
         R"("pack2":{"type":"gems","amount":2},"pack3":{"type":"coins","amount":5}}})",
         true, "NO-SALE", 0, 0},
        {"an unknown pack tag", R"({"coinpack":"coinpack99","promoid":"c","image":"i.png","coins":1})", false, "", 0,
         0},
        {"nothing given", R"({"coinpack":"coinpack1","promoid":"d","image":"i.png","coins":"0"})", false, "", 0, 0},
        {"an all-in-one layout without offer type 2", R"({"all_in_one_data":{"is_with_gift":true}})", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        answer(R"({"singlepackpromos":[)" + c.offer + "]}");
        // The fatal form is needed, because the lines below read through heldSinglePack(), which
        // is null when nothing is held.
        ASSERT_EQ(singles(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(heldSinglePack()->promoId, c.promoId);
        EXPECT_EQ(heldSinglePack()->coins, c.coins);
        EXPECT_EQ(heldSinglePack()->gems, c.gems);
    }
    // The last kept one, the all-in-one offer: "amount" 10 as text, 2 and 5 as numbers.
    promotions()->resetAllPromotions();
    // The all-in-one offer is picked by its position in the table, so a row inserted above it
    // would shift the index and bring another offer here.
    answer(R"({"singlepackpromos":[)" + cases[4].offer + "]}");
    ASSERT_NE(heldSinglePack(), nullptr);
    // The totals add the packs up by type: coins 10 + 5 = 15 from the first and third pack, gems 2
    // from the second. The record's own coins and gems stay 0, as the table expects.
    EXPECT_EQ(heldSinglePack()->totalCoins, 15);
    EXPECT_EQ(heldSinglePack()->totalGems, 2);
    // Without a pack tag there is no product to name, and the offer is kept all the same.
    EXPECT_EQ(heldSinglePack()->productId, "");
}

// The same members are sent once as a single pack and once as a VIP tab, so both readers are held
// to the same terms.
TEST_F(PromotionReplyTest, EachPackOfferKeepsEveryValueInItsOwnField) {
    // The numbers differ from one another (5000, 7, 2, 60, 5 and 1.5), so a value that lands in a
    // neighbouring field fails the comparison.
    const std::string members =
        R"({"coinpack":"coinpack3","promoid":"offer-9","image":"https://cdn/o/nine.png","coins":5000,"gems":7,)"
        R"("black_diamonds":2,"dynamic_text":true,"timed":true,"timer_duration":60,"timer_post_duration":5,)"
        R"("packBeforeDiscount":"coinpack14","isWithDiscount":true,"is_with_extra_multiplier":true,)"
        R"("extra_multiplier":1.5,"old_border":true,"animate_slider":true})";
    // Works on the base record that both kinds share. The members that belong to one kind, the old
    // border and the slider animation, are checked outside it.
    auto expectTerms = [](const PackPromoData* record) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->promoId, "offer-9");
        // The reply carries only the short pack tag; the record holds the full store product id,
        // with the application's prefix put in front of the tag.
        EXPECT_EQ(record->productId, "com.kestrova.quorvex.coinpack3");
        EXPECT_EQ(record->imageUrl, "https://cdn/o/nine.png");
        EXPECT_EQ(record->placement, "level_up");
        EXPECT_EQ(record->coins, 5000);
        EXPECT_EQ(record->gems, 7);
        EXPECT_EQ(record->blackDiamonds, 2);
        EXPECT_TRUE(record->dynamicText);
        EXPECT_TRUE(record->timed);
        EXPECT_EQ(record->timerDuration, 60);
        EXPECT_EQ(record->timerPostDuration, 5);
        EXPECT_EQ(record->packBeforeDiscountProductId, "com.kestrova.quorvex.coinpack14");
        EXPECT_TRUE(record->isWithDiscount);
        EXPECT_TRUE(record->isWithExtraMultiplier);
        // 1.5 has an exact binary form, so plain equality is enough here. A value such as 1.1
        // might need a tolerance.
        EXPECT_EQ(record->extraMultiplier, 1.5);
    };
    answer(R"({"singlepackpromos":[)" + members + "]}", "level_up");
    SCOPED_TRACE("the single pack");
    expectTerms(heldSinglePack());
    EXPECT_TRUE(heldSinglePack()->oldBorder);

    // There is no reset in between: the single pack is still held, but it sits in a list of its
    // own and does not disturb the count of VIP tabs.
    answer(R"({"vipslidingpromos":[)" + members + "]}", "level_up");
    SCOPED_TRACE("the VIP tab");
    ASSERT_EQ(vips(), 1u);
    const VipSlidingPromoData* tab = promotions()->getVipSlidingPromoLayers()[0]->getPromoData();
    expectTerms(tab);
    EXPECT_TRUE(tab->animateSlider);
}

TEST_F(PromotionReplyTest, TheBundleLayoutTakesItsPacksOnlyAsTexts) {
    // Here every amount and the alignment are JSON texts, which is the form the bundle reader
    // accepts for its packs.
    answer(R"({"singlepackpromos":[)" +
           singlePack(
               R"("bundle":true,"bundle_data":{"text_alignment":"2","bundle_with_gift":true,)"
               R"("bundle_pack1":{"type":"coins","amount":"100000"},"bundle_pack2":{"type":"gems","amount":"20"}})") +
           "]}");
    ASSERT_NE(heldSinglePack(), nullptr);
    qx::Dictionary* layout = heldSinglePack()->bundleData;
    EXPECT_EQ(ParseUtils::parseInt(layout, "text_alignment"), 2);
    EXPECT_TRUE(ParseUtils::parseBool(layout, "bundle_with_gift"));
    // The totals come from the bundle's two packs, not from the offer's own 5000 coins.
    EXPECT_EQ(heldSinglePack()->totalCoins, 100000);
    EXPECT_EQ(heldSinglePack()->totalGems, 20);

    promotions()->resetAllPromotions();
    // The same kind of bundle, now with numbers as amounts and 1 in place of true. Both packs are
    // left out of the layout, and the offer is kept for the 5000 coins that singlePack() gives it.
    answer(
        R"({"singlepackpromos":[)" +
        singlePack(R"("bundle":true,"bundle_data":{"text_alignment":"1","bundle_with_gift":1,)"
                   R"("bundle_pack1":{"type":"coins","amount":100000},"bundle_pack2":{"type":"gems","amount":20}})") +
        "]}");
    ASSERT_NE(heldSinglePack(), nullptr) << "it still gives its coins";
    layout = heldSinglePack()->bundleData;
    EXPECT_NE(layout->objectForKey("text_alignment"), nullptr);
    EXPECT_FALSE(ParseUtils::parseBool(layout, "bundle_with_gift")) << "only JSON true";
    EXPECT_EQ(layout->objectForKey("bundle_pack1"), nullptr) << "numbers are not taken for the pack texts";
    EXPECT_EQ(heldSinglePack()->totalCoins, 0) << "a bundle without entries credits nothing";
}

// Being lenient about types does not extend to ranges. A value that can be read but lies outside
// its field's range refuses the whole offer; it is neither clamped nor replaced by a default.
TEST_F(PromotionReplyTest, AnOutOfRangeValueRefusesTheOffer) {
    // The group is the reply's key for the offer's kind, so one loop can drive all three readers.
    struct Case {
        const char* what;
        std::string group;
        std::string offer;
    };
    // Each row spoils one value of an offer that is otherwise good. 18446744073709551615 is one
    // less than 2 to the 64th, above the signed 64-bit limit of 9223372036854775807, and
    // 3000000000 is above the signed 32-bit limit of 2147483647. Numbers written as texts go
    // through the same checks, also with a leading space as in " -5000".
    const std::vector<Case> cases = {
        {"negative coins", "singlepackpromos", singlePack(R"("coins":-5000)")},
        {"a negative text of coins", "singlepackpromos", singlePack(R"("coins":" -5000")")},
        {"coins past 64 bits", "singlepackpromos", singlePack(R"("coins":18446744073709551615)")},
        {"coins as a text past 64 bits", "singlepackpromos", singlePack(R"("coins":"99999999999999999999")")},
        {"gems past 32 bits", "singlepackpromos", singlePack(R"("gems":3000000000)")},
        {"negative black diamonds", "singlepackpromos", singlePack(R"("black_diamonds":-1)")},
        {"a negative timer", "singlepackpromos", singlePack(R"("timed":true,"timer_duration":-60)")},
        {"a negative time after the timer", "singlepackpromos", singlePack(R"("timer_post_duration":"-1")")},
        {"a multiplier that is not finite", "singlepackpromos",
         singlePack(R"("is_with_extra_multiplier":true,"extra_multiplier":"inf")")},
        {"a negative multiplier", "singlepackpromos",
         singlePack(R"("is_with_extra_multiplier":true,"extra_multiplier":-2)")},
        {"a negative bundle amount", "singlepackpromos",
         singlePack(
             R"("bundle":true,"bundle_data":{"text_alignment":"1","bundle_with_gift":false,)"
             R"("bundle_pack1":{"type":"coins","amount":"-100000"},"bundle_pack2":{"type":"gems","amount":"2"}})")},
        {"a negative all-in-one amount", "singlepackpromos",
         R"({"offer_type":2,"all_in_one_data":{"pack1":{"type":"coins","amount":-10},)"
         R"("pack2":{"type":"coins","amount":1},"pack3":{"type":"coins","amount":1}}})"},
        {"a negative boost duration", "singlepackpromos",
         singlePack(R"("boost_parameters":{"boost_type":"hourly_collect","duration":-24,"multiplier":2})")},
        {"a boost prize past 64 bits", "singlepackpromos",
         singlePack(R"("boost_parameters":{"boost_type":"scratch_card","duration":1,"prize":"99999999999999999999"})")},
        {"negative VIP gems", "vipslidingpromos", vipTab(R"("gems":-3)")},
        {"a negative VIP timer", "vipslidingpromos", vipTab(R"("timer_duration":-1)")},
        {"negative gift levels", "giftpromos", R"({"promoid":"g","image":"g.png","coins":5,"levels":-2})"},
        {"gift coins as a negative text", "giftpromos", R"({"promoid":"g","image":"g.png","coins":"-5"})"},
    };
    // Gathers announcements over the whole table. Two rows carry boost parameters, the negative
    // duration and the prize past 64 bits, and neither may add an entry.
    std::vector<std::string> boosts;
    qx::Node* listener = qx::Node::create();
    qx::NotificationCenter::getInstance()->addObserver(listener, PromotionsManager::kBoostEvent,
                                                       [&](qx::Ref*) { boosts.push_back("boost"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        // An offer dropped by the keep test also leaves the lists empty. The growth of this log
        // count is what shows that the range check refused it.
        const size_t logged = logCount("the offer is refused");
        answer("{\"" + c.group + "\":[" + c.offer + "]}");
        EXPECT_EQ(singles() + vips() + gifts(), 0u);
        EXPECT_GT(logCount("the offer is refused"), logged);
    }
    EXPECT_TRUE(boosts.empty()) << "a boost with values out of range is not announced";
    // The observer holds a reference to the local vector, so it has to go before the test returns;
    // a later boost would otherwise write to a dead object.
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
}

// The boost goes out even when its offer is not kept, so listeners cannot take an announcement as
// a sign that a popup exists.
TEST_F(PromotionReplyTest, ABoostIsAnnouncedBeforeTheKeepTestWithTheOffersValues) {
    // The references keep the announced dictionaries alive after the notification has returned, so
    // they can be read afterwards and compared by address.
    std::vector<qx::RefPtr<qx::Dictionary>> boosts;
    qx::Node* listener = qx::Node::create();
    qx::NotificationCenter::getInstance()->addObserver(listener, PromotionsManager::kBoostEvent, [&](qx::Ref* object) {
        // An object of another type becomes a null entry. It still counts as an announcement and
        // is then caught by the null check.
        boosts.emplace_back(dynamic_cast<qx::Dictionary*>(object));
    });
    // No picture: the offer is then dropped.
    answer(R"({"singlepackpromos":[{"coinpack":"coinpack3","promoid":"b7","coins":5000,"offer_type":1,)"
           R"("boost_parameters":{"boost_type":"hourly_collect","duration":24,"multiplier":2}}]})");
    EXPECT_EQ(singles(), 0u);
    ASSERT_EQ(boosts.size(), 1u);
    qx::Dictionary* boost = boosts[0].get();
    ASSERT_NE(boost, nullptr);
    // The id and the offer type are taken from the offer around the boost parameters and added to
    // the announced dictionary.
    EXPECT_EQ(ParseUtils::parseString(boost, "promoid"), "b7");
    EXPECT_EQ(ParseUtils::parseString(boost, "boost_type"), "hourly_collect");
    EXPECT_EQ(ParseUtils::parseInt(boost, "duration"), 24);
    EXPECT_EQ(ParseUtils::parseDouble(boost, "multiplier"), 2.0);
    EXPECT_EQ(ParseUtils::parseInt(boost, "offer_type"), 1);
    // Members the server did not send stay absent instead of getting a default, so a listener can
    // tell a missing prize from a prize of 0.
    EXPECT_EQ(boost->objectForKey("currency"), nullptr);
    EXPECT_EQ(boost->objectForKey("prize"), nullptr);

    answer(R"({"vipslidingpromos":[)" +
           vipTab(R"("boost_parameters":{"boost_type":"scratch_card","duration":2,"currency":"gems","prize":"40"})") +
           "]}");
    // The vector still holds the first announcement, so the VIP tab's boost is the second entry.
    ASSERT_EQ(boosts.size(), 2u);
    ASSERT_EQ(vips(), 1u);
    // This compares addresses, not contents: a change made to the announced dictionary is also
    // seen by the record.
    EXPECT_EQ(promotions()->getVipSlidingPromoLayers()[0]->getPromoData()->boostParameters, boosts[1].get())
        << "the record holds the announced dictionary";
    EXPECT_EQ(ParseUtils::parseString(boosts[1].get(), "currency"), "gems");
    EXPECT_EQ(ParseUtils::parseLongLong(boosts[1].get(), "prize"), 40);
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
}

// The amount is recorded after the range check but before the keep test, so an offer without a
// picture leaves its coins behind and an out-of-range one does not.
TEST_F(PromotionReplyTest, ASinglePacksCoinsAreRecordedUnderItsProduct) {
    answer(R"({"singlepackpromos":[{"coinpack":"coinpack5","promoid":"n","coins":2500}]})");
    EXPECT_EQ(singles(), 0u) << "no picture";
    EXPECT_EQ(GameConstants::sharedGameConstants()->getCoinsFromPromoItem("com.kestrova.quorvex.coinpack5"), 2500)
        << "also for an offer that is then dropped";
    // Another pack tag is used because the game constants are shared and still hold 2500 for
    // "coinpack5". A product with nothing recorded answers 0.
    answer(R"({"singlepackpromos":[{"coinpack":"coinpack6","promoid":"n","coins":-2500}]})");
    EXPECT_EQ(GameConstants::sharedGameConstants()->getCoinsFromPromoItem("com.kestrova.quorvex.coinpack6"), 0)
        << "not for an out-of-range amount";
}

// Two offers are the same when their ids match. For single packs the age of the held popup then
// decides which of the two stays.
TEST_F(PromotionReplyTest, TheSameOfferIsHeldOnceUntilItsPopupIs120SecondsOld) {
    const std::string body = R"({"singlepackpromos":[)" + singlePack() + "]}";
    answer(body);
    ASSERT_EQ(singles(), 1u);
    // The count is 1 whether the old popup stays or a new one replaces it, so the creation date is
    // what tells them apart.
    const std::string firstMade = promotions()->getSinglePackPromoLayers()[0]->getCreationDate();
    moveCalendar(119.0);
    answer(body);
    ASSERT_EQ(singles(), 1u) << "119 s: still on hand";
    EXPECT_EQ(promotions()->getSinglePackPromoLayers()[0]->getCreationDate(), firstMade);
    // 119 + 1 makes exactly 120 seconds since the first popup, so the limit itself already counts
    // as too old. The reply at 119 seconds must not have renewed the date, or the age would be 1
    // second here.
    moveCalendar(1.0);
    answer(body);
    ASSERT_EQ(singles(), 1u) << "120 s: the older gives way";
    EXPECT_NE(promotions()->getSinglePackPromoLayers()[0]->getCreationDate(), firstMade) << "the new popup";
    // Pack, picture and coins are the same as before; only the id differs, and that is enough for
    // a second popup.
    answer(R"({"singlepackpromos":[)" + singlePack("", "sp2") + "]}");
    EXPECT_EQ(singles(), 2u) << "another offer id";

    const std::string gift = R"({"giftpromos":[)" + kGift + "]}";
    answer(gift);
    moveCalendar(60.0);
    answer(gift);
    EXPECT_EQ(gifts(), 1u);

    const std::string tab = R"({"vipslidingpromos":[)" + vipTab() + "]}";
    answer(tab);
    // Five times the single pack's limit, and there is still no second tab.
    moveCalendar(600.0);
    answer(tab);
    EXPECT_EQ(vips(), 1u) << "a VIP tab is held once however old";
}

// A member of the wrong shape is treated as if it had not been sent, which differs from a value
// out of range: the offer goes on without it.
TEST_F(PromotionReplyTest, LayoutsOfTheWrongShapeAreLeftOut) {
    struct Case {
        const char* what;
        std::string extra;
        bool kept;
    };
    // The extras sit on a complete single pack, so its 5000 coins carry it through the keep test
    // whatever happens to the layout. The promotion id is the exception: a missing one reads as
    // "NO-SALE", but an object in its place drops the offer.
    const std::vector<Case> cases = {
        {"a bundle layout that is a text", R"("bundle_data":"x")", true},
        {"a bundle layout that is an empty list", R"("bundle_data":[])", true},
        {"a bundle pack that is a number",
         R"("bundle_data":{"text_alignment":"1","bundle_with_gift":true,"bundle_pack1":5,"bundle_pack2":{}})", true},
        {"an all-in-one layout that is a number", R"("all_in_one_data":4,"offer_type":2)", true},
        {"all-in-one packs that are lists", R"("offer_type":2,"all_in_one_data":{"pack1":[],"pack2":[1],"pack3":"p"})",
         true},
        {"boost parameters that are a list", R"("boost_parameters":[1,2])", true},
        {"boost parameters with texts for numbers", R"("boost_parameters":{"duration":"x","multiplier":[]})", true},
        {"a promotion id that is an object", R"("promoid":{})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        answer(R"({"singlepackpromos":[)" + singlePack(c.extra) + "]}");
        ASSERT_EQ(singles(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        // This covers the rows that send no bundle layout at all, so code using a record can read
        // the dictionary without a null check.
        EXPECT_NE(heldSinglePack()->bundleData, nullptr) << "a bundle layout is always there";
        EXPECT_EQ(heldSinglePack()->coins, 5000);
    }
}
