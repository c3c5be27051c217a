/*
 * Parses JSON from replies and stored texts under a byte limit and takes typed members out of it.
 * For a reply, read checks the status, then the parse, then the kind of root; the typed readers
 * then take values one at a time. A typed reader writes its out argument only when it returns
 * true, so a caller may set a default first and ignore the answer. The readers that take a where
 * add fixed bounds and can log what they refuse.
 */
#include "data/ReplyReader.h"

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"

namespace {

// RapidJSON's default parser recurses once per open bracket: a body of 150,000 "[" runs the game thread
// out of stack. The iterative one keeps its own stack on the heap. Without the stop-when-done flag
// anything but white space after the value is an error.
bool parseCapped(const std::string& text, rapidjson::Document& document, size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes) return false;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}

bool hasRoot(const rapidjson::Value& value, ReplyReader::Root root) {
    switch (root) {
        case ReplyReader::Root::Object:
            return value.IsObject();
        case ReplyReader::Root::Array:
            return value.IsArray();
        case ReplyReader::Root::ObjectOrArray:
            return value.IsObject() || value.IsArray();
    }
    return false;
}

// A typed reader's answer: logs the refusal of a member that is there but unsound.
bool checked(bool taken, const rapidjson::Value& object, const char* key, const char* where) {
    // A missing member is not logged, only one that is present and was refused; a null where turns
    // the log off.
    if (!taken && where && ReplyReader::has(object, key)) ReplyReader::refuse(where, key);
    return taken;
}

}  // namespace

// Ties the bound of readAmount to the wallet's own: changing one of them alone stops the build.
static_assert(ReplyReader::kMaxAmount == AppSettings::kMaxWalletAmount, "an amount is what a wallet holds");

HttpResponse* ReplyReader::answered(qx::Ref* reply) {
    // The cast gives null for a null reply and for an object of another type, so both end like a
    // failed request. Another success status, such as 204, is refused too.
    auto* response = dynamic_cast<HttpResponse*>(reply);
    return response && response->getStatus() == 200 ? response : nullptr;
}

bool ReplyReader::readBody(const std::string& body, rapidjson::Document& document, const char* where, Root root,
                           size_t maxBytes) {
    // The root is looked at only after a parse without error. A body of "[]" parses, yet is
    // refused when root is Object.
    if (parseCapped(body, document, maxBytes) && hasRoot(document, root)) return true;
    SmartLogger::log("%s - Parse Error", where ? where : "ReplyReader::readBody");
    return false;
}

// The pointer returned is the reply itself under its own type. No reference is taken here, so it
// is good only as long as the reply lives.
HttpResponse* ReplyReader::read(qx::Ref* reply, rapidjson::Document& document, const char* where, Root root,
                                size_t maxBytes) {
    HttpResponse* response = answered(reply);
    if (!response || !readBody(response->getBody(), document, where, root, maxBytes)) return nullptr;
    return response;
}

bool ReplyReader::parseStored(const std::string& text, rapidjson::Document& document, size_t maxBytes) {
    // Leaves the kind of root to the caller and logs nothing, unlike readBody.
    return parseCapped(text, document, maxBytes);
}

bool ReplyReader::parseObject(const std::string& body, rapidjson::Document& document, size_t maxBytes) {
    return parseCapped(body, document, maxBytes) && document.IsObject();
}

bool ReplyReader::has(const rapidjson::Value& object, const char* key) {
    // RapidJSON asserts when HasMember is called on anything but an object. With IsObject first,
    // the readers that take a key simply answer false when given an array or a null value.
    return object.IsObject() && object.HasMember(key);
}

bool ReplyReader::readBool(const rapidjson::Value& object, const char* key, bool& out) {
    // has must come before object[key], since RapidJSON's operator[] asserts on a missing key. No
    // conversion is made: 1 and "true" are refused.
    if (!has(object, key) || !object[key].IsBool()) return false;
    out = object[key].GetBool();
    return true;
}

bool ReplyReader::readString(const rapidjson::Value& object, const char* key, std::string& out) {
    if (!has(object, key) || !object[key].IsString()) return false;
    // The length is passed along, so a text with a NUL inside is not cut short.
    out.assign(object[key].GetString(), object[key].GetStringLength());
    return true;
}

bool ReplyReader::readInt(const rapidjson::Value& object, const char* key, int& out) {
    if (!has(object, key) || !object[key].IsInt()) return false;
    out = object[key].GetInt();
    return true;
}

