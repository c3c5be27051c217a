// The reply to a placement's request: its chain of offer groups (the first present and non-empty one is
// honoured), the single-pack and VIP sliding offers read into records and filed with their popups, and
// the duplicate test. Values come leniently typed (a number may come as text); an amount, level, count,
// multiplier or timer that is negative, not finite or past its field's width is not taken for a smaller one:
// the offer is refused (logged), so no offer can debit or give a wrapped amount.

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "store/inbox/PackPromoData.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"

namespace {

// Turns a server reply into held offer popups. responseGetPromo hands the reply to readPromoReply,
// which checks that its tag is still awaited and lets readOfferChain pick one group for that
// kind's reader. The single-pack and VIP readers share the helpers below: common members go into a
// PackOfferTerms, nested layouts into dictionaries, and a record and popup are made once the
// values are sound, the offer gives something and its id is not held. A null layout can mean
// refused as well as absent, so callers must tell the two apart. Kept pack offers are stamped with
// _currentPlacement.
constexpr const char* kWhere = "PromotionsManager::responseGetPromo";

// The groups of the chain, in the order they are honoured.
const char* const kChain[] = {"singlepackpromos",
                              "emailpromos",
                              "fbconnectpromos",
                              "infopromos",
                              "giftpromos",
                              "vipslidingpromos",
                              "openmachinepromos",
                              "openurlpromos",
                              "lobbyfeaturedpromos",
                              "scratchoffcardpromos",
                              "conversionpromos",
                              "rewardedvideopromotion",
                              "interactivevideopromotion"};

// True for an array with at least one element, which is what lets callers take [0] without a
// further test. The presence test has to come first, because rapidjson's operator[] must not be
// asked for a member that is not there. An object or an empty list under the key counts as no
// group.
bool isNonEmptyGroup(const rapidjson::Value& root, const char* key) {
    if (!ReplyReader::has(root, key)) return false;
    const rapidjson::Value& group = root[key];
    return group.IsArray() && !group.Empty();
}

// The member is there and is not an empty list: a dictionary is built from it (when it is an object).
bool hasLayout(PromoOfferReader& reader, const char* key) {
    if (!reader.present(key) || ParseUtils::isNullOrEmpty(reader.member(key))) return false;
    // A layout of the wrong type is treated as missing, not as a bad value. Callers use this same
    // test to decide whether a null dictionary means refusal, so the rest of the offer can still
    // be kept.
    if (!reader.member(key).IsObject()) {
        SmartLogger::log("%s - %s is not an object: not read", kWhere, key);
        return false;
    }
    return true;
}

// "is_with_gift", and the three packs ({"type", "amount"}) when all three came.
qx::Dictionary* readAllInOneData(PromoOfferReader& offer, const char* group) {
    // Null here means there is no such layout, while the null further down means a pack's value
    // was refused. Callers ask hasLayout again to tell them apart.
    if (!hasLayout(offer, "all_in_one_data")) return nullptr;
    PromoOfferReader data(offer.member("all_in_one_data"), group);
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::Bool::create(data.flag("is_with_gift", false)), "is_with_gift");
    // All three or none: with "pack2" missing, the dictionary holds just the gift flag. It is
    // still not null, so the offer is not refused for it.
    if (data.present("pack1") && data.present("pack2") && data.present("pack3")) {
        for (const char* key : {"pack1", "pack2", "pack3"}) {
            // A pack that is no object, or that lacks a member, is left out by itself; the other
            // packs stay.
            if (!data.member(key).IsObject()) continue;
            PromoOfferReader pack(data.member(key), group);
            if (!pack.present("type") || !pack.present("amount")) continue;
            qx::Dictionary* entry = qx::Dictionary::create();
            entry->setObject(qx::String::create(pack.text("type", "")), "type");
            entry->setObject(qx::Number::createWithLong(pack.int64("amount", 0)), "amount");
            // Each pack has a reader of its own, so its soundness must be asked here and not left
            // to the offer's reader. One bad amount gives up the whole dictionary, and with it the
            // offer.
            if (!pack.sound()) return nullptr;
            dictionary->setObject(entry, key);
        }
    }
    return dictionary;
}

