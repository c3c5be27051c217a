#pragma once
// The server side of the inbox. It takes the messages of the promotions reply's "inbox" placement
// ("PROMOTION_INBOX_RECEIVED"), turns each into a message dictionary of engine texts, fetches each one's
// picture into the writable folder's "inboxPromos" and, every time a picture is in place (or its kind's
// default picture stands in), hands every pictured message to the inbox manager as fresh records
// ("INBOX_SERVICE_GOT_MESSAGES"). It also makes the inbox's three requests: the verification of a message
// before its action, the report of what the player did with it, and the poll of the machines that inbox
// messages open. A message with a negative or non-numeric amount, or naming a machine the lobby and the
// lounge do not have, is left out at intake; open-machine tags that name no machine are dropped.
// Singleton for the life of the process; game thread only.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

class InboxService : public qx::Ref {
public:
    static InboxService* sharedService();
    bool init();
    ~InboxService() override;

    void onGotMessagesEvent(qx::Ref* wrapper);
    bool isMessageDataExists(const std::string& promoid) const;

    // ---- pictures --------------------------------------------------------------------------------
    void setImageForMessageData(const std::string& url, int position);
    // The download's end: the bytes go to the result's path, then the picture or the default one.
    void onMessageImageLoaded(qx::Ref* result, int position);
    bool processMessageImageFile(const std::string& path, int position);
    void processMessageDefaultImageFile(int position);
    static std::string getDefaultInboxImagePathByPromoType(const std::string& promoType);
    void sendMessagesToManager(const std::vector<qx::Dictionary*>& list);

    // ---- requests --------------------------------------------------------------------------------
    void verifyInboxMessage(const std::string& promoid);
    void reportInboxMessageAction(const std::string& promoid, const std::string& action);
    void pollCurrentOpenMachines();
    void responseVerifyInboxMessage(qx::Ref* reply);
    void responseReportInboxMessageAction(qx::Ref* reply);
    void responsePollCurrentOpenMachines(qx::Ref* reply);

    const std::vector<qx::Dictionary*>& getMessageDictionaries() const { return messageDictionaries; }
    const std::vector<std::string>& getOpenMachineTags() const { return openMachineTags; }

private:
    InboxService() = default;
    void clearMessageDictionaries();
    bool inList(int position) const { return position >= 0 && position < static_cast<int>(messageDictionaries.size()); }

    std::vector<qx::Dictionary*> messageDictionaries;
    std::vector<std::string> openMachineTags;
};
