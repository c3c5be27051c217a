/*
 * Keeps the list of inbox messages and hands it on as records once pictures are ready. An
 * announced list replaces the one held: each accepted reply becomes a retained dictionary, and its
 * index there is the position that its picture download carries. A picture that arrives is written
 * to disk, decoded and entered under "couponSprite", and then the list is posted again. The
 * service also sends requests to verify a message, report an action on it and poll the open
 * machines; listeners learn of the outcome through notifications.
 */
#include "store/inbox/InboxService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/ObjectWrapper.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

namespace {

// The poll concerns no single message, so it has a fixed tag. The other two requests use the
// promoid as their tag and read it back from the answer.
constexpr const char* kOpenMachinesTag = "INBOX_POLL_OPEN_MACHNIES";

// The download of one message's picture: carries the message's position to the service.
class InboxImageRequest : public qx::Ref {
public:
    explicit InboxImageRequest(int position) : _position(position) {}
    void onLoaded(qx::Ref* result) { InboxService::sharedService()->onMessageImageLoaded(result, _position); }

private:
    // Index into messageDictionaries, kept here because the download callback passes only the
    // result.
    int _position;
};

std::string replyText(const rapidjson::Value& message, const char* key) {
    std::string text;
    ReplyReader::readString(message, key, text);
    return text;
}

// The reply when it was answered with status 200; otherwise the body is logged and nullptr returned.
HttpResponse* answeredOk(qx::Ref* reply) {
    // An object of another type also gives nullptr, but without a log line, so callers need just
    // one null check.
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (response && response->getStatus() != 200) {
        // substr(0, 200) is valid for shorter bodies too, even an empty one; it only keeps the log
        // line short.
        SmartLogger::log("Error getting promoid verification: %s", response->getBody().substr(0, 200).c_str());
        return nullptr;
    }
    return response;
}

void postVerificationFailed(const std::string& promoid) {
    qx::NotificationCenter::getInstance()->postNotification("INBOX_MESSAGE_VERIFICATION_PROCESS_FAILED",
                                                            qx::String::create(promoid));
}

// The sprite is a probe: it shows that the path gives a usable picture and is then dropped. Only
// the path is stored in the message.
bool canMakeSprite(const std::string& path) {
    return !path.empty() && qx::Sprite::create(path) != nullptr;
}

}  // namespace

InboxService* InboxService::sharedService() {
    // The lambda runs once, on the first call. A nullptr result would be kept as well, so later
    // calls would not try again.
    static InboxService* instance = [] {
        auto* service = new (std::nothrow) InboxService();
        if (service && !service->init()) {
            delete service;
            service = nullptr;
        }
        return service;
    }();
    return instance;
}

bool InboxService::init() {
    // Registration comes with the first sharedService() call; lists announced before that do not
    // reach the service.
    qx::NotificationCenter::getInstance()->addObserver(this, notification_selector(InboxService::onGotMessagesEvent),
                                                       "PROMOTION_INBOX_RECEIVED");
    return true;
}

InboxService::~InboxService() {
    qx::NotificationCenter::getInstance()->removeObserver(this, "PROMOTION_INBOX_RECEIVED");
    clearMessageDictionaries();
}

void InboxService::clearMessageDictionaries() {
    // The vector holds plain pointers, each with the reference taken at intake, so they must be
    // released before the vector is cleared. A picture still being decoded holds its own reference
    // to its dictionary.
    for (qx::Dictionary* dictionary : messageDictionaries) dictionary->release();
    messageDictionaries.clear();
}

// Looks only at messages accepted so far. Replies that share the same promoid text, an empty one
// included, count as the same message.
bool InboxService::isMessageDataExists(const std::string& promoid) const {
    return std::any_of(messageDictionaries.begin(), messageDictionaries.end(), [&](qx::Dictionary* dictionary) {
        return InboxMessageData::textOf(dictionary, "promoid") == promoid;
    });
}

// ---- intake ------------------------------------------------------------------------------------------

