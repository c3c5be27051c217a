#pragma once
// SHA-1 digests (FIPS 180) of byte buffers, and their hexadecimal text.

namespace sha1 {

// The 20-byte digest of length bytes at data. A negative length (or no data) is logged and digests
// nothing.
void calc(const void* data, int length, unsigned char hash[20]);
// 40 lower-case hexadecimal digits, most significant nibble first, then a terminating NUL.
void toHexString(const unsigned char hash[20], char text[41]);

}  // namespace sha1
