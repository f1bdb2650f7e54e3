#pragma once

// CTarmexTCleatFamily: what the T-cleat facade workings share (the side, fixing-side, top, two-level,
// through and two-sided T-cleat drillings, the spring-loaded T-cleat and the fire-rated transom
// workings): the inputs they read, the quantities they derive from the joint, and the rules R1 to R10
// that their hooks apply. Each rule lives here once; a class's hook calls it. Static only; no state.
//
//   R1  FilterTCleatType     a row naming "TCleatType" in a name column is kept only when that
//                            column's data lists the joint's T-cleat type (plain substring search)
//   R2  IsSecondMassPositive a macro is kept only when its measure 2 is above 0
//   R3  IsDistanceInRange    a joint before the bar's start or beyond its end sets no name
//   R4  ShiftForEndTransom   at an end transom the joint moves 17.5 mm towards the bar's middle
//   R5  CapAtDepth           a T-cleat measure 2 or 3 at least as deep as the profile becomes 0
//   R6  AddFirstMassAllowance  systems 113 and 114 on use case 42: T-cleat measure 1 plus 4 mm
//   R7  GetSideWord          "Rechts"/"Links" for a joint on side 5, from the partner's side
//   R8  ShowFireRatingMessage  the notch-on-a-fire-rated-profile message (every time)
//   R9  MarkUnchanged, MirrorAtSide4, MirrorAtSide2  the reference points of the finished macros
//   R10 MakeSecondEntry      the second macro of a row: its left/right mirror

#include "afx/String.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

#include <array>
#include <map>

class CPbzConnection;
class CPbzWorkPiece;
class CPbzWorking;
class CTarmexFacade;

class CTarmexTCleatFamily
{
public:
    // Inputs -------------------------------------------------------------------------------------------
    // The joint's T-cleat type (a use case; -1 when the host knows none) and its type number.
    static long GetTCleatType(CPbzWorking* pWorking, CPbzWorkPiece* pPiece);
    static long GetTCleatTypeNr(CPbzWorking* pWorking, CPbzWorkPiece* pPiece);

    // Joint quantities ---------------------------------------------------------------------------------
    // Whether the horizontal angle h (radians) is a right angle: |h - pi/2| < 0.0001.
    static bool IsRectangular(double dHorizontalAngle);
    // Whether a joint that is not rectangular rises: h - pi/2 > 0. False for a rectangular joint.
    static bool IsRising(double dHorizontalAngle);
    // How far the horizontal angle h (radians) lies from the right angle, in degrees:
    // |pi/2 - h| x 57.29577951308232.
    static double GetRightAngleDeviation(double dHorizontalAngle);
    // The angle alpha of the partner connection (radians), 0 without a partner.
    static double GetPartnerAlpha(const CPbzConnection& connection);
    // |alpha| above CTarmexFacade::s_dEpsAlpha; positive: above it and above 0.
    static bool HasAlpha(double dAlpha);
    static bool IsPositiveAlpha(double dAlpha);

    // R1 -------------------------------------------------------------------------------------------------
    // The name columns in the order they are looked at (1-based).
    using ColumnOrder = std::array<int, 6>;
    static constexpr ColumnOrder s_aNameOrder = {1, 2, 3, 4, 5, 6};
    // The first name column (in aOrder) that is exactly "TCleatType" decides by its data column
    // (HasStringTCleat); a row without such a name is kept.
    static bool FilterTCleatType(const CTarmexFacade& facade, long lTCleatType, const ColumnOrder& aOrder = s_aNameOrder);
    // Whether the decimal text of the type occurs anywhere in strData. Stored data lists types without
    // fixed separators, so a type also matches inside a longer number ("11" in "111").
    static bool HasStringTCleat(const CString& strData, long lTCleatType);

    // R2 to R6 --------------------------------------------------------------------------------------------
    // True when the measures hold index 2 with a value above 0.
    static bool IsSecondMassPositive(const std::map<long, long>& mapMasses);
    // True when 0 <= distance <= length (both ends included).
    static bool IsDistanceInRange(double dDistance, double dLength);
    // At an end transom (the connected profile's article): towards the middle by 17.5 mm from either
    // half; a joint exactly in the middle stays. Elsewhere unchanged.
    static double ShiftForEndTransom(double dDistance, double dLength, const CString& strConnectedArticle);
    // 0 when the measure is not less than the profile depth, else the measure.
    static double CapAtDepth(double dMass, double dProfileDepth);
    // T-cleat measure 1 plus 4 for systems 113 and 114 on use case 42, else unchanged.
    static double AddFirstMassAllowance(double dMass1, long lSystem, long lUseCase);

    // R7 ----------------------------------------------------------------------------------------------------
    // The side word of a joint on side 5 of the bar: "Rechts" or "Links" from the side the partner
    // connection lies on (1 or 2), mirrored for a falling joint when bWithSlope; empty when the joint is
    // on another side, has no partner or the partner lies on another side.
    static CString GetSideWord(const CPbzConnection& connection, bool bRectangular, bool bRising, bool bWithSlope);

    // R8 ----------------------------------------------------------------------------------------------------
    // "Ausklinkung an einem Brandschutzprofil [ T-Verbinder : <type text>  Brandschutz : G30/F30 ]" (texts
    // 30705, 30697, 15118 and the T-cleat file's text of lTCleatType); the short form ends "Brandschutz ]".
    static CString GetFireRatingText(long lTCleatType, bool bShort);
    // Shows that text in the message box, every time it is called.
    static void ShowFireRatingMessage(long lTCleatType, bool bShort);

    // R9, R10 -----------------------------------------------------------------------------------------------
    // Marks every macro to stay unchanged when the dispatcher adds it (CTarmexFacade::MarkUnchanged).
    static void MarkUnchanged(CTVector<CTarmexMacro>& vctMacros);
    // On side 4: R and L exchanged in every macro.
    static void MirrorAtSide4(CTarmexFacade& facade, CTVector<CTarmexMacro>& vctMacros);
    // On side 2: R/L and A/E exchanged in every macro.
    static void MirrorAtSide2(CTarmexFacade& facade, CTVector<CTarmexMacro>& vctMacros);
    // The copy becomes its left/right mirror; always true (the row yields both).
    static bool MakeSecondEntry(CTarmexMacro& macro);
};
