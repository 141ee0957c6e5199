#pragma once
// Texts the player shows for times and numbers.
#include <string>

namespace orbitone {

// Seconds as "m:ss", "h:m:ss" or "d:h:m:ss" (only the hours decide whether the short form is
// used), after rounding to the nearest millisecond.
std::string FormatTimeText(float seconds);

// A number in the general format: up to 7 significant digits, no trailing zeros (1 -> "1",
// 1.08 -> "1.08").
std::string FormatGeneralNumber(float value);

}  // namespace orbitone
