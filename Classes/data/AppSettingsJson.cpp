// JSON list files under the writable path, JSON text of engine values under a key, and the conversions
// between engine arrays and standard vectors.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// A list joined into text by stringVectorToStringWithComma never carries more than this many entries.
constexpr size_t kMaxCommaJoined = 50;

// Turns text into a JSON string literal, surrounding quotes included. The writer escapes what JSON
// does not allow raw, so a"b comes out as "a\"b". Passing the size keeps a zero byte inside the
// text; it is written as an escape, so the buffer read back as a C string is not cut short.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// List file names are built from machine and collection tags, some of them sent by the server: such a
// name must not lead the file out of the writable folder.
bool isListFilePath(const std::string& path) {
    const std::string root = FileUtils::getInstance()->getWritablePath();
    // The folder itself is refused too: a path must be longer than the root and start with it.
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0) return false;
    // The added slashes let one search catch a dot segment at the start, in the middle or at the
    // end. A remainder of "../x" becomes "/../x/" and is refused, while a name such as "a..b"
    // passes.
    const std::string rest = "/" + path.substr(root.size()) + "/";
    return rest.find("/../") == std::string::npos && rest.find("/./") == std::string::npos;
}

// The text of the first JSON object at the start of `text` (blanks before it skipped), "" when it does not
// start with one. Whatever follows the object's end is left out. Iterative and capped as
// ReplyReader::parseStored is: the file and the store can be edited on the device.
std::string leadingObject(const std::string& text) {
    if (text.size() > ReplyReader::kStoredMaxBytes) return std::string();
    rapidjson::Document document;
    rapidjson::StringStream stream(text.c_str());
    // Stopping when the root value is done keeps trailing characters from counting as a parse
    // error and leaves the stream just behind the closing brace, which the cut below relies on.
    document.ParseStream<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag>(stream);
    if (document.HasParseError() || !document.IsObject()) return std::string();
    size_t start = 0;
    while (start < text.size() && std::strchr(" \t\r\n", text[start])) ++start;
    // Tell counts from the start of the text, skipped blanks included, so the start is taken off
    // to get the length. For "  {} x" start is 2 and Tell is 4, which gives the two characters
    // "{}".
    return text.substr(start, stream.Tell() - start);
}

// Parsing alone is not enough: a root that is a list or a bare value gives false as well.
bool isJsonObject(const std::string& text) {
    rapidjson::Document document;
    return ReplyReader::parseStored(text, document) && document.IsObject();
}

// False when the file cannot be opened or read whole; the text stops at the first zero byte. A write still
// queued for the background writer is the file's content.
bool readWholeFile(const std::string& path, std::string& text) {
    if (!BackgroundFileWriter::getInstance()->pendingContent(path, &text)) {
        // Binary mode keeps the bytes as they are on disk, without line-end translation.
        std::ifstream file(path, std::ios::binary);
        if (!file) return false;
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) return false;
    }
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    // An empty file counts as read, with empty text; it is leadingObject that later turns it down.
    return true;
}

}  // namespace

// ---- list files -------------------------------------------------------------------------------------

void AppSettings::createJsonFileWithParams(const std::string& path, const std::vector<std::string>& members) {
    if (!isListFilePath(path)) {
        SmartLogger::log("AppSettings::createJsonFileWithParams - refused path %s", path.c_str());
        return;
    }
    // Each member must already be a "name":value fragment, as the convert functions below build
    // them. The fragments "a":1 and "b":[2] give {"a":1,"b":[2]}, and no members at all give "{}",
    // which is stored and written like any other object.
    std::string text = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i) text += ",";
        text += members[i];
    }
    text += "}";
    // A member made by hand could break the object; keeping the last good copy loses less than
    // replacing it with text no reader can use.
    if (!isJsonObject(text)) {
        SmartLogger::log("AppSettings::createJsonFileWithParams - not a JSON object, %s kept", path.c_str());
        return;
    }
    // The path doubles as the store key, and readJsonFile looks the copy up under the same path.
    // The copy is stored and flushed before the file write is queued, and it is the copy
    // readJsonFile prefers.
    store()->setStringForKey(path, text);
    store()->flush();
    if (!FileUtils::getInstance()->writeStringToFileInBackground(text, path)) {
        SmartLogger::log("AppSettings::createJsonFileWithParams - cannot write %s, the stored copy stands",
                         path.c_str());
    }
}

