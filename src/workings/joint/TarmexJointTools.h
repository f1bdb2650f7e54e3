#pragma once

// CTarmexJointTools: rules that several joint workings share, so that each lives once: whether a joint
// is complete enough to be worked, right angles within a working's own tolerance, the acute joint angle
// in degrees, the axis class of the bar's machine, the question after missing connector (cleat) data,
// and the evaluation of a working's rule rows into the extra macros it adds beside the base's (measures
// truncated, not rounded). Static only; no state.

#include "afx/String.h"
#include "eav/CalcFormula.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "working/TarmexWorking.h"

class CPbzConnection;
class CPbzProfile;
class CPbzWorkPiece;
class CPbzWorking;

class CTarmexJointTools
{
public:
    // The joint of the working when it has what the working reads of it: the connection, its connected
    // profile, and the partner joint (the same joint seen from the connected profile) only where the
    // working type reads it at that joint (GetPartnerReading). Otherwise null, after the trace
    // "connection incomplete for article %s and %s " with the articles of the bar and of the connected
    // profile (empty text for a missing one), under the caller's source and line, and the job summary told
    // what the joint lacks (the joint, the joined profile, the partner joint or its side, and what the
    // working reads of the partner), for the working being dispatched. pPiece may be null (its article is
    // then empty, and no partner is asked for).
    // Without bPartnerNow the partner joint is not asked for: the working reads it later, after what it
    // reads first, and asks HasPartnerToRead there.
    static CPbzConnection* GetWorkedConnection(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking,
                                               const wchar_t* pszSource, long lLine, bool bPartnerNow = true);
    // Whether the joint of working (REQUIRES: a joint with a joined profile) has the partner joint its type
    // reads there (GetPartnerReading); otherwise false, after the trace and the summary's words that
    // GetWorkedConnection gives a joint without it.
    static bool HasPartnerToRead(const CPbzWorkPiece& piece, const CPbzWorking& working, const wchar_t* pszSource,
                                 long lLine);
    // What the joint working type reads of the partner joint at joint on piece, in the user's terms
    // ("whose side gives ..."), or null where it reads none there. The bar-end notch, the cut-back and the
    // nail and adhesive holes read it at every joint; the profiled notch at a joint on a long face; the
    // glass support at joint types 2 and 4 (4 above 0.1 mm outer reinforcement); the screw holes only
    // where a fire-rated system places its screw by the side the joint meets a joined profile open on one
    // side, at a joint on the bar's face 4 or 6 (ScrewHoleReadsPartner). The notches of door vents, the brow notches, the locking-bar notch and the T-cleat holes and
    // markings read none. `tarmex check` asks this to warn of a joint without its joint back before a job.
    // REQUIRES: joint has a connected profile.
    // The facade workings that take the joint's T-cleat type (and number) from the joint back, as their
    // classes declare it to the dispatcher's tables in use (CPbzWorkerTables::FindJointBack), read it where
    // the joint names no T-cleat type, or for those that read the facade file no type number, of its own.
    static const wchar_t* GetPartnerReading(long lJointWorkingType, const CPbzConnection& joint, const CPbzWorkPiece& piece);
    // GetPartnerReading for working at its joint on piece, as `tarmex check` asks before it warns: null also
    // where a facade working never machines the bar, its key stopping at the families of the bar's
    // systems alone (CPbzWorkerTables::FindFacadeFamilyStop), so that the joint back would change nothing.
    // The messages of the facade working read are shown to nobody. REQUIRES: working has a joint with a
    // connected profile.
    static const wchar_t* GetPartnerReadingOf(CPbzWorking& working, CPbzWorkPiece& piece);
    // For a working that goes on without the partner joint (the facade workings, which fall back to the
    // joint's connector): where the working type reads the partner at joint on piece and joint has a
    // joined profile but no partner, tells the job summary, for the working being dispatched, what the
    // joint lacks in the words GetWorkedConnection uses. Named if the working then makes no macro.
    static void TellMissingPartner(long lJointWorkingType, const CPbzConnection& joint, const CPbzWorkPiece& piece);
    // Whether the glass support at a joint of lConnectionType on piece reads the partner joint's side.
    static bool GlassSupportReadsPartner(long lConnectionType, const CPbzWorkPiece& piece);
    // Whether the bar's system is fire-rated (68, 194, 203): its screw holes are keyed by "TELVOR" and the
    // joined profile's width, and placed by the T-cleat's distances.
    static bool IsFireRatedSystem(long lSystem);
    // Whether the screw of a bar of lSystem at a joint of lConnectionType is placed by the cleat's distances:
    // a fire-rated system at a T-cleat joint (3 or 6).
    static bool IsFireRatedTCleatJoint(long lSystem, long lConnectionType);
    // Whether connected has a welt on exactly one of its long faces (4 and 6): the screw of a fire-rated
    // T-cleat joint then shifts toward or away from the open face.
    static bool HasWeltOnOneLongFace(const CPbzProfile& connected);
    // Whether the screw holes of a bar of lSystem at a joint of lConnectionType on the bar's face eSide,
    // meeting connected, read the partner joint's side: a fire-rated T-cleat joint whose joined profile has a
    // welt on one long face only, lying on the bar's face 4 or 6. The partner's side turns the screw's shift
    // only there; on the faces 1, 2, 3 and 5 the shift is 0 whatever the partner says, and the screw is
    // machined unshifted without one.
    static bool ScrewHoleReadsPartner(long lSystem, long lConnectionType, PBZ::EProfileSide eSide, const CPbzProfile& connected);
    static constexpr long s_lGlassSupport = 232; // the glass support's joint working type
    // The trace of an incomplete joint (or of a missing field) of the bar: "connection incomplete for
    // article %s and %s " with the articles of pPiece and pConnected (either may be null: empty text).
    static void TraceIncompleteConnection(const CPbzWorkPiece* pPiece, const CPbzProfile* pConnected,
                                          const wchar_t* pszSource, long lLine);

