/*
 * Turns property-list XML into engine containers and back. Reading loads a pugixml document from
 * text, a pending background write, the package archive or disk; a recursive Reader then builds
 * owned objects from it, and readDocument logs a failure and substitutes an empty container.
 * Writing goes the other way: Writer builds a pugixml tree, documentText turns it into text, and
 * replaceFile puts that text in place through a temporary file. The public methods mainly pick the
 * expected container kind, the ownership of the result and the name shown in log lines.
 */
#include "data/Plist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "base/Log.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"

namespace qx {

namespace {

// Far beyond any real property list; keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 512;
// 2^63 is exact as a double while the largest int64_t is not, so the range check uses this with a
// strict upper bound.
constexpr double kTwoPow63 = 9223372036854775808.0;
// pugixml writes this text between <!DOCTYPE and the closing bracket, so it begins with the root
// element's name.
const char* const kDoctype =
    "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";
// Whitespace-only text that is an element's only content is text (<string> </string> is a space);
// between elements it is layout.
constexpr unsigned int kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// An element's text can be split over several nodes, by a CDATA section for example:
// a<![CDATA[b]]>c arrives as three and gives "abc". Child elements add nothing.
std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Recursive builder: build() picks the form by element name and calls itself for container
// members. Each success hands the caller one reference. On failure nullptr travels up, and each
// container on the way releases what it had built so far.
class Reader {
public:
    // Owned object, or nullptr with error() set.
    Ref* build(const pugi::xml_node& node, int depth) {
        // The top-level value has depth 0, so a value at depth 512 is still read and one at 513
        // fails the whole document.
        if (depth > kMaxDepth) return fail("nesting too deep");
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return buildDictionary(node, depth);
        if (std::strcmp(name, "array") == 0) return buildArray(node, depth);
        // The text is neither checked nor trimmed: <integer> 7 </integer> becomes the String " 7
        // ", spaces included.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0 ||
            std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            return makeString(textOf(node));
        }
        if (std::strcmp(name, "true") == 0) return makeString("1");
        if (std::strcmp(name, "false") == 0) return makeString("0");
        return fail(std::string("unknown element <") + name + ">");
    }

    const std::string& error() const { return _error; }

private:
    Ref* fail(const std::string& what) {
        // The first message wins. It comes from the innermost failure, and the containers around
        // it pass an empty text on the way out.
        if (_error.empty()) _error = what;
        return nullptr;
    }

    Ref* makeString(const std::string& text) {
        String* s = new (std::nothrow) String(text);
        return s ? s : fail("out of memory");
    }

    Ref* buildDictionary(const pugi::xml_node& node, int depth) {
        Dictionary* dict = new (std::nothrow) Dictionary();
        if (!dict) return fail("out of memory");
        // A key waits here until the next element brings its value. The flag is needed beside the
        // string because <key></key> is a valid, empty key that must not look like a missing one.
        bool haveKey = false;
        std::string key;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Stray text between the elements is skipped without an error.
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) return failWith(dict, "<key> " + key + " has no value");
                key = textOf(child);
                haveKey = true;
                continue;
            }
            if (!haveKey) return failWith(dict, std::string("<") + child.name() + "> without a <key>");
            Ref* value = build(child, depth + 1);
            // The nested build() has already recorded the reason, so no message is added.
            if (!value) return failWith(dict, std::string());
            dict->setObject(value, key);
            // build() handed over one reference; it is given up once the dictionary has the value,
            // or the value would leak.
            value->release();
            haveKey = false;
        }
        // Catches a key at the very end, which no later element in the loop could expose.
        if (haveKey) return failWith(dict, "<key> " + key + " has no value");
        return dict;
    }

    // Same ownership as in buildDictionary: each element's own reference is dropped after adding,
    // and one bad element discards the whole array.
    Ref* buildArray(const pugi::xml_node& node, int depth) {
        Array* array = new (std::nothrow) Array();
        if (!array) return fail("out of memory");
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Ref* value = build(child, depth + 1);
            if (!value) return failWith(array, std::string());
            array->addObject(value);
            value->release();
        }
        return array;
    }

    Ref* failWith(Ref* partial, const std::string& what) {
        partial->release();
        return fail(what);
    }

    std::string _error;
};

enum class Kind { Dictionary, Array };

const char* kindElement(Kind kind) {
    return kind == Kind::Dictionary ? "dict" : "array";
}

// The result is owned by the caller, like one from Reader, so both can be returned through the
// same path.
Ref* emptyOf(Kind kind) {
    if (kind == Kind::Dictionary) return new (std::nothrow) Dictionary();
    return new (std::nothrow) Array();
}

