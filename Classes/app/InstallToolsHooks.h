#pragma once
// Installs what the shared tools ask of the folders above them (tools/ToolsHooks.h): the stage factory's
// screen of every class, the stage managers, the reel stage, the VIP lounge, the adventure map, the Christmas
// home and the jackpots the lobby's tiles show. The application's constructor calls it once, so every launch
// (the game, the host, the tests' fixture) has them before a screen opens.

void installToolsHooks();
