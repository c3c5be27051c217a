#include "collections/SuperCardsMetaDataService.h"

#include <new>

#include "collections/SuperCardsTools.h"
#include "data/Dictionary.h"

namespace {

SuperCardsMetaDataService* s_shared = nullptr;

}  // namespace

SuperCardsMetaDataService* SuperCardsMetaDataService::sharedService() {
    if (!s_shared) {
        s_shared = create();
        if (s_shared) s_shared->retain();
    }
    return s_shared;
}

void SuperCardsMetaDataService::releaseSharedService() {
    SuperCardsMetaDataService* shared = s_shared;
    s_shared = nullptr;
    if (shared) shared->release();
}

SuperCardsMetaDataService* SuperCardsMetaDataService::create() {
    auto* service = new (std::nothrow) SuperCardsMetaDataService();
    if (!service) return nullptr;
    service->init();
    service->autorelease();
    return service;
}

bool SuperCardsMetaDataService::init() {
    loadDefaults();
    return true;
}

void SuperCardsMetaDataService::loadDefaults() {
    qx::Dictionary* defaults = SuperCardsTools::getPlistDefaultsDictionary();
    setSuperCardsMetaData(defaults ? defaults->copy() : nullptr);
}

qx::Dictionary* SuperCardsMetaDataService::getSuperCardsMetaData() const {
    return _metadata;
}

void SuperCardsMetaDataService::setSuperCardsMetaData(qx::Dictionary* metadata) {
    if (metadata == _metadata) return;
    if (metadata) metadata->retain();
    if (_metadata) _metadata->release();
    _metadata = metadata;
}

SuperCardsMetaDataService::~SuperCardsMetaDataService() {
    if (s_shared == this) s_shared = nullptr;
    if (_metadata) _metadata->release();
}
