// The social network's gifts and details: the gifts reply ("getfacebookgifts.php") twice into the stored
// list, so the second meets the gifts the first stored; a gift object text read and written again; a stored
// gift list read and a gift removed from it; the Java half's sent-gift result; the details reply held as
// the user record (the held record and the statuses are forgotten after every input).

#include <cstddef>
#include <cstdint>
#include <new>
#include <set>
#include <string>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/FacebookGift.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "social/FacebookManager.h"
#include "social/FacebookUser.h"

namespace {

// Every stored gift can be paid once: coins from 0 up and no request id twice; each reads back as written.
void walkStoredGifts() {
    qx::Array* gifts = AppSettings::getFacebookGifts();
    if (!gifts) __builtin_trap();
    std::set<std::string> requests;
    for (qx::Ref* element : *gifts) {
        auto* gift = dynamic_cast<FacebookGift*>(element);
        if (!gift || gift->getCoins() < 0 || !requests.insert(gift->getRequestId()).second) __builtin_trap();
        const std::string text = gift->convertToJson();
        if (FacebookGift::createWithParameters(text)->convertToJson() != text) __builtin_trap();
    }
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset(&FacebookManager::forgetReportedStatus);
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"FacebookManager::responseFacebookGifts", FacebookManager::kGiftsTag,
         [](HttpResponse* reply) {
             FacebookManager* manager = FacebookManager::getInstance();
             manager->responseFacebookGifts(reply);
             manager->responseFacebookGifts(reply);
             walkStoredGifts();
         }},
        {"FacebookGift::createWithParameters", FacebookManager::kGiftsTag,
         [](HttpResponse* reply) {
             FacebookGift* gift = FacebookGift::createWithParameters(reply->getBody());
             if (!gift) __builtin_trap();
             const int64_t coins = gift->getCoins();
             if (coins < INT32_MIN || coins > INT32_MAX) __builtin_trap();
             const std::string text = gift->convertToJson();
             if (FacebookGift::createWithParameters(text)->convertToJson() != text) __builtin_trap();
         }},
        {"AppSettings::getFacebookGifts", FacebookManager::kGiftsTag,
         [](HttpResponse* reply) {
             AppSettings::addToFacebookGifts(reply->getBody());
             qx::Array* gifts = FacebookManager::getInstance()->getFacebookGiftsArray();
             if (!gifts) __builtin_trap();
             if (gifts->count() > 0)
                 AppSettings::removeFacebookGift(static_cast<FacebookGift*>(gifts->objectAtIndex(0)));
             AppSettings::getFacebookGifts();
         }},
        {"FacebookManager::reportFacebookSendGift", FacebookManager::kSendGiftTag,
         [](HttpResponse* reply) { FacebookManager::getInstance()->reportFacebookSendGift(reply->getBody()); }},
        {"FacebookManager::saveUserData", "getFacebookParams",
         [](HttpResponse* reply) {
             FacebookManager* manager = FacebookManager::getInstance();
             manager->saveUserData(reply->getBody());
             manager->getNameWithFirstLetterOfSurname();
             FacebookUser* user = new (std::nothrow) FacebookUser(reply->getBody());
             if (!user) return;
             user->getFullName();
             user->release();
             manager->getFacebookGifts();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
