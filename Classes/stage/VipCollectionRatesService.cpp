/*
 * Keeps a table from item name to rate and the coins won for a complete collection. init() fills
 * both from the compiled-in defaults and then lets a saved prize replace the default one.
 * pollServer() posts a request whose reply comes back to pollServerResponse(), which treats prize
 * and rates one after the other, so a reply can change the prize and still have its rates refused.
 * Rates from either source pass through the same check before they reach the table.
 */
#include "stage/VipCollectionRatesService.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <map>
#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

VipCollectionRatesService* s_instance = nullptr;

const int kDefaultRates[VipCollectionRatesService::kItemCount] = {
    100,  150,  300,  500,  300,  600,  750,  700,  850,  1000,  //
    1050, 1100, 1150, 600,  1000, 1300, 1350, 600,  1450, 1500,  //
    1550, 500,  1650, 1700, 1750, 800,  1850, 1000, 1950, 2000,
};

}  // namespace

// Allocated only: the owner calls init(), which also makes it the instance() and saves the prize.
VipCollectionRatesService* VipCollectionRatesService::create() {
    auto* service = new (std::nothrow) VipCollectionRatesService();
    if (service) service->autorelease();
    return service;
}

VipCollectionRatesService* VipCollectionRatesService::instance() {
    return s_instance;
}

VipCollectionRatesService::~VipCollectionRatesService() {
    // A newer service may have run init() since, so only the one still registered clears the
    // pointer.
    if (s_instance == this) s_instance = nullptr;
    if (m_pRequiredSpinsList) m_pRequiredSpinsList->release();
}

std::string VipCollectionRatesService::itemName(int index) {
    char name[32];
    // Names count from 1 with two digits: index 8 gives "VipItem09", index 9 gives "VipItem10".
    // The table's keys are made here, so a lookup must use the same form.
    std::snprintf(name, sizeof name, "VipItem%02d", index + 1);
    return name;
}

bool VipCollectionRatesService::init() {
    s_instance = this;
    // The order matters: loadDefaultRates() also resets the prize, so it must run before the saved
    // prize is read. The save that follows writes the default on a first start, when nothing above
    // 0 was stored.
    loadDefaultRates();
    loadPrizeForCompletingVipCollectionFromSharedPreferences();
    savePrizeForCompletingVipCollectionToSharedPreferences();
    return true;
}

void VipCollectionRatesService::loadDefaultRates() {
    m_dCompletedWinningCoins = kDefaultCompletedWinningCoins;
    initVipCollectionItemsRequiredSpinsListArrayToDictionary(
        std::vector<int>(kDefaultRates, kDefaultRates + kItemCount));
}

void VipCollectionRatesService::loadPrizeForCompletingVipCollectionFromSharedPreferences() {
    const double saved = AppSettings::getVipCollectionCompletedWinningCoinsAmount();
    if (saved > 0.0) m_dCompletedWinningCoins = saved;
}

void VipCollectionRatesService::savePrizeForCompletingVipCollectionToSharedPreferences() {
    AppSettings::setVipCollectionCompletedWinningCoinsAmount(
        m_dCompletedWinningCoins > 0.0 ? m_dCompletedWinningCoins : kDefaultCompletedWinningCoins);
}

void VipCollectionRatesService::initVipCollectionItemsRequiredSpinsListArrayToDictionary(
    const std::vector<int>& rates) {
    // A list of another length is dropped here without a log line. Every rate is checked before
    // the first is written, so a refused list leaves no half-changed table.
    if (rates.size() != static_cast<size_t>(kItemCount)) return;
    for (int rate : rates) {
        if (rate < 1) {
            SmartLogger::log("VipCollectionRatesService - refused rate %d, rates kept", rate);
            return;
        }
    }
    // The dictionary is made once and refilled later, so a pointer taken from the getter stays the
    // table in force after an update. The retain here is paired with the release in the
    // destructor.
    if (!m_pRequiredSpinsList) {
        m_pRequiredSpinsList = Dictionary::create();
        m_pRequiredSpinsList->retain();
    }
    for (int i = 0; i < kItemCount; ++i) m_pRequiredSpinsList->setObject(Integer::create(rates[i]), itemName(i));
}

int VipCollectionRatesService::getVipCollectionItemRateForApperanceOnReels(const std::string& item) const {
    // Before the first load there is no table, and the answer is the same as for an unknown name.
    auto* rate = m_pRequiredSpinsList ? dynamic_cast<Integer*>(m_pRequiredSpinsList->objectForKey(item)) : nullptr;
    return rate ? rate->getValue() : 2147483647;
}

int VipCollectionRatesService::getRequiredSpinsForItem(const std::string& item) const {
    return getVipCollectionItemRateForApperanceOnReels(item);
}

void VipCollectionRatesService::pollServer() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["deviceid"] = Tools::getIMEI();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getvipcollectionrates.php", Tools::mapToPOST(params),
                                           kReplyTag, this,
                                           callfuncO_selector(VipCollectionRatesService::pollServerResponse));
}

void VipCollectionRatesService::pollServerResponse(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "VipCollectionRatesService::pollServerResponse")) return;

    auto prize = document.FindMember("prize_for_completing_vip_collection");
    if (prize != document.MemberEnd() && !prize->value.IsNull()) {
        double value = 0.0;
        if (prize->value.IsNumber()) {
            // The prize reaches the wallet when a collection completes: one beyond what a wallet holds is no
            // prize of a sound reply.
            if (!ReplyReader::readNumber(prize->value, -DBL_MAX, static_cast<double>(ReplyReader::kMaxAmount), value)) {
                ReplyReader::refuse("VipCollectionRatesService::pollServerResponse", prize->name.GetString());
                // A number out of range ends the whole reply, so its rates are not read either. A
                // prize that is no number at all is only logged, and the rates below are still
                // read.
                return;
            }
            // Zero or a negative number puts the default of 100000000 back rather than removing
            // the prize, which is why the range above starts at -DBL_MAX. Saving at once keeps the
            // new prize for the next init().
            m_dCompletedWinningCoins = value > 0.0 ? value : kDefaultCompletedWinningCoins;
            savePrizeForCompletingVipCollectionToSharedPreferences();
        } else {
            SmartLogger::log("VipCollectionRatesService::pollServerResponse - prize is no number, kept");
        }
    }

    auto list = document.FindMember("vip_collection_required_spins_per_item_array");
    if (list == document.MemberEnd() || list->value.IsNull()) return;
    if (!list->value.IsArray()) {
        SmartLogger::log("VipCollectionRatesService::pollServerResponse - rates are no array, kept");
        return;
    }
    std::vector<int> rates;
    for (const rapidjson::Value& rate : list->value.GetArray()) {
        int spins = 0;
        // A 0 passes this check but not the one in the table's loader, which wants 1 or more;
        // either way the whole list is refused.
        if (!ReplyReader::readWhole(rate, 0, INT_MAX, spins)) {
            SmartLogger::log("VipCollectionRatesService::pollServerResponse - a rate is no count of spins, rates kept");
            return;
        }
        rates.push_back(spins);
    }
    initVipCollectionItemsRequiredSpinsListArrayToDictionary(rates);
}
