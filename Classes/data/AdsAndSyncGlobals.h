#pragma once
// The server's verdicts on ads and the progress it holds for the player, kept in memory for the process.

#include <cstdint>

// The server allows interstitial ads / rewarded videos; both off until the first ads verdict, and off again
// after a verdict that failed or could not be read.
extern bool g_fShouldDisplayAds;
extern bool g_fShouldDisplayVideoAds;  // defined with the ad manager

// True from the moment the social-network sync request is sent until its reply has been handled (the
// backups wait for it).
extern bool g_bIsDuringFacebookSync;

// The progress the server holds for the connected social-network account, filled by the sync reply.
extern bool g_fServerSync;
extern int g_nServerMaxLevel;
extern double g_rServerMaxBalance;
extern int64_t g_rServerMaxGems;
extern int64_t g_rServerMaxBlackDiamonds;
