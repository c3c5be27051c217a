#pragma once
// The gift the server granted and the lobby's special-gift popup has not yet shown: set by the special-gift
// and deep-link gift replies, read (and credited) by the popup. In memory only.

#include <cstdint>

// A reply that grants a gift overwrites only the amounts it names; the others keep their value.
extern int64_t g_CoinGiftValue;
extern int64_t g_GemGiftValue;
extern int64_t g_BlackDiamondsGiftValue;
// True while a granted gift waits for the popup.
extern bool g_fSpecialGift;
