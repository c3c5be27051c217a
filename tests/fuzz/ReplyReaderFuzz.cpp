// The one reader of server replies: any body under the default cap and under a small one, and every
// typed read of the members the handlers ask for most, on the object and on its first object member.

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzEnvironment.h"
#include "net/ReplyReader.h"

namespace {

constexpr const char* kKeys[] = {"status", "sync", "balance", "gems", "level", "message", "isenabled", "is_enabled",
                                 "saleid", "issale", "updates", "enabled", "frequency", "segment", ""};

void readAll(const rapidjson::Value& object) {
    for (const char* key : kKeys) {
        bool flag = false;
        std::string text;
        int number = 0;
        int64_t wide = 0;
        ReplyReader::has(object, key);
        ReplyReader::readBool(object, key, flag);
        ReplyReader::readString(object, key, text);
        ReplyReader::readInt(object, key, number);
        ReplyReader::readInt64(object, key, wide);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qxfuzz::FuzzEnvironment::get();
    const std::string body(reinterpret_cast<const char*>(data), size);
    rapidjson::Document small;
    ReplyReader::parseObject(body, small, 64);
    rapidjson::Document document;
    if (!ReplyReader::parseObject(body, document)) return 0;
    readAll(document);
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (member->value.IsObject()) {
            readAll(member->value);
            break;
        }
    }
    return 0;
}
