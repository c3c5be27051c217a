#pragma once
// The application shell's process-wide values that screens, tools and services read. They live with the
// player data, at the bottom of the game's layers, so every folder may read them without reaching up to the
// application (which sets them); defined in ShellGlobals.cpp.

// The interface scale and offsets; 2.0 each once the launch has finished (g_rX and g_rY hold 1.0 before).
extern float g_rX;
extern float g_rY;
extern float g_rScale;
// The page on screen: 1 lobby, 2 VIP lounge, 3 reel machine, 4 adventure map, 5 match-any machine,
// 6 video poker, 7 during a screen transition; 0 before the first screen.
extern int g_nPageState;
// Local notifications are scheduled only while this is on; the session start copies the stored setting.
extern bool g_fLocalNotificationsEnabledState;
// The way the open machine was entered: a tournament (cleared when a stage starts), or a challenge of the
// adventure map (set when a machine is opened from the map, cleared when the lobby starts).
extern bool g_isInTournament;
extern bool g_isInChallenge;
// How the running spin was paid for: 0 normal spin, 1 free spin, 2 re-spin (set by the slot stage, read by
// the server code's spin report).
extern int g_eSpinType;
// The currency of the machine's bet: 0 coins, 1 gems, 2 black diamonds.
extern int g_eBetCurrencyType;
