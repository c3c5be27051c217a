/*
 * Parses the details reply once, inside the constructor, and copies its members into the public
 * string fields. A single table drives the eleven text members, and the friends count is read
 * last, so a wrong type among the texts also leaves the count empty. The constructor reports
 * failure only through the log: text that isn't a JSON object still yields a usable record with
 * empty fields.
 */
#include "social/FacebookUser.h"

#include <rapidjson/document.h>

#include <climits>

#include "data/ReplyReader.h"
#include "data/SmartLogger.h"

namespace {

// The reading stopped: the two lines that say where. The values themselves are never logged (names,
// e-mail and location are the player's own).
void logStop(int line) {
    SmartLogger::log("JSON Value Exception in: ");
    SmartLogger::log("%s(%i)", __FILE__, line);
}

}  // namespace

FacebookUser::FacebookUser(const std::string& detailsText) {
    rapidjson::Document document;
    if (!ReplyReader::parseObject(detailsText, document)) {
        logStop(__LINE__);
        return;
    }
    // In reply order; the reading stops at the first member of the wrong type.
    static const struct {
        const char* name;
        std::string FacebookUser::*field;
    } kTexts[] = {
        {"uid", &FacebookUser::uid},
        {"name", &FacebookUser::name},
        {"first_name", &FacebookUser::first_name},
        {"last_name", &FacebookUser::last_name},
        {"email", &FacebookUser::email},
        {"sex", &FacebookUser::sex},
        {"pic", &FacebookUser::pic},
        {"pic_square", &FacebookUser::pic_square},
        {"pic_big", &FacebookUser::pic_big},
        {"pic_small", &FacebookUser::pic_small},
        {"current_location", &FacebookUser::current_location},
    };
    // The table's order decides what survives, not the order in the text: with "uid" "7", "name" 5
    // and "email" "a", uid becomes "7", the number stops the loop, and email stays empty.
    for (const auto& text : kTexts) {
        auto member = document.FindMember(text.name);
        if (member == document.MemberEnd() || member->value.IsNull()) continue;
        if (!member->value.IsString()) {
            logStop(__LINE__);
            return;
        }
        (this->*text.field).assign(member->value.GetString(), member->value.GetStringLength());
        SmartLogger::log("FacebookUser: %s", text.name);
    }
    auto friends = document.FindMember("friends_installed");
    if (friends == document.MemberEnd() || friends->value.IsNull()) return;
    int count = 0;
    // A count of 12 is stored as "12"; a missing or null count leaves the field empty, which
    // differs from "0".
    if (!ReplyReader::readWhole(friends->value, INT_MIN, INT_MAX, count)) {
        logStop(__LINE__);
        return;
    }
    friends_installed = std::to_string(count);
    SmartLogger::log("FacebookUser: %s", "friends_installed");
}

std::string FacebookUser::getFullName() const {
    // Both parts are needed: with only a first name held, the result is the name field, even if
    // that is empty.
    if (!first_name.empty() && !last_name.empty()) return first_name + " " + last_name;
    return name;
}
