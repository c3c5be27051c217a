#pragma once
// The gifts the player has collected that the server may not have heard of yet: an inbox gift, a gift
// promotion. A gift's id is written in the very commit that credits it, so a stop after the credit and
// before the server hears of the collect (the report is a request of its own) never lets the same gift be
// collected twice when the server offers it again at the next launch; and a gift whose credit did not land
// is not marked. The offer lists skip a claimed gift (and tell the server again).
//
// Kept in the key-value store under kKey as one JSON array of "kind:id" texts, the newest last, at most
// kMaxIds (the oldest go first: the server has long heard of them). A text that does not read counts as no
// gift claimed (logged) and the next claim writes a well-formed record. Game thread only.

#include <cstddef>
#include <string>

#include "data/Wallet.h"

class ClaimedGifts {
public:
    static constexpr const char* kKey = "claimedGifts";
    static constexpr size_t kMaxIds = 200;
    // The kinds of gift, each its own id space.
    static constexpr const char* kInboxGift = "inbox";
    static constexpr const char* kGiftPromo = "giftPromo";

    ClaimedGifts() = delete;

    static bool isClaimed(const char* kind, const std::string& id);
    // Credits the gift and marks it claimed in one commit, with the caller's records. False, nothing changed,
    // for an empty id, a gift claimed before, or a credit the wallet refused.
    static bool claim(const char* kind, const std::string& id, const Wallet::Credit& credit, const char* source,
                      const Wallet::Records& with = {});
};