// Never nullptr unless memory runs out: every failure gives an empty container and one log line.
Ref* readDocument(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed, Kind kind, const char* caller,
                  const std::string& source) {
    if (!parsed) {
        if (parsed.status == pugi::status_file_not_found) {
            log("Plist::%s - %s: no such file", caller, source.c_str());
        } else {
            log("Plist::%s - %s: %s at offset %td", caller, source.c_str(), parsed.description(), parsed.offset);
        }
        return emptyOf(kind);
    }
    // The <plist> wrapper is optional: a document whose root is already <dict> or <array> is
    // accepted. Inside a wrapper only the first element counts. An empty wrapper leaves a null
    // node, whose name is an empty string, so the comparisons below still work.
    pugi::xml_node top = doc.document_element();
    if (std::strcmp(top.name(), "plist") == 0) {
        top = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    }
    if (!top || std::strcmp(top.name(), kindElement(kind)) != 0) {
        log("Plist::%s - %s: the top-level value is not a <%s>", caller, source.c_str(), kindElement(kind));
        return emptyOf(kind);
    }
    Reader reader;
    Ref* result = reader.build(top, 0);
    if (!result) {
        log("Plist::%s - %s: %s", caller, source.c_str(), reader.error().c_str());
        return emptyOf(kind);
    }
    return result;
}

// A relative path is a name in the package or the writable folder, found as the file utilities find it.
Ref* readFile(const std::string& path, Kind kind, const char* caller) {
    pugi::xml_document doc;
    const std::string located = FileUtils::getInstance()->fullPathForFilename(path);
    std::string pending;
    // Asked before any file is opened: text still queued for this path is newer than what the disk
    // holds, so a read soon after a background write gets the new values.
    if (BackgroundFileWriter::getInstance()->pendingContent(located, &pending)) {
        pugi::xml_parse_result parsed = doc.load_buffer(pending.data(), pending.size(), kParseFlags);
        return readDocument(doc, parsed, kind, caller, path);
    }
    if (FileUtils::getInstance()->isInPackageArchive(located)) {
        // An archive entry is not a file that load_file could open by path, so its bytes are
        // fetched first and parsed from memory.
        const std::vector<uint8_t> data = FileUtils::getInstance()->getFileData(located);
        pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size(), kParseFlags);
        return readDocument(doc, parsed, kind, caller, path);
    }
    // Of the loads here only this one can report status_file_not_found, which readDocument logs
    // with its own message.
    pugi::xml_parse_result parsed = doc.load_file(located.c_str(), kParseFlags);
    return readDocument(doc, parsed, kind, caller, path);
}

Ref* readText(const std::string& xml, Kind kind, const char* caller) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), kParseFlags);
    return readDocument(doc, parsed, kind, caller, "text");
}

template <typename T>
T* autoreleased(Ref* obj) {
    if (obj) obj->autorelease();
    // The cast is unchecked: T must match the Kind the object was read with. readDocument keeps to
    // that kind even for its empty substitutes.
    return static_cast<T*>(obj);
}

