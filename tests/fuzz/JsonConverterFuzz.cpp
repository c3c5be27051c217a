// The engine's JSON converter: any text is parsed (as any value, and as the dictionary and array the
// callers ask for), and what it gives back is written out compact and formatted and read again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qxfuzz::FuzzEnvironment::get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (qx::Ref* value = qx::JsonConverter::parseRetained(text)) {
        const std::string compact = qx::JsonConverter::toJson(value, false);
        const std::string formatted = qx::JsonConverter::toJson(value, true);
        value->release();
        if (qx::Ref* again = qx::JsonConverter::parseRetained(compact)) again->release();
        if (qx::Ref* again = qx::JsonConverter::parseRetained(formatted)) again->release();
    }
    if (qx::Dictionary* dictionary = qx::JsonConverter::parseDictionary(text)) {
        qx::JsonConverter::toJson(dictionary, false);
    }
    if (qx::Array* array = qx::JsonConverter::parseArray(text)) qx::JsonConverter::toJson(array, true);
    qx::AutoreleasePool::getInstance()->clear();
    return 0;
}