// The bundle's layout; empty unless its four members came. The VIP tab's alignment may be a number and its
// dictionary also holds "animate_slider". Null when a pack amount is negative.
qx::Dictionary* readBundleData(PromoOfferReader& offer, const char* group, bool vipTab) {
    // Created before any test, so that a missing or incomplete bundle gives an empty dictionary
    // and null is left to mean refusal.
    qx::Dictionary* dictionary = qx::Dictionary::create();
    if (!hasLayout(offer, "bundle_data")) return dictionary;
    const rapidjson::Value& data = offer.member("bundle_data");
    PromoOfferReader bundle(data, group);
    if (!bundle.present("text_alignment") || !bundle.present("bundle_with_gift") || !bundle.present("bundle_pack1") ||
        !bundle.present("bundle_pack2")) {
        return dictionary;
    }
    const rapidjson::Value& alignment = data["text_alignment"];
    // Outside the VIP tab the alignment may come as text: "2" becomes 2 through atoi, and text
    // that does not start with a number becomes 0.
    const int textAlignment =
        vipTab || !alignment.IsString() ? ParseUtils::parseDocumentInt(alignment, 0) : std::atoi(alignment.GetString());
    dictionary->setObject(qx::Integer::create(textAlignment), "text_alignment");
    // Nothing but a JSON true sets the flag; the number 1 or the text "true" gives false.
    dictionary->setObject(qx::Bool::create(data["bundle_with_gift"].IsTrue()), "bundle_with_gift");
    if (vipTab) dictionary->setObject(qx::Bool::create(offer.flag("animate_slider", false)), "animate_slider");
    auto textMember = [](const rapidjson::Value& pack, const char* key) {
        return pack.IsObject() && ReplyReader::has(pack, key) && pack[key].IsString();
    };
    const rapidjson::Value& first = data["bundle_pack1"];
    const rapidjson::Value& second = data["bundle_pack2"];
    // The packs are copied as a pair. If one of the four values is not text, for example an amount
    // sent as the number 500, neither pack is stored, while the alignment and the gift flag stay.
    if (textMember(first, "type") && textMember(first, "amount") && textMember(second, "type") &&
        textMember(second, "amount")) {
        for (const char* key : {"bundle_pack1", "bundle_pack2"}) {
            const rapidjson::Value& pack = data[key];
            const std::string amount = pack["amount"].GetString();
            // The amount stays text, so its sign is looked for by hand: in "  -500" the first
            // character past the blanks is '-', and the offer is refused. For an empty or blank
            // amount the npos test comes first and keeps the index from being used.
            if (amount.find_first_not_of(" \t") != std::string::npos &&
                amount[amount.find_first_not_of(" \t")] == '-') {
                SmartLogger::log("%s - %s: %s amount %s is negative: the offer is refused", kWhere, group, key,
                                 amount.c_str());
                return nullptr;
            }
            qx::Dictionary* entry = qx::Dictionary::create();
            entry->setObject(qx::String::create(pack["type"].GetString()), "type");
            entry->setObject(qx::String::create(amount), "amount");
            dictionary->setObject(entry, key);
        }
    }
    return dictionary;
}

// The bundle boost an offer carries, announced at once (the bundle boosts list it and may add "remaining");
// null when there is none or its values are out of range (the offer is then refused).
qx::Dictionary* readBoostParameters(PromoOfferReader& offer, const char* group, const std::string& promoId,
                                    int offerType, bool& sound) {
    // The sound flag is lowered here on a bad value and never raised, so the caller must set it
    // before the call and an earlier false survives. A missing boost leaves it alone.
    if (!hasLayout(offer, "boost_parameters")) return nullptr;
    PromoOfferReader boost(offer.member("boost_parameters"), group);
    const std::string boostType = boost.text("boost_type", "");
    const int duration = boost.int32("duration", 0);
    const int multiplier = boost.int32("multiplier", 0);
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::String::create(promoId), "promoid");
    dictionary->setObject(qx::String::create(boostType), "boost_type");
    dictionary->setObject(qx::Integer::create(duration), "duration");
    dictionary->setObject(qx::Double::create(static_cast<double>(multiplier)), "multiplier");
    dictionary->setObject(qx::Integer::create(offerType), "offer_type");
    // The optional members are set just when they came, so a listener can tell a missing prize
    // from a prize of 0.
    if (ReplyReader::has(offer.member("boost_parameters"), "currency"))
        dictionary->setObject(qx::String::create(boost.text("currency", "")), "currency");
    if (ReplyReader::has(offer.member("boost_parameters"), "prize"))
        dictionary->setObject(qx::Number::createWithLong(boost.int64("prize", 0)), "prize");
    // Checked before posting, so that no listener is handed a boost with values out of range.
    if (!boost.sound()) {
        sound = false;
        return nullptr;
    }
    // The dictionary posted is the one returned, so what a listener adds to it is also seen
    // through the offer's boostParameters.
    qx::NotificationCenter::getInstance()->postNotification(PromotionsManager::kBoostEvent, dictionary);
    return dictionary;
}

// What both pack offers are refused or kept by: their pack, id and picture known and something given, or an
// all-in-one offer.
bool keepsPack(const PackOfferTerms& terms) {
    // Tested first, so an all-in-one offer passes even with no product, picture or amounts of its
    // own. Both halves are needed: the layout with another offerType falls through to the tests
    // below.
    if (terms.allInOneData && terms.offerType == PackPromoData::kAllInOneOfferType) return true;
    if (terms.productId.empty() || terms.promoId.empty() || terms.imageUrl.empty()) return false;
    // One positive amount is enough: 0 coins with 5 gems is kept, three zeros are not.
    return terms.coins > 0 || terms.gems > 0 || terms.blackDiamonds > 0;
}

