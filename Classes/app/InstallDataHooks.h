#pragma once
// Installs the hooks through which the player data reaches the analytics, the request hub and the managers
// above it (data/DataHooks.h, data/EventReports.h). GameApplication's constructor calls it, so every report or
// request raised once the application exists is sent.

void installDataHooks();

class GameApplication;

// The application as the services and records of data/AppServices.h: installed by its constructor; its
// destructor puts the null answers back, only while it is the one installed.
void installAppServices(GameApplication* app);
void uninstallAppServices(GameApplication* app);
