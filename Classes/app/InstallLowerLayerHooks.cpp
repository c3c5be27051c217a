#include "app/InstallLowerLayerHooks.h"

#include "data/EventReports.h"
#include "net/PackageDownloadHooks.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

void installLowerLayerHooks() {
    EventReports::Senders senders;
    senders.text = [](const std::string& eventTag, const std::string& parametersText) {
        AnalyticX::reportQXEvent(eventTag, parametersText);
    };
    senders.dictionary = [](const std::string& eventTag, const std::string& name, qx::Dictionary* parameters) {
        AnalyticX::reportQXEvent(eventTag, name, parameters);
    };
    senders.error = [](const std::string& message) { AnalyticX::reportError(message); };
    EventReports::install(senders);
    PackageDownloadHooks::setThemeDownloadStopped(
        [](const std::string& theme) { Tools::reportThemeDownloadStopped(theme); });
}
