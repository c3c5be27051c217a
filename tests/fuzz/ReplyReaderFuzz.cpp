// The one reader of server replies and stored JSON: any body read as a status-200 reply of one of the three
// roots (under the default cap and under a small one), as stored text and, when short, as a plain object;
// then every typed read of the members the handlers ask for most, on the root and on its first object
// member or element.

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/AutoreleasePool.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

constexpr const char* kKeys[] = {"status",  "sync",      "balance",    "gems",    "level",
                                 "message", "isenabled", "is_enabled", "saleid",  "issale",
                                 "updates", "enabled",   "frequency",  "segment", ""};
constexpr ReplyReader::Root kRoots[] = {ReplyReader::Root::Object, ReplyReader::Root::Array,
                                        ReplyReader::Root::ObjectOrArray};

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

void readTree(const rapidjson::Value& root) {
    readAll(root);
    if (root.IsObject()) {
        for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member) {
            if (member->value.IsObject()) {
                readAll(member->value);
                break;
            }
        }
    } else if (root.IsArray() && !root.Empty()) {
        readAll(root[0]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qxfuzz::FuzzEnvironment::get();
    const std::string body(reinterpret_cast<const char*>(data), size);
    // One full parse per root would triple the time of the deep inputs: the last byte picks the root.
    const ReplyReader::Root root = kRoots[size == 0 ? 0 : data[size - 1] % 3];
    HttpResponse* reply = HttpResponse::create(200, body, "fuzz");
    reply->retain();
    rapidjson::Document small;
    ReplyReader::read(reply, small, "ReplyReaderFuzz", root, 64);
    rapidjson::Document document;
    if (ReplyReader::read(reply, document, "ReplyReaderFuzz", root)) readTree(document);
    reply->release();
    qx::AutoreleasePool::getInstance()->clear();
    rapidjson::Document stored;
    if (ReplyReader::parseStored(body, stored)) readTree(stored);
    rapidjson::Document object;
    if (ReplyReader::parseObject(body, object, 4096)) readTree(object);
    return 0;
}
