#pragma once

// CTarmexTools: static operations shared by the records, the workings and the job creator. Nothing here
// keeps state; each section below is one family of helpers.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/TVector.h"
#include "pbz/PbzEnums.h"
#include "working/TarmexWorkingArea.h"

class CPbzWorkPiece;
class CPbzWorking;
class CTarmexMacro;
class CTarmexPartData;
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

    // The sliding systems (the QV series of lift-and-slide frames and vents) whose drainage, fixing and
    // weather-bar fittings ask the rail a vent runs on.
    static bool IsSlidingSystem(long lSystem);
    // Macros that notch the bar (they decide whether a bar gets a second pass).
    static bool IsNotchWorking(long lMakroNr);
    // Macros that machine in one direction only, so a symmetric bar may have to be turned for them.
    static bool HasRestrictedWorkingDirection(long lMakroNr);
    // Macros whose left and right must not be exchanged when the bar is turned.
    static bool HasRestrictedChangeLeftRightWorkingDirection(long lMakroNr);

    // Working areas (TarmexToolsAreas.cpp) --------------------------------------------------------------

    // The stretch of the bar that the working's fitting occupies (an empty area for any other working,
    // and for one whose information list holds no "InstallDistance"): a hinge drilling on the outer
    // frame (type 1) 80 mm either side of its install distance (80 before and 25 back for sub type
    // 30301, 100 either side for 31526), a roller hinge drilling (24) 130 before and 90 after (100 and
    // 100 for 31526, 132 and 100 for 30310 and 32097), a security bolt (20) 35 either side (none for
    // 30712), a door contact bridge (19) 36 either side of 500 mm beyond its install distance. The
    // sub type is that of the working's fitting part.
    static CTarmexWorkingArea GetWorkingArea(CPbzWorking* pWorking);
    // The areas of every working of the bar that occupies one, sorted by their start (areas that start
    // together keep the workings' order), an area that starts before the one in front of it ends
    // swallowed by that one (whose end becomes the farther of the two). Areas that only touch stay
    // apart, so no two areas of the result overlap. No bar: no areas.
    static CTVector<CTarmexWorkingArea> GetWorkingAreas(CPbzWorkPiece* pPiece);

    // Macros, parts and fittings (TarmexToolsMacros.cpp) ---------------------------------------------

    // Appends to vctTarget a copy of every macro of vctSource, in order, with measure 1 (0 when
    // missing) moved by dOffset mm: offset x 10 + measure 1, rounded to a whole number. Comments too.
    static void AddMacros(double dOffset, const CTVector<CTarmexMacro>& vctSource, CTVector<CTarmexMacro>& vctTarget);
    // Macros that shorten the bar (51, 56, 123, 149, 173, 540): such parts are written last.
    static bool IsLengthReduceWorking(CTarmexMacro& macro);
    // The long slot (macro 22, table 1 or 2) is cut from the top or the left only: a reference point
    // that starts with U or R is moved to O or L. True for such a slot, changed or not; false and
    // unchanged for any other macro.
    static bool CorrectWorkingDirection(CTarmexMacro& macro);
    // Whether a macro of a restricted working direction works the right way on a bar of that profile
    // type in the fixing position eRotation: the slots 259 and 266 from the right at position 0 (on
    // profile type 440 from the top with a right reference), the screw channel 770 from the left at
    // position 8 (type 1219) or from the right at position 1 (type 1220). Any other profile type of
    // these macros is never right; every other macro always is.
    static bool IsWorkingDirectionCorrect(const CTarmexMacro& macro, long lProfileType, PBZ::EPrRotation eRotation);
    // True when the part's head lies in a fixing position other than 0, 2, 5 and 7.
    static bool IsLying(const CTarmexPartData& part);
    // The width the bar takes on the machine: the profile depth of a lying facade bar, else the
    // profile width. REQUIRES: a bar (a null one is reported as CEavException).
    static double GetLyingWidth(CPbzWorkPiece* pPiece, const CTarmexPartData& part);
    // The article a door-fitting working of fitting type 5 uses when the host names none (empty for
    // any other type): a prepared round cylinder for kind2 32171, else "833150", but in system 111
    // "833201" for kind2 31302, "833150" for kind1 30376 and "833172" otherwise.
    static CString GetDefaultFittingForWorking(PBZ::EPbzFittingType eType, long lKind1, long lKind2, long lSystem);
    // Whether a fixing of the kind may sit at dPosition (mm) on the bar. Out of dLowest..dHighest: told
    // (text 31876 for the frame fixings, kinds 1 to 4; 31877 for the others) and false. Other kinds
    // are then admitted. A frame fixing closer than 100 mm to its neighbour (dDistance not 0): told
    // (31878) and admitted; closer than 150 mm to either end of the bar: told (31879) and refused.
    // Every message goes to the message box (information icon) and the trace. REQUIRES: a bar.
    static bool IsAdmittedFixingExecutable(long lFixingKind, double dLowest, double dHighest, double dPosition,
                                           CPbzWorkPiece* pPiece, const CString& strText, double dDistance);

    // Systems and profile data of the rule keys (TarmexToolsSystems.cpp) -----------------------------------

    // The door-system step: a bar whose field has a door system above 1000 (a door system of its own)
    // that the host maps to a QV door system below 1000 is worked by the rules of that QV system, which
    // then replaces lSystem; otherwise lSystem. A bar without a field keeps lSystem.
    static long GetDoorStepSystem(const CPbzWorkPiece* pPiece, long lSystem);
    // The half shell a rule keys by ("PrASchale"): the first component of use 2 of the article's profile
    // (a split article: of the profile it was cut from) in strComponent; false, strComponent unchanged,
    // when it has none.
    static bool GetHalfShellComponent(const CString& strArticle, CString& strComponent);
    // The bar's outer reinforcement as the rule formulas see it (mm): for profile types 506, 514 and 515
    // of an AK or SL system (the bar's own) a left-rebate welt depth of 14 or 15 stands for it, less 5.
    static double GetOutReinforceMeasure(const CPbzWorkPiece& piece);

    // Stops the job after the user chose so at a question about pPiece: tells the user (text 31364),
    // traces 31364 and 30680 with the caller's source and line, sets the cancel flag of the bar's job
    // creator (a bar of no job has none) and throws CPbzCancelException.
    [[noreturn]] static void StopJob(CPbzWorkPiece* pPiece, const wchar_t* pszSource, long lLine);

    // Bolt and lock data from the door-fitting rules -------------------------------------------------

    // The bolt's rule (work type 15, the user's rules before the delivered ones): the double
    // "HandleOffsetYPassiveLeaf" of its first row; an empty list when the bolt has no rule.
    static CEavAttrList GetBoltData(const CString& strArticle);
    // The lock's rule (work type 6): the offsets of its first row as doubles ("XLockEDoorOpenerOffset",
    // "XLockLeverDoorHandleOutsideOffset", "XLockLockingPlateOffset", "XLockCylinderOffset",
    // "YLockCylinderOffset", "HandleOffsetYPassiveLeaf", "BoltOffset", "TurningHandleOffset",
    // "LockBoltDistance", "LockHandleHeight"). An article ending in "K" (the lock with a cylinder
    // extension) that has no rule of its own takes the rule of the article without the "K", with the
    // X cylinder offset 2.0 larger. When neither has a rule, the window-fittings catalogue's measure of
    // the article whose description has the text of 30346 ("Zylindermaß") gives "XLockCylinderOffset"
    // alone; an empty list when there is none either.
    static CEavAttrList GetLockData(const CString& strArticle);
    // Bolt and lock data are read once per article and job: the answers are kept until the access hub's
    // clean-up calls this.
    static void ReleaseFittingDataCache();
};
