/*
 * Chooses the rule key for punching a gasket mark at a joint, by the system family of the bar.
 * SetFormulaMeasure takes distance and right angle from the joint, and SetNamesAndDatas relies on
 * both, so it comes second.
 */
#include "workings/facade/TarmexGasketPunchMark.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

namespace {

// The Korsa 50 Plus S profile type that gets no punch mark, and the Tolvo 50 type that gets one.
constexpr long s_lNoPunchMarkType = 127;
constexpr long s_lTolvoPunchMarkType = 929;
// The bars whose partner joint's side goes into the key.
constexpr long s_lSidedUseCase = 44;
constexpr long s_lSidedProfileType = 84;

// Both numbers have to match; the key and the reference-point change ask the same question here.
bool IsSidedBar(const CPbzWorkPiece& piece)
{
    return piece.GetUseCase() == s_lSidedUseCase && piece.GetProfileType() == s_lSidedProfileType;
}

} // namespace

void CTarmexGasketPunchMark::SetFormulaMeasure(CEavCalcFormula& formula)
{
    formula.SetMeasureList(TakeJoint(*GetWorking()->GetConnection()));
}

void CTarmexGasketPunchMark::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    // A joint off the bar leaves every name unset. The distance tested is the one TakeJoint
    // stored.
    if (!IsJointOnBar(GetDistance()))
        return;
    const long lSystem = GetSystemID();
    const long lProfileType = piece.GetProfileType();
    if (CPbzTools::IsTolvo50(lSystem)) {
        if (lProfileType == s_lTolvoPunchMarkType)
            SetName1(s_strKeyWord);
        else
            ReportCondition(L"on Tolvo 50 it marks only profiles of type 929; the bar's profile type is {0}", {lProfileType});
        // Set even when the profile type was refused above; the missing Name1 marks the refusal.
        if (GetRectangular())
            SetName2(s_strRectangular);
    } else if (CPbzTools::IsKorsa50PlusS(lSystem)) {
        // Returns before Name2, unlike the other two families, where a refused bar still gets its
        // right-angle word. This family is asked before IsKorsaPlus, so its rules win for a system
        // that both tests accept.
        if (lProfileType == s_lNoPunchMarkType) {
            ReportCondition(L"it marks no profile of type 127; the bar's profile type is {0}", {lProfileType});
            return;
        }
        if (IsDepthMachined())
            SetName1(s_strKeyWord);
        if (GetRectangular())
            SetName2(s_strRectangular);
    } else if (CPbzTools::IsKorsaPlus(lSystem)) {
        if (lProfileType != s_lNoPunchMarkType)
            SetName1(s_strKeyWord);
        else
            ReportCondition(L"it marks no profile of type 127; the bar's profile type is {0}", {lProfileType});
        if (GetRectangular())
            SetName2(s_strRectangular);
        if (IsSidedBar(piece)) {
            SetName5(CEavException::FormatText(L"PrType%ld", lProfileType));
            const CPbzConnection* pConnection = GetWorking()->GetConnection();
            const CPbzConnection* pPartner = pConnection->GetPartnerConnection();
            // The side word needs this joint on the bottom side and an existing partner joint. A
            // partner on the start side gives "Rechts", on the end side "Links"; on another side
            // Name6 stays unset.
            if (pConnection->GetProfileSide() == PBZ::eSideBottom && pPartner) {
                if (pPartner->GetProfileSide() == PBZ::eSideStart)
                    SetName6(L"Rechts");
                else if (pPartner->GetProfileSide() == PBZ::eSideEnd)
                    SetName6(L"Links");
            }
        }
    } else {
        ReportSystemFamily(lSystem, L"Tolvo50, Korsa50PlusS or KorsaPlus");
    }
}

void CTarmexGasketPunchMark::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    if (IsSidedBar(*GetWorkPiece()) || CPbzTools::IsKorsaPlus(GetSystemID()))
        MarkUnchanged(vctMacros);
}
