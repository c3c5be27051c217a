#pragma once
// Reads the JSON of a server reply, and JSON text the game stored, defensively: a body comes from the
// network and a stored text from a file or a store anyone with the device can edit, so either may be
// empty, cut short, not JSON, of the wrong shape, very large or nested a hundred thousand deep. Every
// parse is iterative, so deep nesting cannot exhaust the stack, and capped in size.
//
// A handler reads its reply with one call, given the reply object its selector received:
//     rapidjson::Document document;
//     if (!ReplyReader::read(reply, document, "Class::method")) return;
//  - read: the reply when it is an HttpResponse of status 200 whose body is at most maxBytes long and
//    parses completely as one JSON value of the asked root; nullptr otherwise. A reply that was not
//    answered (no HttpResponse; a failed transfer or another status) is passed over quietly; an answered
//    one whose body is not what was asked logs "<where> - Parse Error".
//  - answered + readBody: the same two steps apart, for a handler that acts on an unanswered reply or on
//    some bodies before they are read (a "null" body, a plain-text verdict).
//  - parseStored: stored JSON text of any root, iterative and capped; nothing is logged (the caller knows
//    what the text was).
//  - parseObject: a body as one JSON object, nothing logged.
//  - the read* helpers: false when the member is missing or not of the asked type (no conversions,
//    integers must fit the asked width); the out value is then left alone.
//  - readNumber: a number member (integer or not) that is finite and within [lo, hi]: the checked step of
//    an amount, a factor, a price or a count from a reply (see data/OutsideNumber.h).
//  - readWhole: a whole number (no fraction, no exponent) within [lo, hi]; for a member or, without a key,
//    for a value itself (an element of a list).
//  - readWholeOrText: a whole number given as an integer or as a text of one (OutsideNumber::wholeOfText:
//    "1e+308" and "2.5e3" are no whole number) within [lo, hi], for the replies that send numbers as texts.
//  - the typed readers below: the kinds of number replies carry, each with the range a sound reply keeps to.
//    Given the handler's name, one that finds its member present but unsound logs
//    "<where> - refused <key>"; a missing member is left to the caller (often it is optional).
// After a false return the document holds nothing a caller may use.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace qx {
class Ref;
}
class HttpResponse;

class ReplyReader {
public:
    // Server replies are a few kilobytes; the transfer refuses a body beyond this before it is read.
    static constexpr size_t kDefaultMaxBytes = 1 << 20;
    // Stored lists and boards are larger than replies but still far below this.
    static constexpr size_t kStoredMaxBytes = 16 << 20;

    // The root a handler accepts.
    enum class Root { Object, Array, ObjectOrArray };

    static HttpResponse* read(qx::Ref* reply, rapidjson::Document& document, const char* where,
                              Root root = Root::Object, size_t maxBytes = kDefaultMaxBytes);
    static HttpResponse* answered(qx::Ref* reply);
    static bool readBody(const std::string& body, rapidjson::Document& document, const char* where,
                         Root root = Root::Object, size_t maxBytes = kDefaultMaxBytes);

    static bool parseStored(const std::string& text, rapidjson::Document& document, size_t maxBytes = kStoredMaxBytes);
    static bool parseObject(const std::string& body, rapidjson::Document& document, size_t maxBytes = kDefaultMaxBytes);

    static bool readBool(const rapidjson::Value& object, const char* key, bool& out);
    static bool readString(const rapidjson::Value& object, const char* key, std::string& out);
    static bool readInt(const rapidjson::Value& object, const char* key, int& out);
    static bool readInt64(const rapidjson::Value& object, const char* key, int64_t& out);
    static bool readNumber(const rapidjson::Value& object, const char* key, double lo, double hi, double& out);
    static bool readNumber(const rapidjson::Value& value, double lo, double hi, double& out);
    static bool readWhole(const rapidjson::Value& object, const char* key, int64_t lo, int64_t hi, int64_t& out);
    static bool readWhole(const rapidjson::Value& object, const char* key, int lo, int hi, int& out);
    static bool readWhole(const rapidjson::Value& value, int64_t lo, int64_t hi, int64_t& out);
    static bool readWhole(const rapidjson::Value& value, int lo, int hi, int& out);
    static bool readWholeOrText(const rapidjson::Value& value, int64_t lo, int64_t hi, int64_t& out);
    static bool has(const rapidjson::Value& object, const char* key);

    // Coins, a prize, a grant: what the wallet can hold (AppSettings::kMaxWalletAmount).
    static constexpr int64_t kMaxAmount = int64_t{1} << 53;
    // Spins, picks, cards, steps, weights: far more than any board, album or odds table has.
    static constexpr int kMaxCount = 1000000;
    // A multiplier of a prize, an experience or a price: a thousand-fold is already more than any offer.
    static constexpr double kMaxFactor = 1000.0;
    // A price in gems or coins of the store's things.
    static constexpr int64_t kMaxPrice = 1000000000;
    // A duration or a spread of time, in seconds: ten years.
    static constexpr int64_t kMaxSeconds = int64_t{10} * 365 * 24 * 3600;

    static bool readAmount(const rapidjson::Value& object, const char* key, int64_t& out, const char* where = nullptr);
    // An amount given as an integer or as a text of one.
    static bool readAmountOrText(const rapidjson::Value& object, const char* key, int64_t& out,
                                 const char* where = nullptr);
    static bool readCount(const rapidjson::Value& object, const char* key, int& out, const char* where = nullptr);
    static bool readFactor(const rapidjson::Value& object, const char* key, double& out, const char* where = nullptr);
    static bool readPrice(const rapidjson::Value& object, const char* key, int64_t& out, const char* where = nullptr);
    static bool readSeconds(const rapidjson::Value& object, const char* key, int64_t& out, const char* where = nullptr);
    // Logs the line of a refused member: "<where> - refused <key>".
    static void refuse(const char* where, const char* key);
};
