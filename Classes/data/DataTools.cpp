// Small data helpers of the player data and the server code: form bodies, rounding, dictionaries from maps,
// the admin free spins of a machine and the quiet event hooks.

#include "data/DataTools.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"

using namespace qx;

// ---- form bodies -------------------------------------------------------------------------------------

namespace {

// Percent-encoding of form data: unreserved characters stay, every other byte becomes %XX.
std::string formEncode(const std::string& text) {
    // A length of 0 tells curl to measure the text with strlen, so empty text is answered here,
    // without a call or an allocation.
    if (text.empty()) return text;
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) {
        SmartLogger::log("Tools::mapToPOST - cannot encode a field");
        return std::string();
    }
    // Copying up to the terminating zero loses nothing: a zero byte inside the text has already
    // become "%00". The buffer belongs to curl and goes back through curl_free once copied.
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// Appends one field in place: a body of many fields is built in one pass, not copied per field.
void appendField(std::string& body, const std::string& key, const std::string& value) {
    // The separator depends only on what the body already holds, so the first field gets none.
    // Body "a=1" with key "b c" and value "x&y" becomes "a=1&b%20c=x%26y".
    if (!body.empty()) body += '&';
    // Without a key the value goes in as it stands; encoding it would turn the "=" and "&" of a
    // ready fragment into data.
    if (key.empty()) {
        body += value;
        return;
    }
    body += formEncode(key);
    body += '=';
    body += formEncode(value);
}

}  // namespace

std::string DataTools::mapToPOST(const std::map<std::string, std::string>& parameters) {
    std::string body;
    // An empty key sorts first in the map, so a ready fragment leads the body: {"": "x=1", "a":
    // "2"} gives "x=1&a=2".
    for (const auto& entry : parameters) appendField(body, entry.first, entry.second);
    return body;
}

std::string DataTools::addToPOST(const std::string& body, const std::string& key, const std::string& value) {
    std::string result = body;
    appendField(result, key, value);
    return result;
}

std::string DataTools::addToPOST(const std::string& body, const std::string& fragment) {
    return addToPOST(body, std::string(), fragment);
}

// ---- numbers, dictionaries and hooks -----------------------------------------------------------------

long long DataTools::roundedToLongLong(double value) {
    // NaN makes both range comparisons below false and would reach llround, whose result for it is
    // unspecified, so it is caught first.
    if (std::isnan(value)) return 0;
    // Lies a little under the largest 64-bit value (about 9.223e18), so the limit converts exactly
    // in both signs. 1e19 and infinity both give 9200000000000000000; 2.5 gives 3 and -2.5 gives
    // -3.
    constexpr double kLimit = 9.2e18;
    if (value >= kLimit) return static_cast<long long>(kLimit);
    if (value <= -kLimit) return -static_cast<long long>(kLimit);
    return std::llround(value);
}

Dictionary* DataTools::stringMapToDictionary(const std::map<std::string, std::string>& map) {
    auto* dictionary = new (std::nothrow) Dictionary();
    // Null means the allocation failed; an empty map still gives a dictionary, one without
    // entries.
    if (!dictionary) return nullptr;
    for (const auto& entry : map) dictionary->setObject(String::create(entry.second), entry.first);
    return dictionary;
}

Dictionary* DataTools::intMapToDictionary(const std::map<std::string, int>& map) {
    auto* dictionary = new (std::nothrow) Dictionary();
    if (!dictionary) return nullptr;
    for (const auto& entry : map) dictionary->setObject(Integer::create(entry.second), entry.first);
    return dictionary;
}

void DataTools::logEvent(std::string name) {
    (void)name;
}

// The dictionary is neither read nor released, so it stays the caller's to release.
void DataTools::logEvent(std::string name, Dictionary* parameters) {
    (void)name;
    (void)parameters;
}

bool DataTools::isThemeInAdminFreeSpins(std::string tag) {
    AdminFreeSpins* freeSpins = AppSettings::getAdminFreeSpins();
    if (!freeSpins) return false;
    // The lounge is decided by the VIP flag alone; the tag list is not searched for it. Other tags
    // must match an entry exactly, including case.
    if (tag == "vip_lounge") return freeSpins->isVip();
    const std::vector<std::string>& tags = freeSpins->getThemeTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// ---- digests --------------------------------------------------------------------------------------------

namespace {

std::string hexDigest(const char* bytes, size_t size, const EVP_MD* kind, const char* where) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // On success length holds the digest's real size, 16 bytes for MD5 and 32 for SHA-256, and
    // only that much of the buffer is read below. A failure gives "", which no successful digest
    // can equal.
    if (EVP_Digest(bytes, size, digest, &length, kind, nullptr) != 1) {
        SmartLogger::log("%s - digest failed", where);
        return std::string();
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0xA7 is written as "a7".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace

std::string DataTools::md5(const std::string& text) {
    // Texts that differ only after a zero byte share this digest, whereas sha256 tells them apart.
    return hexDigest(text.c_str(), std::strlen(text.c_str()), EVP_md5(), "Tools::md5");
}

std::string DataTools::sha256(const std::string& text) {
    return hexDigest(text.data(), text.size(), EVP_sha256(), "Tools::sha256");
}
