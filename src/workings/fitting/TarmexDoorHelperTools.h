#pragma once

// CTarmexDoorHelperTools: what several door fitting helpers share: the door-vent type of a leaf, the
// bar's PBZ depth for an opening direction, the mirrored measuring of the top parts of an emergency
// lock, measures of a macro, a rule text evaluated without stopping the job, and the nested rule
// lookup that a helper runs for a connected fitting part. Static operations only.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/TVector.h"

#include <initializer_list>
#include <optional>

class CPbzField;
class CPbzFittingPart;
class CPbzProfile;
class CPbzWorking;
class CPbzWorkPiece;
class CTarmexMacro;
class CTarmexWorkingHelper;

class CTarmexDoorHelperTools
{
public:
    // True when the text equals one of the listed texts (exact, case-sensitive).
    static bool IsOneOfTexts(const CString& str, std::initializer_list<const wchar_t*> lstTexts)
    {
        for (const wchar_t* psz : lstTexts) {
            if (str == psz)
                return true;
        }
        return false;
    }
    // The door-vent type text of the field's vent frame (CPbzTools::GetDoorVentType of its article);
    // empty without field or vent frame, so every "contains" test is false.
    static CString GetVentFrameDoorVentType(const CPbzField* pField);
    // The article of a profile (its second article text, else its first); empty for null.
    static CString GetArticle(const CPbzProfile* pProfile);

    // The PBZ depth of the bar (mm) for the opening-direction key lDirection: the bar's cached depth when
    // it is not 0; else the rebate-profile table's PBZ depth of the bar's article when not 0; else the
    // system depth of lDoorSystem. A depth found the second or third way is cached on the bar.
    static double GetBarDepth(CPbzWorkPiece* pBar, long lDoorSystem, long lDirection);
    // The depth distance (mm) of a recess in a bar whose leaf opens outwards (30400), for a bar that is
    // keyed by its depth: the rebate-profile table's PBZ work distance of the bar's article when above 0,
    // else dWorkDistance moved by the bar's depth (GetBarDepth for 30400) over the system depth of
    // lDoorSystem.
    static double GetOutwardDepthDistance(CPbzWorkPiece* pBar, long lDoorSystem, double dWorkDistance);
    // A depth distance dDistance (mm) turned to the other face of the bar, for a leaf opening inwards
    // (30398): the bar's profile depth plus its outer reinforcement, or for a bar keyed by its depth
    // (bDepthKey) its depth (GetBarDepth for 30398) when above 0, less dDistance.
    static double GetDistanceFromOtherFace(CPbzWorkPiece* pBar, long lDoorSystem, bool bDepthKey, double dDistance);

    // True for a part of code 32107 with install type 30353 or 32108 (an emergency lock's top part
    // measured from the other end of the bar) whose working info gives "StartEndSide" 2 with the
    // opening direction 30398, or 1 with 30400.
    static bool IsMeasuredFromOtherEnd(const CPbzFittingPart* pPart, const CEavAttrList& workingInfo, long lOpeningDirection);
    // An emergency lock (part code 32107) whose info list gives an "EmLockingOffset" adds that offset to
    // the working's "InstallDistance" (a missing one counts 0); the attribute keeps its place in the
    // list. Any other part, or none, leaves the working alone.
    static void AddEmergencyLockOffset(CPbzWorking* pWorking, const CPbzFittingPart* pPart);
    // Measure 1 of every macro := bar length in tenths of a millimetre - measure 1 (a missing one
    // counts 0), cut toward zero.
    static void MirrorMeasure1(CTVector<CTarmexMacro>& vctMacros, double dBarLength);
    // Sets measure lIndex (from 1) of the macro.
    static void SetMeasure(CTarmexMacro& macro, long lIndex, long lValue);
    // A value in millimetres as a measure in tenths of a millimetre, cut toward zero.
    static long ToTenths(double dMillimetres);

    // The machining test of a security bolt or a contact plate: writes the field's opening direction
    // (for the working's leaf) into the working, then answers true for use cases 31 and 166 and for a
    // bar without rebate profile, else whether the rebate-profile table's row of that profile takes the
    // working (use case 58 for a bar of use case 58, else 8).
    static bool IsTakenByRebateProfile(CPbzWorking* pWorking, CPbzWorkPiece* pBar);

    // Evaluates a rule text over the list into dResult. A text that fails (unknown name, syntax,
    // division by zero) is traced with its origin and answers false; the job goes on.
    static bool Evaluate(const CString& strFormula, const CEavAttrList& measures, double& dResult, const wchar_t* pszSource,
                         long lLine);

    // The nested lookup of a connected fitting part: fills a search key for pWorking (with the bar
    // pKeyBar and the temporary helper, which adds its keys), runs the door-fitting rule search with the
    // helper (whose SetExInfo writes into pWorking's extra-info list), and answers pWorking's extra-info
    // list when rows were found (which may be empty), else nothing. Key and rows live only for the call.
    static std::optional<CEavAttrList> GetNestedLookupInfo(CTarmexWorkingHelper& helper, CPbzWorkPiece* pKeyBar,
                                                           CPbzWorking* pWorking);
    // The first working of this working type among the part's workings, or null.
    static CPbzWorking* GetFirstWorking(const CPbzFittingPart* pPart, long lWorkingType);
};
