#pragma once
// The application shell's process-wide values that screens, tools and services read: a lower folder includes
// this, not the application's own header, to reach one of them. Defined with the application.

// The interface scale and offsets; 2.0 each once the launch has finished (g_rX and g_rY hold 1.0 before).
extern float g_rX;
extern float g_rY;
extern float g_rScale;
// The page on screen: 1 lobby, 2 VIP lounge, 3 reel machine, 4 adventure map, 5 match-any machine,
// 6 video poker, 7 during a screen transition; 0 before the first screen.
extern int g_nPageState;
// Local notifications are scheduled only while this is on; the session start copies the stored setting.
extern bool g_fLocalNotificationsEnabledState;
