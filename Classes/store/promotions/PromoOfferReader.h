#pragma once
// The members of one offer of the promotions reply, each read with its default. Values come leniently
// typed (a number may come as text, "12abc" reads as 12); an amount, level, count, multiplier or timer that
// is negative, not finite or past its field's width is not taken for a smaller one: the reader marks the
// offer unsound (logged) and the caller refuses the offer, so no offer can debit or give a wrapped amount.
// A member of the wrong type keeps its default (logged).
//
// Also the duplicate test every listed kind uses: a held popup of the same offer id made 120 s ago or more
// gives way to the new offer; a younger one keeps it out.
//
// The class is split over files:
//   PromoOfferReader.cpp        the members' reads and their checks (the duplicate test is inline below)
//   PromotionsManagerReply.cpp  bundleData, the bundle layout of a pack offer, beside the reply that uses it

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/Rewards.h"
#include "store/promotions/PromotionsManager.h"

class EmailPromoData;

class PromoOfferReader {
public:
    // group names the offer's group in the log lines.
    PromoOfferReader(const rapidjson::Value& offer, const char* group) : _offer(offer), _group(group) {}

    // No member was refused.
    bool sound() const { return _sound; }
    bool present(const char* key) const;
    const rapidjson::Value& member(const char* key) const { return _offer[key]; }

    std::string text(const char* key, const std::string& fallback) const;
    // A member that must be a JSON string, taken unchanged; "" when missing or of another type (logged).
    std::string rawText(const char* key) const;
    // A raw text's leading decimal digits, not 0 meaning true; false when missing or not a string (logged).
    bool rawFlag(const char* key) const;
    bool flag(const char* key, bool fallback) const;
    // A whole number from 0 up to max (or from -max with negativeAllowed), or a text through its leading
    // digits.
    int64_t whole(const char* key, int64_t fallback, int64_t max, bool negativeAllowed = false);
    int int32(const char* key, int fallback, bool negativeAllowed = false);
    int64_t int64(const char* key, int64_t fallback);
    // A finite number of 0 or more.
    double real(const char* key, double fallback);

    // The offer id of a kind's record (the e-mail record keeps its own behind getPromoId()).
    template <typename Record>
    static const std::string& promoIdOf(const Record* record) {
        return record->promoId;
    }
    static std::string promoIdOf(const EmailPromoData* record);

    // The duplicate test with ageing on a list of popups or records: true when an entry that matches the offer
    // and is younger than 120 s (by its creation date) is held; older matching ones are let go from the list.
    template <typename Item, typename Matches, typename DateOf>
    static bool onHandWithAgeing(std::vector<Item*>& list, Matches matches, DateOf dateOf) {
        bool onHand = false;
        const std::string now = Rewards::currentDateStr();
        for (size_t i = list.size(); i-- > 0;) {
            Item* item = list[i];
            if (!matches(item)) continue;
            if (Rewards::differenceBetweenDates(dateOf(item), now) >= PromotionsManager::kDuplicateSeconds) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                item->release();
            } else {
                onHand = true;
            }
        }
        return onHand;
    }

    // The same on a kind's list of popups (each with getPromoData() and getCreationDate()).
    template <typename Layer>
    static bool alreadyOnHand(std::vector<Layer*>& list, const std::string& promoId) {
        return onHandWithAgeing(
            list,
            [&promoId](Layer* popup) { return popup->getPromoData() && promoIdOf(popup->getPromoData()) == promoId; },
            [](Layer* popup) { return popup->getCreationDate(); });
    }

    // The duplicate test of the kinds that do not age: any held popup of that offer id keeps the offer out.
    template <typename Layer>
    static bool heldAlready(const std::vector<Layer*>& list, const std::string& promoId) {
        for (const Layer* popup : list) {
            if (popup->getPromoData() && popup->getPromoData()->promoId == promoId) return true;
        }
        return false;
    }

    // The bundle layout of a pack offer (the single pack's, or the VIP tab's with vipTab): empty unless its four
    // members came; null when a pack amount is negative (the offer is refused).
    static qx::Dictionary* bundleData(PromoOfferReader& offer, const char* group, bool vipTab);

private:
    // Leading blanks and a sign, then decimal digits; false past 64 bits. No digits read as 0.
    static bool leadingDigits(const char* text, int64_t& out);
    // Logs why the member is refused and marks the offer unsound.
    void refuse(const char* key, const char* why);

    const rapidjson::Value& _offer;
    const char* _group;
    bool _sound = true;
};