// Uses the fewest digits, from 15 to 17, that read back as the same double; 17 suffice for every
// finite value. 0.1 stops at 15 as "0.1", while 0.1 + 0.2 needs all 17: "0.30000000000000004".
std::string shortestDouble(double value) {
    char buf[40];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof(buf), "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

// Same search with the limits of a float, where 9 digits suffice. Comparing as float keeps 0.1f as
// "0.1"; as a double it would need "0.10000000149011612".
std::string shortestFloat(float value) {
    char buf[40];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof(buf), "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

// True when the value can be cast to int64_t without loss. NaN, infinities and 2^63 are refused,
// as that cast would be undefined; -2^63 is allowed. So 2.0 is written as "2", but 1e19 goes to
// shortestDouble.
bool isIntegral(double value) {
    return std::isfinite(value) && value == std::trunc(value) && value >= -kTwoPow63 && value < kTwoPow63;
}

std::string integerText(int64_t value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%" PRId64, value);
    return buf;
}

// The text a scalar value object is written as; false for objects that have none.
bool scalarText(const Ref* object, std::string* text) {
    if (auto s = dynamic_cast<const String*>(object)) {
        *text = s->getString();
    } else if (auto i = dynamic_cast<const Integer*>(object)) {
        *text = integerText(i->getValue());
    } else if (auto l = dynamic_cast<const Int64*>(object)) {
        *text = integerText(l->getValue());
    } else if (auto b = dynamic_cast<const Bool*>(object)) {
        // As the reader hands back <true/> and <false/>.
        *text = b->getValue() ? "1" : "0";
    } else if (auto n = dynamic_cast<const Number*>(object)) {
        // The double decides the form, but the digits come from the 64-bit field: 9007199254740993
        // has the double 9007199254740992 and is still written exactly.
        double d = n->getDoubleValue();
        *text = isIntegral(d) ? integerText(n->getLongValue()) : shortestDouble(d);
    } else if (auto d = dynamic_cast<const Double*>(object)) {
        *text = isIntegral(d->getValue()) ? integerText(static_cast<int64_t>(d->getValue()))
                                          : shortestDouble(d->getValue());
    } else if (auto f = dynamic_cast<const Float*>(object)) {
        // Widening a float to double is exact, so the test sees the true value; only the
        // fractional form needs the float's own digit search.
        double wide = f->getValue();
        *text = isIntegral(wide) ? integerText(static_cast<int64_t>(wide)) : shortestFloat(f->getValue());
    } else {
        return false;
    }
    return true;
}

// Mirrors Reader: append() adds one element under parent and recurses into containers. Members are
// tested with writable() before anything is added for them, and those without a text form are only
// counted.
class Writer {
public:
    // False when the nesting is too deep to be real (a container inside itself).
    bool append(pugi::xml_node parent, const Ref* object, int depth) {
        if (depth > kMaxDepth) return false;
        if (auto dict = dynamic_cast<const Dictionary*>(object)) {
            pugi::xml_node node = parent.append_child("dict");
            bool intKeys = dict->getKeyType() == Dictionary::KeyType::Int;
            for (const DictElement& e : *dict) {
                // Tested before the key is added; otherwise a skipped value would leave a <key>
                // without a partner, which buildDictionary rejects.
                if (!writable(e.getObject())) {
                    ++_skipped;
                    continue;
                }
                // An integer key such as 7 becomes <key>7</key> and therefore reads back as a text
                // key.
                std::string key = intKeys ? std::to_string(e.getIntKey()) : e.getStrKey();
                node.append_child("key").text().set(key.c_str());
                if (!append(node, e.getObject(), depth + 1)) return false;
            }
            return true;
        }
        if (auto array = dynamic_cast<const Array*>(object)) {
            pugi::xml_node node = parent.append_child("array");
            for (Ref* element : *array) {
                if (!writable(element)) {
                    ++_skipped;
                    continue;
                }
                if (!append(node, element, depth + 1)) return false;
            }
            return true;
        }
        std::string text;
        // The result can be ignored: the top-level object is a container and members have passed
        // writable(), so a text exists here.
        scalarText(object, &text);
        pugi::xml_node node = parent.append_child("string");
        if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
        return true;
    }

    int skipped() const { return _skipped; }

private:
    // A container is writable whatever it holds; its own members are judged when append() reaches
    // them.
    static bool writable(const Ref* object) {
        std::string ignored;
        return dynamic_cast<const Dictionary*>(object) || dynamic_cast<const Array*>(object) ||
               scalarText(object, &ignored);
    }

    int _skipped = 0;
};

// pugixml delivers its output in chunks, so write() may run many times and has to append.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// False (logged) when the object cannot be written.
bool documentText(const Ref* root, std::string* out, const char* caller) {
    // Nodes are written in the order they are added, so the declaration and DOCTYPE must come
    // before the root element.
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype).set_value(kDoctype);
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    Writer writer;
    if (!writer.append(plist, root, 0)) {
        log("Plist::%s - nesting deeper than %d levels (a container holding itself?)", caller, kMaxDepth);
        return false;
    }
    if (writer.skipped() > 0) {
        log("Plist::%s - %d value(s) without a property-list form left out", caller, writer.skipped());
    }
    StringWriter sink;
    // Without format_no_empty_element_tags an empty string would be written as a self-closing tag
    // instead of <string></string>.
    doc.save(sink, "\t", pugi::format_default | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    // pugixml writes a carriage return of the text as it is, and every XML reader turns a raw one
    // into a line feed; as a character reference it survives. pugixml's own line breaks are line
    // feeds, so every raw carriage return here comes from a key or a value.
    out->clear();
    out->reserve(sink.out.size());
    for (char c : sink.out) {
        if (c == '\r') {
            out->append("&#13;");
        } else {
            out->push_back(c);
        }
    }
    return true;
}

// A single write() may take only part of the data, so the loop continues from the bytes done; a
// call interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& data, const char* caller) {
    if (path.empty()) {
        log("Plist::%s - empty path", caller);
        return false;
    }
    // mkstemp replaces the six X characters in place, so it needs a writable, terminated buffer.
    // Building on the full target path keeps the temporary file in the same folder, as rename()
    // cannot cross file systems.
    std::vector<char> tmp(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    tmp.insert(tmp.end(), suffix, suffix + sizeof(suffix));  // with the terminator
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log("Plist::%s - cannot create a temporary file beside %s: %s", caller, path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp creates the file readable by its owner only, hence the mode change. The data must be
    // flushed before the rename, or a crash could leave the new name on incomplete content. The
    // first step that fails stops the rest.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data) && SyncCounters::syncFile(fd) == 0;
    // Saved at once because close() and unlink() may overwrite errno before it is logged; a
    // close() error counts only if nothing failed earlier.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    // The target is touched only here, after every earlier step has succeeded.
    if (ok && ::rename(tmp.data(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tmp.data());
        log("Plist::%s - cannot write %s: %s", caller, path.c_str(), std::strerror(savedErrno));
        return false;
    }
    // The rename itself is durable only once the folder is flushed too.
    std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    // "a.plist" has no folder part and gives ".", "/a.plist" gives "/", and "saves/a.plist" keeps
    // "saves".
    if (folder.empty()) folder = path[0] == '/' ? "/" : ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened does not turn the result
    // into a failure.
    if (dirFd >= 0) {
        SyncCounters::syncFile(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool writeRoot(const Ref* root, const std::string& path, const char* caller) {
    std::string text;
    // The text is complete before any file is created, so an object that cannot be written leaves
    // the disk alone.
    if (!documentText(root, &text, caller)) return false;
    return replaceFile(path, text, caller);
}

}  // namespace

Dictionary* Plist::readDictionaryRetained(const std::string& path) {
    return static_cast<Dictionary*>(readFile(path, Kind::Dictionary, "readDictionary"));
}

Array* Plist::readArrayRetained(const std::string& path) {
    return static_cast<Array*>(readFile(path, Kind::Array, "readArray"));
}

Dictionary* Plist::parseDictionaryRetained(const std::string& xml) {
    return static_cast<Dictionary*>(readText(xml, Kind::Dictionary, "parseDictionary"));
}

Array* Plist::parseArrayRetained(const std::string& xml) {
    return static_cast<Array*>(readText(xml, Kind::Array, "parseArray"));
}

Dictionary* Plist::readDictionary(const std::string& path) {
    return autoreleased<Dictionary>(readDictionaryRetained(path));
}

Array* Plist::readArray(const std::string& path) {
    return autoreleased<Array>(readArrayRetained(path));
}

Dictionary* Plist::parseDictionary(const std::string& xml) {
    return autoreleased<Dictionary>(parseDictionaryRetained(xml));
}

Array* Plist::parseArray(const std::string& xml) {
    return autoreleased<Array>(parseArrayRetained(xml));
}

std::string Plist::toXml(const Dictionary* dictionary) {
    std::string text;
    if (!dictionary) {
        log("Plist::toXml - null dictionary");
        return text;
    }
    // On failure documentText returns before touching the text, so the caller gets an empty
    // string.
    documentText(dictionary, &text, "toXml");
    return text;
}

std::string Plist::toXml(const Array* array) {
    std::string text;
    if (!array) {
        log("Plist::toXml - null array");
        return text;
    }
    documentText(array, &text, "toXml");
    return text;
}

bool Plist::writeDictionary(const Dictionary* dictionary, const std::string& path) {
    if (!dictionary) {
        log("Plist::writeDictionary - null dictionary for %s", path.c_str());
        return false;
    }
    return writeRoot(dictionary, path, "writeDictionary");
}

bool Plist::writeDictionaryInBackground(const Dictionary* dictionary, const std::string& path) {
    if (!dictionary) {
        log("Plist::writeDictionaryInBackground - null dictionary for %s", path.c_str());
        return false;
    }
    std::string text;
    // Made here, in the caller's thread, so the writer never touches the dictionary and nesting
    // errors can still be returned.
    if (!documentText(dictionary, &text, "writeDictionaryInBackground")) return false;
    // The path is captured by value because the callback may run after this call has returned and
    // the caller's string is gone.
    BackgroundFileWriter::getInstance()->writeContent(path, std::move(text), [path](const std::string& content) {
        replaceFile(path, content, "writeDictionaryInBackground");
    });
    return true;
}

bool Plist::writeArray(const Array* array, const std::string& path) {
    if (!array) {
        log("Plist::writeArray - null array for %s", path.c_str());
        return false;
    }
    return writeRoot(array, path, "writeArray");
}

}  // namespace qx
