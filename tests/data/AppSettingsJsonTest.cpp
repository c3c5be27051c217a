// JSON list files with their store copy, JSON text of engine values under a key, and the small conversions.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "support/BackgroundWriterGate.h"
#include "support/GameTest.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture that can look at both copies of a list. path() puts a name under the writable folder,
// fileText() reads the bytes on the disk without asking AppSettings, and store() reaches the
// key-value store, where the same text lies under the full path as its key. Comparing them shows
// which copy answered a read.
class AppSettingsJsonTest : public qxtest::GameTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    std::string path(const std::string& name) { return writablePath() + name; }
    // Binary mode leaves line ends as they were written. A file that cannot be opened gives an
    // empty text, not an error, because the stream iterators then start at their end.
    std::string fileText(const std::string& name) {
        std::ifstream file(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Builds a single member such as "a":["x","y"] and passes it as a list of one;
    // createJsonFileWithParams adds the braces around it, so the expected texts in the tests have
    // them and the member formatter's do not.
    void writeList(const std::string& name, const Texts& texts, const std::string& member) {
        AppSettings::createJsonFileWithParams(path(name),
                                              {AppSettings::convertStringVectorToArrayJsonString(texts, member)});
    }
};

TEST_F(AppSettingsJsonTest, ListFileHoldsTheObjectInFileAndStoreAndReadsBack) {
    writeList("gemUnlockedThemes.json", {"x", "y"}, "a");
    EXPECT_EQ(fileText("gemUnlockedThemes.json"), R"({"a":["x","y"]})");
    // The key is the full path, not the bare file name, so two files of the same name in different
    // folders would not share a copy.
    EXPECT_EQ(store()->getStringForKey(path("gemUnlockedThemes.json"), ""), R"({"a":["x","y"]})");
    // Nothing pending means the store copy was already flushed when createJsonFileWithParams
    // returned.
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("gemUnlockedThemes.json"), "a"), (Texts{"x", "y"}));
    EXPECT_TRUE(AppSettings::getJsonArrayToStringVector(path("gemUnlockedThemes.json"), "b").empty());
    EXPECT_FALSE(logged("Parse Error")) << "an absent member is not an error";
}

// On the game thread the list files cost no sync: the background writer writes them, and until it has, every
// reader of the list (and the check that the file exists) sees the new list, never the old one.
TEST_F(AppSettingsJsonTest, ListFilesOnTheGameThreadAreReadBackBeforeTheWriterRuns) {
    // Written before this thread is declared the game thread, so "old" is on the disk when the
    // later checks compare it with the new list.
    writeList("gemUnlockedThemes.json", {"old"}, "a");
    qx::SyncCounters::setGameThread();
    // Taken after the first write, so that only what the game thread does from here on counts
    // against it.
    const uint64_t syncs = qx::SyncCounters::gameThreadFileSyncs();
    {
        // Holds the background writer back until the end of this block. The wait for the idle
        // writer has to stay below the block, since a held writer would not finish its work.
        qxtest::BackgroundWriterGate gate;
        writeList("gemUnlockedThemes.json", {"x", "y"}, "a");
        // The collection lands in a file named after it, with its name as the member too:
        // fruitCollection.json holds {"fruitCollection":["cherry"]}.
        AppSettings::addItemToCollection("fruitCollection", "cherry", 1, false);
        EXPECT_EQ(fileText("gemUnlockedThemes.json"), R"({"a":["old"]})") << "not on the disk yet";
        EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("gemUnlockedThemes.json"), "a"), (Texts{"x", "y"}));
        EXPECT_EQ(AppSettings::getCollection("fruitCollection"), (Texts{"cherry"}));
    }
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    // Equal counts prove that two list writes and the wait itself added no sync on the game
    // thread.
    EXPECT_EQ(qx::SyncCounters::gameThreadFileSyncs(), syncs);
    qx::SyncCounters::clearGameThread();
    EXPECT_EQ(fileText("gemUnlockedThemes.json"), R"({"a":["x","y"]})");
    EXPECT_EQ(fileText("fruitCollection.json"), R"({"fruitCollection":["cherry"]})");
}