// The members both pack offers read alike; the layouts, the placement and each record's own flag are the
// caller's.
PackOfferTerms readPackTerms(PromoOfferReader& offer) {
    PackOfferTerms terms;
    terms.productId = PromotionsManager::getConsumableIdByPromoTag(offer.text("coinpack", ""));
    // The fallback is not empty, so keepsPack does not refuse an offer for lacking an id.
    terms.promoId = offer.text("promoid", "NO-SALE");
    terms.imageUrl = offer.text("image", "");
    terms.coins = offer.int64("coins", 0);
    terms.gems = offer.int32("gems", 0);
    terms.blackDiamonds = offer.int64("black_diamonds", 0);
    terms.dynamicText = offer.flag("dynamic_text", false);
    terms.bundle = offer.flag("bundle", false);
    terms.timed = offer.flag("timed", false);
    terms.timerDuration = offer.int32("timer_duration", 0);
    terms.timerPostDuration = offer.int32("timer_post_duration", 0);
    terms.offerType = offer.int32("offer_type", 0, true);
    terms.packBeforeDiscountProductId =
        PromotionsManager::getConsumableIdByPromoTag(offer.text("packBeforeDiscount", ""));
    terms.isWithDiscount = offer.flag("isWithDiscount", false);
    terms.isWithExtraMultiplier = offer.flag("is_with_extra_multiplier", false);
    // Read just when its flag is set, so a bad multiplier in an offer that does not use one cannot
    // get the offer refused.
    terms.extraMultiplier = terms.isWithExtraMultiplier ? offer.real("extra_multiplier", 0.0) : 0.0;
    return terms;
}

}  // namespace

// Gives code outside this file a way to the file-local bundle reader, with the same rule: an empty
// dictionary for no bundle, null for a refused one.
qx::Dictionary* PromoOfferReader::bundleData(PromoOfferReader& offer, const char* group, bool vipTab) {
    return readBundleData(offer, group, vipTab);
}

// The reading is a separate method so that each of its early returns still comes back here and
// replyNoLongerAwaited runs, also for a failed or unreadable reply.
void PromotionsManager::responseGetPromo(qx::Ref* reply) {
    readPromoReply(reply);
    // The popups the reply brought hold their frame now; once no other reply is awaited it is let go.
    replyNoLongerAwaited();
}

void PromotionsManager::readPromoReply(qx::Ref* reply) {
    observe();
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) return;
    const std::string tag = response->getTag();
    // A failed request brings no offers, but its tag must still leave the pending list or the
    // placement would go on counting as awaited.
    if (response->getStatus() != 200) {
        vectorEraseString(_pendingPlacements, tag);
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;
    // Offers are taken just while the reply's tag is still pending. A reply that is no longer
    // awaited, or an empty object, goes straight on to the erase and the log.
    if (vectorContainsString(_pendingPlacements, tag) && document.MemberCount() > 0) {
        // False holds back the groups below; just the open-machine and interactive-video readers
        // can give it. Of the two groups one is read at most: with both present the double pack
        // wins and the inbox offers are passed over.
        if (readOfferChain(document)) {
            if (isNonEmptyGroup(document, "doublepackpromos")) {
                readDoublePackPromo(document["doublepackpromos"][0]);
            } else if (isNonEmptyGroup(document, "inboxpromos")) {
                readInboxPromos(document["inboxpromos"]);
            }
        }
    }
    // Erased after the offers are read, since the test above needs the tag still in the list.
    vectorEraseString(_pendingPlacements, tag);
    SmartLogger::log("%s - %s read, %zu single-pack, %zu VIP, %zu gift, %zu e-mail offers held", kWhere,
                     _currentPlacement.c_str(), _singlePackPromoLayers.size(), _vipSlidingPromoLayers.size(),
                     _giftPromoLayers.size(), _emailPromoLayers.size());
}