void InboxService::onGotMessagesEvent(qx::Ref* object) {
    InboxManager* manager = InboxManager::sharedManager();
    // This and the clearing below come before the object is checked, so an event without an
    // ObjectWrapper still disables the buttons and empties the list.
    if (manager) manager->setInboxButtonsEnabled(false);
    clearMessageDictionaries();
    auto* wrapper = dynamic_cast<ObjectWrapper*>(object);
    if (!wrapper) return;
    struct Copied {
        const char* key;
        const char* replyKey;
    };
    // Pairs the name used in our dictionary with the name in the reply: "cta" is stored as
    // "textOnButton", for example. "coinpack" is not in the table because its value is translated,
    // not copied.
    static const Copied kCopied[] = {{"themeTag", "machinetag"},
                                     {"promo_type", "promo_type"},
                                     {"duration", "message_duration"},
                                     {"message", "message"},
                                     {"textOnButton", "cta"},
                                     {"show_timer", "show_timer"},
                                     {"promoid", "promoid"},
                                     {"coins", "coins"},
                                     {"gems", "gems"},
                                     {"black_diamonds", "black_diamonds"}};
    for (qx::Ref* element : wrapper->getObjects()) {
        auto* reply = dynamic_cast<qx::Dictionary*>(element);
        if (!reply) continue;
        const std::string promoid = InboxMessageData::textOf(reply, "promoid");
        // The first accepted message wins. A rejected one does not block its promoid: if the first
        // "a" has a bad amount, a second "a" with good amounts is still taken.
        if (isMessageDataExists(promoid)) continue;
        const std::string amounts[] = {InboxMessageData::textOf(reply, "coins"),
                                       InboxMessageData::textOf(reply, "gems"),
                                       InboxMessageData::textOf(reply, "black_diamonds")};
        // One bad amount drops the whole message, not just that amount.
        if (!std::all_of(std::begin(amounts), std::end(amounts), InboxMessageData::isAmountText)) {
            SmartLogger::log("InboxService - message %s has an amount that is not a number of 0 or more: left out",
                             promoid.c_str());
            continue;
        }
        const std::string machine = InboxMessageData::textOf(reply, "machinetag");
        // An empty tag passes, since a message need not belong to a machine; only a tag that is
        // given must be known.
        if (!machine.empty() && !PromotionsManager::isKnownMachineTag(machine)) {
            SmartLogger::log("InboxService - message %s names no machine of the lobby or lounge: left out",
                             promoid.c_str());
            continue;
        }
        qx::Dictionary* dictionary = qx::Dictionary::create();
        for (const Copied& copied : kCopied)
            dictionary->setObject(qx::String::create(InboxMessageData::textOf(reply, copied.replyKey)), copied.key);
        dictionary->setObject(qx::String::create(PromotionsManager::getConsumableIdByPromoTag(
                                  InboxMessageData::textOf(reply, "coinpack"))),
                              "coinpack");
        // The list's own reference, given back in clearMessageDictionaries.
        dictionary->retain();
        messageDictionaries.push_back(dictionary);
        // Must follow the push_back, because the position is checked against the list. Rejected
        // replies take up no position: if the second of three is left out, the third gets size 2 -
        // 1 = 1.
        setImageForMessageData(InboxMessageData::textOf(reply, "image_url"),
                               static_cast<int>(messageDictionaries.size()) - 1);
    }
}

// ---- pictures ----------------------------------------------------------------------------------------

void InboxService::setImageForMessageData(const std::string& url, int position) {
    if (!inList(position) || url.empty()) return;
    auto* request = new (std::nothrow) InboxImageRequest(position);
    if (!request) return;
    request->autorelease();
    TaskManager::getTaskManager()->downloadInboxMessageImage(url, position, request,
                                                             callfuncO_selector(InboxImageRequest::onLoaded));
}

