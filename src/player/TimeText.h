#pragma once
// Texts the player shows for times and numbers.
#include <locale>
#include <string>

namespace orbitone {

// Seconds as "m:ss", "h:m:ss" or "d:h:m:ss" (only the hours decide whether the short form is
// used), after rounding to the nearest millisecond.
std::string FormatTimeText(float seconds);

// A number in the general format of the user's locale: up to 7 significant digits, no
// trailing zeros, the locale's decimal separator (1 -> "1", 1.08 -> "1.08", or "1,08" where
// a comma separates decimals). No digit grouping, as the general format has none.
std::string FormatGeneralNumber(float value);
std::string FormatGeneralNumber(float value, const std::locale& locale);

// The locale the environment names for numbers (LC_ALL, LC_NUMERIC, LANG), read once; "C"
// when it names none, or one this system does not have.
const std::locale& UserLocale();

}  // namespace orbitone
