#include "social/FacebookUser.h"

#include <rapidjson/document.h>

#include "net/ReplyReader.h"
#include "net/SmartLogger.h"

FacebookUser::FacebookUser(const std::string& detailsText) {
    rapidjson::Document document;
    if (!ReplyReader::parseObject(detailsText, document)) {
        SmartLogger::log("FacebookUser::FacebookUser - Parse Error");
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
    for (const auto& text : kTexts) {
        auto member = document.FindMember(text.name);
        if (member == document.MemberEnd() || member->value.IsNull()) continue;
        if (!member->value.IsString()) {
            SmartLogger::log("FacebookUser::FacebookUser - \"%s\" is not a text: the reading stops", text.name);
            return;
        }
        (this->*text.field).assign(member->value.GetString(), member->value.GetStringLength());
    }
    auto friends = document.FindMember("friends_installed");
    if (friends == document.MemberEnd() || friends->value.IsNull()) return;
    if (!friends->value.IsInt()) {
        SmartLogger::log("FacebookUser::FacebookUser - \"friends_installed\" is not a 32-bit integer");
        return;
    }
    friends_installed = std::to_string(friends->value.GetInt());
}