void InboxService::onMessageImageLoaded(qx::Ref* result, int position) {
    auto* picture = dynamic_cast<ImageParameters*>(result);
    if (!picture) return;
    const std::string& path = picture->getFilePath();
    // The synced write is the background writer's; the sprite made below already reads the new content.
    if (!qx::FileUtils::getInstance()->writeStringToFileInBackground(picture->getData(), path))
        SmartLogger::log("InboxService - the picture could not be written");
    // Checked only after the write, so the file is stored even when the list no longer has this
    // position. A failed write is logged and does not end the work either.
    if (!inList(position)) return;
    // Decoded on the workers: the message comes with its picture the frame after, unless its list was
    // replaced by then.
    qx::RefPtr<qx::Dictionary> message(messageDictionaries[position]);
    // Keeps the service alive until the callback has run. The path, a reference into the picture
    // object, is copied by the capture and so does not depend on that object.
    qx::RefPtr<InboxService> keep(this);
    qx::TextureCache::getInstance()->addImageAsync(path, [this, keep, message, path, position](qx::Texture2D*) {
        // Compares identity, not content: a new list may hold another message at the same
        // position. As the callback holds a reference to the old dictionary, its address cannot be
        // reused meanwhile, which makes the pointer comparison reliable.
        if (!inList(position) || messageDictionaries[position] != message.get()) return;
        // The first call returns false only before it has sent anything, so the list is not posted
        // twice for one picture.
        if (!processMessageImageFile(path, position)) processMessageDefaultImageFile(position);
    });
}

bool InboxService::processMessageImageFile(const std::string& path, int position) {
    if (!inList(position) || !canMakeSprite(path)) return false;
    messageDictionaries[position]->setObject(qx::String::create(path), "couponSprite");
    // Sends the whole list, not just this message. With three messages whose pictures arrive one
    // after another, the receiver gets lists of one, two and three records, provided each record
    // can be created.
    sendMessagesToManager(messageDictionaries);
    return true;
}

void InboxService::processMessageDefaultImageFile(int position) {
    if (!inList(position)) return;
    qx::Dictionary* dictionary = messageDictionaries[position];
    const std::string name = Tools::imageNameForName(
        getDefaultInboxImagePathByPromoType(InboxMessageData::textOf(dictionary, "promo_type")));
    // If the default picture fails too, this message stays without "couponSprite" and is left out,
    // while the others are still sent.
    if (canMakeSprite(name)) dictionary->setObject(qx::String::create(name), "couponSprite");
    sendMessagesToManager(messageDictionaries);
}

// The comparison is exact and case-sensitive; any other type, an empty one included, gets the
// general picture.
std::string InboxService::getDefaultInboxImagePathByPromoType(const std::string& promoType) {
    if (promoType == "SINGLE") return "Others/Inbox/inbox_message_default_single_pack_image";
    if (promoType == "GIFT") return "Others/Inbox/inbox_message_default_gift_image";
    return "Others/Inbox/inbox_message_default_image";
}

void InboxService::sendMessagesToManager(const std::vector<qx::Dictionary*>& list) {
    // A copy: the receiver may start an intake that replaces the list.
    std::vector<qx::RefPtr<qx::Dictionary>> kept(list.begin(), list.end());
    std::vector<qx::Ref*> records;
    for (const qx::RefPtr<qx::Dictionary>& dictionary : kept) {
        // A message whose picture is not ready yet is passed over; it joins a later post once its
        // picture is entered.
        if (!dynamic_cast<qx::String*>(dictionary->objectForKey("couponSprite"))) continue;
        InboxMessageData* record = InboxMessageData::createWithParameters(dictionary.get());
        if (!record) continue;
        record->retain();  // taken over by the receiver
        records.push_back(record);
    }
    // Posted even when no record was made, so the receiver must cope with an empty list.
    qx::NotificationCenter::getInstance()->postNotification("INBOX_SERVICE_GOT_MESSAGES",
                                                            ObjectWrapper::createWithObjects(records));
}

// ---- requests ----------------------------------------------------------------------------------------

namespace {

// Common way out for the three requests: the shared service receives the answer, and the tag comes
// back with it through getTag().
void post(const std::string& endpoint, std::map<std::string, std::string> fields, const std::string& tag,
          qx::SEL_CallFuncO selector) {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + endpoint, Tools::mapToPOST(fields), tag,
                                           InboxService::sharedService(), selector, TaskManager::POOL_REQUESTS);
}

}  // namespace

void InboxService::verifyInboxMessage(const std::string& promoid) {
    auto fields = AppSettings::getDefaultServerParams();
    fields["promoid"] = promoid;
    post("verifyinboxmessage.php", fields, promoid, callfuncO_selector(InboxService::responseVerifyInboxMessage));
}

void InboxService::reportInboxMessageAction(const std::string& promoid, const std::string& action) {
    auto fields = AppSettings::getDefaultServerParams();
    fields["promoid"] = promoid;
    fields["action"] = action;
    post("reportinboxmessageaction.php", fields, promoid,
         callfuncO_selector(InboxService::responseReportInboxMessageAction));
}

