#pragma once
// The native text-entry dialogs for testers: the game server's address, a player value and the lobby's
// machine search. They exist only in a build with the debug tools; Tools' entries pick the form of the build
// (Tools::hasDebugDialogs()), and a release form refuses every call with one log line and reaches neither
// the Java half nor the sound service.
//
// Both forms are templates so that a test of either build can run the other form too. Game thread only.

#include <string>

#include "data/SmartLogger.h"
#include "platform/jni/JniHelper.h"
#include "tools/SoundHelper.h"

template <bool Available>
class DebugDialogs {
public:
    DebugDialogs() = delete;

    static constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";
    static constexpr const char* kOpenSound = "Sound/AllSound/dialog_debug_open.mp3";

    static void showServerAddress(const std::string& title, const std::string& text) {
        if constexpr (Available) {
            qx::JniHelper::callStaticVoidMethod(kToolsClass, "showEditTextServerIPDialog",
                                                "(Ljava/lang/String;Ljava/lang/String;)V", title, text);
        } else {
            refuse("Tools::showEditTextServerIPDialog");
        }
    }

    // field names the value the tester types ("level").
    static void showSetPlayerData(const std::string& title, const std::string& field) {
        if constexpr (Available) {
            getSharedSoundHelper()->playEffect(kOpenSound);
            qx::JniHelper::callStaticVoidMethod(kToolsClass, "showEditTextDebugSetPlayerDataDialog",
                                                "(Ljava/lang/String;Ljava/lang/String;)V", title, field);
        } else {
            refuse("Tools::showEditTextDebugSetPlayerDataDialog");
        }
    }

    // The machine search of the lobby; the answer comes back as the search text.
    static void showSearchStage(const std::string& title, const std::string& text) {
        if constexpr (Available) {
            getSharedSoundHelper()->playEffect(kOpenSound);
            qx::JniHelper::callStaticVoidMethod(kToolsClass, "showEditTextSearchStageDialog",
                                                "(Ljava/lang/String;Ljava/lang/String;)V", title, text);
        } else {
            refuse("Tools::showEditTextSearchStageDialog");
        }
    }

private:
    static void refuse(const char* caller) {
        SmartLogger::log("%s - debug dialogs are not part of this build", caller);
    }
};