// Answers with the text of one JSON object and never with an empty string: a refused path, a file
// that cannot be read and unusable content all give "{}". A caller cannot tell these from a list
// file that really holds an empty object.
std::string AppSettings::readJsonFile(const std::string& path) {
    if (!isListFilePath(path)) {
        SmartLogger::log("AppSettings::readJsonFile - refused path %s", path.c_str());
        return "{}";
    }
    std::string content;
    // The file has to be readable before the stored copy is considered. When the file is gone the
    // answer is "{}", even if the store still has text for this path.
    if (!readWholeFile(path, content)) {
        SmartLogger::log("AppSettings::readJsonFile - no file %s", path.c_str());
        return "{}";
    }
    // A stored copy that is absent, over the size cap, damaged or not an object comes back as "",
    // and the file's content is tried instead.
    const std::string stored = leadingObject(store()->getStringForKey(path, ""));
    if (!stored.empty()) return stored;
    // Only text that is present but unusable is worth a log line; a missing or empty copy falls
    // through to the file quietly.
    if (store()->keyExists(path) && !store()->getStringForKey(path, "").empty()) {
        SmartLogger::log("AppSettings::readJsonFile - stored copy of %s - Parse Error", path.c_str());
    }
    const std::string fromFile = leadingObject(content);
    // Empty is a clear failure mark here, because the shortest object leadingObject can return is
    // "{}".
    if (fromFile.empty()) {
        SmartLogger::log("AppSettings::readJsonFile - %s - Parse Error", path.c_str());
        return "{}";
    }
    return fromFile;
}

// Reads back a list that convertStringVectorToArrayJsonString put into a list file. An unreadable
// file, a missing member and a member that is not a list all give an empty vector, the same as an
// empty list.
std::vector<std::string> AppSettings::getJsonArrayToStringVector(const std::string& path, const std::string& member) {
    std::vector<std::string> result;
    const std::string text = readJsonFile(path);
    // Covers both a failed read, already logged by readJsonFile, and an empty object; neither has
    // a member to find.
    if (text == "{}") return result;
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("AppSettings::getJsonArrayToStringVector - Parse Error");
        return result;
    }
    // The lookup key only refers to the characters of member and copies nothing. Its explicit
    // length makes the comparison cover the whole name.
    auto found = document.FindMember(rapidjson::Value(member.c_str(), static_cast<rapidjson::SizeType>(member.size())));
    if (found == document.MemberEnd()) return result;
    if (!found->value.IsArray()) {
        SmartLogger::log("AppSettings::getJsonArrayToStringVector - %s of %s is not a list", member.c_str(),
                         path.c_str());
        return result;
    }
    for (const auto& element : found->value.GetArray()) {
        // Skipped entries leave no gap, so ["a",1,"b"] gives a and b, and positions in the result
        // can differ from those in the file.
        if (element.IsString()) {
            result.emplace_back(element.GetString(), element.GetStringLength());
        } else {
            SmartLogger::log("AppSettings::getJsonArrayToStringVector - skipped an entry of %s that is not text",
                             member.c_str());
        }
    }
    return result;
}

// Builds one member for createJsonFileWithParams, not a whole JSON text: there are no braces
// around it. The name tags with entries a and b gives "tags":["a","b"], and an empty vector gives
// "tags":[].
std::string AppSettings::convertStringVectorToArrayJsonString(const std::vector<std::string>& texts,
                                                              const std::string& name) {
    std::string text = quoted(name) + ":[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) text += ",";
        text += quoted(texts[i]);
    }
    return text + "]";
}

// The numbers are written without quotes. getJsonArrayToStringVector keeps only text entries, so a
// list written here reads back empty through it.
std::string AppSettings::convertIntVectorToArrayJsonString(const std::vector<int>& values, const std::string& name) {
    std::string text = quoted(name) + ":[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(values[i]);
    }
    return text + "]";
}

std::string AppSettings::convertIntValueToJsonValueString(int value, const std::string& name) {
    return quoted(name) + ":" + std::to_string(value);
}

// The value goes in as it is and must already be JSON text; only the name is quoted. A plain word
// such as hello would make the object invalid, and createJsonFileWithParams would then keep the
// previous copy.
std::string AppSettings::convertStringValueToJsonValueString(const std::string& value, const std::string& name) {
    return quoted(name) + ":" + value;
}

// ---- engine values under a key ---------------------------------------------------------------------------

Dictionary* AppSettings::dictionaryFromJSON(const std::string& text) {
    // Empty text means nothing was stored and gives null without a log line.
    if (text.empty()) return nullptr;
    Dictionary* dictionary = JsonConverter::parseDictionary(text);
    if (!dictionary) SmartLogger::log("AppSettings::dictionaryFromJSON - Parse Error");
    return dictionary;
}

Array* AppSettings::arrayFromJSON(const std::string& text) {
    // Empty text is not filtered here as it is in dictionaryFromJSON; it goes to the parser like
    // any other.
    Array* array = JsonConverter::parseArray(text);
    if (!array) SmartLogger::log("AppSettings::arrayFromJSON - Parse Error");
    return array;
}

