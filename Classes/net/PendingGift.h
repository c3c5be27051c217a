#pragma once
// The gift the server granted and the lobby's special-gift popup has not yet shown: set by the special-gift
// and deep-link gift replies, read (and credited) by the popup. The amounts are in memory; what they add up
// to is owed (OwedPrizes, under kPendingGiftId) from the commit of the reply that grants them until the popup
// pays it, so a stop in between pays the gift at the next launch.

#include <cstdint>

constexpr const char* kPendingGiftId = "specialGift";

// A reply that grants a gift overwrites only the amounts it names; the others keep their value.
extern int64_t g_CoinGiftValue;
extern int64_t g_GemGiftValue;
extern int64_t g_BlackDiamondsGiftValue;
// True while a granted gift waits for the popup.
extern bool g_fSpecialGift;

// The pending amounts become what kPendingGiftId owes (queued: the caller's next commit carries it).
void owePendingGift();
