/*
 * Wraps OpenSSL's one-call SHA-1 and renders a digest as hexadecimal text, keeping no state
 * between calls.
 */
#include "tools/Sha1.h"

#include <openssl/sha.h>

#include "data/SmartLogger.h"

namespace sha1 {

void calc(const void* data, int length, unsigned char hash[20]) {
    if (!data || length < 0) {
        // A null pointer with length 0 is a plain empty input and stays unlogged.
        if (length != 0) SmartLogger::log("sha1::calc - no data for %i bytes", length);
        data = "";
        length = 0;
    }
    SHA1(static_cast<const unsigned char*>(data), static_cast<size_t>(length), hash);
}

void toHexString(const unsigned char hash[20], char text[41]) {
    static const char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 20; ++i) {
        // A byte 0xa7 becomes 'a', then '7'.
        text[2 * i] = kDigits[hash[i] >> 4];
        text[2 * i + 1] = kDigits[hash[i] & 0x0f];
    }
    text[40] = '\0';
}

}  // namespace sha1
