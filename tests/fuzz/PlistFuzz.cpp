// The property-list reader: any text is read as the dictionary and as the array the callers ask for, and
// what it gives back is written out and read again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qxfuzz::FuzzEnvironment::get();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (qx::Dictionary* dictionary = qx::Plist::parseDictionaryRetained(xml)) {
        if (qx::Dictionary* again = qx::Plist::parseDictionaryRetained(qx::Plist::toXml(dictionary))) again->release();
        dictionary->release();
    }
    if (qx::Array* array = qx::Plist::parseArrayRetained(xml)) {
        if (qx::Array* again = qx::Plist::parseArrayRetained(qx::Plist::toXml(array))) again->release();
        array->release();
    }
    return 0;
}
