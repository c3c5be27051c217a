#include "data/OutsideNumber.h"

#include <cinttypes>

#include "net/SmartLogger.h"

int64_t OutsideNumber::creditAmount(int64_t amount, const char* source) {
    if (amount >= 0) return amount;
    SmartLogger::log("OutsideNumber::creditAmount - %" PRId64 " from %s credits nothing", amount, source);
    return 0;
}

int OutsideNumber::boundedCount(int64_t count, int64_t amount, const char* source) {
    const int64_t sum = saturatingSum(count, amount);
    if (sum < 0 || sum > kMaxCount) {
        SmartLogger::log("OutsideNumber::boundedCount - %" PRId64 " + %" PRId64 " from %s is held at %d", count, amount,
                         source, sum < 0 ? 0 : kMaxCount);
        return sum < 0 ? 0 : kMaxCount;
    }
    return static_cast<int>(sum);
}

int64_t OutsideNumber::saturatingSum(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
