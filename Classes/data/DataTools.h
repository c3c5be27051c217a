#pragma once
// Small data helpers that need nothing above the player data: form bodies, rounding, engine dictionaries
// from maps, digests, safe file names, the admin free spins of a machine and the quiet event hooks: static only.
// The data and the server code call them here; Tools (tools/Tools.h) carries them on for the screens. Each
// section below names the .cpp file that holds it.

#include <map>
#include <string>

namespace qx {
class Dictionary;
}  // namespace qx

class DataTools {
public:
    DataTools() = delete;

    // ---- form bodies (DataTools.cpp) -------------------------------------------------------
    // key=value pairs in key order joined by "&", keys and values percent-encoded (unreserved characters
    // stay, every other byte is %XX); an entry with an empty key contributes its value unchanged (a ready
    // form fragment).
    static std::string mapToPOST(const std::map<std::string, std::string>& parameters);
    static std::string addToPOST(const std::string& body, const std::string& key, const std::string& value);
    static std::string addToPOST(const std::string& body, const std::string& fragment);

    // ---- numbers, dictionaries and hooks (DataTools.cpp) ----------------------------------------
    // Halves away from zero; a value beyond 64 bits is held at the nearest end, not a number is 0.
    static long long roundedToLongLong(double value);
    // An engine string per key, returned with one reference the caller must release.
    static qx::Dictionary* stringMapToDictionary(const std::map<std::string, std::string>& map);
    // An engine integer per key, returned with one reference the caller must release.
    static qx::Dictionary* intMapToDictionary(const std::map<std::string, int>& map);
    // Event hooks that record nothing: the game's event log goes through AnalyticX.
    static void logEvent(std::string name);
    static void logEvent(std::string name, qx::Dictionary* parameters);
    // Free spins granted by the server and waiting for the machine (for "vip_lounge": for the lounge).
    static bool isThemeInAdminFreeSpins(std::string tag);

    // ---- digests (DataTools.cpp) ------------------------------------------------------------------
    // 32 lower-case hexadecimal digits of the MD5 of the text's bytes up to its first zero byte.
    static std::string md5(const std::string& text);
    // 64 lower-case hexadecimal digits of the SHA-256 of all the text's bytes.
    static std::string sha256(const std::string& text);

    // ---- file names from links and server texts (DataToolsFileNames.cpp) ----------------------------
    // A name for a file inside a folder made from a link or a server text: the part after the last "/" or
    // "\\" (the query, when there is one, stays part of the name). "" when no safe name remains (empty, "."
    // or "..", a control character, longer than 255 bytes); that refusal is logged and the caller must not
    // write anything.
    static std::string safeFileName(const std::string& nameOrUrl);
    // The name as it stands is one safe file name (no separator, not "." or "..", no control character).
    static bool isSafeFileName(const std::string& name);
};
