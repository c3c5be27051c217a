/*
 * Drops requests until real hooks are installed; the target's selector is not called.
 */
#include "data/DataHooks.h"

#include "data/SmartLogger.h"

void NullDataHooks::post(const std::string&, const std::string&, const std::string& tag, qx::Ref*, qx::SEL_CallFuncO) {
    SmartLogger::log("DataHooks::post - no request hub yet, %s not sent", tag.c_str());
}
