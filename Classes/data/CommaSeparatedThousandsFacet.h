#pragma once
// Number punctuation of every amount shown to the player: ',' between groups of three digits and '.' as the
// decimal point, whatever the device's locale.

#include <locale>
#include <string>

class CommaSeparatedThousandsFacet : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return '.'; }
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};
