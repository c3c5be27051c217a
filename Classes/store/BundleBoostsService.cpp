#include "store/BundleBoostsService.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "net/TaskManager.h"
#include "nodes/Layer.h"
#include "sprites/Sprite.h"
#include "store/HourlyCollectBundleBoost.h"
#include "store/ScratchCardBundleBoost.h"
#include "store/ScratchCardBundleBoostLayer.h"
#include "store/ScratchOffFeature.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kTimerKey = "BundleBoostsService:status";
constexpr const char* kImageFolder = "Others/BundleBoost/";
constexpr const char* kBadgeFont = "Miso_Yellow_Coins";

BundleBoostsService* g_sharedService = nullptr;

const rapidjson::Value& member(const rapidjson::Value& object, const char* key) {
    static const rapidjson::Value none;
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? none : it->value;
}

// A number of the reply as a number object: an integer keeps its exact 64-bit value, a fraction or a numeric
// text keeps its double (so a later check sees a fraction); nullptr for anything else.
qx::Number* numberOf(const rapidjson::Value& value) {
    int64_t exact = 0;
    double decimal = 0.0;
    if (ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, exact)) {
        auto* number = new (std::nothrow) qx::Number(qx::Number::clampToInt(exact), static_cast<double>(exact), exact);
        if (number) number->autorelease();
        return number;
    }
    if (ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, decimal)) return qx::Number::create(decimal);
    if (value.IsString()) {
        const char* text = value.GetString();
        char* end = nullptr;
        const double parsed = std::strtod(text, &end);
        if (end == text) return nullptr;
        return qx::Number::create(parsed);
    }
    return nullptr;
}

// The value under the key when it is a whole number from 1 up to max (a text holding one counts).
bool wholeFromOne(qx::Dictionary* parameters, const char* key, double max, long long& out) {
    double number = 0.0;
    if (!ParseUtils::readNumber(parameters, key, 1.0, max, number) || std::floor(number) != number) return false;
    out = OutsideNumber::toInt64(number);
    return true;
}

constexpr const char* kScratchCardBadge = "bundleBoostScratchCardIndication";
constexpr const char* kHourlyCollectBadge = "bundleBoostHourlyCollectIndication";

std::string boostImage(const std::string& image) {
    return Tools::imageNameForName(std::string(kImageFolder) + image);
}

qx::Sprite* boostSprite(const std::string& image) {
    return qx::Sprite::create(boostImage(image));
}

// The multiplier written on a sprite, at 0.58 of its width and 0.45 of its height.
void addMultiplierLabel(qx::Sprite* sprite, const char* format, int multiplier) {
    char text[32];
    std::snprintf(text, sizeof text, format, multiplier);
    qx::LabelBMFont* label = qx::LabelBMFont::create(text, Tools::fontNameForName(kBadgeFont));
    if (!label) return;
    const qx::Size& size = sprite->getContentSize();
    label->setPosition(size.width * 0.58f, size.height * 0.45f);
    sprite->addChild(label, 1);
}

int multiplierOf(qx::Dictionary* parameters) {
    return qx::Number::truncateToInt(ParseUtils::parseDouble(parameters, "multiplier"));
}

}  // namespace

// ---- the service ------------------------------------------------------------------------------------------

BundleBoostsService* BundleBoostsService::sharedService() {
    if (!g_sharedService) {
        g_sharedService = create();
        if (g_sharedService) g_sharedService->retain();
    }
    return g_sharedService;
}

BundleBoostsService* BundleBoostsService::create() {
    auto* service = new (std::nothrow) BundleBoostsService();
    if (service && service->init()) {
        service->autorelease();
        return service;
    }
    delete service;
    return nullptr;
}

bool BundleBoostsService::init() {
    _started = false;
    return true;
}

BundleBoostsService::~BundleBoostsService() {
    qx::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
    removeAllBoosts();
}

std::string BundleBoostsService::BoostTypeToString(int type) {
    switch (type) {
        case BUNDLE_BOOST_TYPE_HOURLY_COLLECT:
            return "hourly_collect";
        case BUNDLE_BOOST_TYPE_SCRATCH_CARD:
            return "scratch_card";
        default:
            return "no_boost";
    }
}

