/*
 * Draws random cards without repeats and decides by the server's odds whether the player may win.
 * Each draw is copied from one of two fixed colour halves to the end of drawnCards, whose first
 * drawnCount entries are the record that later draws and checks scan. A discard blanks its entry
 * and a forced-loss match shortens the record; both let the card come up again. The two checks on
 * the last entry belong directly after a draw, before another changes the record.
 */
#include "casino_games/video_poker/VideoPokerDeck.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "VideoPokerDeck::pollServerResponse";

// The bounds are drawn from on every card and every hand: their constants are worked out once.
const RandomBound& indexBound() {
    static const RandomBound bound(VideoPokerDeck::kHalfSize);
    return bound;
}

const RandomBound& percentBound() {
    static const RandomBound bound(100);
    return bound;
}

// The base address and an endpoint with exactly one "/" between them, whether the base ends with one or not.
std::string joinAddress(const std::string& base, const char* endpoint) {
    if (!base.empty() && base.back() == '/') return base + endpoint;
    return base + "/" + endpoint;
}

// A whole number in int range from a JSON integer or a text holding only one (the server's PHP may quote
// its numbers). Decimals, other texts and other types are no odds.
bool readWholeNumber(const rapidjson::Value& value, int& out) {
    if (value.IsNumber()) return ReplyReader::readWhole(value, INT_MIN, INT_MAX, out);
    if (!value.IsString() || value.GetStringLength() == 0 || value.GetStringLength() > 12) return false;
    const std::string text(value.GetString(), value.GetStringLength());
    // strtol would pass over leading blanks: only a sign or a digit may start the text.
    if (text[0] != '-' && text[0] != '+' && (text[0] < '0' || text[0] > '9')) return false;
    char* end = nullptr;
    // strtol reports overflow through errno and never clears it, so it is cleared first. The end
    // test rejects "8.5", where parsing stops at the point, and a lone "-"; the int range is
    // tested separately because long may be wider.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || number < INT_MIN || number > INT_MAX) return false;
    out = static_cast<int>(number);
    return true;
}

// One odds key: a whole number replaces the value; absent or null keeps it; anything else keeps it, logged.
void readOddsKey(const rapidjson::Value& root, const char* key, int& value) {
    auto member = root.FindMember(key);
    if (member == root.MemberEnd() || member->value.IsNull()) {
        SmartLogger::log("%s - no \"%s\", kept %d", kWhere, key, value);
        return;
    }
    int read = 0;
    if (!readWholeNumber(member->value, read)) {
        SmartLogger::log("%s - \"%s\" is no whole number, kept %d", kWhere, key, value);
        return;
    }
    value = read;
}

}  // namespace

VideoPokerDeck* VideoPokerDeck::create() {
    auto* deck = new (std::nothrow) VideoPokerDeck();
    if (deck && deck->init()) {
        deck->autorelease();
        // Asked only once the defaults stand, so the deck can be played while the reply is on its
        // way or if none comes.
        deck->pollServer();
        return deck;
    }
    delete deck;
    return nullptr;
}

bool VideoPokerDeck::init() {
    initCardArrays();
    resetsSincePoll = 0;
    loadDefaults();
    return true;
}

// Index i holds value i + 1 of the first suit, i + 13 the same value of the second: red 0 is the
// ace of diamonds, red 25 the king of hearts.
void VideoPokerDeck::initCardArrays() {
    for (int i = 0; i < 13; ++i) {
        redCards[i] = {VP_CARD_SHAPE_DIAMONDS, VP_CARD_COLOR_RED, i + 1};
        redCards[i + 13] = {VP_CARD_SHAPE_HEARTS, VP_CARD_COLOR_RED, i + 1};
        blackCards[i] = {VP_CARD_SHAPE_CLUBS, VP_CARD_COLOR_BLACK, i + 1};
        blackCards[i + 13] = {VP_CARD_SHAPE_SPADES, VP_CARD_COLOR_BLACK, i + 1};
    }
    freeAllSlots();
}

void VideoPokerDeck::freeAllSlots() {
    // No card has the value -1, so a freed slot equals none of them.
    for (VP_CARD& slot : drawnCards) slot.value = -1;
    drawnCount = 0;
}

void VideoPokerDeck::loadDefaults() {
    loseHandProbability = kDefaultLoseHandProbability;
    loseDoubleProbability = kDefaultLoseDoubleProbability;
}

void VideoPokerDeck::pollServer() {
    TaskManager::getTaskManager()->postURL(
        joinAddress(g_baseApiUrl, kOddsEndpoint), Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag,
        this, callfuncO_selector(VideoPokerDeck::pollServerResponse), TaskManager::POOL_REQUESTS);
}

