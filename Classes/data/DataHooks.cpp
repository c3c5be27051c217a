#include "data/DataHooks.h"

#include "data/SmartLogger.h"

namespace {

DataHooks* s_installed = nullptr;

}  // namespace

DataHooks& DataHooks::get() {
    static NullDataHooks none;
    return s_installed ? *s_installed : none;
}

void DataHooks::install(DataHooks* hooks) {
    s_installed = hooks;
}

void NullDataHooks::post(const std::string&, const std::string&, const std::string& tag, qx::Ref*, qx::SEL_CallFuncO) {
    SmartLogger::log("DataHooks::post - no request hub yet, %s not sent", tag.c_str());
}
