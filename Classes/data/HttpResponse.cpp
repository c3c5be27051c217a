/*
 * Wraps a request's outcome in an autoreleased reply; the result is null when the allocation
 * fails.
 */
#include "data/HttpResponse.h"

HttpResponse* HttpResponse::create(int64_t status, const std::string& body, const std::string& tag,
                                   const std::string& filePath) {
    auto* response = new (std::nothrow) HttpResponse(status, body, tag, filePath);
    if (response) response->autorelease();
    return response;
}
