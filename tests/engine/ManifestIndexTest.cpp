// The manifest read through its index: the package's index answers what a parse of its manifest.json
// answers, and an index that is stale, of a bad shape or absent is never believed over the manifest.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "support/EngineTest.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ManifestIndexTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = files->getPackageRoot();
    }
    void TearDown() override {
        files->setPackageRoot(_savedRoot);
        manifest->reload();
        EngineTest::TearDown();
    }

    // A package of the manifest text and index text (none when empty), made the package root.
    void usePackage(const std::string& json, const std::string& index) {
        writeFile("package/manifest.json", json);
        if (!index.empty()) writeFile("package/manifest.index", index);
        files->setPackageRoot(writablePath() + "package/");
        manifest->reload();
    }

    static std::string header(size_t manifestBytes, int pictures) {
        return "qx-manifest-index 1 " + std::to_string(manifestBytes) + " " + std::to_string(pictures) + "\n";
    }

    qx::FileUtils* files = qx::FileUtils::getInstance();
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();

private:
    std::string _savedRoot;
};

// The committed index is of the committed manifest, and gives every picture at the size the parse gives.
TEST_F(ManifestIndexTest, PackageIndexAnswersAsTheParsedManifest) {
    const std::string root = files->getPackageRoot();
    ASSERT_TRUE(manifest->loadFromString(readAll(root + "manifest.json")));
    const std::vector<std::string> parsedNames = manifest->imageNames();
    ASSERT_GT(parsedNames.size(), 1000u);
    std::vector<std::pair<int, int>> parsedSizes;
    for (const std::string& name : parsedNames) {
        int w = 0, h = 0;
        ASSERT_TRUE(manifest->findImage(name, &w, &h)) << name;
        parsedSizes.emplace_back(w, h);
    }

    manifest->reload();
    EXPECT_EQ(manifest->imageNames(), parsedNames);
    for (size_t i = 0; i < parsedNames.size(); ++i) {
        int w = 0, h = 0;
        ASSERT_TRUE(manifest->findImage(parsedNames[i], &w, &h)) << parsedNames[i];
        EXPECT_EQ(std::make_pair(w, h), parsedSizes[i]) << parsedNames[i];
    }
    EXPECT_FALSE(manifest->findImage("Images/Big/not-listed-anywhere.png", nullptr, nullptr));
    // Read through the index, not parsed after refusing it.
    EXPECT_FALSE(logged("ManifestIndex"));
}

// The search finds each line of a small index, first and last included, and no name that is only a prefix
// or an extension of a listed one. The manifest beside it lists nothing: an index of its size is read
// instead of it, never both.
TEST_F(ManifestIndexTest, SearchFindsEveryLineAndNothingElse) {
    const std::string json = R"({"images": {}})";
    usePackage(json, header(json.size(), 4) + "a.png\t1\t2\na.png2\t3\t4\nab.png\t5\t6\nb/c.png\t7\t8\n");
    struct Case {
        const char* name;
        bool listed;
        int width;
        int height;
    };
    for (const Case& c : {Case{"a.png", true, 1, 2}, Case{"a.png2", true, 3, 4}, Case{"ab.png", true, 5, 6},
                          Case{"b/c.png", true, 7, 8}, Case{"a", false, 0, 0}, Case{"a.png1", false, 0, 0},
                          Case{"0.png", false, 0, 0}, Case{"zz.png", false, 0, 0}, Case{"b/c.png\t7", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(manifest->findImage(c.name, &w, &h), c.listed) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
    EXPECT_EQ(manifest->imageNames(), (std::vector<std::string>{"a.png", "a.png2", "ab.png", "b/c.png"}));
    EXPECT_FALSE(logged("ManifestIndex"));
}

// An index of another manifest, or one that is not an index, is refused (logged) and the manifest parsed.
TEST_F(ManifestIndexTest, StaleOrBrokenIndexFallsBackToTheManifest) {
    const std::string json = R"({"images": {"x.png": [10, 20]}})";
    const std::string body = "x.png\t99\t99\n";
    struct Case {
        const char* what;
        std::string index;
        const char* logText;
    };
    for (const Case& c : {Case{"of another manifest", header(json.size() + 1, 1) + body, "not of the present one"},
                          Case{"another format", "qx-manifest-index 2 1 1\n" + body, "is not a manifest index"},
                          Case{"no header numbers", "qx-manifest-index 1 x\n" + body, "is not a manifest index"},
                          Case{"cut off", header(json.size(), 1) + "x.png\t99\t99", "is not a manifest index"}}) {
        const size_t before = logCount(c.logText);
        usePackage(json, c.index);
        int w = 0, h = 0;
        EXPECT_TRUE(manifest->findImage("x.png", &w, &h)) << c.what;
        EXPECT_EQ(w, 10) << c.what;
        EXPECT_EQ(h, 20) << c.what;
        EXPECT_GT(logCount(c.logText), before) << c.what;
    }
}

// A line of a bad shape in a current index answers "not listed" (logged), and the other lines still answer.
TEST_F(ManifestIndexTest, BadLineIsNotListed) {
    const std::string json = R"({"images": {"a.png": [1, 1], "b.png": [2, 2], "c.png": [3, 3], "d.png": [4, 4]}})";
    usePackage(json, header(json.size(), 4) + "a.png\t1\t1\nb.png\t0\t2\nc.png\t3x\t3\nd.png\t4\t4\n");
    EXPECT_FALSE(manifest->findImage("b.png", nullptr, nullptr));
    EXPECT_FALSE(manifest->findImage("c.png", nullptr, nullptr));
    EXPECT_TRUE(logged("the line of \"b.png\""));
    int w = 0;
    EXPECT_TRUE(manifest->findImage("a.png", &w, nullptr));
    EXPECT_EQ(w, 1);
    EXPECT_TRUE(manifest->findImage("d.png", &w, nullptr));
    EXPECT_EQ(w, 4);
}

}  // namespace
