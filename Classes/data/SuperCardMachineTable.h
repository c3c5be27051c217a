#pragma once
// The machines that take part in super cards: spins on them can win cards.

#include <set>
#include <string>

namespace SuperCardMachineTable {

// Whole, case-sensitive theme tags.
const std::set<std::string>& machines();

}  // namespace SuperCardMachineTable
