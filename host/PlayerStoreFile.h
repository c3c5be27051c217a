#pragma once
// A returning player's store kept as text beside a session (its script's "#! store FILE" line, FILE relative
// to the script): the host writes its values into the player data store after opening it and before the game
// launches, so the session starts as that player's next visit instead of as a new installation. Text, not a
// copy of the store's SQLite file: it reads in a review, and the store's own setters write it, checksums and all.
//
// One value a line, "KEY TYPE VALUE", TYPE one of the store's types:
//   bool     true or false
//   int      a whole number of 32 bits
//   long     a whole number of 64 bits
//   float    a finite number (the store keeps it as a float)
//   double   a finite number
//   text     the rest of the line, blanks at its ends dropped; may be empty
// Blank lines and lines whose first character is '#' are skipped. A line that does not read (no type, an
// unknown type, a bad number or boolean) is logged with its line number and skipped; the other lines are
// still written, so one typo costs one value, never the whole player.

#include <string>

namespace qx {
class KeyValueStore;
}  // namespace qx

namespace host {

class PlayerStoreFile {
public:
    PlayerStoreFile() = delete;

    // Writes every value of the file through the store's typed setters and flushes once. False (logged,
    // nothing written) when the file cannot be read.
    static bool load(const std::string& path, qx::KeyValueStore& store);
    // The lines of a text, as load reads them from a file named `name` (for the log); answers how many
    // values were written.
    static int apply(const std::string& text, const std::string& name, qx::KeyValueStore& store);
};

}  // namespace host
