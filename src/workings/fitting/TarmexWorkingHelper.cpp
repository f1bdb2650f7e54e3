/*
 * Supplies the behaviour that fitting helpers share. Init collects measures from the bar, the
 * working's connections and the fitting part into one list, which replaces the helper's formula
 * measures at the end; a missing install distance is asked for on the way and stored in the
 * fitting part. The refusal functions report a cause to the job summary and answer false, so that
 * a caller can return their result directly. The comparison functions judge from the working type
 * and the fitting part alone.
 */
#include "workings/fitting/TarmexWorkingHelper.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzExecuteUniversalDlg.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexSharedAttrLists.h"

#include <utility>

static const wchar_t* const s_pszSource = L".\\TarmexWorkingHelper.cpp";

namespace {

constexpr long s_lCodeAskInstallDistance = 31718; // a fitting part whose install distance the user gives
constexpr long s_lCodePassiveLeaf = 31995;        // a fitting part of the passive leaf

// Adds the position of a connection and the chamber of the bar joined there under the two names; a
// connection without a joined bar adds nothing.
void AddConnection(CEavAttrList& measures, const CPbzConnection* pConnection, const wchar_t* pszPos,
                   const wchar_t* pszChamber)
{
    // Handles a missing connection and a connection without a bar alike. Both names then stay out
    // of the list instead of appearing as 0, which would read as a real position.
    const CPbzProfile* pJoined = pConnection ? pConnection->GetConnectedProfile() : nullptr;
    if (!pJoined)
        return;
    measures.AddDouble(pszPos, pConnection->GetPosition());
    measures.AddDouble(pszChamber, pJoined->GetChamber());
}

} // namespace

bool CTarmexWorkingHelper::Refuse(const wchar_t* pszCondition, std::initializer_list<long> values, double dValue) const
{
    // The working may be missing here, in which case the condition is reported without a fitting
    // part.
    CTarmexJobSummary::GetObjectW().Condition(pszCondition, values, dValue, m_pWorkPiece,
                                              m_pWorking ? m_pWorking->GetFittingPart() : nullptr);
    return false;
}

// HasWorking alone decides the answer; everything after it only finds out which reason to report.
// The caller must pass a rebate profile, since it is dereferenced without a test.
bool CTarmexWorkingHelper::RebateProfileTakes(const CPbzProfile* pRebate, long lDirection, long lUseCase)
{
    const CTarmexRebateProfileData* pData = CTarmexDBHandling::GetObjectRebateProfileData();
    const PamUseCase::EUseCase eUseCase = static_cast<PamUseCase::EUseCase>(lUseCase);
    if (pData->HasWorking(pRebate->GetArticle(), lDirection, eUseCase))
        return true;
    // A row that is there but whose Working refuses the use case is told as that row: adding the row
    // again would change nothing.
    const CRebateProfileData row = pData->GetData(pRebate->GetArticle(), lDirection);
    // The row counts as present only if it carries the article that was asked for. An empty
    // article is ruled out first, because it would also equal the article of an empty row.
    if (!pRebate->GetArticle().IsEmpty() && row.GetArticle() == pRebate->GetArticle()) {
        CTarmexJobSummary::GetObjectW().Condition(
            L"the RebateProfileData row of the rebate profile {p} for opening direction {0} has Working {2}, which does "
            L"not admit use case {1} (Working 2 admits every use case, 1 only use case 58 and the double vents, 0 none)",
            {lDirection, lUseCase, row.GetWorking()}, 0.0, pRebate);
        return false;
    }
    // No row matched, so the cause carries the profile, the direction and the use case as separate
    // values, in that order.
    CTarmexJobSummary::SCause cause;
    cause.eCause = CTarmexJobSummary::eCauseRebateProfile;
    cause.pProfile = pRebate;
    cause.al[0] = lDirection;
    cause.al[1] = lUseCase;
    CTarmexJobSummary::GetObjectW().Cause(cause);
    return false;
}

// Builds the list locally and stores it in one step, so formula measures set on the helper before
// this call are replaced. An override that wants to add its own must do so afterwards.
bool CTarmexWorkingHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const bool bLeaf = m_pWorking->GetLeafFlag();
        CEavAttrList measures;
        measures.AddDouble(L"Chamber", m_pWorkPiece->GetChamber());

        const CPbzConnection* pFirst = m_pWorking->GetConnection();
        const CPbzConnection* pSecond = m_pWorking->GetConnection2();
        if (CPbzTools::IsHorizontal(m_pWorkPiece->GetPositionCode())) {
            // On a horizontal bar "ConnPos" is the joint on the hinge side of the leaf.
            const bool bFirstIsConnPos =
                (CPbzTools::IsDIN_Rechts(pField, bLeaf) && CPbzTools::IsOutwardOpening(pField, bLeaf)) ||
                (CPbzTools::IsDIN_Links(pField, bLeaf) && CPbzTools::IsInwardOpening(pField, bLeaf));
            if (!bFirstIsConnPos)
                std::swap(pFirst, pSecond);
        } else if (m_pWorking->GetWorkingInfo().Includes(L"HandlePosInside")) {
            measures.AddDouble(L"HandlePosInside", m_pWorking->GetWorkingInfo().GetDouble(L"HandlePosInside"));
        }
        // Has to follow the swap, since the names are bound to the connections here. On a bar that
        // is not horizontal the working's own order is kept.
        AddConnection(measures, pFirst, L"ConnPos", L"ConnChamber");
        AddConnection(measures, pSecond, L"ConnPos2", L"ConnChamber2");

        // A distance already in the part's info list is used as it stands; the question comes only
        // when the entry is missing.
        if (pPart && pPart->GetFittingPartCode() == s_lCodeAskInstallDistance) {
            const double dInstallDistance = pPart->GetInfo().Includes(L"InstallDistance")
                                                ? pPart->GetInfo().GetDouble(L"InstallDistance")
                                                : AskInstallDistance();
            measures.AddDouble(L"InstallDistance", dInstallDistance);
        }
        SetFormulaMeasure(measures);
        return true;
    });
}

