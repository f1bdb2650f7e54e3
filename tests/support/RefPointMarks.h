#pragma once

// The reference-point marks a working's SetRefPointChangeParameter left set, as the tests compare
// them: "AE" (start/end), "RL" (left/right) and "OU" (front/back) in this order, separated by one
// space; empty when none is set.

#include <string>

inline std::string RefPointMarks(bool bStartEnd, bool bLeftRight, bool bFrontBack)
{
    std::string str;
    for (const auto& [bSet, pszMark] : {std::pair{bStartEnd, "AE"}, std::pair{bLeftRight, "RL"}, std::pair{bFrontBack, "OU"}}) {
        if (bSet)
            str += str.empty() ? pszMark : std::string(" ") + pszMark;
    }
    return str;
}
