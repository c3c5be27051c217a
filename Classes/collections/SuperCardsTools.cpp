#include "collections/SuperCardsTools.h"

#include <algorithm>
#include <cstdlib>

#include "collections/CollectionsTable.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"

using namespace qx;

namespace {

std::string textOf(Dictionary* entry, const char* key) {
    auto* text = dynamic_cast<qx::String*>(entry->objectForKey(key));
    return text ? text->getString() : std::string();
}

}  // namespace

Dictionary* SuperCardsTools::getPlistDefaultsDictionary() {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(kCatalogueFile);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        SmartLogger::log("SuperCardsTools::getPlistDefaultsDictionary - no %s", kCatalogueFile);
        return Dictionary::create();
    }
    return Plist::readDictionary(path);
}

Array* SuperCardsTools::getAlbumsArray() {
    Array* albums = Array::create();
    Dictionary* metadata = getPlistDefaultsDictionary();
    auto* all = metadata ? dynamic_cast<Array*>(metadata->objectForKey("albums")) : nullptr;
    if (!all) return albums;
    for (Ref* element : *all) {
        auto* album = dynamic_cast<Dictionary*>(element);
        if (album && textOf(album, "isActive") == "1") albums->addObject(album);
    }
    return albums;
}

std::vector<std::string> SuperCardsTools::getAllCardsList() {
    std::vector<std::string> cards;
    for (Ref* element : *getAlbumsArray()) {
        auto* album = static_cast<Dictionary*>(element);
        auto* list = dynamic_cast<Array*>(album->objectForKey("cards"));
        if (!list) continue;
        for (Ref* cardElement : *list) {
            auto* card = dynamic_cast<Dictionary*>(cardElement);
            if (card) cards.push_back(textOf(card, "name"));
        }
    }
    return cards;
}

Dictionary* SuperCardsTools::getDefaultWeightOddsDictionary() {
    SmartLogger::log("SuperCardsTools::getDefaultWeightOddsDictionary");
    Dictionary* weights = Dictionary::create();
    for (Ref* element : *getAlbumsArray()) {
        auto* album = static_cast<Dictionary*>(element);
        const std::string name = textOf(album, "name");
        if (name.empty()) continue;
        weights->setObject(Integer::create(std::atoi(textOf(album, "defaultWeightOdds").c_str())), name);
    }
    return weights;
}

bool SuperCardsTools::isCardCollected(const std::string& card) {
    const std::vector<std::string> held = AppSettings::getCollection(CollectionsTable::kSuperCardsTag);
    return std::find(held.begin(), held.end(), card) != held.end();
}

int SuperCardsTools::getNumberOfUnseenCards() {
    Dictionary* seen = AppSettings::getIsSeenSuperCardsDictionary();
    if (!seen) return 0;
    // A flag stored as anything but a boolean is taken as seen: a damaged entry must not keep the badge up.
    int unseen = 0;
    for (const DictElement& entry : *seen) {
        auto* flag = dynamic_cast<Bool*>(entry.getObject());
        if (flag && !flag->getValue()) ++unseen;
    }
    return unseen;
}
