/*
 * Looks up texts by key in the property list of one chosen language. root.plist under the base
 * path maps language numbers to file names; setLanguage resolves the number through it and holds
 * the resulting dictionary, which keyExists and getText then query. Until setLanguage has found a
 * file, every key counts as absent and every text is empty.
 */
#include "tools/LocalizationHelper.h"

#include <new>

#include "base/Log.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/FileUtils.h"

using namespace qx;

namespace {

// A package file through the search paths; a file that is not there reads as an empty dictionary.
Dictionary* readPackageDictionary(const std::string& relativePath) {
    return Plist::readDictionary(FileUtils::getInstance()->fullPathForFilename(relativePath));
}

// A null or a value of another type gives an empty text, so lookups can be nested without checks.
std::string textOf(Ref* value) {
    auto* text = dynamic_cast<String*>(value);
    return text ? text->getString() : std::string();
}

}  // namespace

// Created on first use and never released here; a language still has to be set on it.
LocalizationHelper* LocalizationHelper::getLocalizationHelper() {
    static LocalizationHelper* shared = new LocalizationHelper("Localization");
    return shared;
}

LocalizationHelper* LocalizationHelper::create(const std::string& path) {
    auto* helper = new (std::nothrow) LocalizationHelper(path);
    if (helper) helper->autorelease();
    return helper;
}

LocalizationHelper* LocalizationHelper::create(const std::string& path, int language) {
    LocalizationHelper* helper = create(path);
    if (helper) helper->setLanguage(language);
    return helper;
}

LocalizationHelper::LocalizationHelper(const std::string& path) : _basePath(path) {
    // One trailing slash is dropped because the paths below add their own.
    if (!_basePath.empty() && _basePath.back() == '/') _basePath.pop_back();
}

LocalizationHelper::~LocalizationHelper() {
    QX_SAFE_RELEASE_NULL(_texts);
}

std::string LocalizationHelper::languageFile(int language) const {
    Dictionary* root = readPackageDictionary(_basePath + "/root.plist");
    std::string file;
    if (auto* supported = dynamic_cast<Array*>(root->objectForKey("SupportedLanguages"))) {
        for (Ref* entry : *supported) {
            auto* number = dynamic_cast<String*>(entry);
            if (!number) continue;
            const int value = number->intValue();
            log("%i", value);
            log("%i", language);
            if (value == language) {
                // The number's text is itself a key of the root: the entry "3" leads to the file
                // name stored under "3".
                file = textOf(root->objectForKey(number->getString()));
                break;
            }
        }
    }
    // Reached when the language is not listed or its entry names no file. Two lookups are needed:
    // DefaultLanguage gives a number, and that number gives the file.
    if (file.empty()) file = textOf(root->objectForKey(textOf(root->objectForKey("DefaultLanguage"))));
    return file;
}

void LocalizationHelper::setLanguage(int language) {
    const std::string file = languageFile(language);
    QX_SAFE_RELEASE_NULL(_texts);
    // No file named, even by the default language: no texts.
    if (file.empty()) return;
    _texts = readPackageDictionary(_basePath + "/" + file);
    // The helper needs its own reference to keep the dictionary beyond this call; the next
    // setLanguage or the destructor releases it.
    QX_SAFE_RETAIN(_texts);
}

// Cuts the key from its first slash on, so "play/button title" is looked up as "play". Callers
// pass their own by-value copy, so the original key is untouched.
void LocalizationHelper::trimComments(std::string* key) {
    if (!key) return;
    const size_t slash = key->find('/');
    if (slash != std::string::npos) key->erase(slash);
}

bool LocalizationHelper::keyExists(std::string key) {
    trimComments(&key);
    return _texts && _texts->objectForKey(key) != nullptr;
}

// A missing key also gives an empty text; keyExists tells it apart from a text that is really
// empty.
std::string LocalizationHelper::getText(std::string key) {
    trimComments(&key);
    if (!_texts) return std::string();
    return textOf(_texts->objectForKey(key));
}
