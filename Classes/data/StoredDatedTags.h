#pragma once
// A list of machines kept in the key-value store as one JSON object of tag -> date text (the favourites, the
// machines played): read through the stored-text parser, so a text edited on the device to nest very deep
// cannot run the game thread out of stack, and written back flat. Only members whose value is a text count;
// anything else in the stored text is no entry and is not written back. Game thread only.

#include <map>
#include <string>

class StoredDatedTags {
public:
    // Tag -> date, ascending by tag (a tag written twice keeps its last date).
    using Entries = std::map<std::string, std::string>;

    // False (entries empty) when the stored text under the key is not a JSON object.
    static bool read(const std::string& key, Entries& entries);
    // The entries as the key's text, flushed to disk.
    static void write(const std::string& key, const Entries& entries);
};