BUNDLE_BOOST_TYPE BundleBoostsService::BoostStringToType(const std::string& text) {
    if (text == "hourly_collect") return BUNDLE_BOOST_TYPE_HOURLY_COLLECT;
    if (text == "scratch_card") return BUNDLE_BOOST_TYPE_SCRATCH_CARD;
    return BUNDLE_BOOST_TYPE_NO_BOOST;
}

void BundleBoostsService::startService() {
    if (_started) return;
    _started = true;
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(BundleBoostsService::onGotPromoByPlacementWithBundleBoost),
                        kGotBoostEvent);
    centre->addObserver(this, notification_selector(BundleBoostsService::onPromoDisplayed), kPromoDisplayedEvent);
    centre->addObserver(this, notification_selector(BundleBoostsService::onUserPurchaseWhileBundleDisplayed),
                        kPurchaseCompletedEvent);
    centre->addObserver(this, notification_selector(BundleBoostsService::onBundleBoostCompleted),
                        BundleBoost::kCompletedEvent);
    qx::Director::getInstance()->getScheduler()->schedule([this](float) { getBundleBoostStatus(); }, this,
                                                          kStatusInterval, false, kTimerKey);
    getBundleBoostStatus();
}

void BundleBoostsService::EndService() {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kGotBoostEvent);
    centre->removeObserver(this, kPromoDisplayedEvent);
    centre->removeObserver(this, kPurchaseCompletedEvent);
    _started = false;
    if (g_sharedService == this) g_sharedService = nullptr;
}

// ---- the list -------------------------------------------------------------------------------------------

HourlyCollectBundleBoost* BundleBoostsService::getActiveHourlyCollectBundleBoost() const {
    for (auto it = _boosts.rbegin(); it != _boosts.rend(); ++it) {
        if ((*it)->getBoostType() == BUNDLE_BOOST_TYPE_HOURLY_COLLECT) {
            if (auto* hourly = dynamic_cast<HourlyCollectBundleBoost*>(*it)) return hourly;
        }
    }
    return nullptr;
}

void BundleBoostsService::appendBoost(BundleBoost* boost) {
    boost->retain();
    _boosts.push_back(boost);
}

void BundleBoostsService::dropBoost(BundleBoost* boost) {
    for (auto it = _boosts.begin(); it != _boosts.end(); ++it) {
        if (*it == boost) {
            _boosts.erase(it);
            boost->release();
            return;
        }
    }
}

void BundleBoostsService::addHourlyCollectBundleBoost(HourlyCollectBundleBoost* boost) {
    if (boost) appendBoost(boost);
}

void BundleBoostsService::removeAllBoosts() {
    std::vector<BundleBoost*> held;
    held.swap(_boosts);
    for (BundleBoost* boost : held) boost->release();
}

bool BundleBoostsService::isBoostTypeAlreadyInPromo(const std::string& promoId) const {
    for (BundleBoost* boost : _boosts) {
        if (boost->getPromoId() == promoId) return true;
    }
    return false;
}

bool BundleBoostsService::acceptsParameters(BUNDLE_BOOST_TYPE type, qx::Dictionary* parameters) {
    const std::string promoId = ParseUtils::parseString(parameters, "promoid");
    long long value = 0;
    if (type == BUNDLE_BOOST_TYPE_HOURLY_COLLECT &&
        !wholeFromOne(parameters, "multiplier", ReplyReader::kMaxFactor, value)) {
        SmartLogger::log("BundleBoostsService - boost of promotion %s refused: multiplier %f", promoId.c_str(),
                         ParseUtils::parseDouble(parameters, "multiplier"));
        return false;
    }
    if (type == BUNDLE_BOOST_TYPE_SCRATCH_CARD) {
        const std::string currency = ParseUtils::parseString(parameters, "currency");
        if (!wholeFromOne(parameters, "prize", ReplyReader::kMaxAmount, value) ||
            !ScratchCardBundleBoostLayer::isPrizeCurrency(currency)) {
            SmartLogger::log("BundleBoostsService - boost of promotion %s refused: prize %f in \"%s\"", promoId.c_str(),
                             ParseUtils::parseDouble(parameters, "prize"), currency.c_str());
            return false;
        }
    }
    return true;
}

