/*
 * Checks that property lists survive the trip between XML text and the Dictionary and Array
 * containers, in both directions and when things go wrong. Tests build XML with plist(), put it in
 * a private temporary folder or parse it directly, then compare key order, texts and container
 * kinds. Scalars are expected back as String objects, so text() does most of the comparing. The
 * fixture redirects the process-wide log sink into logLines, which lets tests count messages as
 * well as results. It also empties the shared autorelease pool around a test, which the pool size
 * checks depend on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/FileUtils.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Serves as input for the reader and as the exact prefix expected from the writer, so a change
// here also changes what written files must begin with.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Supplies a correct header and root element, so a malformed body is the only thing wrong with the
// result. Cases that need a broken or missing wrapper spell out their own text instead.
std::string plist(const std::string& body) {
    return std::string(kHeader) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// A fresh folder per test, the pool drained and the log captured.
class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        AutoreleasePool::getInstance()->clear();
        std::string pattern = ::testing::TempDir() + "qx-plist-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy
        // rather than the string itself.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir = buf.data();
        // The lambda captures this fixture, so the sink must be put back before the fixture is
        // destroyed; TearDown does that.
        _previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // Emptied while the capturing sink is still installed, so a message logged during the
        // releases lands in logLines, which still exists.
        AutoreleasePool::getInstance()->clear();
        setLogSink(_previousSink);
        // With an error code argument remove_all reports failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The unnamed stream is destroyed at the end of its statement, so the content is flushed and
    // closed before the path is returned. Parent folders are not created: a name with a subfolder
    // needs that folder to exist already.
    std::string writeFile(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }
    static std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Lists one level only, in whatever order the file system gives. Callers compare with a single
    // expected name, so order does not matter; a longer expectation would need sorting first.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }

    std::string dir;
    std::vector<std::string> logLines;

private:
    LogSink _previousSink;
};

// A failed cast and a null pointer both end in the marker, which keeps them distinct from a real
// empty string. Comparing with "" therefore also proves that a String is present.
std::string text(const Dictionary* d, const std::string& key) {
    auto s = dynamic_cast<String*>(d->objectForKey(key));
    return s ? s->getString() : "<not a String>";
}

TEST_F(PlistTest, ReadsEveryScalarAsTextInDocumentOrder) {
    std::string file = writeFile("scalars.plist", plist(R"(<dict>
	<key>zeta</key><string>hello</string>
	<key>alpha</key><integer>42</integer>
	<key>real</key><real>-2.50</real>
	<key>yes</key><true/>
	<key>no</key><false/>
	<key>date</key><date>2024-01-02T03:04:05Z</date>
	<key>data</key><data>AAEC</data>
	<key>spaces</key><string>  </string>
	<key>entities</key><string>a &amp; b &lt;c&gt; &#233;</string>
	<key>empty</key><string/>
	<key>emptyPair</key><string></string>
	<key>cdata</key><string><![CDATA[x<y]]></string>
	<key>multiline</key><string>line1
line2</string>
</dict>)"));
    Dictionary* d = Plist::readDictionary(file);
    ASSERT_NE(d, nullptr);
    // "zeta" comes before "alpha" in the source, so a container that sorted its keys would fail
    // here.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"zeta", "alpha", "real", "yes", "no", "date", "data", "spaces",
                                                   "entities", "empty", "emptyPair", "cdata", "multiline"}));
    EXPECT_EQ(text(d, "zeta"), "hello");
    EXPECT_EQ(text(d, "alpha"), "42");
    // The trailing zero shows that the text is kept as written; a pass through a floating point
    // number would give -2.5.
    EXPECT_EQ(text(d, "real"), "-2.50");
    EXPECT_EQ(text(d, "yes"), "1");
    EXPECT_EQ(text(d, "no"), "0");
    EXPECT_EQ(text(d, "date"), "2024-01-02T03:04:05Z");
    // The base64 text is handed over undecoded.
    EXPECT_EQ(text(d, "data"), "AAEC");
    EXPECT_EQ(text(d, "spaces"), "  ");
    // The character reference 233 is U+00E9, which takes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(text(d, "entities"), "a & b <c> \xC3\xA9");
    EXPECT_EQ(text(d, "empty"), "");
    EXPECT_EQ(text(d, "emptyPair"), "");
    EXPECT_EQ(text(d, "cdata"), "x<y");
    EXPECT_EQ(text(d, "multiline"), "line1\nline2");
    EXPECT_TRUE(d->valueForKey("yes")->boolValue());
    EXPECT_FALSE(d->valueForKey("no")->boolValue());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PlistTest, ReadsNestedContainersAndRepeatedKeys) {
    Dictionary* d = Plist::parseDictionary(plist(R"(<dict>
  <key>list</key>
  <array>
    <string>a</string>
    <dict><key>inner</key><integer>7</integer></dict>
    <array/>
  </array>
  <key>dup</key><string>first</string>
  <key>child</key><dict/>
  <key>dup</key><string>second</string>
</dict>)"));
    // A repeated key takes the later value and also moves to the end: "dup" first stood between
    // "list" and "child", but now follows "child".
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"list", "child", "dup"}));
    EXPECT_EQ(text(d, "dup"), "second");
    auto list = dynamic_cast<Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    auto inner = dynamic_cast<Dictionary*>(list->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->valueForKey("inner")->intValue(), 7);
    EXPECT_EQ(dynamic_cast<Array*>(list->objectAtIndex(2))->count(), 0u);
    EXPECT_EQ(dynamic_cast<Dictionary*>(d->objectForKey("child"))->count(), 0u);

    Array* top = Plist::parseArray(plist("<array><string>x</string><true/></array>"));
    ASSERT_EQ(top->count(), 2u);
    EXPECT_STREQ(dynamic_cast<String*>(top->objectAtIndex(1))->getCString(), "1");
}

TEST_F(PlistTest, MissingFileGivesAnEmptyDictionaryAndOneLogLine) {
    std::string missing = path("nowhere.plist");
    Dictionary* d = Plist::readDictionary(missing);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count(), 0u);
    // Counted before the array read below, so the single line belongs to the dictionary read
    // alone.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(missing), std::string::npos);

    Array* a = Plist::readArray(missing);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count(), 0u);
}

TEST_F(PlistTest, MalformedFilesGiveAnEmptyDictionaryAndOneLogLine) {
    // The 600 opening and 600 closing tags balance, so this case is rejected for its nesting
    // depth, not for its syntax.
    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "<array>";
    for (int i = 0; i < 600; ++i) deep += "</array>";
    // A fault anywhere discards the whole result: the key without a value inside an inner
    // dictionary still leaves the outer one empty. The last entry passes its length of 4 because
    // the zero byte would otherwise end the string after two bytes.
    const std::vector<std::string> cases = {
        "",
        "not xml at all",
        plist("<dict><key>a</key><string>x</string>"),  // unclosed
        std::string(kHeader) + "<plist version=\"1.0\"><dict><key>a</key><string>x</str></dict></plist>",
        plist("<array><string>x</string></array>"),  // the other kind
        plist("<string>x</string>"),
        "<plist version=\"1.0\"></plist>",
        "<html><body/></html>",
        plist("<dict><key>a</key></dict>"),
        plist("<dict><key>a</key><key>b</key><string>x</string></dict>"),
        plist("<dict><string>no key</string></dict>"),
        plist("<dict><key>a</key><unknown/></dict>"),
        plist("<dict><key>a</key><array><dict><key>b</key></dict></array></dict>"),
        plist("<dict><key>a</key>" + deep + "</dict>"),
        std::string("\xFF\xFE\x00<", 4),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Lines from the previous case would otherwise add to this one's count.
        logLines.clear();
        std::string file = writeFile("bad" + std::to_string(i) + ".plist", cases[i]);
        Dictionary* d = Plist::readDictionary(file);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->count(), 0u);
        EXPECT_EQ(logLines.size(), 1u);
    }
}

TEST_F(PlistTest, RetainedReaderWorksOnWorkerThreadsWithoutThePool) {
    std::string body = "<dict>";
    for (int i = 0; i < 200; ++i) {
        body += "<key>k" + std::to_string(i) + "</key><array><string>" + std::to_string(i) + "</string></array>";
    }
    body += "</dict>";
    std::string file = writeFile("shared.plist", plist(body));

    const int threads = 4;
    // Sized before any thread starts, so the vector never reallocates and each worker writes only
    // its own slot without a lock.
    std::vector<Dictionary*> results(threads, nullptr);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value because the loop goes on changing it while the worker
        // runs.
        workers.emplace_back([&, t] { results[t] = Plist::readDictionaryRetained(file); });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    for (Dictionary* d : results) {
        ASSERT_NE(d, nullptr);
        // A count of 1 means the caller holds the sole reference, which the release at the end of
        // the loop gives up.
        EXPECT_EQ(d->getReferenceCount(), 1u);
        EXPECT_EQ(d->count(), 200u);
        auto last = dynamic_cast<Array*>(d->objectForKey("k199"));
        ASSERT_NE(last, nullptr);
        EXPECT_STREQ(dynamic_cast<String*>(last->objectAtIndex(0))->getCString(), "199");
        d->release();
    }
    // Failures are retained empty containers too.
    Dictionary* missing = Plist::readDictionaryRetained(path("missing.plist"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->count(), 0u);
    missing->release();
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(PlistTest, WrittenDictionaryReadsBackAsTextsInTheSameOrder) {
    Dictionary* nested = Dictionary::create();
    nested->setObject(String::createWithFormat("%f", 12.5), "xval");
    nested->setObject(String::createWithFormat("%f", -3.0), "yval");
    Array* list = Array::create();
    list->addObject(String::create("one"));
    list->addObject(Array::create());
    list->addObject(Dictionary::create());
    Dictionary* d = Dictionary::create();
    // XML readers normally turn a literal \r\n or \r into \n, so getting this text back unchanged
    // needs writer and reader to agree on carriage returns. The outer spaces, quotes and the
    // ready-made &amp; must survive too.
    const std::string tricky = "  <a href=\"x\">&amp;</a> 'q'\r\n\tline2 \xC3\xA9\r  ";
    d->setObject(String::create(tricky), "tricky");
    d->setObject(String::create(""), "empty");
    d->setObject(nested, "ornament");
    d->setObject(list, "list");
    d->setObject(Integer::create(-12), "int");
    // This is 2^53 + 1, which a double cannot hold; a conversion through one would give
    // 9007199254740992.
    d->setObject(Int64::create(9007199254740993LL), "long");
    d->setObject(Bool::create(true), "flagOn");
    d->setObject(Bool::create(false), "flagOff");
    d->setObject(Double::create(2.5), "double");
    // Expected back as "0.1", so the writer must format at float precision; widened to double, the
    // value is about 0.100000001490116.
    d->setObject(Float::create(0.1f), "float");
    d->setObject(Number::create(3.0), "number");
    d->setObject(Number::create(-2.75), "fraction");

    std::string file = path("out.plist");
    ASSERT_TRUE(Plist::writeDictionary(d, file));
    std::string written = readFile(file);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(written.rfind(kHeader, 0), 0u) << written;
    EXPECT_NE(written.find("<plist version=\"1.0\">"), std::string::npos);

    Dictionary* back = Plist::readDictionary(file);
    EXPECT_EQ(back->keys(), d->keys());
    EXPECT_EQ(text(back, "tricky"), tricky);
    EXPECT_EQ(text(back, "empty"), "");
    EXPECT_EQ(text(back, "int"), "-12");
    EXPECT_EQ(text(back, "long"), "9007199254740993");
    EXPECT_EQ(text(back, "flagOn"), "1");
    EXPECT_EQ(text(back, "flagOff"), "0");
    EXPECT_EQ(text(back, "double"), "2.5");
    EXPECT_EQ(text(back, "float"), "0.1");
    EXPECT_EQ(text(back, "number"), "3");
    EXPECT_EQ(text(back, "fraction"), "-2.75");
    auto ornament = dynamic_cast<Dictionary*>(back->objectForKey("ornament"));
    ASSERT_NE(ornament, nullptr);
    // The six decimals come from the %f that built the String, and are written as they stand,
    // whereas the Double 2.5 above becomes "2.5".
    EXPECT_EQ(text(ornament, "xval"), "12.500000");
    EXPECT_EQ(ornament->keys(), (std::vector<std::string>{"xval", "yval"}));
    auto backList = dynamic_cast<Array*>(back->objectForKey("list"));
    ASSERT_NE(backList, nullptr);
    ASSERT_EQ(backList->count(), 3u);
    EXPECT_NE(dynamic_cast<Array*>(backList->objectAtIndex(1)), nullptr);
    EXPECT_NE(dynamic_cast<Dictionary*>(backList->objectAtIndex(2)), nullptr);
    EXPECT_TRUE(logLines.empty());
    // Written again from what was read: the same bytes.
    ASSERT_TRUE(Plist::writeDictionary(back, path("again.plist")));
    // The tree read back holds texts where the first held numbers and booleans, so equal bytes
    // mean the writer gives Integer -12 and String "-12" the same form.
    EXPECT_EQ(readFile(path("again.plist")), written);
}

TEST_F(PlistTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    // The old content is longer than the new, so writing over it without truncation would leave a
    // tail that spoils the XML.
    std::string file =
        writeFile("progress.plist", plist("<dict><key>old</key><string>a much longer old value</string></dict>"));
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("v"), "new");
    ASSERT_TRUE(Plist::writeDictionary(d, file));
    Dictionary* back = Plist::readDictionary(file);
    EXPECT_EQ(back->keys(), (std::vector<std::string>{"new"}));
    // Checked before list.plist is written, while one name is all the folder should hold.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"progress.plist"}));

    Array* a = Array::create();
    a->addObject(String::create("x"));
    ASSERT_TRUE(Plist::writeArray(a, path("list.plist")));
    EXPECT_EQ(Plist::readArray(path("list.plist"))->count(), 1u);
}

TEST_F(PlistTest, FailedWriteReturnsFalseAndTouchesNothing) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("v"), "k");
    // Missing parent folders make the write fail; they are not created.
    EXPECT_FALSE(Plist::writeDictionary(d, path("no/such/folder/x.plist")));
    EXPECT_EQ(logLines.size(), 1u);
    // The target is a folder: the rename fails after the data was written to the temporary file.
    fs::create_directory(path("occupied"));
    EXPECT_FALSE(Plist::writeDictionary(d, path("occupied")));
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_TRUE(fs::is_directory(path("occupied")));
    // Covers both failures above: neither a temporary file nor a "no" folder remains.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"occupied"}));
    EXPECT_FALSE(Plist::writeDictionary(nullptr, path("null.plist")));
    EXPECT_FALSE(fs::exists(path("null.plist")));
}

TEST_F(PlistTest, ValuesWithoutATextFormAreLeftOutAndLogged) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("kept"), "a");
    d->setObject(Null::getInstance(), "null");
    Array* list = Array::create();
    list->addObject(Null::getInstance());
    list->addObject(String::create("kept"));
    d->setObject(list, "list");
    Dictionary* back = Plist::parseDictionary(Plist::toXml(d));
    // The key goes together with its Null value, since a key left without one would make the XML
    // unreadable.
    EXPECT_EQ(back->keys(), (std::vector<std::string>{"a", "list"}));
    EXPECT_EQ(dynamic_cast<Array*>(back->objectForKey("list"))->count(), 1u);
    // Two Nulls are dropped, one in the dictionary and one in the list, yet the whole conversion
    // logs a single line.
    EXPECT_EQ(logLines.size(), 1u);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// A name relative to the package is found there, whatever the process's working folder is.
TEST_F(PlistTest, RelativeNameIsLookedUpInThePackage) {
    fs::create_directories(path("pkg/StageInfo"));
    writeFile("pkg/StageInfo/m_info.plist", plist("<dict><key>MaxLineSystemNum</key><string>9</string></dict>"));
    FileUtils* files = FileUtils::getInstance();
    // The package root lives in a shared object, so it is saved here for later tests.
    const std::string previousRoot = files->getPackageRoot();
    files->setPackageRoot(path("pkg"));
    // Purged after both changes of root, so that lookups remembered under one root are not reused
    // under the other.
    files->purgeCachedEntries();
    Dictionary* read = Plist::readDictionary("StageInfo/m_info.plist");
    // Restored before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the temporary root in place.
    files->setPackageRoot(previousRoot);
    files->purgeCachedEntries();
    ASSERT_NE(read, nullptr);
    auto* lines = dynamic_cast<String*>(read->objectForKey("MaxLineSystemNum"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getString(), "9");
}

}  // namespace
}  // namespace qx