// Names and server texts may hold anything a JSON string can; none of it may end the list early.
TEST_F(AppSettingsJsonTest, TextsWithQuotesAndListEndsRoundTripUnchanged) {
    // The texts mix the characters that end a string or a list, a backslash and control characters
    // that need escaping, letters outside ASCII, and an empty text that must stay an element and
    // not be dropped.
    const Texts texts = {R"(Bob "the builder")", "]}", R"(a"]}b)", "back\\slash", "tab\tline\nend", "ünï", ""};
    // The member's name holds a quote and a list end as well, so the name has to be escaped like
    // the elements, both when writing and when looking it up.
    writeList("friends.json", texts, R"(we"ird]})");
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("friends.json"), R"(we"ird]})"), texts);
    // Without the store copy the file alone gives the same list.
    store()->removeKey(path("friends.json"));
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("friends.json"), R"(we"ird]})"), texts);
}

TEST_F(AppSettingsJsonTest, StoreCopyWinsOverTheFileButNeedsTheFile) {
    writeList("l.json", {"old"}, "l");
    // Writing to the store directly makes the copies differ: the file still says "old", the store
    // says "new", and the answer tells which one was taken.
    store()->setStringForKey(path("l.json"), R"({"l":["new"]})");
    EXPECT_EQ(AppSettings::readJsonFile(path("l.json")), R"({"l":["new"]})");

    // Only the file goes; the store still holds {"l":["new"]}. Getting "{}" shows that the file's
    // existence is checked before the copy is used, so deleting the file is enough to delete the
    // list.
    std::remove(path("l.json").c_str());
    EXPECT_EQ(AppSettings::readJsonFile(path("l.json")), "{}");
    EXPECT_TRUE(AppSettings::getJsonArrayToStringVector(path("l.json"), "l").empty());
    EXPECT_TRUE(logged("AppSettings::readJsonFile - no file"));
}

TEST_F(AppSettingsJsonTest, FileContentsReadAsTheirFirstObjectOrAsEmpty) {
    // One file content with the answers of both readers. The error flag is a column of its own
    // because an empty list does not imply an error: {"a":"x"} parses, but its member is no array.
    struct Case {
        const char* contents;
        const char* text;  // what readJsonFile gives
        Texts list;        // member "a"
        bool parseErrorLogged;
    };
    // In the third row the leading blank and line end are skipped, the "]}" inside the string does
    // not close the object, and "tail" is dropped. A top-level array counts as a parse error. In
    // the last row 2 and null stay in the text but are left out of the list, which takes strings
    // only.
    const std::vector<Case> cases = {
        {R"({"a":["x"]})", R"({"a":["x"]})", {"x"}, false},
        {"{\"a\":[\"x\"]}\ngarbage]}", R"({"a":["x"]})", {"x"}, false},
        {" \n{\"a\":[\"]}\",\"y\"]}tail", R"({"a":["]}","y"]})", {"]}", "y"}, false},
        {"", "{}", {}, true},
        {"{\"a\":[\"x\"", "{}", {}, true},
        {"not json", "{}", {}, true},
        {"[\"x\"]", "{}", {}, true},
        {R"({"a":"x"})", R"({"a":"x"})", {}, false},
        {R"({"a":["x",2,null,"y"]})", R"({"a":["x",2,null,"y"]})", {"x", "y"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        // Every case overwrites the same file, so an answer remembered from the row before would
        // fail the next one.
        writeFile("case.json", c.contents);
        // The log grows over all rows, so a plain "was it logged" would stay true after the first
        // broken one. Both readers run before the second count, hence the test for more and not
        // for exactly one more.
        const size_t errors = logCount("case.json - Parse Error");
        EXPECT_EQ(AppSettings::readJsonFile(path("case.json")), c.text);
        EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("case.json"), "a"), c.list);
        EXPECT_EQ(logCount("case.json - Parse Error") > errors, c.parseErrorLogged);
    }
    // The text ends at the first zero byte.
    writeFile("zero.json", std::string("{\"a\":[\"x\"]}\0{\"a\":1}", 19));
    // The length 19 is 11 bytes of the first object, 1 zero byte and 7 bytes of {"a":1}. Without
    // it the string would end at the zero and the second object would never reach the file.
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("zero.json"), "a"), (Texts{"x"}));
}

TEST_F(AppSettingsJsonTest, CorruptStoreCopyFallsBackToTheFile) {
    writeList("c.json", {"kept"}, "c");
    // The copy breaks off inside a string and cannot be parsed. A copy that does parse wins over
    // the file; this one must not hide the intact list on the disk.
    store()->setStringForKey(path("c.json"), "{\"c\":[\"cut");
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path("c.json"), "c"), (Texts{"kept"}));
    EXPECT_TRUE(logged("stored copy of"));
}