void BundleBoostsService::CreateBundleFromType(BUNDLE_BOOST_TYPE type, qx::Dictionary* parameters, bool activateNow) {
    if (!parameters) return;
    if (isBoostTypeAlreadyInPromo(ParseUtils::parseString(parameters, "promoid"))) return;
    if (type != BUNDLE_BOOST_TYPE_HOURLY_COLLECT && type != BUNDLE_BOOST_TYPE_SCRATCH_CARD) return;
    if (!acceptsParameters(type, parameters)) return;
    if (type == BUNDLE_BOOST_TYPE_HOURLY_COLLECT) {
        HourlyCollectBundleBoost* boost = HourlyCollectBundleBoost::createWithParameters(parameters);
        if (!boost) return;
        boost->setBoostType(type);
        appendBoost(boost);
        if (activateNow) {
            boost->activate();
        } else {
            boost->decodeBadgeAhead(indicationBadgePictures(type));
        }
        return;
    }
    // A scratch card waits for its purchase, and needs the scratch-card package on the device.
    if (!ScratchOffFeature::isOnDevice()) return;
    ScratchCardBundleBoost* boost = ScratchCardBundleBoost::createWithParameters(parameters);
    if (!boost) return;
    boost->setBoostType(type);
    appendBoost(boost);
    boost->decodeBadgeAhead(indicationBadgePictures(type));
}

// ---- boosts carried by promotions ---------------------------------------------------------------------

void BundleBoostsService::onGotPromoByPlacementWithBundleBoost(qx::Ref* object) {
    auto* parameters = dynamic_cast<qx::Dictionary*>(object);
    if (!parameters) return;
    const std::string typeText = ParseUtils::parseString(parameters, "boost_type");
    const std::string promoId = ParseUtils::parseString(parameters, "promoid");
    const BUNDLE_BOOST_TYPE type = BoostStringToType(typeText);
    if (typeText.empty() || type == BUNDLE_BOOST_TYPE_NO_BOOST) return;
    int64_t remaining = 0;
    if (type == BUNDLE_BOOST_TYPE_HOURLY_COLLECT) {
        long long hours = 0;
        if (!wholeFromOne(parameters, "duration", INT_MAX, hours)) {
            SmartLogger::log("BundleBoostsService - boost of promotion %s refused: duration %d h", promoId.c_str(),
                             ParseUtils::parseInt(parameters, "duration"));
            return;
        }
        remaining = static_cast<int64_t>(hours) * 3600;
    } else {
        const int hours = ParseUtils::parseInt(parameters, "duration");
        remaining = hours > 0 ? static_cast<int64_t>(hours) * 3600 : 0;
    }
    parameters->setObject(qx::Number::createWithLong(remaining), "remaining");
    CreateBundleFromType(type, parameters, false);
}

qx::Sprite* BundleBoostsService::createIndicationBadge(BUNDLE_BOOST_TYPE type, qx::Dictionary* parameters) {
    if (type == BUNDLE_BOOST_TYPE_SCRATCH_CARD) return boostSprite(kScratchCardBadge);
    if (type != BUNDLE_BOOST_TYPE_HOURLY_COLLECT) return nullptr;
    qx::Sprite* badge = boostSprite(kHourlyCollectBadge);
    if (badge) addMultiplierLabel(badge, "x%d", multiplierOf(parameters));
    return badge;
}

std::vector<std::string> BundleBoostsService::indicationBadgePictures(BUNDLE_BOOST_TYPE type) {
    if (type == BUNDLE_BOOST_TYPE_SCRATCH_CARD) return {boostImage(kScratchCardBadge)};
    if (type == BUNDLE_BOOST_TYPE_HOURLY_COLLECT) return {boostImage(kHourlyCollectBadge)};
    return {};
}

void BundleBoostsService::onPromoDisplayed(qx::Ref* object) {
    auto* info = dynamic_cast<qx::Dictionary*>(object);
    if (!info) return;
    auto* popup = dynamic_cast<qx::Layer*>(info->objectForKey("layer"));
    const std::string promoId = ParseUtils::parseString(info, "promoid");
    if (!popup) return;
    const std::vector<BundleBoost*> boosts = _boosts;
    for (BundleBoost* boost : boosts) {
        if (boost->getPromoId() == promoId && !boost->isActive()) attachBundleToPromo(boost, popup);
    }
}

