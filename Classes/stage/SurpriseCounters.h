#pragma once
// Spin counts (g_nSpinCount) at which each in-machine surprise was last shown: process-wide, not saved,
// 0 at start. A surprise waits until more than its "spins without" count of spins has passed since then.

extern int g_nSpinsCountOnFlyingSack;
extern int g_nSpinsCountOnFlyingDiamond;
extern int g_nSpinsCountOnGenie;
extern int g_nSpinsCountOnLeprechaun;
// Written when the surprise is shown; nothing reads them.
extern int g_nSpinsCountOnHotMachine;
extern int g_nSpinsCountOnRotatingSanta;
