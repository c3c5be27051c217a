// Three groups of the reply that make no popup of the manager's own: the lobby's featured offers (records
// for the lobby's carousel), the scratch-off card offer (started at once or held for the dequeue) and the
// inbox messages (handed to the inbox service in one notification). Amounts are read as every offer's are
// (PromoOfferReader): negative, not finite or past their width refuses the offer, logged. Machine tags of
// messages name machines' folders, so only a tag of the lobby's or the VIP lounge's machines is taken.

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ObjectWrapper.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "stage/BaseStage.h"
#include "store/ScratchOffFeature.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/promotions/LobbyFeaturedPromoData.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

namespace {

// Checks three kinds of offers read from a parsed reply and passes on the ones that hold up. Lobby
// offers become records put in a held list and summed up in one analytics event. A scratch-off
// card is either started over the running scene or held and marked ready, and both outcomes depend
// on whether display is enabled and no such flow is open. Inbox messages are copied into
// dictionaries, filtered by kind and posted together. A refused element is skipped without
// stopping the rest of its group.
constexpr const char* kWhere = "PromotionsManager::responseGetPromo";
constexpr const char* kFeaturedGroup = "lobbyfeaturedpromos";
constexpr const char* kScratchOffGroup = "scratchoffcardpromos";
constexpr const char* kInboxGroup = "inboxpromos";

// The reply's members of a message, copied as texts under the same keys.
const char* const kMessageKeys[] = {"machinetag", "promo_type",     "message_duration", "message",
                                    "cta",        "show_timer",     "promoid",          "coins",
                                    "gems",       "black_diamonds", "coinpack",         "image_url"};

// These two kinds send the player to a machine, so readInboxPromos asks them for a machine tag and
// for the same gate the open-machine offer passes.
bool isMachineMessage(const std::string& promoType) {
    return promoType == "SNEAK_PEEK" || promoType == "OPEN_MACHINE";
}

}  // namespace

// ---- the lobby's featured offers ------------------------------------------------------------------------

void PromotionsManager::readLobbyFeaturedPromos(const rapidjson::Value& group) {
    std::string loaded;
    int index = -1;
    for (const rapidjson::Value& element : group.GetArray()) {
        // Counted before any skip, so the number reported is the element's place in the reply:
        // when the first of three is refused, the event lists Promo 1 and Promo 2.
        ++index;
        if (!element.IsObject() || element.MemberCount() == 0) continue;
        PromoOfferReader offer(element, kFeaturedGroup);
        LobbyFeaturedPromoData::Terms terms;
        terms.coinPack = offer.rawText("coinpack");
        terms.coins = offer.int64("coins", 0);
        terms.gems = offer.int32("gems", 0);
        terms.blackDiamonds = offer.int64("black_diamonds", 0);
        const int promoType = offer.int32("promo_type", 0);
        terms.promoImageUrl = offer.rawText("image");
        terms.promoId = offer.rawText("promoid");
        terms.machineTag = offer.rawText("machine_tag");
        terms.targetLink = offer.rawText("url");
        // A kind the lobby does not know would do nothing when pressed.
        if (promoType > LOBBY_FEATURED_PROMO_OPEN_LINK) {
            SmartLogger::log("%s - %s: %s has the unknown kind %d: not kept", kWhere, kFeaturedGroup,
                             terms.promoId.c_str(), promoType);
            continue;
        }
        // One positive amount is enough: 0 coins, 5 gems and 0 black diamonds is kept, while three
        // zeros are not. The soundness of the reads is asked for once the members have been read.
        if (!offer.sound() || terms.promoId.empty() || terms.coinPack.empty() || terms.promoImageUrl.empty() ||
            (terms.coins <= 0 && terms.gems <= 0 && terms.blackDiamonds <= 0)) {
            SmartLogger::log("%s - %s: %s is not kept", kWhere, kFeaturedGroup, terms.promoId.c_str());
            continue;
        }
        terms.placement = _currentPlacement;
        terms.promoType = static_cast<LobbyFeaturedPromoType>(promoType);
        LobbyFeaturedPromoData* record = LobbyFeaturedPromoData::createWithCoinPack(terms);
        if (!record) continue;
        holdPopup(_lobbyFeaturedPromos, record);
        loaded += " Promo " + std::to_string(index) + " - " + terms.promoId;
    }
    // A group that yielded no record sends no event.
    if (loaded.empty()) return;
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(loaded), "promos_loaded");
    AnalyticX::reportQXEvent("FEATURED_PROMO_LOAD", "parameters", parameters);
}

// ---- the scratch-off card ---------------------------------------------------------------------------------

