#include "data/JsonConverter.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"

namespace qx {

namespace {

// Same as cJSON's own parse limit, so whatever it reads we can print back.
constexpr int kMaxDepth = 1000;
constexpr double kTwoPow63 = 9223372036854775808.0;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at text[at], or -1.
int hexUnit(const std::string& text, size_t at) {
    if (at + 4 > text.size()) return -1;
    int unit = 0;
    for (size_t k = at; k < at + 4; ++k) {
        const int digit = hexValue(text[k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The escape starting at text[i] (the backslash): its length, or 0 when it is not one JSON allows.
// cJSON reads a \u escape with bad hex digits as U+0000, which ends the C string it builds, so those
// are refused; a true \u0000 is valid JSON and is handled around cJSON (see NulStrings). A UTF-16
// surrogate must come as a high-low pair, which is what the UTF-8 it becomes can hold.
size_t escapeLength(const std::string& text, size_t i) {
    if (i + 1 >= text.size()) return 0;
    const char kind = text[i + 1];
    if (std::strchr("\"\\/bfnrt", kind) && kind != '\0') return 2;
    if (kind != 'u') return 0;
    const int unit = hexUnit(text, i + 2);
    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return 0;
    if (unit < 0xD800 || unit > 0xDBFF) return 6;
    if (i + 7 >= text.size() || text[i + 6] != '\\' || text[i + 7] != 'u') return 0;
    const int low = hexUnit(text, i + 8);
    return low >= 0xDC00 && low <= 0xDFFF ? 12 : 0;
}

bool isNulEscape(const std::string& text, size_t i) {
    return text.compare(i, 6, "\\u0000") == 0;
}

// cJSON builds C strings, so a \u0000 would end the string it makes. It is given the text with each
// \u0000 turned into \u0001 (same length, so nothing else moves), and the strings that held one are
// rebuilt from their pieces between the \u0000 escapes, each piece decoded by cJSON.
struct NulStrings {
    // Document order of every string (member names included) and the raw text of those with a \u0000.
    std::vector<std::pair<size_t, std::string_view>> raw;
    size_t strings = 0;
    std::vector<size_t> escapes;  // where each \u0000 starts in the text
};

// The decoded value of a string's raw text (between the quotes) that holds \u0000 escapes.
bool decodeWithNuls(std::string_view raw, std::string& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < raw.size() && !(raw[end] == '\\' && raw.compare(end, 6, "\\u0000") == 0)) {
            end += raw[end] == '\\' ? 2 : 1;
        }
        const std::string quoted = "\"" + std::string(raw.substr(start, end - start)) + "\"";
        cJSON* piece = cJSON_Parse(quoted.c_str());
        if (!cJSON_IsString(piece)) {
            cJSON_Delete(piece);
            return false;
        }
        out += piece->valuestring;
        cJSON_Delete(piece);
        if (end >= raw.size()) return true;
        out += '\0';
        start = end + 6;
    }
}

// cJSON keeps numbers as doubles only. To hand back exact 64-bit integers we take the literals
// from the text itself: once cJSON accepted the text, its numbers are exactly the runs starting with
// '-' or a digit outside strings, in document order, which is also the order of a depth-first walk
// of the parsed tree (strings likewise, a member name before its value). The same pass checks every
// escape inside the strings (false for a bad one) and notes the strings holding a \u0000.
bool scanText(const std::string& text, std::vector<std::string_view>& literals, NulStrings& nuls) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == '"') {
            const size_t start = ++i;
            bool hasNul = false;
            while (i < n && text[i] != '"') {
                if (text[i] != '\\') {
                    ++i;
                    continue;
                }
                const size_t length = escapeLength(text, i);
                if (length == 0) return false;
                if (isNulEscape(text, i)) {
                    nuls.escapes.push_back(i);
                    hasNul = true;
                }
                i += length;
            }
            if (hasNul) nuls.raw.emplace_back(nuls.strings, std::string_view(text).substr(start, i - start));
            ++nuls.strings;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t start = i;
            while (i < n && std::strchr("+-.eE0123456789", text[i]) && text[i] != '\0') ++i;
            literals.emplace_back(text.data() + start, i - start);
        } else {
            ++i;
        }
    }
    return true;
}

size_t countNumbers(const cJSON* item) {
    if (cJSON_IsNumber(item)) return 1;
    size_t count = 0;
    for (const cJSON* child = item->child; child; child = child->next) count += countNumbers(child);
    return count;
}

size_t countStrings(const cJSON* item, bool named) {
    size_t count = (named ? 1 : 0) + (cJSON_IsString(item) ? 1 : 0);
    const bool members = cJSON_IsObject(item);
    for (const cJSON* child = item->child; child; child = child->next) count += countStrings(child, members);
    return count;
}

class Reader {
public:
    Reader(std::vector<std::string_view> literals, NulStrings nuls, const cJSON* root)
        : _literals(std::move(literals)), _nuls(std::move(nuls)) {
        // Should the two ever disagree, fall back to the doubles rather than pair the wrong literals.
        if (_literals.size() != countNumbers(root)) _literals.clear();
        // Strings have no fallback: cJSON saw \u0001 where the text has \u0000.
        _stringsAgree = _nuls.raw.empty() || _nuls.strings == countStrings(root, false);
    }

