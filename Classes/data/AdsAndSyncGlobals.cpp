// The server's ads verdicts and the progress it holds for the player, off and zero until the first replies.

#include "data/AdsAndSyncGlobals.h"

bool g_fShouldDisplayAds = false;
bool g_bIsDuringFacebookSync = false;
bool g_fServerSync = false;
int g_nServerMaxLevel = 0;
double g_rServerMaxBalance = 0.0;
int64_t g_rServerMaxGems = 0;
int64_t g_rServerMaxBlackDiamonds = 0;
