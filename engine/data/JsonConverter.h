#pragma once
// JSON text to engine objects and back, on libcjson.
//
// Reading: object -> Dictionary (text keys, member order kept; a repeated member name replaces the
// earlier value and takes the last place), array -> Array, string -> String, true/false -> Bool,
// null -> the Null marker, every number -> Number (double = the value, int and 64-bit = the value
// truncated toward zero and clamped; an integer literal keeps its exact 64-bit value even beyond
// what a double holds). Unparsable text gives nullptr and logs nothing: callers log their own
// context. Unparsable too: an escape JSON does not define, a \u escape without four hex digits, a
// UTF-16 surrogate that is not a high-low pair and nesting deeper than 1000 levels (the reader
// recurses once per level; the limit bounds its stack). A \u0000 in a string or a member name is
// kept whole: the String or key holds the NUL (read it through getString(), not getCString()).
//
// Writing: Dictionary -> object in listing order (integer keys as their decimal text), Array ->
// array, String -> string, Number/Integer/Int64/Double/Float -> number (integer values without a
// fraction or exponent, 64-bit values exact: a Number whose double is its 64-bit field rounded is
// written as that field), Bool -> true/false, Null -> null. Other objects are written as null and
// logged. A NUL in a string is written as \u0000; a member whose name holds one is left out (logged
// with its name), since cJSON prints names as C strings.

#include <string>

#include "base/Ref.h"

namespace qx {

class Array;
class Dictionary;

class JsonConverter {
public:
    // Autoreleased; nullptr for unparsable text.
    static Ref* parse(const std::string& text);
    // Owned by the caller (release it); no autorelease, so worker threads may use it. (cJSON keeps
    // one process-wide "last error" record that concurrent parses overwrite; nothing here reads it.)
    static Ref* parseRetained(const std::string& text);
    // nullptr also when the top-level value is of another kind.
    static Dictionary* parseDictionary(const std::string& text);
    static Array* parseArray(const std::string& text);

    // formatted: cJSON's formatted printer (tab indents, one member per line); otherwise compact.
    // Empty text (logged) for nullptr, an unsupported top-level object or nesting beyond 1000 levels.
    static std::string toJson(const Ref* object, bool formatted);
};

}  // namespace qx