    bool stringsAgree() const { return _stringsAgree; }

    // Returns an owned object, or nullptr when memory runs out.
    Ref* build(const cJSON* item) {
        if (cJSON_IsObject(item)) {
            Dictionary* dict = new (std::nothrow) Dictionary();
            if (!dict) return nullptr;
            for (const cJSON* child = item->child; child; child = child->next) {
                // The member name comes before its value in the text.
                std::string key;
                Ref* value = nextString(child->string, key) ? build(child) : nullptr;
                if (!value) {
                    dict->release();
                    return nullptr;
                }
                dict->setObject(value, key);
                value->release();
            }
            return dict;
        }
        if (cJSON_IsArray(item)) {
            Array* array = new (std::nothrow) Array();
            if (!array) return nullptr;
            for (const cJSON* child = item->child; child; child = child->next) {
                Ref* value = build(child);
                if (!value) {
                    array->release();
                    return nullptr;
                }
                array->addObject(value);
                value->release();
            }
            return array;
        }
        if (cJSON_IsString(item)) {
            std::string text;
            return nextString(item->valuestring, text) ? new (std::nothrow) String(std::move(text)) : nullptr;
        }
        if (cJSON_IsBool(item)) return new (std::nothrow) Bool(cJSON_IsTrue(item) != 0);
        if (cJSON_IsNumber(item)) return buildNumber(item->valuedouble);
        Null* null = Null::getInstance();
        null->retain();
        return null;
    }

private:
    // The next string of the document: cJSON's own, or rebuilt when the text holds a \u0000 there.
    bool nextString(const char* parsed, std::string& out) {
        const size_t index = _nextString++;
        if (_nextNul < _nuls.raw.size() && _nuls.raw[_nextNul].first == index) {
            return decodeWithNuls(_nuls.raw[_nextNul++].second, out);
        }
        out = parsed ? parsed : "";
        return true;
    }

    Number* buildNumber(double value) {
        std::string_view literal;
        if (_next < _literals.size()) literal = _literals[_next];
        ++_next;
        bool integerLiteral = !literal.empty() && literal.find_first_of(".eE") == std::string_view::npos;
        if (!integerLiteral) return new (std::nothrow) Number(value);
        std::string digits(literal);
        // strtoll clamps to the 64-bit range on overflow, which is the clamping we want.
        long long exact = std::strtoll(digits.c_str(), nullptr, 10);
        return new (std::nothrow) Number(Number::clampToInt(exact), value, exact);
    }