void InboxService::pollCurrentOpenMachines() {
    auto fields = AppSettings::getDefaultServerParams();
    fields["promo_type"] = "OPEN_MACHINE";
    fields["deviceid"] = Tools::getIMEI();
    fields["placement"] = "inbox";
    fields["skip_claim_check"] = "1";
    post("getactivetimedmessages.php", fields, kOpenMachinesTag,
         callfuncO_selector(InboxService::responsePollCurrentOpenMachines));
}

void InboxService::responseVerifyInboxMessage(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) return;
    // verifyInboxMessage sent the promoid as the tag, so the message is known even when the body
    // cannot be read.
    const std::string promoid = response->getTag();
    rapidjson::Document document;
    // Does not go through answeredOk, because a failure here must also be announced. The parsed
    // document serves only as a test of the body; the answer itself is built from the text below.
    if (response->getStatus() != 200 || !ReplyReader::parseObject(response->getBody(), document)) {
        SmartLogger::log("Error getting promoid verification");
        // The press that waits for this answer gets its rows back.
        postVerificationFailed(promoid);
        return;
    }
    qx::Dictionary* answer = AppSettings::dictionaryFromJSON(response->getBody());
    if (!answer) {
        SmartLogger::log("Exception while getting promoid verification");
        postVerificationFailed(promoid);
        return;
    }
    // Set after parsing, so the promoid of the request replaces any that the body contains.
    answer->setObject(qx::String::create(promoid), "promoid");
    qx::NotificationCenter::getInstance()->postNotification("INBOX_MESSAGE_VERIFICATION_RESPONSE", answer);
}

void InboxService::responseReportInboxMessageAction(qx::Ref* reply) {
    HttpResponse* response = answeredOk(reply);
    if (!response) return;
    rapidjson::Document document;
    if (!ReplyReader::parseObject(response->getBody(), document)) {
        SmartLogger::log("Error getting promoid verification: %s", response->getBody().substr(0, 200).c_str());
        // Announced only for a 200 answer with an unreadable body; other statuses end in
        // answeredOk with a log line.
        qx::NotificationCenter::getInstance()->postNotification("INBOX_MESSAGE_REPORT_PROCESS_FAILED",
                                                                qx::String::create(response->getTag()));
        return;
    }
    std::string result;
    if (ReplyReader::readString(document, "result", result))
        SmartLogger::log("InboxService::responseReportInboxMessageAction - result: %s", result.c_str());
}

void InboxService::responsePollCurrentOpenMachines(qx::Ref* reply) {
    HttpResponse* response = answeredOk(reply);
    if (!response) return;
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "InboxService::responsePollCurrentOpenMachines")) return;
    // HasMember must come first, as rapidjson's operator[] asserts on a missing member. An empty
    // array is a valid answer: it clears the list and is announced.
    if (!document.HasMember("messages") || !document["messages"].IsArray()) {
        SmartLogger::log("InboxService::responsePollCurrentOpenMachines - no list of messages: nothing changed");
        return;
    }
    // Built apart and put in place whole, so a reply cannot leave the list half rebuilt.
    std::vector<std::string> tags;
    for (const rapidjson::Value& element : document["messages"].GetArray()) {
        if (!element.IsObject()) continue;
        const std::string tag = replyText(element, "machine");
        // Keeps the first of equal tags and the order of the reply: "a", "", "b", "a" becomes "a",
        // "b" if both are known.
        if (tag.empty() || std::find(tags.begin(), tags.end(), tag) != tags.end()) continue;
        if (!PromotionsManager::isKnownMachineTag(tag)) {
            SmartLogger::log("InboxService - open machine '%s' is no machine of the lobby or lounge: dropped",
                             tag.substr(0, 60).c_str());
            continue;
        }
        tags.push_back(tag);
    }
    // Replaced before the notification, so listeners that read the tags see the new list. The
    // early returns above leave the old list in place and post nothing.
    openMachineTags = std::move(tags);
    qx::NotificationCenter::getInstance()->postNotification("INBOX_RECEIVED_LIST_OF_OPEN_MACHINES");
}