void PromotionsManager::readScratchOffCardPromo(const rapidjson::Value& member) {
    PromoOfferReader offer(member, kScratchOffGroup);
    ScratchOffCardPromoData::Terms terms;
    terms.promoId = offer.text("promoid", "");
    // The offer carries a pack tag, not a store id. It is translated here, and an empty result
    // refuses the offer below, since the card could not be sold.
    terms.productId = getConsumableIdByPromoTag(offer.rawText("coin_pack_id"));
    terms.jackpotSymbolOddsRate = offer.int32("jackpot_symbol_odds_rate", 0);
    terms.jackpotMultiplierMin = offer.real("jackpot_multiplier_min", 0.0);
    terms.jackpotMultiplierMax = offer.real("jackpot_multiplier_max", 0.0);
    terms.isPrizeGems = offer.flag("is_prize_gems", false);
    terms.basePrizeMin = offer.real("base_prize_min", 0.0);
    terms.basePrizeMax = offer.real("base_prize_max", 0.0);
    terms.award5thCardPrizeCoins = offer.real("award_5th_card_prize_coins", 0.0);
    terms.award5thCardPrizeGems = offer.int32("award_5th_card_prize_gems", 0);
    // An alias of the member, not a copy: the log lines and the matching lambda below read it, so
    // terms has to outlive them and keep its id unchanged.
    const std::string& promoId = terms.promoId;
    // The two ranges differ at their edge. A multiplier from 2 to 2 is accepted as a fixed one,
    // but a base prize from 100 to 100 is refused because its minimum must lie below its maximum.
    // The fifth card must award both coins and gems, so either one at 0 refuses the offer.
    if (!offer.sound() || promoId.empty() || terms.jackpotMultiplierMin <= 0.0 || terms.jackpotSymbolOddsRate <= 0 ||
        terms.productId.empty() || terms.jackpotMultiplierMin > terms.jackpotMultiplierMax ||
        terms.basePrizeMin <= 0.0 || terms.basePrizeMin >= terms.basePrizeMax || terms.award5thCardPrizeCoins <= 0.0 ||
        terms.award5thCardPrizeGems <= 0) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, kScratchOffGroup, promoId.c_str());
        return;
    }
    // This list holds plain records, not popups, so the helper is told how to match an id and
    // where to find the creation date.
    const bool onHand = PromoOfferReader::onHandWithAgeing(
        _scratchOffCardPromos, [&promoId](ScratchOffCardPromoData* held) { return held->promoId == promoId; },
        [](ScratchOffCardPromoData* held) { return held->creationDate; });
    if (onHand) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, kScratchOffGroup, promoId.c_str());
        return;
    }
    terms.placement = _currentPlacement;
    ScratchOffCardPromoData* record = ScratchOffCardPromoData::createWithPromoId(terms);
    if (!record) return;
    // A flow on screen (its card may be being bought) is never replaced: the new offer waits, held.
    if (_displayEnabled && !scratchOffFlowOpen()) {
        displayScratchOffCardPromo(record, qx::Director::getInstance()->getRunningScene());
        // Leaving here keeps a card handed to the display out of the held list, where it would be
        // marked ready and could come up a second time.
        return;
    }
    holdPopup(_scratchOffCardPromos, record);
    // A record needs no picture: it can be shown from now on (nothing else announces it).
    setPromoReady(PromoKind::ScratchOffCard, true);
}

void PromotionsManager::scratchOffCardPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::ScratchOffCard, true);
}

bool PromotionsManager::scratchOffFlowOpen() {
    return PromotionsScreenHooks::get().scratchOffFlowOpen();
}

// Returns true only when the flow has really started. The checks run from cheapest to most
// specific, and nothing is reported as displayed unless all of them pass.
bool PromotionsManager::displayScratchOffCardPromo(ScratchOffCardPromoData* record, qx::Node* parent) {
    if (!record || !parent) return false;
    // During a scene change the running scene is the transition itself, which is temporary: a flow
    // attached to it would go away with it.
    if (dynamic_cast<qx::TransitionScene*>(parent)) {
        Tools::logEvent("scratch off card promo not shown - during scene transition");
        return false;
    }
    if (!ScratchOffFeature::isOnDevice()) {
        Tools::logEvent("scratch off card promo not shown - feature assets not downloaded");
        SmartLogger::log("PromotionsManager - scratch-off card %s: its package is not on the device",
                         record->promoId.c_str());
        return false;
    }
    // The flow is placed higher over a BaseStage (28) than over any other parent (17).
    const int zOrder = dynamic_cast<BaseStage*>(parent) ? 28 : 17;
    if (!PromotionsScreenHooks::get().startScratchOff(parent, zOrder, record)) return false;
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(record->promoId), "promo_id");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
    Tools::logEvent("scratch off card promo shown");
    return true;
}