bool ReplyReader::readNumber(const rapidjson::Value& object, const char* key, double lo, double hi, double& out) {
    return has(object, key) && readNumber(object[key], lo, hi, out);
}

bool ReplyReader::readNumber(const rapidjson::Value& value, double lo, double hi, double& out) {
    if (!value.IsNumber()) return false;
    // Whole numbers are taken too and become doubles, exact only up to 2^53; a value that must
    // keep every digit belongs in readWhole.
    const double number = value.GetDouble();
    if (!OutsideNumber::inRange(number, lo, hi)) return false;
    out = number;
    return true;
}

bool ReplyReader::readWhole(const rapidjson::Value& value, int64_t lo, int64_t hi, int64_t& out) {
    // Goes by how the number was written: 5 passes, while 5.0 is a double to RapidJSON and is
    // refused, as is a whole number beyond 64 signed bits.
    if (!value.IsInt64()) return false;
    const int64_t number = value.GetInt64();
    if (number < lo || number > hi) return false;
    out = number;
    return true;
}

bool ReplyReader::readWhole(const rapidjson::Value& value, int lo, int hi, int& out) {
    int64_t number = 0;
    if (!readWhole(value, int64_t{lo}, int64_t{hi}, number)) return false;
    // Cannot lose digits: the value lies between two ints by now. 3000000000 has failed the range
    // check above instead of wrapping.
    out = static_cast<int>(number);
    return true;
}

bool ReplyReader::readWhole(const rapidjson::Value& object, const char* key, int64_t lo, int64_t hi, int64_t& out) {
    return has(object, key) && readWhole(object[key], lo, hi, out);
}

bool ReplyReader::readWhole(const rapidjson::Value& object, const char* key, int lo, int hi, int& out) {
    return has(object, key) && readWhole(object[key], lo, hi, out);
}

bool ReplyReader::readWholeOrText(const rapidjson::Value& value, int64_t lo, int64_t hi, int64_t& out) {
    if (!value.IsString()) return readWhole(value, lo, hi, out);
    int64_t number = 0;
    // wholeOfText must succeed before number is compared. Text and number obey the same bounds:
    // with 0 to 100, both 250 and "250" are refused.
    if (!OutsideNumber::wholeOfText({value.GetString(), value.GetStringLength()}, number) || number < lo || number > hi)
        return false;
    out = number;
    return true;
}

void ReplyReader::refuse(const char* where, const char* key) {
    SmartLogger::log("%s - refused %s", where ? where : "ReplyReader", key ? key : "a value");
}

bool ReplyReader::readAmount(const rapidjson::Value& object, const char* key, int64_t& out, const char* where) {
    // Both bounds are inclusive. An amount outside them is refused, not clamped, so -1 leaves out
    // as it was.
    return checked(readWhole(object, key, int64_t{0}, kMaxAmount, out), object, key, where);
}

bool ReplyReader::readAmountOrText(const rapidjson::Value& object, const char* key, int64_t& out, const char* where) {
    const bool taken = has(object, key) && readWholeOrText(object[key], int64_t{0}, kMaxAmount, out);
    return checked(taken, object, key, where);
}

bool ReplyReader::readCount(const rapidjson::Value& object, const char* key, int& out, const char* where) {
    return checked(readWhole(object, key, 0, kMaxCount, out), object, key, where);
}

bool ReplyReader::readFactor(const rapidjson::Value& object, const char* key, double& out, const char* where) {
    // Goes through readNumber, so fractions are taken; the other readers with a where accept whole
    // numbers only.
    return checked(readNumber(object, key, 0.0, kMaxFactor, out), object, key, where);
}

bool ReplyReader::readPrice(const rapidjson::Value& object, const char* key, int64_t& out, const char* where) {
    return checked(readWhole(object, key, int64_t{0}, kMaxPrice, out), object, key, where);
}

bool ReplyReader::readSeconds(const rapidjson::Value& object, const char* key, int64_t& out, const char* where) {
    return checked(readWhole(object, key, int64_t{0}, kMaxSeconds, out), object, key, where);
}

// Sets no bounds beyond the 64 bits and logs nothing, so negative values pass and a caller that
// needs a range must check it or use readWhole.
bool ReplyReader::readInt64(const rapidjson::Value& object, const char* key, int64_t& out) {
    if (!has(object, key) || !object[key].IsInt64()) return false;
    out = object[key].GetInt64();
    return true;
}
