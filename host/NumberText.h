#pragma once
// Numbers the host reads from its command line and its session scripts. The whole text must be the number
// (no blanks, no sign '+', no hexadecimal, nothing after it), finite and within the range given; anything
// else is refused, where atoi and atof would read "abc" as 0 and "99999999999" as some other number.

#include <string>

namespace host {

// The longest run of 1/60 s frames a command or an option asks for: its frame count must fit an int.
constexpr double kMaxFrameSeconds = 35791394.0;

// A whole decimal number from min to max.
bool readWholeNumber(const std::string& text, long long min, long long max, long long& out);
// A finite decimal number from min to max (an exponent is allowed: "1e3").
bool readRealNumber(const std::string& text, double min, double max, double& out);

}  // namespace host
