#pragma once
// What the inbox's tests share: message dictionaries as the service makes them (every value an engine text),
// a hand-over of records to the manager as the service makes it, and the actions reported to the server.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/ObjectWrapper.h"
#include "data/String.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "support/LocalGameServer.h"
#include "tools/Tools.h"

namespace inboxtest {

using Fields = std::map<std::string, std::string>;

inline qx::Dictionary* dictionaryOf(const Fields& fields) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    for (const auto& [key, value] : fields) dictionary->setObject(qx::String::create(value), key);
    return dictionary;
}

// A gift message of these amounts (texts as the server sends them), 100 s to go.
inline Fields gift(const std::string& promoid, const std::string& coins, const std::string& gems,
                   const std::string& blackDiamonds) {
    return {{"promoid", promoid},
            {"promo_type", "GIFT"},
            {"coins", coins},
            {"gems", gems},
            {"black_diamonds", blackDiamonds},
            {"duration", "100"}};
}

// The records handed over as the service does: one reference each for the receiver.
inline void handOver(const std::vector<Fields>& list) {
    std::vector<qx::Ref*> records;
    for (const Fields& fields : list) {
        InboxMessageData* record = InboxMessageData::createWithParameters(dictionaryOf(fields));
        record->retain();
        records.push_back(record);
    }
    InboxManager::sharedManager()->onMessagesReceivedFromService(ObjectWrapper::createWithObjects(records));
}

// The actions reported for the message, in the order the server got them.
inline std::vector<std::string> reportedActions(const qxtest::LocalGameServer& server, const std::string& promoid) {
    std::vector<std::string> actions;
    for (const auto& request : server.requestsTo("reportinboxmessageaction.php"))
        if (request.field("promoid") == promoid) actions.push_back(request.field("action"));
    return actions;
}

// The machine's package on the device: its asset folder below the writable folder exists.
inline void packageOnDevice(const std::string& writablePath, const std::string& tag) {
    const std::string folder = Tools::getAssetsPathByStage(tag);
    ASSERT_EQ(folder.compare(0, writablePath.size(), writablePath), 0) << tag << " comes with the app";
    std::filesystem::create_directories(folder);
}

}  // namespace inboxtest
