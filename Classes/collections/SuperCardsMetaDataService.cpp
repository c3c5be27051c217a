/*
 * Holds the super-card catalogue as one dictionary, fills it from the package defaults and patches
 * it with the album changes a server reply brings. init() loads the defaults before it polls, so
 * there is a catalogue to query while the request is under way. The reply is checked in layers:
 * the answer, the JSON body, the member, then the JSON text inside that member. Each active
 * album's changes then go to applyChangesToAlbum(), which works on copies and swaps in a rebuilt
 * list.
 */
#include "collections/SuperCardsMetaDataService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <vector>

#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Also used by the helpers below, so a value refused while an album is being changed is logged
// under the reply handler's name.
constexpr const char* kWhere = "SuperCardsMetaDataService::responseSuperCardsUpdates";

SuperCardsMetaDataService* s_shared = nullptr;

// One change of an album entry, in the text form the catalogue reads; false (logged) for a value of another
// type or out of range, which leaves the entry's value as it is.
bool changedText(const std::string& album, const std::string& key, Ref* value, std::string& text) {
    // Only a real boolean passes: a reply with the text "1" is refused, although "1" is the form
    // stored for true.
    if (key == "isActive" || key == "isVipAlbum") {
        auto* flag = dynamic_cast<Bool*>(value);
        if (!flag) {
            SmartLogger::log("%s - %s of %s is not a boolean, left out", kWhere, key.c_str(), album.c_str());
            return false;
        }
        text = flag->getValue() ? "1" : "0";
        return true;
    }
    if (key == "description") {
        auto* description = dynamic_cast<qx::String*>(value);
        if (!description) {
            SmartLogger::log("%s - the description of %s is not a text, left out", kWhere, album.c_str());
            return false;
        }
        text = description->getString();
        return true;
    }
    // Whatever gets here is taken for the weight. isChangeKey() has to keep other keys out, so a
    // key added there needs its own branch above.
    double weight = 0.0;
    // A weight below 0 would break the album draw, which adds the weights up and picks within their sum.
    if (!dynamic_cast<Number*>(value) || !ParseUtils::readNumber(value, 0.0, INT_MAX, weight)) {
        SmartLogger::log("%s - the defaultWeightOdds of %s is not a number from 0, left out", kWhere, album.c_str());
        return false;
    }
    // The fraction is dropped, so 12.7 is stored as "12"; the INT_MAX limit keeps the text
    // readable as an int.
    text = std::to_string(OutsideNumber::toInt64(weight));
    return true;
}

bool isChangeKey(const std::string& key) {
    return key == "isActive" || key == "isVipAlbum" || key == "description" || key == "defaultWeightOdds";
}

}  // namespace

SuperCardsMetaDataService* SuperCardsMetaDataService::sharedService() {
    if (!s_shared) {
        // s_shared is still null while create() runs, so nothing init() calls may ask for
        // sharedService(), or creation would recurse.
        s_shared = create();
        if (s_shared) s_shared->retain();
    }
    return s_shared;
}

void SuperCardsMetaDataService::releaseSharedService() {
    // The pointer is cleared before the release, so code that runs during destruction cannot get
    // the dying service from it. If someone else holds a reference, the object lives on but is no
    // longer the shared one.
    SuperCardsMetaDataService* shared = s_shared;
    s_shared = nullptr;
    if (shared) shared->release();
}

SuperCardsMetaDataService* SuperCardsMetaDataService::create() {
    auto* service = new (std::nothrow) SuperCardsMetaDataService();
    if (!service) return nullptr;
    service->init();
    service->autorelease();
    return service;
}

bool SuperCardsMetaDataService::init() {
    loadDefaults();
    pollServerForSuperCardsUpdates();
    return true;
}

void SuperCardsMetaDataService::loadDefaults() {
    qx::Dictionary* defaults = SuperCardsTools::getPlistDefaultsDictionary();
    // A copy is held because applyChangesToAlbum() writes into this dictionary.
    setSuperCardsMetaData(defaults ? defaults->copy() : nullptr);
}

qx::Dictionary* SuperCardsMetaDataService::getSuperCardsMetaData() const {
    return _metadata;
}