    // True when dAngle (radians) lies within dTolerance of a right angle (pi/2): |dAngle - pi/2| below
    // the tolerance, or with bInclusive at most the tolerance.
    static bool IsRightAngle(double dAngle, double dTolerance, bool bInclusive);
    // The joint angle (radians) as the notch and cut-back formulas take it: in degrees, and 180 minus
    // that above 90.0001 degrees, so that the formula always sees the acute side of the joint.
    static double GetNotchAngle(double dAngle);
    // What a slanted cut takes off a reinforcement at the joint on eSide: the bar's outer reinforcement
    // over tan(cut angle), with the cut angle of the start (length-data angle 2) or of the end (angle
    // 3) in degrees, when that is below 90. The host keeps cut angles in single precision; one below
    // 0.0001 is an uncut end and counts as square. 0 for a square end, a long side and a bar without
    // length data.
    static double GetAngleOffset(const CPbzWorkPiece& piece, PBZ::EProfileSide eSide);
    // True when the joint lies at the very end of the bar: the recess of that end (the start for
    // eSideStart, else the end) below 0.1 mm and the joint's position within 0.1 mm of 0 (start) or of
    // the bar's length (else).
    static bool IsJointAtBarEnd(const CPbzWorkPiece& piece, const CPbzConnection& connection,
                                PBZ::EProfileSide eSide);

    // "5 Achsen" when the bar's job runs on a five-axis machine type, "4 Achsen" for every other and for
    // a bar outside a job.
    static CString GetMachineAxisClass(const CPbzWorkPiece* pPiece);

    // Connector data is missing for strArticle (empty when the joint had no connector): traces the text
    // 31657 formatted with the article and asks it. Yes returns, so the measures go on without the
    // connector's; no sets the bar's job creator's cancel flag and throws CPbzCancelException.
    static void AskMissingCleatData(CPbzWorkPiece* pPiece, const CString& strArticle, const wchar_t* pszSource,
                                    long lLine);

    // The extra macros of a joint working: for every rule row in order, a copy of its macro whose
    // measures are all the row's formulas evaluated over formula, each truncated toward zero, mirrored
    // left/right when bMirrorLeftRight. A macro that the bar's machine refuses is left out. A formula
    // error asks "WorkPiece = %s, Working = %s, Connection = %s" with the bar, the working type and the
    // connected profile (pConnected, may be null), the error and text 31620: yes stops the job (cancel
    // flag, CPbzCancelException), no takes -9999. A measure the macro carries that is negative, or a
    // first one beyond ten times the bar's length, is told (text 31704) and ends the extra macros; the
    // ones made before it stay. REQUIRES: a bar in a job of this add-in (its machine model).
    static CTVector<CTarmexMacro> EvaluateExtraMacros(CPbzWorkPiece* pPiece, PBZ::EWorkingType eWorkingType,
                                                      const CPbzProfile* pConnected,
                                                      const CTVector<CTarmexWorking::MacroWithFormel>& vctRows,
                                                      const CEavCalcFormula& formula, bool bMirrorLeftRight,
                                                      const wchar_t* pszSource);
};