// A second name for the same display, with the same checks and result.
bool PromotionsManager::displayScratchOffCardPromoLayer(ScratchOffCardPromoData* record, qx::Node* parent) {
    return displayScratchOffCardPromo(record, parent);
}

// ---- the inbox messages -------------------------------------------------------------------------------

void PromotionsManager::readInboxPromos(const rapidjson::Value& group) {
    if (!InboxManager::isInboxFeatureAvailable()) {
        SmartLogger::log("%s - %s: the inbox is not on the device, not read", kWhere, kInboxGroup);
        return;
    }
    std::vector<qx::Ref*> messages;
    for (const rapidjson::Value& element : group.GetArray()) {
        if (!element.IsObject()) continue;
        PromoOfferReader reader(element, kInboxGroup);
        // The inbox id serves only as a gate: it must be present, but it is not among the keys
        // copied into the message.
        if (!reader.present("inbox_id")) continue;
        qx::Dictionary* message = qx::Dictionary::create();
        // Every key is set, with an empty text for a missing member, so the checks below treat
        // missing and empty alike.
        for (const char* key : kMessageKeys) message->setObject(qx::String::create(reader.text(key, "")), key);
        // Holds the pointer, so each call reads the message as it stands at that moment, including
        // a duration replaced further down.
        const auto textOf = [message](const char* key) { return InboxMessageData::textOf(message, key); };
        const std::string promoId = textOf("promoid");
        const std::string promoType = textOf("promo_type");
        const std::string machine = textOf("machinetag");
        if (promoType.empty() || promoId.empty() || textOf("cta").empty() || textOf("message_duration").empty() ||
            textOf("show_timer").empty()) {
            continue;
        }
        // Judged by the presence of a text, not its value: coins of "0" count as giving something
        // here.
        const bool gives = !textOf("coins").empty() || !textOf("gems").empty() || !textOf("black_diamonds").empty();
        if (!InboxMessageData::isAmountText(textOf("coins")) || !InboxMessageData::isAmountText(textOf("gems")) ||
            !InboxMessageData::isAmountText(textOf("black_diamonds"))) {
            SmartLogger::log("%s - %s: %s has an amount that is not a number of 0 or more: left out", kWhere,
                             kInboxGroup, promoId.c_str());
            continue;
        }
        if (!machine.empty() && !isKnownMachineTag(machine)) {
            SmartLogger::log("%s - %s: %s names no machine of the lobby or the lounge: left out", kWhere, kInboxGroup,
                             promoId.c_str());
            continue;
        }
        double duration = 0.0;
        // A bad duration does not cost the player the message: "-5" is logged and replaced by "0".
        // The log line is cut to 40 characters so that a long text from the reply cannot flood it.
        if (!InboxMessageData::readNumber(textOf("message_duration"), duration) || duration < 0.0) {
            SmartLogger::log("%s - %s: %s has the duration '%s': read as 0", kWhere, kInboxGroup, promoId.c_str(),
                             textOf("message_duration").substr(0, 40).c_str());
            message->setObject(qx::String::create("0"), "message_duration");
        }
        // Each kind has its own demand. A GIFT must give something, a SINGLE must also name a coin
        // pack, so one with coins "500" and no pack is dropped, and kinds not listed here pass as
        // they are.
        bool kept = true;
        if (promoType == "GIFT") {
            kept = gives;
        } else if (promoType == "SINGLE") {
            kept = gives && !textOf("coinpack").empty();
        } else if (isMachineMessage(promoType)) {
            // The tag is tested first, so the gate, which logs when it turns a machine away, is
            // not asked about an empty one.
            kept = !machine.empty() && shouldDisplayOpenMachinePromo(machine);
        }
        if (!kept) continue;
        // Done last, so bundle data is only built for messages that passed everything else. A null
        // result drops the message.
        qx::Dictionary* bundle = PromoOfferReader::bundleData(reader, kInboxGroup, false);
        if (!bundle) continue;
        message->setObject(bundle, "coinpackdata");
        messages.push_back(message);
    }
    // Observers are not notified of an empty batch.
    if (messages.empty()) return;
    SmartLogger::log("%s - %s: %zu messages for the inbox", kWhere, kInboxGroup, messages.size());
    qx::NotificationCenter::getInstance()->postNotification(kInboxReceivedEvent,
                                                            ObjectWrapper::createWithObjects(messages));
}