// Relies on Init having checked that there is a fitting part. Returns only with a distance above
// 0; every other outcome leaves by the exception, so the caller needs no error value.
double CTarmexWorkingHelper::AskInstallDistance()
{
    CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    const CPbzField* pField = pPart->GetField();
    const CPbzCreator* pCreator = m_pWorkPiece->GetCreator();
    // The creator's item takes precedence over the bar's own. If neither exists, the question
    // shows 0 for the job and the item instead of failing.
    const IItem* pItem = pCreator && pCreator->GetItem() ? pCreator->GetItem() : m_pWorkPiece->GetItem();
    const CString strQuestion = DbiGetText(19633) + L" " + ToString(pItem ? pItem->GetJobID() : 0L) + L", " +
                                DbiGetText(646) + L" " + ToString(pItem ? pItem->GetItemID() : 0L) + L", " +
                                DbiGetText(16385) + L" " + ToString(pField ? pField->GetNumber() : 0L) + L", " +
                                DbiGetText(pPart->GetFittingPartCode()) + L" " + pPart->GetArticle() + L"\n" +
                                DbiGetText(31997) + L" = 0.";
    DbiMessageBox(strQuestion);

    CPbzExecuteUniversalDlg dlg(strQuestion);
    // The value is tested as !(dValue > 0.0), which also turns away a NaN; a test for dValue <=
    // 0.0 would let it through. An answer of 0.5 is accepted, 0 is not.
    double dValue = 0.0;
    // Only a real distance can place the fitting; no answer, no number, 0 or less stop the job rather
    // than machine the fitting at the bar's end.
    if (dlg.DoModal() != IDOK || !dlg.GetDoubleValue(dValue) || !(dValue > 0.0)) {
        CEavTracer::GetObjectW().Trace(DbiGetText(30680), s_pszSource, __LINE__);
        // The flag has to be set before the throw, which leaves the function at once. A bar
        // without a creator still ends with the exception.
        if (CPbzCreator* pJobCreator = m_pWorkPiece->GetCreator())
            pJobCreator->SetCancel(true);
        throw CPbzCancelException(CString(), s_pszSource, __LINE__, CEavException::eLevelError);
    }
    // Kept with the fitting part, so that its other workings read it without asking again.
    CEavAttrList info = pPart->GetInfo();
    info.AddDouble(L"InstallDistance", dValue);
    // The entry was added to a local list, so it reaches the fitting part only through this call.
    pPart->SetInfo(info);
    return dValue;
}

bool CTarmexWorkingHelper::IsFittingWorkingForPassiveLeaf()
{
    // A helper without a working, or a working without a fitting part, answers false.
    const CPbzFittingPart* pPart = m_pWorking ? m_pWorking->GetFittingPart() : nullptr;
    return pPart && pPart->GetFittingPartCode() == s_lCodePassiveLeaf;
}

bool CTarmexWorkingHelper::IsDifferentWorking(CPbzWorking* pLastWorking)
{
    return IsOtherLookup(pLastWorking, m_pWorking);
}

bool CTarmexWorkingHelper::IsOtherLookup(const CPbzWorking* pLastWorking, const CPbzWorking* pWorking)
{
    if (pLastWorking->GetWorkingType() != pWorking->GetWorkingType())
        return true;
    const CPbzFittingPart* pLast = pLastWorking->GetFittingPart();
    const CPbzFittingPart* pPart = pWorking->GetFittingPart();
    // At least one part is missing at this point, so the pointers are equal only if both are: two
    // workings without parts count as the same lookup, one with and one without as different.
    if (!pLast || !pPart)
        return pLast != pPart;
    // A difference in either value is enough. Equal article and install type let the rows serve
    // again, even if the two parts are separate objects.
    return pLast->GetArticle() != pPart->GetArticle() || pLast->GetInstallType() != pPart->GetInstallType();
}

// Changes to the returned list do not reach the working until they are handed to SetExInfoAttr,
// which replaces the whole list; entries to be kept must therefore be in it.
CEavAttrList CTarmexWorkingHelper::GetExInfoAttr() const
{
    return m_pWorking->GetExInfoAttr();
}

void CTarmexWorkingHelper::SetExInfoAttr(const CEavAttrList& attrInfo)
{
    // The copies of a door give their workings equal lists: they share one.
    m_pWorking->SetExInfoAttr(CTarmexSharedAttrLists::GetObjectW().Shared(attrInfo));
}
