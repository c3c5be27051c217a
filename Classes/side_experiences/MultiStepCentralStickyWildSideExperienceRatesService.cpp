/*
 * Keeps five tuning numbers and swaps them for those in a server reply once the reply has passed
 * its checks. create() builds an object whose init() loads the defaults, makes it the shared
 * instance and sends the poll; responsePollServer is the callback given with that request. The
 * reply is read into locals and copied to the members in one block at the end, so the getters see
 * either the former set or a whole new one.
 */
#include "side_experiences/MultiStepCentralStickyWildSideExperienceRatesService.h"

#include <rapidjson/document.h>

#include <cmath>
#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "MultiStepCentralStickyWildSideExperienceRatesService::responsePollServer";

// A plain pointer that owns nothing: whoever calls create() has to retain the object, and the
// destructor clears this.
MultiStepCentralStickyWildSideExperienceRatesService* s_pInstance = nullptr;

// A count: a JSON integer of 32 bits, at least 1 (it is a threshold and a number of spins).
bool readCount(const rapidjson::Value& object, const char* key, int& out) {
    int value = 0;
    if (!ReplyReader::readInt(object, key, value) || value < 1) return false;
    out = value;
    return true;
}

// A factor: written with a fraction or an exponent, finite and above 0 once held in single precision (3e39
// reads as infinity there, and the next counted line win would pay infinity).
bool readFactor(const rapidjson::Value& object, const char* key, float& out) {
    // IsDouble is what demands the fraction or exponent: RapidJSON parses 1 as an integer, so 1 is
    // refused while 1.0 is taken.
    auto member = object.FindMember(key);
    double read = 0.0;
    if (member == object.MemberEnd() || !member->value.IsDouble() || !ReplyReader::readFactor(object, key, read)) {
        return false;
    }
    const float value = static_cast<float>(read);
    // Tested after the narrowing: 1e-50 is above 0 as a double but becomes 0 as a float, and is
    // refused here.
    if (!(value > 0.f)) return false;
    out = value;
    return true;
}

}  // namespace

MultiStepCentralStickyWildSideExperienceRatesService* MultiStepCentralStickyWildSideExperienceRatesService::create() {
    auto* service = new (std::nothrow) MultiStepCentralStickyWildSideExperienceRatesService();
    if (!service) return nullptr;
    service->autorelease();
    service->init();
    return service;
}

// init() is not called, so the values come from the member initialisers, which name the same
// constants as setDefaults.
MultiStepCentralStickyWildSideExperienceRatesService*
MultiStepCentralStickyWildSideExperienceRatesService::createWithoutPoll() {
    auto* service = new (std::nothrow) MultiStepCentralStickyWildSideExperienceRatesService();
    if (service) service->autorelease();
    return service;
}

MultiStepCentralStickyWildSideExperienceRatesService* MultiStepCentralStickyWildSideExperienceRatesService::Instance() {
    return s_pInstance;
}

MultiStepCentralStickyWildSideExperienceRatesService::~MultiStepCentralStickyWildSideExperienceRatesService() {
    // A newer object may have taken the pointer. If A is made, then B, the end of A must leave
    // Instance() naming B.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void MultiStepCentralStickyWildSideExperienceRatesService::setDefaults() {
    m_nLinesForStateTwo = kDefaultLinesRequiredForStateTwo;
    m_nLinesForStateThree = kDefaultLinesRequiredForStateThree;
    m_nSpinsInThirdState = kDefaultSpinsInThirdState;
    m_fStateTwoFactor = kDefaultLineWinFactor;
    m_fStateThreeFactor = kDefaultLineWinFactor;
}

bool MultiStepCentralStickyWildSideExperienceRatesService::init() {
    setDefaults();
    s_pInstance = this;
    pollServer();
    return true;
}

void MultiStepCentralStickyWildSideExperienceRatesService::pollServer() {
    TaskManager* tasks = TaskManager::getTaskManager();
    // Without a task manager no request goes out, and the defaults from init() stay in force.
    if (!tasks) return;
    tasks->requestServerConstants(
        g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), g_sCurrentTheme, this,
        callfuncO_selector(MultiStepCentralStickyWildSideExperienceRatesService::responsePollServer));
}

void MultiStepCentralStickyWildSideExperienceRatesService::responsePollServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document,
                           "MultiStepCentralStickyWildSideExperienceRatesService::responsePollServer")) {
        return;
    }
    // Locals first: a reply that fails at its fifth member must not leave the first four behind in
    // the members.
    int linesForStateTwo = 0;
    int linesForStateThree = 0;
    int spinsInThirdState = 0;
    float stateTwoFactor = 0.f;
    float stateThreeFactor = 0.f;
    if (!readCount(document, kLinesForStateTwoKey, linesForStateTwo) ||
        !readCount(document, kLinesForStateThreeKey, linesForStateThree) ||
        !readCount(document, kSpinsInThirdStateKey, spinsInThirdState) ||
        !readFactor(document, kStateTwoFactorKey, stateTwoFactor) ||
        !readFactor(document, kStateThreeFactorKey, stateThreeFactor)) {
        SmartLogger::log("%s - a member is missing, of the wrong type or out of range; %d, %d, %d, %f, %f kept", kWhere,
                         m_nLinesForStateTwo, m_nLinesForStateThree, m_nSpinsInThirdState,
                         static_cast<double>(m_fStateTwoFactor), static_cast<double>(m_fStateThreeFactor));
        return;
    }
    // Equal numbers are refused too: 100 and 100 would make the difference 0, while 100 and 101
    // pass.
    if (linesForStateThree <= linesForStateTwo) {
        SmartLogger::log("%s - the lines for state three (%d) are not above those for state two (%d); %d, %d kept",
                         kWhere, linesForStateThree, linesForStateTwo, m_nLinesForStateTwo, m_nLinesForStateThree);
        return;
    }
    m_nLinesForStateTwo = linesForStateTwo;
    m_nLinesForStateThree = linesForStateThree;
    m_nSpinsInThirdState = spinsInThirdState;
    m_fStateTwoFactor = stateTwoFactor;
    m_fStateThreeFactor = stateThreeFactor;
}

// Steps count from 0 and states from one, so step 1 is state two. Step 0, or a number out of
// range, gets the neutral factor 1.
float MultiStepCentralStickyWildSideExperienceRatesService::getLineWinFactorForStep(int step) const {
    if (step == 2) return m_fStateThreeFactor;
    if (step == 1) return m_fStateTwoFactor;
    return 1.f;
}
