#pragma once
// The reply reader sits with the data (data/ReplyReader.h), so the player data can read stored JSON without
// the server code; this name stays for the callers above that still include it from here.

#include "data/ReplyReader.h"
