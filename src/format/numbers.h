// How the report writes numbers, in its documents and its pictures alike:
// with a decimal point whatever the locale, to the digits each figure is
// shown with, and the system's own constants as its texts write them. A
// layer of its own below both, which do not include each other.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>

namespace format {

std::string digits(double value, std::chars_format style, int precision);

// `value` to five significant digits, as the theory's figures are shown:
// 1.9235, 2528.7, 0.0031624.
std::string five_significant(double value);

// `value` to three significant digits, without an exponent: 31.7, 0.0123, 1230.
std::string three_significant(double value);

// A share as a percentage to three significant digits, "99.6 %", "2.80 %";
// below 0.01 % "< 0.01 %".
std::string percent(double share);

// A constant of the system as its texts write it, one decimal and a plain
// exponent: 5.0E-4, 1.0E-20.
std::string system_exponent(double value);

// The stopping factor, 5.0E-4, and SOR's factor, 1.5, as the texts say them.
std::string stopping_factor();
std::string sor_factor();

// "1 step", "112 steps".
std::string counted(std::size_t count, const std::string& thing);

// "80 by 80", as the pages and pictures name a grid.
std::string sides(int nx, int ny);

}  // namespace format
