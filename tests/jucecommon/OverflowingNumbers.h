#pragma once

// Texts of numbers whose exponent lies past the range of an int, past that of a double, or just past
// the double's ends: the readers of chunks and parameter texts take none of them.
inline constexpr const char* overflowingNumbers[] { "0.5e99999904632568", "1e4294967296", "1e400", "-1e400", "1e309",
                                                    "0.1e310", "1E+99999999999999999999", "-5e2147483648" };
