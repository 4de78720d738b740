// The load pair the load tables store: hours without and with surcharge.
#pragma once

#include <string_view>

namespace core {

// Reads a load pair: "2+1" is 2 hours without and 1 hour with surcharge; "4" is
// 4 and 0; "" is 0 and 0; blanks are ignored and the text is cut to three
// characters first ("2+10" reads as "2+1"). Returns 0 when valid, 1 on a format
// error, in which case both outputs are 0.
int ParseLoadPair(std::string_view text, int& hoursWithoutSurcharge, int& hoursWithSurcharge);

}  // namespace core
