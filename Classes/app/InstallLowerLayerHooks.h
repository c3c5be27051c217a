#pragma once
// Fills the hooks through which the player data and the server code reach the analytics, the request hub and
// the screens and managers above them (data/EventReports.h, data/DataHooks.h, net/NetHooks.h,
// net/PackageDownloadHooks.h). GameApplication's constructor calls it, so every report or request raised once
// the application exists is sent.

void installLowerLayerHooks();
