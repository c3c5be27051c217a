#pragma once
// A thin SQLite file system over the platform's own that counts the syncs SQLite makes (a file's sync and a
// removal that syncs its folder) in SyncCounters, so that the store's own syncs on the game thread show up
// beside the file utilities'. Everything else goes straight to the platform's file system. The key-value
// store opens its file through it (name()).

namespace qx {

class CountingSqliteVfs {
public:
    // Registers the file system once (not as the default one) and returns its name for sqlite3_open_v2;
    // null when the platform has no file system to wrap.
    static const char* name();
};

}  // namespace qx
