/*
 * Decides whether a bar is drilled from the side for the fixings of a T-cleat, and supplies what
 * the rule lookup needs for it. SetFormulaMeasure reads the joint and stores T-cleat type, type
 * number, measures, right angle and positive alpha; SetNamesAndDatas, the row filter and the
 * second entry then work from these stored values, so it has to run first. Name1 carries the key
 * word only for an admitted bar, and each refusal is reported with its reason. The T-cleat rules
 * themselves are delegated to CTarmexTCleatFamily.
 */
#include "workings/facade/TarmexFixingDrillSide.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"
#include "working/TarmexHostLookups.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

#include <cmath>

namespace {

// The type number of the Korsa 60 Plus T-cleat whose rows are keyed by "TVTypeNr" and "EPR1".
constexpr long s_lEpr1TypeNr = 802517;

} // namespace

void CTarmexFixingDrillSide::Init2()
{
    // -1 equals none of the types compared in this class, so until SetFormulaMeasure has run the
    // joint counts as neither admitted nor two-sided.
    m_lTCleatType = -1;
    m_bPositiveAlpha = false;
}

// Looks at the type alone, not at the technical value: a type 115 refused because its value is 4
// is still two-sided and still gets its Name2.
bool CTarmexFixingDrillSide::IsTwoSidedType() const
{
    return m_lTCleatType == 115 || m_lTCleatType == 116 || m_lTCleatType == 117 || m_lTCleatType == 97;
}

void CTarmexFixingDrillSide::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& connection = *pWorking->GetConnection();
    m_lTCleatTypeNr = CTarmexTCleatFamily::GetTCleatTypeNr(pWorking, pPiece);
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    SetTCleatNotch(CTarmexWorkingMembers::GetNotchMass(pWorking, pPiece));
    SetTCleatFix1(CTarmexWorkingMembers::GetTCleatFix1(pWorking, pPiece));
    SetTCleatFix2(CTarmexWorkingMembers::GetTCleatFix2(pWorking, pPiece));
    SetTCleatFix3(CTarmexWorkingMembers::GetTCleatFix3(pWorking, pPiece));
    SetRectangular(CTarmexTCleatFamily::IsRectangular(connection.GetAngle()));
    // The fixing holes follow the incline of this bar's own joint, not the partner's.
    const double dAlpha = connection.GetAlpha();
    // Kept in a member because SetNamesAndDatas needs the same answer for Name5.
    m_bPositiveAlpha = CTarmexTCleatFamily::IsPositiveAlpha(dAlpha);

    CEavAttrList measures;
    measures.AddDouble(L"TCleatNotch", GetTCleatNotch());
    measures.AddDouble(L"TCleatFix1", GetTCleatFix1());
    measures.AddDouble(L"TCleatFix2", GetTCleatFix2());
    measures.AddDouble(L"TCleatFix3", GetTCleatFix3());
    // Without a positive alpha neither "NotchAlpha" nor "Alpha" is in the measure list, so a
    // formula that uses them belongs to a rule for inclined joints.
    if (m_bPositiveAlpha) {
        if (CPbzTools::IsKorsaPlus(GetSystemID())) {
            const double dWidth = connection.GetConnectedProfile()->GetWidth();
            // Half the partner's width measured along the incline, less the joint's offset, plus
            // the shift over 6 mm. With width 50, offset 0 and alpha 30 degrees: 25 / 0.866 + 6 *
            // 0.577 = 28.87 + 3.46 = 32.33.
            measures.AddDouble(L"NotchAlpha", dWidth * 0.5 / std::cos(dAlpha) - connection.GetOffset() + 6.0 * std::tan(dAlpha));
        }
        // The joint gives alpha in radians, as the cosine and tangent above need it; the rules get
        // degrees.
        measures.AddDouble(L"Alpha", ToDegrees(dAlpha));
    }
    formula.SetMeasureList(measures);
}

