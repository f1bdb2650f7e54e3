#pragma once

// CTarmexTools: static operations shared by the records, the workings and the job creator. Nothing here
// keeps state; each section below is one family of helpers.

#include "afx/String.h"

class IMatpotSurfaceData;

class CTarmexTools
{
public:
    // Check strings and macro-number tests ------------------------------------------------------------

    // A short check string of lLength characters over "0123456789ABCDEFGHKLMNOPQRSTUVWXYZ" that tells
    // identical parts and macros apart: the character codes weighted by (position + 1) modulo 15,
    // folded into 15 bits, then five bits per character. An empty text (or a length below 1) gives an
    // empty result. "abc" with 3 gives "EK0".
    static CString GetCrossSum(CString strText, long lLength);

    // The surface field of a bar's head line from the coating names of its inside and outside surface:
    // equal surfaces "%-10.10s" of the name; different ones the first four characters of each name
    // without trailing "/", as "%-4.4s/%4.4s " (always ten characters).
    static CString GetPbzSurface(IMatpotSurfaceData surface);

    // Macros that notch the bar (they decide whether a bar gets a second pass).
    static bool IsNotchWorking(long lMakroNr);
    // Macros that machine in one direction only, so a symmetric bar may have to be turned for them.
    static bool HasRestrictedWorkingDirection(long lMakroNr);
    // Macros whose left and right must not be exchanged when the bar is turned.
    static bool HasRestrictedChangeLeftRightWorkingDirection(long lMakroNr);
};
