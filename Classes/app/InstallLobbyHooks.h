#pragma once
// Installs LobbyScreenHooks with the lobby (StageSelectLayer and its rate-us prompt), so that the folders
// below the lobby find it and make its scenes without including it. The application calls it when it is made.

void installLobbyHooks();
