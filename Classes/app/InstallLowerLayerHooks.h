#pragma once
// Fills the hooks through which the player data and the server code reach the analytics and the screens
// above them (data/EventReports.h, net/PackageDownloadHooks.h). GameApplication's constructor calls it, so
// every report raised once the application exists is sent.

void installLowerLayerHooks();
