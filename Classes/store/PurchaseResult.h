#pragma once
// One purchase the Java half's billing reports through the native purchase entries, and its settlement on
// the game thread: for the stores' sale types the credit by sale type, the receipt body for the game server
// and the hand-over to TaskManager's report; an offer's sale type (any other) is settled, credit included,
// by PromotionsManager::resultOfPurchaseOperation.
//
// Each purchase is credited exactly once (PurchaseLedger): a receipt credited before credits nothing and
// posts nothing, its report goes again while the server has not answered it, and Amazon is told again that
// it was delivered; a credit the store cannot commit credits nothing and tells Amazon nothing, so the
// purchase is delivered again.
//
// Threads: the entries run on Java threads and only queue settlePurchase on the game-thread queue; the
// settlement, one purchase per task in arrival order, runs on the game thread.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class PurchaseResult : public qx::Ref {
public:
    enum class Store { GOOGLE_PLAY, AMAZON };

    // The Java half's call as it came: for Google Play the receipt data and signature, for Amazon the user id
    // and purchase token.
    struct Call {
        Store store = Store::GOOGLE_PLAY;
        std::string data;
        std::string signature;
        std::string itemId;
        std::string saleType;
        std::string placement;
        int64_t coinAmount = 0;
        int gemAmount = 0;
        int64_t blackDiamondsAmount = 0;
    };

    // Any thread: queues the settlement of the call (dropped, logged, before the game has started). A passed
    // amount outside [0, the wallet's limit] is refused (logged) and counts 0.
    static void deliver(const Call& call);
    // Any thread: "PURCHASE_CANCELLED_EVENT" is posted in a later frame.
    static void deliverCancel();

    // Game thread, once per purchase.
    void settlePurchase(qx::Ref* = nullptr);
    const Call& getCall() const { return _call; }

    // The receipt body, which ends with "balance=", completed with the balance (one decimal), gems and black
    // diamonds given.
    static std::string completeReceiptBody(const std::string& body, double balance, int64_t gems,
                                           int64_t blackDiamonds);

private:
    explicit PurchaseResult(Call call) : _call(std::move(call)) {}
    std::string receiptBody() const;

    Call _call;
};
