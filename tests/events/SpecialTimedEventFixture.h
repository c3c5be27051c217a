/*
 * Lets a test drive special timed events from reply to queue without a network. A test builds
 * event objects as JSON, joins them into a poll body and hands that to the manager's reply
 * handler; it then answers the pictures of the events that are loading, and compares the ids in
 * the loading list and in the active queue. The manager is a shared object that outlives a single
 * test, so its events are removed before and after each one. Replies have to come before pictures,
 * because the picture helpers work on events the manager already holds.
 */
#pragma once
// Special timed events made from the server's reply, with their picture downloads answered by the test (a
// picture's bytes, bytes that are no picture, or a failed transfer), on the deterministic clock.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "renderer/Image.h"
#include "support/GameTest.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"

namespace qxtest {

class SpecialTimedEventFixture : public GameTest {
protected:
    // Good and Broken both arrive as a finished download and differ only in their bytes; Failed
    // reaches the event as a null pointer.
    enum class Picture { Good, Broken, Failed };

    void SetUp() override {
        GameTest::SetUp();
        manager()->removeAllEvents();
    }
    void TearDown() override {
        // Events go before the base class takes down what it set up.
        manager()->removeAllEvents();
        GameTest::TearDown();
    }
    static SpecialTimedEventManager* manager() { return SpecialTimedEventManager::sharedManager(); }

    // One event object of the reply, member by member (values as JSON text), in a fixed order.
    struct EventJson {
        explicit EventJson(const std::string& uuid) {
            // A vector of pairs and not a map, so the members are written in this order. The uuid
            // also goes into the name and both picture addresses, which keeps two events apart.
            members = {{"event_name", "\"name " + uuid + "\""},
                       {"UUID", "\"" + uuid + "\""},
                       {"indication_appears_at", R"(["INDICATION_APPEARS_AT_MACHINE"])"},
                       {"event_type", "\"EVENT_TYPE_DOUBLE_XP\""},
                       {"remaining_duration", "3600"},
                       {"update_frequency", "1"},
                       {"special_multiplier", "2"},
                       {"popup_image_url", "\"http://127.0.0.1:9/pop_n." + uuid + ".png\""},
                       {"icon_image_url", "\"http://127.0.0.1:9/icon_n." + uuid + ".png\""}};
        }
        // Replaces a value in place or appends a new member, so a key is never doubled. The value
        // is raw JSON and needs its own quotes if it is a text; type() adds them.
        EventJson& with(const std::string& key, const std::string& value) {
            for (auto& member : members) {
                if (member.first == key) {
                    member.second = value;
                    return *this;
                }
            }
            members.emplace_back(key, value);
            return *this;
        }
        EventJson& type(const std::string& kind) { return with("event_type", "\"" + kind + "\""); }
        EventJson& without(const std::string& key) {
            for (size_t i = 0; i < members.size(); ++i) {
                // After an erase the loop steps over the element that moved up, which does no harm
                // because keys are unique here.
                if (members[i].first == key) members.erase(members.begin() + static_cast<long>(i));
            }
            return *this;
        }
        // Implicit, so that an EventJson can stand directly in the list given to reply().
        operator std::string() const {
            std::string json = "{";
            for (size_t i = 0; i < members.size(); ++i)
                json += (i ? ",\"" : "\"") + members[i].first + "\":" + members[i].second;
            return json + "}";
        }
        std::vector<std::pair<std::string, std::string>> members;
    };
    static std::string eventJson(const std::string& uuid, const std::string& type = "EVENT_TYPE_DOUBLE_XP",
                                 const std::string& places = R"(["INDICATION_APPEARS_AT_MACHINE"])") {
        return EventJson(uuid).type(type).with("indication_appears_at", places);
    }
    static std::string reply(const std::vector<std::string>& events) {
        std::string body = R"({"active_events":[)";
        for (size_t i = 0; i < events.size(); ++i) body += (i ? "," : "") + events[i];
        return body + "]}";
    }
    void answer(const std::string& body, int status = 200) {
        // Holds the response for the length of the handler's call.
        qx::RefPtr<HttpResponse> response(HttpResponse::create(status, body, SpecialTimedEventManager::kPollTag));
        manager()->onPollReply(response.get());
    }
    // The download's answer for one picture of the event.
    void deliver(SpecialTimedEvent* event, bool popup, Picture picture) {
        ImageParameters* params = nullptr;
        if (picture != Picture::Failed) {
            const std::string bytes = picture == Picture::Good ? pngBytes() : std::string("not a picture");
            // Made with new, so this function owns a reference and gives it back once the handler
            // has returned.
            params = new ImageParameters(writablePath() + (popup ? "pop_" : "icon_") + event->getUniqueID() + ".png", 1,
                                         "", bytes);
        }
        if (popup)
            event->onPopupImageDownloaded(params);
        else
            event->onIconImageDownloaded(params);
        if (params) params->release();
    }
    // Both pictures of every loading event (a copy: events leave the list as they finish).
    void deliverAll(Picture popup = Picture::Good, Picture icon = Picture::Good) {
        const std::vector<SpecialTimedEvent*> loading = manager()->getLoadingEvents();
        // The references keep each event alive even if the manager drops it when its first picture
        // is answered.
        std::vector<qx::RefPtr<SpecialTimedEvent>> held(loading.begin(), loading.end());
        for (const auto& event : held) {
            if (!event->isPopupStepDone()) deliver(event.get(), true, popup);
            // Asked only after the popup's answer, so it sees what that changed; a picture already
            // dealt with is not answered twice.
            if (!event->isIconStepDone()) deliver(event.get(), false, icon);
        }
    }
    // Keeps the list's order, so a test can check order and content in one comparison.
    static std::vector<std::string> ids(const std::vector<SpecialTimedEvent*>& events) {
        std::vector<std::string> out;
        for (SpecialTimedEvent* event : events) out.push_back(event->getUniqueID());
        return out;
    }
    static std::vector<std::string> queueIds() { return ids(manager()->getActiveSpecialEvents()); }
    static std::vector<std::string> loadingIds() { return ids(manager()->getLoadingEvents()); }
};

}  // namespace qxtest
