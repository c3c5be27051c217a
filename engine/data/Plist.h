#pragma once
// XML property lists (Apple's format) on pugixml.
//
// Reading: a relative path is looked up like any package file (search paths, then the writable folder);
// nested <dict> and <array> become Dictionary and Array, keys in document order (a
// repeated key replaces the earlier value and takes the last place); every scalar becomes a String:
// <string>, <integer>, <real>, <date> and <data> with their text as written, <true/> "1", <false/>
// "0". A file that is missing, is not well-formed XML, is not a property list or whose top-level
// value is of the other kind gives an empty container (never nullptr) and one log line.
//
// Writing: Dictionary, Array and String values as <dict>, <array>, <string>; other value objects
// (Integer, Int64, Bool as 1/0, Float, Double, Number) as a <string> of their text, so the file reads
// back as texts. The Null marker and non-value objects are left out (logged).

#include <string>

namespace qx {

class Array;
class Dictionary;

class Plist {
public:
    // Game thread: autoreleased results.
    static Dictionary* readDictionary(const std::string& path);
    static Array* readArray(const std::string& path);
    static Dictionary* parseDictionary(const std::string& xml);
    static Array* parseArray(const std::string& xml);

    // Any thread: owned by the caller (release them); nothing is cached or autoreleased.
    static Dictionary* readDictionaryRetained(const std::string& path);
    static Array* readArrayRetained(const std::string& path);
    static Dictionary* parseDictionaryRetained(const std::string& xml);
    static Array* parseArrayRetained(const std::string& xml);

    // The whole document, with the XML declaration and the property-list DOCTYPE, tab indented.
    static std::string toXml(const Dictionary* dictionary);
    static std::string toXml(const Array* array);

    // Replaces the file in one step (temporary file in the same folder, flushed to disk, renamed over
    // the target), so a reader or a crash sees the old file or the new one, never a mix. The folder
    // must exist. False (logged) on any failure, the old file then untouched.
    static bool writeDictionary(const Dictionary* dictionary, const std::string& path);
    static bool writeArray(const Array* array, const std::string& path);
    // writeDictionary with the file written by the background file writer when called on the game thread
    // (the text is made at once, so later changes of the dictionary do not reach the file). False only when
    // the dictionary cannot be written; a failed write is logged by the writer. Until the file is written,
    // readDictionary of the path reads the new text.
    static bool writeDictionaryInBackground(const Dictionary* dictionary, const std::string& path);
};

}  // namespace qx
