// The small shared types: the bounded queue and the stack (order, bounds, ownership of what leaves them),
// the number holder, the e-mail promotion record and the JSON value view.

#include <rapidjson/document.h>

#include <string>

#include "base/AutoreleasePool.h"
#include "data/Values.h"
#include "support/EngineTest.h"
#include "tools/EmailPromoData.h"
#include "tools/JsonValue.h"
#include "tools/Number.h"
#include "tools/QXQueue.h"
#include "tools/QXStack.h"

namespace {

// Exercises the queue, the stack, the number holder, the promotion record and the JSON view
// through their public calls. Each test builds its own objects and shares no state with the others
// through fields. The container tests fill a queue or stack with qx::Integer objects, then judge
// it by the values that come out, by reference counts and by the autorelease pool, which advance()
// drains at a moment the test chooses. Refusals that return nothing to the caller are checked
// through the captured log.
class ContainersTest : public qxtest::EngineTest {
protected:
    // Null and objects of another type both come back as -1, because dynamic_cast gives null for
    // either. The tests store only positive numbers, so a missing object shows up as a failed
    // comparison instead of a crash.
    static int valueOf(qx::Ref* object) {
        auto* integer = dynamic_cast<qx::Integer*>(object);
        return integer ? integer->getValue() : -1;
    }
};

TEST_F(ContainersTest, QueueHandsObjectsOutInTheOrderTheyCameIn) {
    QXQueue* queue = QXQueue::create();
    ASSERT_NE(queue, nullptr);
    EXPECT_FALSE(queue->isBounded());
    EXPECT_EQ(queue->dequeue(), nullptr);
    for (int i = 1; i <= 3; ++i) queue->enqueue(qx::Integer::create(i));
    EXPECT_EQ(queue->count(), 3);
    EXPECT_EQ(valueOf(queue->dequeue()), 1);
    // The 4 goes in while 2 and 3 still wait, so it must come out after them: taking from the
    // front must not disturb the order at the back.
    queue->enqueue(qx::Integer::create(4));
    EXPECT_EQ(valueOf(queue->dequeue()), 2);
    EXPECT_EQ(valueOf(queue->dequeue()), 3);
    EXPECT_EQ(valueOf(queue->dequeue()), 4);
    EXPECT_EQ(queue->dequeue(), nullptr);
    EXPECT_EQ(queue->count(), 0);
}

TEST_F(ContainersTest, BoundedQueueDropsWhatComesWhenFull) {
    QXQueue* queue = QXQueue::create();
    queue->setMaxQueueSize(0);
    queue->setMaxQueueSize(-3);
    EXPECT_FALSE(queue->isBounded()) << "a bound of 0 or less changes nothing";

    queue->setMaxQueueSize(100);
    EXPECT_TRUE(queue->isBounded());
    // The bound is inclusive: the 100th object still fits and logs nothing, and the 101st is the
    // first one refused.
    for (int i = 1; i <= 100; ++i) queue->enqueue(qx::Integer::create(i));
    EXPECT_EQ(queue->count(), 100);
    EXPECT_FALSE(logged("trying to enqueue"));
    // create() leaves one reference, held by the autorelease pool. A count still at 1 after
    // enqueue() therefore means that the queue took none of its own.
    qx::Integer* dropped = qx::Integer::create(101);
    queue->enqueue(dropped);
    EXPECT_EQ(queue->count(), 100);
    EXPECT_TRUE(logged("trying to enqueue to a full size queue with max size allowed : 100"));
    EXPECT_EQ(dropped->getReferenceCount(), 1u) << "the queue did not keep it";
    EXPECT_EQ(valueOf(queue->dequeue()), 1) << "the oldest stays first";

    // A smaller bound keeps what is queued and refuses more until the queue is below it.
    queue->setMaxQueueSize(10);
    // One of the 100 has been dequeued, so 99 remain, far above the new bound of 10, and lowering
    // the bound throws none of them away.
    EXPECT_EQ(queue->count(), 99);
    queue->enqueue(qx::Integer::create(500));
    EXPECT_EQ(queue->count(), 99);
    // Only the newest line is examined, since the earlier refusal ended in "100", which also
    // contains the text searched for here, ending in "10". The check for ": 100" below rules out
    // that longer number.
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().back().find("trying to enqueue to a full size queue with max size allowed : 10"),
              std::string::npos);
    EXPECT_EQ(logLines().back().find(": 100"), std::string::npos);

