#pragma once
// Installs the hooks through which the player data reaches the analytics, the request hub and the managers
// above it (data/DataHooks.h, data/EventReports.h). GameApplication's constructor calls it, so every report or
// request raised once the application exists is sent.

void installDataHooks();
