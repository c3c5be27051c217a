#pragma once
// The compiled-in lists behind AppSettings' feature machine lists: ordered tag lists, where the order is
// what callers see, and the report names of the machine-specific bonus games.

#include <map>
#include <string>
#include <vector>

class FeatureMachineListTable {
public:
    FeatureMachineListTable() = delete;

    // The machines with a flying gem (and, the same list, a flying gem sack) until the server sends its own.
    static const std::vector<std::string>& defaultFlyingGemMachines();
    // Machines with a bonus game of their own, in the order they are compared.
    static const std::vector<std::string>& themeSpecificBonusMachines();
    // Machine tag to the name its finished bonus is reported under. "christmas" and "kronos_mystery" have a
    // bonus of their own but no entry: their bonus kinds are chosen by the bonus selection.
    static const std::map<std::string, std::string>& themeSpecificBonusTags();
    static const std::vector<std::string>& adventureMapTags();
    static const std::vector<std::string>& tournamentMachines();
    // The machines whose coin flying sack comes as the teleporting sack.
    static const std::vector<std::string>& teleportingSackMachines();
};