    queue->removeMaxQueueSize();
    EXPECT_FALSE(queue->isBounded());
    // The refused 500 never entered, so this object takes the count from 99 to 100, well past the
    // last bound of 10.
    queue->enqueue(qx::Integer::create(600));
    EXPECT_EQ(queue->count(), 100);
}

TEST_F(ContainersTest, ObjectsLeavingTheQueueOrStackSurviveToTheEndOfTheFrame) {
    QXQueue* queue = QXQueue::create();
    QXStack* stack = QXStack::create();
    // Made with new rather than create(), so the objects start outside the pool with one reference
    // owned by the test. Finding them in the pool later can then only be the work of dequeue() and
    // pop().
    auto* queued = new qx::Integer(1);
    auto* stacked = new qx::Integer(2);
    queue->enqueue(queued);
    stack->push(stacked);
    queued->release();  // the containers are now the only owners
    stacked->release();

    // The container's reference was the last one. It has to pass to the pool rather than be
    // dropped, or the getValue() calls below would read freed objects.
    EXPECT_EQ(queue->dequeue(), queued);
    EXPECT_EQ(stack->pop(), stacked);
    EXPECT_EQ(queued->getValue(), 1);
    EXPECT_EQ(stacked->getValue(), 2);
    EXPECT_TRUE(qx::AutoreleasePool::getInstance()->contains(queued));
    EXPECT_TRUE(qx::AutoreleasePool::getInstance()->contains(stacked));
    advance();  // the pool lets them go (the sanitizer sees any second release)
    EXPECT_FALSE(qx::AutoreleasePool::getInstance()->contains(queued));
}

TEST_F(ContainersTest, StackHandsObjectsOutInReverseOrder) {
    QXStack* stack = QXStack::create();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->pop(), nullptr);
    for (int i = 1; i <= 3; ++i) stack->push(qx::Integer::create(i));
    EXPECT_EQ(valueOf(stack->pop()), 3);
    EXPECT_EQ(valueOf(stack->pop()), 2);
    stack->push(qx::Integer::create(4));
    EXPECT_EQ(valueOf(stack->pop()), 4);
    // The 1 pushed first is still on the stack, so clear() has something to remove.
    stack->clear();
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(stack->pop(), nullptr);
}

TEST_F(ContainersTest, DeallocLetsTheItemsGoOnce) {
    qx::Integer* item = qx::Integer::create(5);
    item->retain();  // the test's own reference, to watch the count

    QXQueue* queue = QXQueue::create();
    // The queue now has two references, the pool's and this one. The test never calls release() on
    // it: dealloc() has to use up the owner's reference, and the pool's keeps the object alive
    // until advance().
    queue->retain();  // the owner
    queue->enqueue(item);
    QXStack* stack = QXStack::create();
    stack->retain();
    stack->push(item);
    EXPECT_EQ(item->getReferenceCount(), 4u);  // test, pool, queue, stack

    queue->dealloc();
    stack->dealloc();
    EXPECT_EQ(item->getReferenceCount(), 2u) << "both containers released their items at once";
    advance();  // the containers' last references go with the pool
    // Only the pool's reference to the item went, from 2 to 1. Had the destroyed containers
    // released it a second time, the count would have dropped further.
    EXPECT_EQ(item->getReferenceCount(), 1u);
    item->release();
}

TEST_F(ContainersTest, NumberHoldsTheValueThreeWaysAndCopiesFromItsInt) {
    Number* number = Number::create(-2.7);
    ASSERT_NE(number, nullptr);
    // The fraction is cut toward zero, so -2.7 becomes -2; rounding down would give -3.
    EXPECT_EQ(number->getIntValue(), -2);
    EXPECT_DOUBLE_EQ(number->getDoubleValue(), -2.7);
    EXPECT_EQ(number->getLongValue(), -2);
    Number* copy = number->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, number);
    EXPECT_EQ(copy->getIntValue(), -2);
    // The copy is built from the int, so the fraction is lost on the way: -2.7 is held as -2 and
    // copied as -2.0.
    EXPECT_DOUBLE_EQ(copy->getDoubleValue(), -2.0);
    EXPECT_EQ(copy->getLongValue(), -2);
}

