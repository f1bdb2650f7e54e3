/*
 * Turns a connection type number into a fixed German trace name with one switch, without asking
 * the host's text table.
 */
#include "working/ConnectionTypeName.h"

CString GetConnectionTypeName(long lConnectionType)
{
    switch (lConnectionType) {
    case 1: return L"stumpf";
    case 2: return L"Gehrung";
    case 3: return L"StumpfDurchgehend";
    case 4: return L"Verstaerkt";
    case 5: return L"FuegEinstand";
    case 6: return L"Durchgehend";
    case 7: return L"Stumpfgeschweisst";
    case 8: return L"TVerbinderProfil";
    case 9: return L"TVerbinderFalz";
    case 10: return L"FuegVStoss";
    case 11: return L"HalbDurchgehend";
    // The numbers jump from 11 to 14 and from 18 to 101; those between, such as 12 or 50, and
    // negative ones end in the default.
    case 14: return L"TVerbinderProfilMitDom";
    case 15: return L"TVerbinderFraesbar";
    case 16: return L"OhneVerbindung";
    case 17: return L"FervoKsVerbinder";
    case 18: return L"Profilstoss";
    case 101: return L"Default";
    default: return L"nicht definiert";
    }
}
