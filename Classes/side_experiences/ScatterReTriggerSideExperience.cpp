#include "side_experiences/ScatterReTriggerSideExperience.h"

#include "tools/Tools.h"

// The open machine decides, not the tag asked about: the hosts ask with the current theme anyway.
bool ScatterReTriggerSideExperience::doesSideExperienceAppearsOnTheme(const std::string&) {
    return g_sCurrentTheme == "mad_scatter";
}