TEST_F(ContainersTest, EmailPromoRecordKeepsItsFieldsAndNotesItsId) {
    EmailPromoData* data =
        EmailPromoData::promoDataWithPromoId("promo7", 5000000000LL, 25, 3, "https://img/p.png", "lobby_email", true);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(qx::AutoreleasePool::getInstance()->contains(data));
    EXPECT_EQ(data->getPromoId(), "promo7");
    EXPECT_TRUE(logged("promoId: promo7"));
    // The amount is above 2147483647, so it survives only if coins stay 64 bits wide from the
    // factory to the getter.
    EXPECT_EQ(data->getCoins(), 5000000000LL);
    EXPECT_EQ(data->getGems(), 25);
    EXPECT_EQ(data->getBlackDiamonds(), 3);
    EXPECT_EQ(data->getImageUrl(), "https://img/p.png");
    EXPECT_EQ(data->getPlacement(), "lobby_email");
    EXPECT_TRUE(data->isOldBorder());

    // An empty id does not stop creation: the caller still gets a record, and the log line is the
    // only sign.
    EmailPromoData* unnamed = EmailPromoData::initWithPromoId("", 0, 0, 0, "", "", false);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->getPromoId(), "");
    EXPECT_TRUE(logged("promoID is NULL!"));
    EXPECT_FALSE(unnamed->isOldBorder());
}

TEST_F(ContainersTest, JsonValueReadsTypedMembersWithDefaults) {
    rapidjson::Document document;
    document.Parse(R"({"int":5,"big":5000000000,"flag":true,"real":2.5,"exp":1e2,"whole":3,)"
                   R"("hex":"3F800000","text":"word","none":null,"inner":{"n":7}})");
    ASSERT_FALSE(document.HasParseError());
    const JsonValue root(document);

    EXPECT_EQ(root.get("int").getAs<int>(-1), 5);
    EXPECT_EQ(root.get("big").getAs<int>(-1), -1) << "not a 32-bit integer";
    EXPECT_EQ(root.get("real").getAs<int>(-1), -1);
    EXPECT_TRUE(root.get("flag").getAs<bool>(false));
    EXPECT_FALSE(root.get("int").getAs<bool>(false));
    EXPECT_DOUBLE_EQ(root.get("real").getAs<double>(-1.0), 2.5);
    // The exponent makes the parser store 1e2 as a double although its value is whole. The plain 3
    // below is stored as an integer, and the double reader answers that with its default.
    EXPECT_DOUBLE_EQ(root.get("exp").getAs<double>(-1.0), 100.0);
    EXPECT_DOUBLE_EQ(root.get("whole").getAs<double>(-1.0), -1.0) << "written without a fraction";
    EXPECT_DOUBLE_EQ(root.get("hex").getAs<double>(-1.0), 1.0) << "a string holds a float's bits";
    EXPECT_FLOAT_EQ(root.get("real").getAs<float>(-1.f), 2.5f);
    EXPECT_EQ(root.get("text").getAs<std::string>("x"), "word");
    EXPECT_EQ(root.get("text").getAs("x"), "word");
    EXPECT_EQ(root.get("int").getAs("x"), "x");
    EXPECT_EQ(root.get("inner").get("n").getAs<int>(0), 7);

    // A missing member, a null and a member of a non-object all give every default.
    for (const JsonValue& absent :
         {root.get("missing"), root.get("none"), root.get("int").get("n"), root.get("missing").get("deeper")}) {
        // The defaults differ from what a zeroed value would give, so a reader that returned 0,
        // false or an empty text would fail here.
        EXPECT_EQ(absent.getAs<int>(11), 11);
        EXPECT_TRUE(absent.getAs<bool>(true));
        EXPECT_DOUBLE_EQ(absent.getAs<double>(1.5), 1.5);
        EXPECT_FLOAT_EQ(absent.getAs<float>(2.5f), 2.5f);
        EXPECT_EQ(absent.getAs<std::string>("d"), "d");
    }
}

TEST_F(ContainersTest, HexToFloatReadsFourBytesMostSignificantFirst) {
    // The bytes 3F 80 00 00 form the bits of an IEEE single: sign 0, exponent field 127 for a
    // power of 0, fraction 0, hence 1.0. In C0000000 the sign is set and the exponent field is
    // 128, hence -2.0.
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("3F800000"), 1.0f);
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("C0000000"), -2.0f);
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("40490FDB"), 3.14159274f);
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("3F800000FFFF"), 1.0f) << "only the first eight characters";
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("3f800000"), 1.0f);
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat(""), 0.0f);
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("3F80"), 1.0f) << "missing bytes count as 00";
    // A pair that is not hexadecimal counts as 00 and the pairs after it keep their places, so
    // both texts give 0.5.
    EXPECT_FLOAT_EQ(JsonValue::hexToFloat("3FZZ0000"), JsonValue::hexToFloat("3F000000"));
}

}  // namespace