void BundleBoostsService::attachBundleToPromo(BundleBoost* boost, qx::Layer* popup) {
    if (!boost || !popup) return;
    qx::Dictionary* parameters = boost->getParameters();
    const bool allInOne = ParseUtils::parseInt(parameters, "offer_type") == kAllInOneOfferType;
    qx::Sprite* badge = createIndicationBadge(boost->getBoostType(), parameters);
    boost->setIndicationBadge(badge);
    const qx::Size& size = popup->getContentSize();
    auto place = [&](float x, float y) {
        if (!badge) return;
        badge->setScale(0.37f);
        badge->setPosition(size.width * x, size.height * y);
        popup->addChild(badge, 3);
    };
    if (auto* sliding = dynamic_cast<VipSlidingPromoLayer*>(popup)) {
        if (allInOne) {
            sliding->addBoostPatchAllInOne(parameters);
        } else {
            place(1.075f, 0.43f);
        }
    } else if (auto* single = dynamic_cast<SinglePackPromoLayer*>(popup)) {
        if (allInOne) {
            single->addBoostPatchAllInOne(parameters);
        } else {
            place(0.175f, 0.51f);
        }
    }
    boost->setBundleBoostParentNode(popup->getParent());
}

// ---- activation ---------------------------------------------------------------------------------------

void BundleBoostsService::onUserPurchaseWhileBundleDisplayed(qx::Ref* object) {
    auto* text = dynamic_cast<qx::String*>(object);
    if (!text) return;
    const std::string promoId = text->getString();
    const std::vector<BundleBoost*> boosts = _boosts;
    for (BundleBoost* boost : boosts) {
        if (boost->getPromoId() != promoId) continue;
        if (boost->isActive()) break;
        boost->activate();
        reportBundleBoostStatus(boost);
    }
}

void BundleBoostsService::reportBundleBoostStatus(BundleBoost* boost) {
    if (!boost) return;
    qx::Dictionary* parameters = boost->getParameters();
    const std::string typeText = ParseUtils::parseString(parameters, "boost_type");
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // The experience total to the nearest whole number, halves away from zero (0 for a value beyond 64 bits).
    const double total = g_rSumTotalBet;
    fields["score"] = std::to_string(std::isfinite(total) && std::fabs(total) < 9.2e18 ? std::llround(total) : 0LL);
    char number[64];
    fields["openid"] = Tools::getIMEI();
    fields["boost_type"] = BoostTypeToString(boost->getBoostType());
    fields["promoid"] = boost->getPromoId();
    if (typeText == "hourly_collect") {
        fields["duration"] = std::to_string(ParseUtils::parseInt(parameters, "duration"));
        std::snprintf(number, sizeof number, "%.6f", ParseUtils::parseDouble(parameters, "multiplier"));
        fields["multiplier"] = number;
    } else if (typeText == "scratch_card") {
        fields["duration"] = "0";
        fields["prize"] = std::to_string(ParseUtils::parseLongLong(parameters, "prize"));
        fields["currency"] = ParseUtils::parseString(parameters, "currency");
    }
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kReportEndpoint, Tools::mapToPOST(fields), kRequestTag, this,
                                           callfuncO_selector(BundleBoostsService::responseReportBundleBoostStatus),
                                           TaskManager::POOL_REQUESTS);
}

void BundleBoostsService::responseReportBundleBoostStatus(qx::Ref* /*reply*/) {}

void BundleBoostsService::onBundleBoostCompleted(qx::Ref* object) {
    auto* info = dynamic_cast<qx::Dictionary*>(object);
    const std::string promoId = ParseUtils::parseString(info, "promoid");
    if (promoId.empty()) return;
    for (BundleBoost* boost : _boosts) {
        if (boost->getPromoId() != promoId) continue;
        if (boost->isActive()) {
            // The popup that posted the completion may still be running its own callback: the boost (and
            // with it the popup) goes at the end of the frame.
            boost->retain();
            boost->autorelease();
            boost->deactivate();
            dropBoost(boost);
        }
        return;
    }
}

// ---- the status poll ----------------------------------------------------------------------------------

void BundleBoostsService::getBundleBoostStatus() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kStatusEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kRequestTag, this,
        callfuncO_selector(BundleBoostsService::responseGetBundleBoostStatus), TaskManager::POOL_REQUESTS);
}