void AppSettings::setDictionaryForKey(const std::string& key, Dictionary* dictionary) {
    // A null dictionary does not clear the key; the value stored before stays.
    if (!dictionary) {
        SmartLogger::log("AppSettings::setDictionaryForKey - no dictionary for %s", key.c_str());
        return;
    }
    store()->setStringForKey(key, dictionaryToJSON(dictionary));
    store()->flush();
}

void AppSettings::setDictionaryForKey(qx::String* key, Dictionary* dictionary) {
    // A null key is treated as the empty key, and the other overloads that take a String pointer
    // do the same.
    setDictionaryForKey(key ? key->getString() : std::string(), dictionary);
}

void AppSettings::setArrayForKey(const std::string& key, Array* array) {
    if (!array) {
        SmartLogger::log("AppSettings::setArrayForKey - no array for %s", key.c_str());
        return;
    }
    store()->setStringForKey(key, arrayToJSON(array));
    store()->flush();
}

void AppSettings::setArrayForKey(qx::String* key, Array* array) {
    setArrayForKey(key ? key->getString() : std::string(), array);
}

Dictionary* AppSettings::getDictionaryForKey(const std::string& key) {
    // Null can mean an absent key, an empty value or text that does not parse; only the last is
    // logged.
    if (!store()->keyExists(key)) return nullptr;
    return dictionaryFromJSON(store()->getStringForKey(key, ""));
}

Dictionary* AppSettings::getDictionaryForKey(qx::String* key) {
    return getDictionaryForKey(key ? key->getString() : std::string());
}

Array* AppSettings::getArrayForKey(const std::string& key) {
    if (!store()->keyExists(key)) return nullptr;
    return arrayFromJSON(store()->getStringForKey(key, ""));
}

Array* AppSettings::getArrayForKey(qx::String* key) {
    return getArrayForKey(key ? key->getString() : std::string());
}

// ---- conversions ---------------------------------------------------------------------------------------

std::vector<int> AppSettings::arrayToVectorInt(Array* array) {
    std::vector<int> values;
    if (!array) return values;
    for (Ref* element : *array) {
        // Elements of other types are dropped without a log line, so the result can be shorter
        // than the array and its positions need not match.
        if (auto* integer = dynamic_cast<Integer*>(element)) values.push_back(integer->getValue());
    }
    return values;
}

std::vector<std::string> AppSettings::arrayToVectorString(Array* array) {
    std::vector<std::string> texts;
    if (!array) return texts;
    for (Ref* element : *array) {
        if (auto* text = dynamic_cast<qx::String*>(element)) texts.push_back(text->getString());
    }
    return texts;
}

std::vector<Dictionary*> AppSettings::arrayToVectorDictionary(Array* array) {
    std::vector<Dictionary*> dictionaries;
    if (!array) return dictionaries;
    for (Ref* element : *array) {
        // The vector holds plain pointers and retains nothing, so the dictionaries must be kept
        // alive elsewhere while it is in use.
        if (auto* dictionary = dynamic_cast<Dictionary*>(element)) dictionaries.push_back(dictionary);
    }
    return dictionaries;
}

Array* AppSettings::vectorIntToArray(const std::vector<int>& values) {
    Array* array = Array::createWithCapacity(values.size());
    if (!array) return nullptr;
    for (int value : values) array->addObject(Integer::create(value));
    // The extra reference belongs to the caller, who has to release it once done with the array.
    array->retain();
    return array;
}

Array* AppSettings::vectorStringToArray(const std::vector<std::string>& texts) {
    Array* array = Array::createWithCapacity(texts.size());
    if (!array) return nullptr;
    for (const std::string& text : texts) array->addObject(qx::String::create(text));
    array->retain();
    return array;
}

// Every character of delimiters separates on its own, and runs of them count as one, so no piece
// is ever empty: ",a,,b," split at "," gives a and b. With no delimiters a non-empty text comes
// back as a single piece.
std::vector<std::string> AppSettings::split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const size_t end = text.find_first_of(delimiters, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
    return pieces;
}

std::string AppSettings::stringVectorToStringWithComma(const std::vector<std::string>& texts) {
    std::string joined;
    // Entries past the cap are left out silently: of 60 texts the first 50 are joined. Commas
    // inside an entry are not escaped, so splitting the result again can give more pieces than
    // went in.
    for (size_t i = 0; i < texts.size() && i < kMaxCommaJoined; ++i) {
        if (i) joined += ",";
        joined += texts[i];
    }
    return joined;
}

void AppSettings::printDictionary(Dictionary* dictionary) {
    (void)dictionary;
}
