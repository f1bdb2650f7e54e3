#pragma once

// A large order of one window, as the host tests build it from data/examples/FirstWindow.json.

#include <nlohmann/json.hpp>

// The first window copied lCopies times, as a large order of one window is: copy k's ids are the
// window's plus 1000 k, and each of its bars takes an optimisation number of its own, the window's plus
// 5 k, in a cycle within the 1 to 9999 a head line holds (9995 numbers: a number always stands for
// the same position, and 1999 copies follow each other before a number comes again).
nlohmann::json CopiedWindow(long lCopies);
