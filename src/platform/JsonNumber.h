#pragma once

#include <string>

// A double as our JSON writes it: the shortest text that reads back exactly; -0 as "-0.0" (a bare
// "-0" would read back as the integer 0 and lose its sign); nan, inf and -inf as the strings "nan",
// "inf" and "-inf", which JSON has no numbers for.
std::string JsonNumber(double value);