TEST_F(AppSettingsJsonTest, BadMembersAndPathsWriteNothing) {
    writeList("g.json", {"a"}, "g");
    // The member lacks its closing bracket, so with the braces added the text would be {"g":["b"}.
    // It is refused before anything is written, and the old list survives in both places.
    AppSettings::createJsonFileWithParams(path("g.json"), {R"("g":["b")"});
    EXPECT_EQ(fileText("g.json"), R"({"g":["a"]})");
    EXPECT_EQ(store()->getStringForKey(path("g.json"), ""), R"({"g":["a"]})");
    EXPECT_TRUE(logged("not a JSON object"));

    // The paths climb out of the writable folder at once, climb out after going down into a
    // subfolder, lie elsewhere from the start, or name the folder itself with no file. The member
    // passed with them is valid, so the path alone is the reason for the refusal.
    for (const std::string& bad : {writablePath() + "../escape.json", writablePath() + "sub/../../x.json",
                                   std::string("/tmp/outside.json"), writablePath()}) {
        SCOPED_TRACE(bad);
        AppSettings::createJsonFileWithParams(bad, {R"("g":[])"});
        EXPECT_FALSE(store()->keyExists(bad));
        EXPECT_EQ(AppSettings::readJsonFile(bad), "{}");
    }
    EXPECT_TRUE(logged("refused path"));
}

TEST_F(AppSettingsJsonTest, MemberFormatters) {
    EXPECT_EQ(AppSettings::convertStringVectorToArrayJsonString({}, "a"), R"("a":[])");
    EXPECT_EQ(AppSettings::convertIntVectorToArrayJsonString({3, -1, 0}, "tilesArray"), R"("tilesArray":[3,-1,0])");
    EXPECT_EQ(AppSettings::convertIntValueToJsonValueString(-7, "pawnPosition"), R"("pawnPosition":-7)");
    // The value goes in as it stands, without quotes or escapes: {"k":1} becomes a nested object.
    // A caller has to pass text that is already JSON.
    EXPECT_EQ(AppSettings::convertStringValueToJsonValueString(R"({"k":1})", "d"), R"("d":{"k":1})");

    // Members are joined with commas in the order given, so the caller decides the order in the
    // file.
    AppSettings::createJsonFileWithParams(path("board.json"),
                                          {AppSettings::convertIntValueToJsonValueString(4, "pawnPosition"),
                                           AppSettings::convertIntVectorToArrayJsonString({1, 2}, "tilesArray")});
    EXPECT_EQ(fileText("board.json"), R"({"pawnPosition":4,"tilesArray":[1,2]})");
}

TEST_F(AppSettingsJsonTest, EngineValuesAsJson) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::Integer::create(3), "level");
    dictionary->setObject(qx::String::create("x"), "name");
    dictionary->setObject(qx::Bool::create(true), "on");
    dictionary->setObject(qx::Double::create(2.34), "ratio");
    // A double is written with one decimal, 2.34 as 2.3, so finer fractions are lost in this text.
    EXPECT_EQ(AppSettings::dictionaryToJSON(dictionary), R"({"level":3,"name":"x","on":true,"ratio":2.3})");
    EXPECT_EQ(AppSettings::dictionaryToJSON(qx::Dictionary::create()), "{}");

    qx::Array* array = qx::Array::create();
    array->addObject(qx::Integer::create(1));
    array->addObject(qx::Float::create(1.5f));
    array->addObject(qx::Integer::create(2));
    // The float is left out altogether, neither rounded nor written as null, so positions in the
    // text can differ from those in the array.
    EXPECT_EQ(AppSettings::arrayToJSON(array), "[1,2]");
}