// Walks kChain and stops at the first non-empty group, whatever its reader makes of the offer: a
// refused one does not give way to a later group. With "infopromos" and "giftpromos" both filled,
// the first is read and the gift is ignored, because the order of kChain decides and not that of
// the reply.
bool PromotionsManager::readOfferChain(const rapidjson::Value& root) {
    for (const char* key : kChain) {
        if (!isNonEmptyGroup(root, key)) continue;
        const rapidjson::Value& offer = root[key][0];
        const std::string group = key;
        // This group's reader takes the whole list, so it is matched before the object test, which
        // looks at the first element alone.
        if (group == "lobbyfeaturedpromos") {
            readLobbyFeaturedPromos(root[key]);
        } else if (!offer.IsObject()) {
            SmartLogger::log("%s - %s: the offer is not an object, not read", kWhere, key);
        } else if (group == "singlepackpromos") {
            readSinglePackPromo(offer);
        } else if (group == "emailpromos") {
            readEmailPromo(offer);
        } else if (group == "giftpromos") {
            readGiftPromo(offer);
        } else if (group == "vipslidingpromos") {
            readVipSlidingPromo(offer);
        } else if (group == "openmachinepromos") {
            return readOpenMachinePromo(offer);
        } else if (group == "infopromos") {
            readInformationalPromo(offer);
        } else if (group == "openurlpromos") {
            readOpenUrlPromo(offer);
        } else if (group == "conversionpromos") {
            readConversionPromo(offer);
        } else if (group == "fbconnectpromos") {
            readFacebookConnectPromo(offer);
        } else if (group == "rewardedvideopromotion") {
            readRewardedVideoAdPromo(offer);
        } else if (group == "interactivevideopromotion") {
            return readInteractiveVideoPromo(offer);
        } else if (group == "scratchoffcardpromos") {
            readScratchOffCardPromo(offer);
        } else {
            // Each name now in kChain has its branch above, so this is reached just by a name
            // added to the chain without one.
            SmartLogger::log("%s - %s: this kind of offer is not read yet", kWhere, key);
        }
        return true;
    }
    // No group of the chain came, which still lets the caller look for double-pack and inbox
    // offers.
    return true;
}

void PromotionsManager::readSinglePackPromo(const rapidjson::Value& member) {
    const char* group = "singlepackpromos";
    PromoOfferReader offer(member, group);
    PackOfferTerms terms = readPackTerms(offer);
    const bool oldBorder = offer.flag("old_border", false);
    terms.allInOneData = readAllInOneData(offer, group);
    // A null dictionary counts against the offer just when the layout was there to be read.
    bool sound = !hasLayout(offer, "all_in_one_data") || terms.allInOneData;
    terms.bundleData = readBundleData(offer, group, false);
    sound = sound && terms.bundleData;
    terms.boostParameters = readBoostParameters(offer, group, terms.promoId, terms.offerType, sound);
    sound = sound && offer.sound();

    // Done for each offer with sound values, before the tests below, so also for one that is then
    // dropped as giving nothing or as already held.
    if (sound) GameConstants::sharedGameConstants()->addPromoItems(terms.productId, terms.coins);
    if (!sound || !keepsPack(terms)) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, group, terms.promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_singlePackPromoLayers, terms.promoId)) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, group, terms.promoId.c_str());
        return;
    }
    terms.placement = _currentPlacement;
    SinglePackPromoData* record = SinglePackPromoData::createWithCoinPack(terms, oldBorder);
    SinglePackPromoLayer* popup = SinglePackPromoLayer::createWithPromoData(record);
    // Without a popup nothing is filed, so the list tested for duplicates does not gain this id.
    if (!popup) return;
    popup->loadPromoImage(terms.imageUrl);
    appendSinglePackPromo(popup);
}

// Follows readSinglePackPromo with a different order: the bundle is read last, after the duplicate
// test, and its refusal ends the method there. The product and coins are not passed to
// GameConstants here.
void PromotionsManager::readVipSlidingPromo(const rapidjson::Value& member) {
    const char* group = "vipslidingpromos";
    PromoOfferReader offer(member, group);
    PackOfferTerms terms = readPackTerms(offer);
    const bool animateSlider = offer.flag("animate_slider", false);
    bool sound = true;
    terms.boostParameters = readBoostParameters(offer, group, terms.promoId, terms.offerType, sound);
    terms.allInOneData = readAllInOneData(offer, group);
    // offer.sound() is asked after the terms, the slider flag and the layouts have been read, so
    // that it covers the values taken from the offer so far.
    sound = sound && (!hasLayout(offer, "all_in_one_data") || terms.allInOneData) && offer.sound();

    if (!sound || !keepsPack(terms)) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, group, terms.promoId.c_str());
        return;
    }
    // However old the held tab is.
    if (PromoOfferReader::heldAlready(_vipSlidingPromoLayers, terms.promoId)) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, group, terms.promoId.c_str());
        return;
    }
    terms.bundleData = readBundleData(offer, group, true);
    // Null means a negative pack amount, which readBundleData has logged; a missing bundle comes
    // back as an empty dictionary and passes.
    if (!terms.bundleData) return;
    terms.placement = _currentPlacement;
    VipSlidingPromoData* record = VipSlidingPromoData::createWithCoinPack(terms, animateSlider);
    VipSlidingPromoLayer* popup = VipSlidingPromoLayer::createWithPromoData(record);
    if (!popup) return;
    popup->loadPromoImage(terms.imageUrl);
    appendVipSlidingPromo(popup);
}
