#pragma once
// A gift a friend sent through the social network, as the game server lists it: receiver, request, sender
// and gift ids, the sender's first and last name and picture address, the collection item it carries and
// its coins. The request id identifies the gift.
//
// Its JSON form (the gift object text) is one compact object of nine members in a fixed order: the eight
// texts from "facebook_receiver_id" to "collection_item", then the integer "coins". Reading it is lenient
// about what is absent (a missing or null member keeps the field) and strict about what is there: the
// first text member that is not a string, or a "coins" number that is a fraction or beyond 32 bits, ends
// the reading (logged); the fields read before it keep their new values.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class FacebookGift : public qx::Ref {
public:
    // Every field at its default. Autoreleased.
    static FacebookGift* create();
    // From a gift object text; always a record (the fields not read keep their defaults). Autoreleased.
    static FacebookGift* createWithParameters(const std::string& jsonText);
    bool init() { return true; }
    bool init(const std::string& jsonText);
    // Reads a gift object text into this record (see above); false when the reading stopped early.
    bool initWithParameters(const std::string& jsonText);

    // The nine members in their fixed order, compact; texts escaped as JSON requires, so any name
    // round-trips unchanged.
    std::string convertToJson() const;
    // The gift carries a collection item.
    bool hasItem() const { return !_collectionItem.empty(); }

    const std::string& getReceiverId() const { return _receiverId; }
    const std::string& getRequestId() const { return _requestId; }
    const std::string& getSenderId() const { return _senderId; }
    const std::string& getGiftId() const { return _giftId; }
    const std::string& getFirstName() const { return _firstName; }
    const std::string& getLastName() const { return _lastName; }
    const std::string& getPictureUrl() const { return _pictureUrl; }
    const std::string& getCollectionItem() const { return _collectionItem; }
    // Within the signed 32-bit range (the reading takes nothing wider).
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