void SuperCardsMetaDataService::setSuperCardsMetaData(qx::Dictionary* metadata) {
    if (metadata == _metadata) return;
    // Retained before the old one is released, because the new dictionary may be owned only by the
    // old one.
    if (metadata) metadata->retain();
    if (_metadata) _metadata->release();
    _metadata = metadata;
}

void SuperCardsMetaDataService::pollServerForSuperCardsUpdates() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag, this,
        callfuncO_selector(SuperCardsMetaDataService::responseSuperCardsUpdates), TaskManager::POOL_REQUESTS);
}

void SuperCardsMetaDataService::responseSuperCardsUpdates(Ref* reply) {
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) return;
    rapidjson::Document document;
    const bool parsed = ReplyReader::parseStored(response->getBody(), document, ReplyReader::kDefaultMaxBytes);
    // A null body is a reply without updates, like a missing member.
    if (parsed && document.IsNull()) return;
    // Going back to the defaults also undoes changes applied from an earlier reply.
    if (!parsed || !document.IsObject()) {
        SmartLogger::log("%s - Parse Error, the package's albums are back", kWhere);
        loadDefaults();
        return;
    }
    auto member = document.FindMember("super_cards_album_updates");
    if (member == document.MemberEnd() || member->value.IsNull()) return;
    const rapidjson::Value& updates = member->value;
    // An empty array counts as no updates, like an empty object. An array with elements fails the
    // text check below and brings the defaults back.
    if ((updates.IsArray() && updates.Empty()) || (updates.IsObject() && updates.MemberCount() == 0)) return;
    if (!updates.IsString()) {
        SmartLogger::log("%s - super_cards_album_updates is not a text, the package's albums are back", kWhere);
        loadDefaults();
        return;
    }
    // The member is JSON written inside a JSON string, hence the second parse. A failure here
    // keeps the catalogue as it stands instead of reloading it.
    Dictionary* changes = JsonConverter::parseDictionary(std::string(updates.GetString(), updates.GetStringLength()));
    if (!changes) {
        SmartLogger::log("%s - super_cards_album_updates is not a JSON object, dropped", kWhere);
        return;
    }
    for (const DictElement& entry : *changes) {
        const std::string& name = entry.getStrKey();
        if (name.empty()) continue;
        // Taken again for every key: an album an earlier key switched off is no longer found.
        const std::vector<std::string> active = SuperCardsTools::getAlbumList();
        // An inactive album is skipped whatever its changes say, so an update can switch an album
        // off but not on again.
        if (std::find(active.begin(), active.end(), name) == active.end()) continue;
        auto* albumChanges = dynamic_cast<Dictionary*>(entry.getObject());
        if (!albumChanges || albumChanges->count() == 0) continue;
        applyChangesToAlbum(name, albumChanges);
    }
}

void SuperCardsMetaDataService::applyChangesToAlbum(const std::string& name, Dictionary* changes) {
    if (!_metadata || !changes) return;
    auto* albums = dynamic_cast<Array*>(_metadata->objectForKey("albums"));
    if (!albums) return;
    Array* changed = Array::create();
    for (Ref* element : *albums) {
        auto* album = dynamic_cast<Dictionary*>(element);
        // Leaving here drops the whole change: so far only copies were edited, and the held list
        // is untouched.
        if (!album) return;
        Dictionary* copy = album->copy();
        auto* albumName = dynamic_cast<qx::String*>(copy->objectForKey("name"));
        if (albumName && albumName->getString() == name) {
            for (const DictElement& change : *changes) {
                const std::string& key = change.getStrKey();
                if (!isChangeKey(key)) continue;
                std::string text;
                // A refused value skips just its own key; the album's other changes still go in.
                if (changedText(name, key, change.getObject(), text)) copy->setObject(qx::String::create(text), key);
            }
        }
        changed->addObject(copy);
    }
    // Put in only when it has as many entries as the old list, so no album can drop out of the
    // catalogue here.
    if (changed->count() == albums->count()) _metadata->setObject(changed, "albums");
}

SuperCardsMetaDataService::~SuperCardsMetaDataService() {
    // A service made directly with create() may die while another one is shared, and must not
    // clear that one's pointer.
    if (s_shared == this) s_shared = nullptr;
    if (_metadata) _metadata->release();
}
