#pragma once
// Lenient readers of one typed value out of server data, which is not consistent about types (a number may
// come as text, a flag as 0/1, "true" or a real boolean). Readers of engine objects treat nothing and the
// JSON null marker as absent; the number readers answer -999 for an absent or unusable value, and callers
// test for that. Readers of RapidJSON values take the caller's default instead. Class-level functions only.
//
// The number readers are the checked step of a number out of a converted reply, a stored text or a package
// file (see data/OutsideNumber.h): a value that is not finite (1e400 reads as infinity; a text may say "nan")
// is unusable, and a value beyond an integer's range saturates at its limits (never a plain cast, never a
// wrap). The typed readers below also hold a value to the range a sound reply keeps to (ReplyReader's
// ranges): false, with `out` untouched, for a member that is missing or unsound; given the reader's name,
// one that is present but unsound logs "<where> - refused <key>". A whole kind drops a fraction.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace qx {
class Dictionary;
class Ref;
}  // namespace qx

class ParseUtils {
public:
    static constexpr int MISSING = -999;

    ParseUtils() = delete;

    // ---- engine objects -------------------------------------------------------------------------
    static bool isObjectNotNull(const qx::Ref* object);
    static bool getBoolFromCCObject(const qx::Ref* object);
    static long long getLongLongFromCCObject(const qx::Ref* object);
    static double getDoubleFromCCObject(const qx::Ref* object);
    static int getIntegerFromCCObject(const qx::Ref* object);

    // The dictionary must exist.
    static bool parseBool(const qx::Dictionary* dictionary, const std::string& key);
    static long long parseLongLong(const qx::Dictionary* dictionary, const std::string& key);
    static double parseDouble(const qx::Dictionary* dictionary, const std::string& key);
    static int parseInt(const qx::Dictionary* dictionary, const std::string& key);
    // "" when the key is missing or its value is not an engine string.
    static std::string parseString(const qx::Dictionary* dictionary, const std::string& key);

    // A number, or a text that is one number as a whole, that is finite and within [lo, hi].
    static bool readNumber(const qx::Ref* object, double lo, double hi, double& out);
    static bool readNumber(const qx::Dictionary* dictionary, const std::string& key, double lo, double hi, double& out,
                           const char* where = nullptr);
    // The kinds of ReplyReader: an amount [0, kMaxAmount], a count [0, kMaxCount], a factor [0, kMaxFactor],
    // a price [0, kMaxPrice], a duration in seconds [0, kMaxSeconds].
    static bool readAmount(const qx::Dictionary* dictionary, const std::string& key, int64_t& out,
                           const char* where = nullptr);
    static bool readCount(const qx::Dictionary* dictionary, const std::string& key, int& out,
                          const char* where = nullptr);
    static bool readFactor(const qx::Dictionary* dictionary, const std::string& key, double& out,
                           const char* where = nullptr);
    static bool readPrice(const qx::Dictionary* dictionary, const std::string& key, int64_t& out,
                          const char* where = nullptr);
    static bool readSeconds(const qx::Dictionary* dictionary, const std::string& key, int64_t& out,
                            const char* where = nullptr);
    // The same kinds of one value (an element of a list, a number the game boxed).
    static bool readAmount(const qx::Ref* object, int64_t& out);
    static bool readCount(const qx::Ref* object, int& out);
    static bool readFactor(const qx::Ref* object, double& out);
    static bool readPrice(const qx::Ref* object, int64_t& out);
    static bool readSeconds(const qx::Ref* object, int64_t& out);

    // ---- RapidJSON values -----------------------------------------------------------------------
    // Null or an empty array (an empty object or text is not empty here).
    static bool isNullOrEmpty(const rapidjson::Value& value);
    static bool parseDocumentBool(const rapidjson::Value& value, bool defaultValue);
    static long long parseDocumentLongLong(const rapidjson::Value& value, long long defaultValue);
    static double parseDocumentDouble(const rapidjson::Value& value, double defaultValue);
    static int parseDocumentInt(const rapidjson::Value& value, int defaultValue);
    static std::string parseDocumentString(const rapidjson::Value& value, const std::string& defaultValue);
    // The same lenient readings, told apart from a value they cannot convert: true with `out` set when the
    // value reads (a NaN reads as a number, for the caller to refuse), false with `out` untouched when not (a
    // text is no object or array).
    static bool tryDocumentBool(const rapidjson::Value& value, bool& out);
    static bool tryDocumentInt(const rapidjson::Value& value, int& out);
    static bool tryDocumentDouble(const rapidjson::Value& value, double& out);
    static bool tryDocumentString(const rapidjson::Value& value, std::string& out);
};
