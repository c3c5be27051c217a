#pragma once
// Fills what the shared tools ask of the folders above them: the stage factory's builder of every screen
// class (StageFactoryTable) and the entries of ToolsHooks. The application's constructor calls it once, so
// every launch (the game, the host, the tests' fixture) has them before a screen opens.

void installToolsHooks();
