#pragma once

#include <string>

// The general float format: up to 15 significant digits, no trailing zeros, an exponent only where fixed notation
// would need more digits (1E20, 1.5E-6).
std::string FloatToStr(double value, char decimalSeparator = '.');

// The general format with the locale's separator and a blank between groups of three digits before it.
std::string FloatToStrGrouped(double value);

// `value` rounded to `decimals` places (halves to even) in the general format with the locale's separator.
std::string RoundToStr(int decimals, bool grouping, double value);

// `value` rounded to `decimals` places, each step by ten stored as a double, as RoundToStr does.
double RoundToDecimals(int decimals, double value);

// The same with a separator of the caller's choice.
std::string RoundToText(int decimals, double value, char decimalSeparator);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);
