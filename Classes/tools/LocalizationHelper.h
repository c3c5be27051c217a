#pragma once
// User-visible texts by key from per-language property lists of the app package.
//
// Under the base path (a package folder, "Localization" for the shared helper):
//   root.plist:  "SupportedLanguages" (array of language numbers as decimal texts), one entry per supported
//                number (key: the number's text, value: that language's file, relative to the base path) and
//                "DefaultLanguage" (the key whose file serves every language that is not supported);
//   each language file: a dictionary from text key to text.
// A key is looked up without its comment: everything from its first "/" on is cut off ("title/lobby" is
// "title").
//
// No texts until setLanguage; each setLanguage replaces them. Before a language is set, and when a
// language file cannot be read, no key exists. Game thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class LocalizationHelper : public qx::Ref {
public:
    // The shared helper over "Localization", made on first use and kept; it sets no language of its own.
    static LocalizationHelper* getLocalizationHelper();
    // Autoreleased, without a language / with that language set.
    static LocalizationHelper* create(const std::string& path);
    static LocalizationHelper* create(const std::string& path, int language);

    // One final "/" of the path is dropped.
    explicit LocalizationHelper(const std::string& path);
    ~LocalizationHelper() override;

    void setLanguage(int language);
    bool keyExists(std::string key);
    // "" for a key without a text.
    std::string getText(std::string key);
    static void trimComments(std::string* key);

    const std::string& getBasePath() const { return _basePath; }

private:
    std::string languageFile(int language) const;

    std::string _basePath;
    qx::Dictionary* _texts = nullptr;
};
