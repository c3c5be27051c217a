// The application's process-wide values, with the value they hold from library load until the launch
// (or the screens) set them.

#include "data/ShellGlobals.h"

float g_rX = 1.f;
float g_rY = 1.f;
float g_rScale = 2.f;
int g_nPageState = 0;
bool g_fLocalNotificationsEnabledState = true;
bool g_isInTournament = false;
bool g_isInChallenge = false;
int g_eSpinType = 0;
int g_eBetCurrencyType = 0;