TEST_F(AppSettingsJsonTest, DictionaryAndArrayUnderAKeyRoundTrip) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::Integer::create(3), "level");
    dictionary->setObject(qx::Double::create(2.5), "ratio");
    dictionary->setObject(qx::String::create(R"(say "hi" ]})"), "text");
    AppSettings::setDictionaryForKey("dict", dictionary);
    EXPECT_EQ(store()->getPendingCount(), 0u);

    qx::Dictionary* back = AppSettings::getDictionaryForKey("dict");
    ASSERT_NE(back, nullptr);
    // The casts go to the common number type, so the test does not depend on which kind of number
    // the parser creates. A value of another kind gives null, which the assertion below catches
    // before it is used.
    auto* level = dynamic_cast<qx::Number*>(back->objectForKey("level"));
    auto* ratio = dynamic_cast<qx::Number*>(back->objectForKey("ratio"));
    auto* text = dynamic_cast<qx::String*>(back->objectForKey("text"));
    ASSERT_TRUE(level && ratio && text);
    EXPECT_EQ(level->getIntValue(), 3);
    // 2.5 needs only one decimal, so this check says nothing about how finer fractions survive.
    EXPECT_DOUBLE_EQ(ratio->getDoubleValue(), 2.5);
    EXPECT_EQ(text->getString(), R"(say "hi" ]})");

    qx::Array* tags = AppSettings::vectorStringToArray({"a", R"(b"c)"});
    AppSettings::setArrayForKey(qx::String::create("arr"), tags);
    // vectorStringToArray leaves the caller a reference to give back. It is given back only after
    // setArrayForKey has used the array.
    tags->release();
    EXPECT_EQ(AppSettings::arrayToVectorString(AppSettings::getArrayForKey("arr")), (Texts{"a", R"(b"c)"}));
}

TEST_F(AppSettingsJsonTest, AbsentEmptyAndCorruptKeysReadAsNothing) {
    EXPECT_EQ(AppSettings::getDictionaryForKey("none"), nullptr);
    EXPECT_EQ(AppSettings::getArrayForKey("none"), nullptr);
    // A key that exists with an empty text reads like a key that is absent.
    store()->setStringForKey("empty", "");
    EXPECT_EQ(AppSettings::getDictionaryForKey("empty"), nullptr);
    store()->setStringForKey("bad", "{\"a\":");
    EXPECT_EQ(AppSettings::getDictionaryForKey("bad"), nullptr);
    EXPECT_EQ(AppSettings::getArrayForKey("bad"), nullptr);
    EXPECT_TRUE(logged("AppSettings::dictionaryFromJSON - Parse Error"));
    EXPECT_TRUE(logged("AppSettings::arrayFromJSON - Parse Error"));
    // Valid JSON of the wrong kind: an array under the key is no dictionary, so the result is null
    // and not an empty dictionary.
    store()->setStringForKey("wrongKind", "[1]");
    EXPECT_EQ(AppSettings::getDictionaryForKey("wrongKind"), nullptr);
}

TEST_F(AppSettingsJsonTest, Conversions) {
    qx::Array* ints = AppSettings::vectorIntToArray({4, -2, 9});
    EXPECT_EQ(ints->getReferenceCount(), 2u) << "one reference for the caller beside the autorelease";
    EXPECT_EQ(AppSettings::arrayToVectorInt(ints), (std::vector<int>{4, -2, 9}));
    ints->release();
    EXPECT_TRUE(AppSettings::arrayToVectorInt(nullptr).empty());
    EXPECT_TRUE(AppSettings::arrayToVectorString(nullptr).empty());
    EXPECT_TRUE(AppSettings::arrayToVectorDictionary(nullptr).empty());

    qx::Array* mixed = qx::Array::create();
    qx::Dictionary* d = qx::Dictionary::create();
    mixed->addObject(d);
    mixed->addObject(qx::String::create("s"));
    // The string is skipped, and the comparison is by pointer, so the vector must hold the very
    // dictionary that was added.
    EXPECT_EQ(AppSettings::arrayToVectorDictionary(mixed), (std::vector<qx::Dictionary*>{d}));

    // Empty pieces are dropped wherever they stand, so ",a,,b," gives two. Blanks are kept: the
    // last piece of "a;b, c" is " c" with its space.
    const std::vector<std::pair<std::string, Texts>> splits = {
        {",a,,b,", {"a", "b"}}, {"", {}}, {",,,", {}}, {"one", {"one"}}, {"a;b, c", {"a", "b", " c"}}};
    // Each character of the separator text splits by itself; ";," cuts at a semicolon or at a
    // comma, not at the pair.
    for (const auto& s : splits)
        EXPECT_EQ(AppSettings::split(s.first, s.first == "a;b, c" ? ";," : ","), s.second) << s.first;

    Texts sixty;
    for (int i = 0; i < 60; ++i) sixty.push_back(std::to_string(i));
    const std::string joined = AppSettings::stringVectorToStringWithComma(sixty);
    // split stops after 50 pieces: of "0" to "59" only "0" to "49" come back. A longer list joined
    // with commas therefore does not survive the way back.
    EXPECT_EQ(AppSettings::split(joined, ","), Texts(sixty.begin(), sixty.begin() + 50));
    EXPECT_NE(joined.back(), ',');
    EXPECT_EQ(AppSettings::stringVectorToStringWithComma({}), "");
}

}  // namespace
