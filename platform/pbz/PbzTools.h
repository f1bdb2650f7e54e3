#pragma once

// Predicates and helpers of the machining base library over systems, use cases, kinds and bars. Every
// answer comes from the host's master data (the families of systems, use cases and kinds, the profile
// master's values), never from numbers written into the code: a predicate IsX asks whether its number
// is in the master data's family "X". A later predicate is one line over the same lookups.

#include "afx/String.h"
#include "eav/TVector.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;

class CPbzTools
{
public:
    // Lookups of the master data --------------------------------------------------------------------
    // True when the system with this id is of the family (false for an unknown system).
    static bool IsSystemOfFamily(long lSystem, const wchar_t* pszFamily);
    // True when the use case is of the family (false for an unknown use case).
    static bool IsUseCaseOfFamily(long lUseCase, const wchar_t* pszFamily);
    // True when the kind number (fitting or opening kind) is of the family.
    static bool IsKindOfFamily(long lKind, const wchar_t* pszFamily);

    // System predicates -----------------------------------------------------------------------------
    static bool IsFacade(long lSystem) { return IsSystemOfFamily(lSystem, L"Facade"); }
    static bool IsKorsa50Plus(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa50Plus"); }
    static bool IsKorsa50PlusS(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa50PlusS"); }
    static bool IsKorsa60Plus(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa60Plus"); }
    static bool IsWF_System(long lSystem) { return IsSystemOfFamily(lSystem, L"WF"); }
    // The pseudo system that the rules of the system's open-out variant are keyed by; the id itself
    // for a system without one (and for an unknown system).
    static long GetPseudoOpenOutSystem(long lSystem);

    // Use-case predicates ---------------------------------------------------------------------------
    static bool IsDoubleVentProfile(long lUseCase) { return IsUseCaseOfFamily(lUseCase, L"DoubleVent"); }

    // Kind predicates -------------------------------------------------------------------------------
    // True for the kind numbers of window fittings (door fittings otherwise).
    static bool IsWindow(long lKind) { return IsKindOfFamily(lKind, L"Window"); }

    // Sides -----------------------------------------------------------------------------------------
    // The side facing the given one across the bar: start and end, top and bottom, left and right.
    // Any other value (no side) is answered unchanged.
    static PBZ::EProfileSide GetOppositeSide(PBZ::EProfileSide eSide);

    // Bars ------------------------------------------------------------------------------------------
    // True when the bar's profile is symmetric (profile master), so it may be clamped either way round.
    static bool IsSymmetric(const CPbzWorkPiece* pPiece);
    // The bar's four cut angles in degrees as the machine sees them (0 for an uncut end), into d1 to d4.
    // With bAdapt, an angle that the host gives as the outside angle (above 180) is brought to its
    // inside angle (360 - angle). vctAngles receives the four results in order; vctCutEnds receives the
    // numbers (1 to 4) of the angles that are cut (above 0). REQUIRES: a bar.
    static void GetAdaptAngle(double& d1, double& d2, double& d3, double& d4, const CPbzWorkPiece* pPiece, bool bAdapt,
                              CTVector<double>& vctAngles, CTVector<long>& vctCutEnds);
};