void VideoPokerDeck::pollServerResponse(Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) {
        SmartLogger::log("%s - no reply, odds kept", kWhere);
        return;
    }
    if (response->getStatus() != 200) {
        loadDefaults();
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "VideoPokerDeck::pollServerResponse")) {
        LoadingManager::sharedLoadingManager()->stopLoading();
        return;
    }
    // The two keys are applied separately, so a bad or absent one does not hold back the other.
    readOddsKey(document, "loseHandProbability", loseHandProbability);
    readOddsKey(document, "loseDoubleProbability", loseDoubleProbability);
}

String* VideoPokerDeck::GetCardName(const VP_CARD& card) {
    static const char* const kFormats[] = {"%d_hearts", "%d_diamonds", "%d_clubs", "%d_spades"};
    if (card.shape < 0 || card.shape > 3) return nullptr;
    return String::createWithFormat(kFormats[card.shape], card.value);
}

VP_CARD VideoPokerDeck::GetCardAtIndex(int index, bool red) const {
    if (index < 0 || index >= kHalfSize) {
        SmartLogger::log("VideoPokerDeck::GetCardAtIndex - index %d outside the half", index);
        index = std::clamp(index, 0, kHalfSize - 1);
    }
    return red ? redCards[index] : blackCards[index];
}

// Tries cards until one is not in the record. An index below 26 and one bit for the colour reach
// all 52 cards; since the list is reset at 51, at most 50 are recorded on entry and a free card is
// left to find.
VP_CARD VideoPokerDeck::GenerateRandomCard() {
    VP_CARD candidate;
    bool recorded = true;
    while (recorded) {
        const uint32_t index = RandomSource::nextBelow(indexBound());
        const bool red = (RandomSource::next() & 1u) == 0;
        candidate = red ? redCards[index] : blackCards[index];
        recorded = false;
        for (int slot = 0; slot < drawnCount; ++slot) {
            if (drawnCards[slot] == candidate) {
                recorded = true;
                break;
            }
        }
    }
    drawnCards[drawnCount++] = candidate;
    if (drawnCount >= kAutoResetCount) resetDrawnCards();
    return candidate;
}

void VideoPokerDeck::resetDrawnCards() {
    freeAllSlots();
    // The counter is compared before it is raised: eight resets take it from 0 to 8, the ninth
    // sends the request, sets it to 0 and leaves it at 1.
    if (resetsSincePoll == kResetsPerPoll) {
        pollServer();
        resetsSincePoll = 0;
    }
    ++resetsSincePoll;
}

// The draw is 0 to 99 and must be above the odds: at the default 8, draws 0 to 8 lose and 91 of
// 100 win.
bool VideoPokerDeck::getCanUserWinHand() {
    return RandomSource::nextBelow(percentBound()) > static_cast<uint32_t>(loseHandProbability);
}

bool VideoPokerDeck::getCanUserWinDouble() {
    return RandomSource::nextBelow(percentBound()) > static_cast<uint32_t>(loseDoubleProbability);
}

void VideoPokerDeck::removeDrawnCard(const VP_CARD& card) {
    for (int slot = 0; slot < drawnCount; ++slot) {
        if (drawnCards[slot] == card) {
            // The slot is not used again before a reset, so discards still count towards
            // kAutoResetCount.
            drawnCards[slot].value = -1;
            return;
        }
    }
}

// The last slot is left out because it holds the card under test, which would match itself. Suits
// are counted only on slots of another value: for a 5 of hearts, earlier hearts 2, 9, 11 and 13
// bring sameShape to 4 and end the loop.
bool VideoPokerDeck::isSimilarCardExistsInDeck(const VP_CARD& card) {
    const int count = drawnCount;
    if (count - 1 < 1) return false;
    int sameShape = 0;
    bool similar = false;
    // A freed slot keeps the shape of the card it held, so a discarded card still counts for its suit.
    for (int slot = 0; slot < count - 1 && !similar; ++slot) {
        if (drawnCards[slot].value == card.value) {
            similar = true;
        } else if (drawnCards[slot].shape == card.shape && ++sameShape == 4) {
            similar = true;
        }
    }
    // Taking the card back only shortens the count; the next draw overwrites its slot.
    if (similar) drawnCount = count - 1;
    return similar;
}

bool VideoPokerDeck::cardExistsInDeck(const VP_CARD& card) const {
    const int count = drawnCount;
    if (count < 2) return false;
    for (int slot = 0; slot < count - 1; ++slot) {
        if (drawnCards[slot] == card) return true;
    }
    return false;
}

// The slot is clamped to the array, not to drawnCount, so one past the record answers whatever was
// left there.
const VP_CARD& VideoPokerDeck::getDrawnCardAt(int slot) const {
    return drawnCards[std::clamp(slot, 0, kSlotCount - 1)];
}
