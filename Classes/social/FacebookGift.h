#pragma once
// A gift a friend sent through the social network, as the game server lists it: receiver, request, sender
// and gift ids, the sender's first and last name and picture address, the collection item it carries and
// its coins. The request id identifies the gift.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class FacebookGift : public qx::Ref {
public:
    // From the JSON text of one gift object (all nine members: eight texts and the integer "coins");
    // nullptr (logged) for text that is not such an object. Autoreleased.
    static FacebookGift* createWithParameters(const std::string& jsonText);
    bool init(const std::string& jsonText);

    // The nine members in their fixed order, compact; texts escaped as JSON requires, so any name
    // round-trips unchanged.
    std::string convertToJson() const;

    const std::string& getReceiverId() const { return _receiverId; }
    const std::string& getRequestId() const { return _requestId; }
    const std::string& getSenderId() const { return _senderId; }
    const std::string& getGiftId() const { return _giftId; }
    const std::string& getFirstName() const { return _firstName; }
    const std::string& getLastName() const { return _lastName; }
    const std::string& getPictureUrl() const { return _pictureUrl; }
    const std::string& getCollectionItem() const { return _collectionItem; }
    int64_t getCoins() const { return _coins; }

private:
    FacebookGift() = default;

    std::string _receiverId;
    std::string _requestId;
    std::string _senderId;
    std::string _giftId;
    std::string _firstName;
    std::string _lastName;
    std::string _pictureUrl;
    std::string _collectionItem;
    int64_t _coins = 0;
};