void BundleBoostsService::responseGetBundleBoostStatus(qx::Ref* reply) {
    static constexpr const char* kWhere = "BundleBoostsService::responseGetBundleBoostStatus";
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;
    const rapidjson::Value& list = member(document, "active_bundle_boosts");
    if (!list.IsArray()) {
        if (!list.IsNull()) SmartLogger::log("%s - \"active_bundle_boosts\" is not a list", kWhere);
        return;
    }
    if (list.Empty()) return;
    // The walk ends at the first entry that is no boost (null, not an object, or without a type).
    std::vector<const rapidjson::Value*> entries;
    for (const rapidjson::Value& entry : list.GetArray()) {
        if (!entry.IsObject() || ParseUtils::parseDocumentString(member(entry, "boost_type"), "").empty()) break;
        entries.push_back(&entry);
    }
    std::vector<std::string> promoIds;
    for (const rapidjson::Value* entry : entries) {
        std::string promoId = ParseUtils::parseDocumentString(member(*entry, "promoid"), "");
        if (!promoId.empty()) promoIds.push_back(std::move(promoId));
    }
    handleActiveBundles(promoIds);
    for (const rapidjson::Value* entry : entries) {
        const rapidjson::Value& boost = *entry;
        const std::string typeText = ParseUtils::parseDocumentString(member(boost, "boost_type"), "");
        const std::string currency = ParseUtils::parseDocumentString(member(boost, "currency"), "");
        const std::string promoId = ParseUtils::parseDocumentString(member(boost, "promoid"), "");
        qx::Number* prize = numberOf(member(boost, "prize"));
        qx::Number* multiplier = numberOf(member(boost, "multiplier"));
        qx::Number* duration = numberOf(member(boost, "duration"));
        qx::Number* remaining = numberOf(member(boost, "remaining"));

        qx::Dictionary* parameters = qx::Dictionary::create();
        parameters->setObject(qx::String::create(typeText), "boost_type");
        if (!currency.empty()) parameters->setObject(qx::String::create(currency), "currency");
        // Each number through the checked step; a boost whose prize or multiplier is unsound is refused when
        // it is created (acceptsParameters).
        double number = 0.0;
        if (prize && (!ParseUtils::readNumber(prize, 0.0, DBL_MAX, number) || number > 0))
            parameters->setObject(prize, "prize");
        if (!multiplier || !ParseUtils::readNumber(multiplier, -DBL_MAX, DBL_MAX, number)) number = 0.0;
        parameters->setObject(qx::Double::create(number), "multiplier");
        const int hours = duration ? ParseUtils::getIntegerFromCCObject(duration) : 0;
        parameters->setObject(qx::Number::createWithInt(hours == ParseUtils::MISSING ? 0 : hours), "duration");
        if (!promoId.empty()) parameters->setObject(qx::String::create(promoId), "promoid");
        const long long seconds = remaining ? ParseUtils::getLongLongFromCCObject(remaining) : 0;
        parameters->setObject(qx::Number::createWithLong(seconds > 0 ? seconds : 0), "remaining");
        CreateBundleFromType(BoostStringToType(typeText), parameters, true);
    }
}

void BundleBoostsService::handleActiveBundles(const std::vector<std::string>& promoIds) {
    if (promoIds.empty()) return;
    std::vector<BundleBoost*> kept;
    for (BundleBoost* boost : _boosts) {
        for (const std::string& promoId : promoIds) {
            if (boost->getPromoId() == promoId) {
                kept.push_back(boost);
                break;
            }
        }
    }
    clearActiveBundles(kept);
}

void BundleBoostsService::clearActiveBundles(const std::vector<BundleBoost*>& kept) {
    std::vector<BundleBoost*> gone;
    for (BundleBoost* boost : _boosts) {
        if (!boost->isActive()) continue;
        bool isKept = false;
        for (BundleBoost* keep : kept) isKept = isKept || keep == boost;
        // A scratch card whose popup is open stays until its prize is collected.
        auto* card = dynamic_cast<ScratchCardBundleBoost*>(boost);
        if (!isKept && !(card && card->isPopupOpen())) gone.push_back(boost);
    }
    for (BundleBoost* boost : gone) {
        boost->retain();
        boost->autorelease();
        boost->deactivate();
        dropBoost(boost);
    }
}