    std::vector<std::string_view> _literals;
    size_t _next = 0;
    NulStrings _nuls;
    size_t _nextString = 0;
    size_t _nextNul = 0;
    bool _stringsAgree = true;
};

bool isIntegral(double value) {
    return std::isfinite(value) && value == std::trunc(value) && value >= -kTwoPow63 && value < kTwoPow63;
}

cJSON* integerItem(int64_t value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%" PRId64, value);
    // Raw keeps the digits: a double would round values beyond 2^53.
    return cJSON_CreateRaw(buf);
}

cJSON* doubleItem(double value) {
    if (isIntegral(value)) return integerItem(static_cast<int64_t>(value));
    return cJSON_CreateNumber(value);
}

cJSON* floatItem(float value) {
    double wide = value;
    if (!std::isfinite(wide) || isIntegral(wide)) return doubleItem(wide);
    // The shortest text that reads back as the same float: 0.1f prints 0.1, not 0.100000001490116.
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof(buf), "%.*g", precision, wide);
        if (std::strtof(buf, nullptr) == value) break;
    }
    return cJSON_CreateRaw(buf);
}

// A string holding NULs, escaped piece by piece by cJSON (whose strings end at a NUL) and joined with
// \u0000; nullptr when memory runs out.
cJSON* stringWithNuls(const std::string& value) {
    std::string quoted = "\"";
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(value.find('\0', start), value.size());
        cJSON* piece = cJSON_CreateString(value.substr(start, end - start).c_str());
        char* printed = piece ? cJSON_PrintUnformatted(piece) : nullptr;
        cJSON_Delete(piece);
        if (!printed) return nullptr;
        const std::string_view escaped(printed);
        quoted.append(escaped.substr(1, escaped.size() - 2));
        cJSON_free(printed);
        if (end == value.size()) break;
        quoted += "\\u0000";
        start = end + 1;
    }
    quoted += '"';
    return cJSON_CreateRaw(quoted.c_str());
}

// A member name for the log, its NULs shown as the escape they came from.
std::string printableName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '\0') {
            out += "\\u0000";
        } else {
            out += c;
        }
    }
    return out;
}

class Writer {
public:
    // nullptr when the object cannot be written at all (reported through the flags).
    cJSON* build(const Ref* object, int depth) {
        if (depth > kMaxDepth) {
            _tooDeep = true;
            return nullptr;
        }
        if (auto dict = dynamic_cast<const Dictionary*>(object)) {
            cJSON* out = cJSON_CreateObject();
            if (!out) return nullptr;
            bool intKeys = dict->getKeyType() == Dictionary::KeyType::Int;
            for (const DictElement& e : *dict) {
                cJSON* value = build(e.getObject(), depth + 1);
                if (!value) {
                    cJSON_Delete(out);
                    return nullptr;
                }
                std::string key = intKeys ? std::to_string(e.getIntKey()) : e.getStrKey();
                if (key.find('\0') != std::string::npos) {
                    // cJSON prints member names from C strings: this one would come out cut short, and
                    // could then collide with another member.
                    log("JsonConverter::toJson - member \"%s\" left out: its name holds a NUL",
                        printableName(key).c_str());
                    cJSON_Delete(value);
                    continue;
                }
                cJSON_AddItemToObject(out, key.c_str(), value);
            }
            return out;
        }
        if (auto array = dynamic_cast<const Array*>(object)) {
            cJSON* out = cJSON_CreateArray();
            if (!out) return nullptr;
            for (Ref* element : *array) {
                cJSON* value = build(element, depth + 1);
                if (!value) {
                    cJSON_Delete(out);
                    return nullptr;
                }
                cJSON_AddItemToArray(out, value);
            }
            return out;
        }
        if (auto s = dynamic_cast<const String*>(object)) {
            if (s->getString().find('\0') != std::string::npos) return stringWithNuls(s->getString());
            return cJSON_CreateString(s->getCString());
        }
        if (auto n = dynamic_cast<const Number*>(object)) {
            // The 64-bit field is the exact integer when the double is that integer rounded. Testing the
            // double alone would send INT64_MAX (whose double is 2^63) out as 9.2233720368547758e+18.
            const double value = n->getDoubleValue();
            if (std::isfinite(value) && value == std::trunc(value) && static_cast<double>(n->getLongValue()) == value) {
                return integerItem(n->getLongValue());
            }
            return cJSON_CreateNumber(value);
        }
        if (auto i = dynamic_cast<const Integer*>(object)) return cJSON_CreateNumber(i->getValue());
        if (auto l = dynamic_cast<const Int64*>(object)) return integerItem(l->getValue());
        if (auto d = dynamic_cast<const Double*>(object)) return doubleItem(d->getValue());
        if (auto f = dynamic_cast<const Float*>(object)) return floatItem(f->getValue());
        if (auto b = dynamic_cast<const Bool*>(object)) return cJSON_CreateBool(b->getValue());
        if (dynamic_cast<const Null*>(object)) return cJSON_CreateNull();
        if (depth == 0) {
            _unsupportedTop = true;
            return nullptr;
        }
        ++_unsupported;
        return cJSON_CreateNull();
    }