// Name1 alone depends on admission. Name2 to Name5 are filled for a refused bar too, so the key
// word must stay out of Name1 for a refusal to show in the key.
void CTarmexFixingDrillSide::SetNamesAndDatas()
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    const CPbzProfile& connected = *GetWorking()->GetConnection()->GetConnectedProfile();
    const long lSystem = GetSystemID();
    // A missing value is told only where the working takes the bar: there it is what admitted the type.
    auto take = [&] {
        if (m_lTCleatType == 115 || m_lTCleatType == 116)
            CTarmexHostLookups::TechValueMissed(*pPiece, m_lTCleatType == 115 ? 4 : 5,
                                                L"the fixing holes from the side take it as 0, below 4, and are drilled");
        SetName1(s_strKeyWord);
    };
    // The technical value is looked up only for the type it belongs to: kind 4 for 115, kind 5 for
    // 116. A value of 3 admits the bar, 4 does not; types 117 and 97 need no value.
    const bool bAdmitted = m_lTCleatType == 117 || m_lTCleatType == 97 ||
                           (m_lTCleatType == 115 && GetTechStammValueKind4(pPiece) < 4) ||
                           (m_lTCleatType == 116 && GetTechStammValueKind5(pPiece) < 4);
    if (CPbzTools::IsKorsa50Plus(lSystem)) {
        const CString& strConnected = connected.GetArticle();
        const long lLevel = CPbzTools::GetDrainageLevel(pPiece->GetArticle());
        const long lConnLevel = CPbzTools::GetDrainageLevel(strConnected);
        const bool bKorsa50sJoined = CPbzTools::IsKorsa50sMullion(strConnected) || CPbzTools::IsKorsa50sTransom(strConnected);
        // The first condition that fails is the one reported: T-cleat type, then drainage level,
        // then the Korsa 50 S partner. Equal levels are refused as well: a bar of level 1 at a
        // profile of level 2 goes on, level 2 at level 2 does not.
        if (!bAdmitted)
            ReportTypeNotAdmitted();
        else if (lLevel >= lConnLevel)
            ReportProfileValue(L"drainageLevel", *pPiece, lLevel, lConnLevel);
        else if (bKorsa50sJoined)
            ReportCondition(L"on Korsa 50 Plus it drills no T-cleat of a Korsa 50 S mullion or transom; the profile {p} "
                            L"it meets at the joint {0} is one",
                            {GetWorking()->GetConnection()->GetID()}, 0.0, &connected);
        else
            take();
        if (IsTwoSidedType())
            SetName2(GetNamesAndDatasAllTCleat());
    } else if (CPbzTools::IsKorsa60Plus(lSystem)) {
        // Korsa 60 Plus asks for the T-cleat type alone; drainage level and partner article play
        // no part here.
        if (bAdmitted)
            take();
        else
            ReportTypeNotAdmitted();
        if (IsTwoSidedType()) {
            SetName2(GetNamesAndDatasAllTCleat());
        } else if (m_lTCleatTypeNr == s_lEpr1TypeNr) {
            // Fixed words instead of the type text, reached only by a T-cleat of this number whose
            // type is none of the four two-sided ones.
            SetName2(L"TVTypeNr");
            SetName3(L"EPR1");
        }
    } else {
        ReportSystemFamily(lSystem, L"Korsa50Plus or Korsa60Plus");
    }
    if (GetRectangular())
        SetName4(s_strRectangular);
    // A connected profile of type 84 gives "ConnPrType84".
    if (m_bPositiveAlpha)
        SetName5(CEavException::FormatText(L"ConnPrType%ld", connected.GetProfileType()));
}

// Must name the same limits as bAdmitted in SetNamesAndDatas. Types 97 and 117 never get here,
// since they are admitted without a condition.
void CTarmexFixingDrillSide::ReportTypeNotAdmitted()
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    switch (m_lTCleatType) {
    case 115:
        ReportCondition(L"the T-cleat type 115 takes fixing holes from the side only where the bar's technical value of "
                        L"kind 4 is below 4; the bar's is {0}",
                        {GetTechStammValueKind4(pPiece)});
        break;
    case 116:
        ReportCondition(L"the T-cleat type 116 takes fixing holes from the side only where the bar's technical value of "
                        L"kind 5 is below 4; the bar's is {0}",
                        {GetTechStammValueKind5(pPiece)});
        break;
    default:
        ReportCondition(L"the joint's T-cleat type {0} takes no fixing holes from the side: only the types 97 and 117 "
                        L"do, 115 where the bar's technical value of kind 4 is below 4 and 116 where its kind 5 is "
                        L"below 4",
                        {m_lTCleatType});
        break;
    }
}

// The family test comes first because MakeSecondEntry receives the macro by reference: for a
// one-sided T-cleat it is not called and the macro stays untouched. On Korsa 60 Plus the type
// number 802517 counts as two-sided too, on Korsa 50 Plus it does not.
bool CTarmexFixingDrillSide::IsSecondEntry(CTarmexMacro& macro)
{
    const long lSystem = GetSystemID();
    const bool bBothSides = (CPbzTools::IsKorsa50Plus(lSystem) && IsTwoSidedType()) ||
                            (CPbzTools::IsKorsa60Plus(lSystem) && (IsTwoSidedType() || m_lTCleatTypeNr == s_lEpr1TypeNr));
    return bBothSides && CTarmexTCleatFamily::MakeSecondEntry(macro);
}

// Works with the T-cleat type that SetFormulaMeasure stored, not with a fresh lookup.
bool CTarmexFixingDrillSide::FilterEntries()
{
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType);
}

bool CTarmexFixingDrillSide::HasStringTCleat(const CString& strData) const
{
    return CTarmexTCleatFamily::HasStringTCleat(strData, m_lTCleatType);
}

// Judges by the computed measures alone; the macro and its M1 text have no say.
bool CTarmexFixingDrillSide::AreMacroMassesOK(const CTarmexMacro&, const CString&, const std::map<long, long>& mapMasses)
{
    return CTarmexTCleatFamily::IsSecondMassPositive(mapMasses);
}

void CTarmexFixingDrillSide::ReportNoMacroTaken(long lDropped)
{
    // The 2 is the number of the measure that AreMacroMassesOK tests; the two must change
    // together.
    ReportMeasureNotTaken(lDropped, 2);
}

void CTarmexFixingDrillSide::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexTCleatFamily::MirrorAtSide2(*this, vctMacros);
}
