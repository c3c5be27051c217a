#pragma once
// A store payment as the statistics bridge reports it.

#include <string>

struct PaymentEventData {
    std::string token;
    std::string productName;
    std::string category;
    float price = 0.f;
    // 1 for a purchase made in the store's test mode.
    int sandbox = 0;
};