    bool _tooDeep = false;
    bool _unsupportedTop = false;
    int _unsupported = 0;
};

}  // namespace

Ref* JsonConverter::parseRetained(const std::string& text) {
    // cJSON reads C strings; a NUL inside the text would silently cut it short.
    if (text.find('\0') != std::string::npos) return nullptr;
    std::vector<std::string_view> literals;
    NulStrings nuls;
    if (!scanText(text, literals, nuls)) return nullptr;
    std::string patched;
    if (!nuls.raw.empty()) {
        patched = text;
        for (size_t at : nuls.escapes) patched[at + 5] = '1';
    }
    // Strict: trailing text after the value is an error, not ignored.
    cJSON* root = cJSON_ParseWithOpts(nuls.raw.empty() ? text.c_str() : patched.c_str(), nullptr, 1);
    if (!root) return nullptr;
    Reader reader(std::move(literals), std::move(nuls), root);
    Ref* result = reader.stringsAgree() ? reader.build(root) : nullptr;
    cJSON_Delete(root);
    return result;
}

Ref* JsonConverter::parse(const std::string& text) {
    Ref* result = parseRetained(text);
    if (result) result->autorelease();
    return result;
}

Dictionary* JsonConverter::parseDictionary(const std::string& text) {
    Ref* result = parseRetained(text);
    Dictionary* dict = dynamic_cast<Dictionary*>(result);
    if (!dict) {
        QX_SAFE_RELEASE(result);
        return nullptr;
    }
    dict->autorelease();
    return dict;
}

Array* JsonConverter::parseArray(const std::string& text) {
    Ref* result = parseRetained(text);
    Array* array = dynamic_cast<Array*>(result);
    if (!array) {
        QX_SAFE_RELEASE(result);
        return nullptr;
    }
    array->autorelease();
    return array;
}

std::string JsonConverter::toJson(const Ref* object, bool formatted) {
    if (!object) {
        log("JsonConverter::toJson - null object");
        return std::string();
    }
    Writer writer;
    cJSON* root = writer.build(object, 0);
    if (!root) {
        if (writer._tooDeep) {
            log("JsonConverter::toJson - nesting deeper than %d levels (a container holding itself?)", kMaxDepth);
        } else if (writer._unsupportedTop) {
            log("JsonConverter::toJson - object of a kind JSON cannot hold");
        } else {
            log("JsonConverter::toJson - out of memory");
        }
        return std::string();
    }
    if (writer._unsupported > 0) {
        log("JsonConverter::toJson - %d value(s) of a kind JSON cannot hold written as null", writer._unsupported);
    }
    char* printed = formatted ? cJSON_Print(root) : cJSON_PrintUnformatted(root);
    cJSON_Delete(root);
    if (!printed) {
        log("JsonConverter::toJson - out of memory");
        return std::string();
    }
    std::string result(printed);
    cJSON_free(printed);
    return result;
}

}  // namespace qx
