#include "data/DataHooks.h"

#include "data/SmartLogger.h"

DataHooks& DataHooks::get() {
    static DataHooks hooks;
    return hooks;
}

void DataHooks::post(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                     qx::SEL_CallFuncO selector) {
    const DataHooks& hooks = get();
    if (!hooks.postURL) {
        SmartLogger::log("DataHooks::post - no request hub yet, %s not sent", tag.c_str());
        return;
    }
    hooks.postURL(url, body, tag, target, selector);
}

bool DataHooks::bannerMissing(const std::string& tag) {
    const DataHooks& hooks = get();
    return !hooks.shouldDownloadBanner || hooks.shouldDownloadBanner(tag);
}
