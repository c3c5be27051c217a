#pragma once
// The account sync's process-wide state besides g_bIsDuringFacebookSync and the server's progress (both in
// data/AdsAndSyncGlobals.h). In memory only.

// A connect button was pressed and the account's details have not come yet: set by the connect buttons of
// the lobby, the settings screen and the social-network offers; the details reply clears it and starts the
// sync.
extern bool g_fHasUserClickedFacebookConnect;
