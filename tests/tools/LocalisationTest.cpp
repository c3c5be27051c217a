// The localisation helper over fixture property lists in the writable folder: the choice of a language's
// file from the root index with its fallback to the default language, key comments, and the states
// without texts.

#include <string>
#include <utility>
#include <vector>

#include "support/EngineTest.h"
#include "tools/LocalizationHelper.h"

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

std::string texts(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string body;
    for (const auto& entry : entries) body += "<key>" + entry.first + "</key><string>" + entry.second + "</string>";
    return plist(body);
}

class LocalisationTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        base = writablePath() + "Loc";
        writeFile("Loc/root.plist", plist("<key>SupportedLanguages</key><array><string>0</string><string>2</string>"
                                          "<string>4</string><string>5</string></array>"
                                          "<key>0</key><string>en.plist</string>"
                                          "<key>2</key><string>fr.plist</string>"
                                          "<key>4</key><string>lang/de.plist</string>"
                                          "<key>5</key><string></string>"
                                          "<key>DefaultLanguage</key><string>0</string>"));
        writeFile("Loc/en.plist", texts({{"title", "Welcome"}, {"", "empty key"}, {"spin", "Spin"}}));
        writeFile("Loc/fr.plist", texts({{"title", "Bienvenue"}}));
        writeFile("Loc/lang/de.plist", texts({{"title", "Willkommen"}}));
    }

    std::string base;
};

TEST_F(LocalisationTest, TheRequestedLanguageOrTheDefaultOne) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Welcome"},
        {2, "Bienvenue"},
        {4, "Willkommen"},
        // Not supported, and supported with an empty file name: the default language.
        {7, "Welcome"},
        {-1, "Welcome"},
        {5, "Welcome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        LocalizationHelper* helper = LocalizationHelper::create(base, c.first);
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(helper->getText("title"), c.second);
    }
}

TEST_F(LocalisationTest, KeysLoseTheirCommentsAndMissingKeysGiveNothing) {
    LocalizationHelper* helper = LocalizationHelper::create(base + "/", 0);
    EXPECT_EQ(helper->getBasePath(), base);
    EXPECT_EQ(helper->getText("title/the lobby's heading"), "Welcome");
    EXPECT_TRUE(helper->keyExists("spin/button"));
    // A key that begins with a slash is the empty key.
    EXPECT_EQ(helper->getText("/anything"), "empty key");
    EXPECT_FALSE(helper->keyExists("missing"));
    EXPECT_EQ(helper->getText("missing"), "");

    std::string key = "a/b/c";
    LocalizationHelper::trimComments(&key);
    EXPECT_EQ(key, "a");
    key = "plain";
    LocalizationHelper::trimComments(&key);
    EXPECT_EQ(key, "plain");
}

TEST_F(LocalisationTest, NoTextsBeforeALanguageOrWithoutAFile) {
    LocalizationHelper* helper = LocalizationHelper::create(base);
    EXPECT_FALSE(helper->keyExists("title"));
    EXPECT_EQ(helper->getText("title"), "");

    helper->setLanguage(2);
    EXPECT_EQ(helper->getText("title"), "Bienvenue");

    // A root without the list, whose default names no file: the texts held so far are gone.
    writeFile("Other/root.plist", plist("<key>DefaultLanguage</key><string>9</string>"));
    LocalizationHelper* other = LocalizationHelper::create(writablePath() + "Other", 0);
    EXPECT_FALSE(other->keyExists("title"));

    // A language file that cannot be read.
    writeFile("Broken/root.plist",
              plist("<key>SupportedLanguages</key><array><string>1</string></array>"
                    "<key>1</key><string>gone.plist</string><key>DefaultLanguage</key><string>1</string>"));
    LocalizationHelper* broken = LocalizationHelper::create(writablePath() + "Broken", 1);
    EXPECT_FALSE(broken->keyExists("title"));
    EXPECT_EQ(broken->getText("title"), "");

    // No root at all.
    LocalizationHelper* nothing = LocalizationHelper::create(writablePath() + "Nowhere", 0);
    EXPECT_EQ(nothing->getText("title"), "");
}

TEST_F(LocalisationTest, SharedHelperIsKeptWithoutALanguage) {
    LocalizationHelper* shared = LocalizationHelper::getLocalizationHelper();
    EXPECT_EQ(shared, LocalizationHelper::getLocalizationHelper());
    EXPECT_EQ(shared->getBasePath(), "Localization");
}

}  // namespace
