/*
 * Builds the rule key for the fixing hole of a fire-rated transom. SetFormulaMeasure fetches the
 * joint's T-cleat type, and SetNamesAndDatas then tests it and picks the names by system family.
 * Where a test fails, Name1 is not set here and the reason is reported instead.
 */
#include "workings/facade/TarmexBFTrFixingHole.h"

#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "working/TarmexHostLookups.h"

namespace {

// The one T-cleat that fire-rated transoms are fixed with.
constexpr long s_lFireRatedTCleat = 111;

} // namespace

CTarmexBFTrFixingHole::CTarmexBFTrFixingHole(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    // Init sets both pointers to null, so it has to run before they are assigned.
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexBFTrFixingHole::Init()
{
    m_lTCleatType = -1;
    m_pWorkPiece = nullptr;
    m_pWorking = nullptr;
}

void CTarmexBFTrFixingHole::SetFormulaMeasure(CEavCalcFormula&)
{
    // The formula gets no measure list; the call serves to read the T-cleat type before
    // SetNamesAndDatas needs it.
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(GetWorking(), GetWorkPiece());
}

void CTarmexBFTrFixingHole::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lSystem = GetSystemID();
    if (CPbzTools::IsBf(lSystem)) {
        if (m_lTCleatType != s_lFireRatedTCleat) {
            CTarmexTCleatFamily::ShowFireRatingMessage(m_lTCleatType, false);
            ReportFireRatedTCleat(m_lTCleatType);
            // Leaves before a name is set, so this pass adds no key for a wrong T-cleat.
            return;
        }
        const CString& strArticle = piece.GetArticle();
        const long lUseCase = static_cast<long>(piece.GetUseCase());
        // Article 804113 is taken in use case 40 or 42, article 804127 in 42 alone: 804127 in use
        // case 40 ends in the report below.
        if ((lUseCase == 40 && strArticle == L"804113") || (lUseCase == 42 && (strArticle == L"804127" || strArticle == L"804113")))
            SetName1(s_strKeyWord);
        else
            ReportCondition(L"on Bf it fixes only the transoms 804113 (use case 40 or 42) and 804127 (use case 42); the "
                            L"bar is {p} of use case {0}",
                            {lUseCase}, 0.0, &piece);
        if (strArticle == L"804113" || strArticle == L"804127")
            SetName2(strArticle);
    }
    // Reached by a system of neither family; the Bf branch above and the Korsa_BF branch below are
    // then both skipped.
    if (!CPbzTools::IsBf(lSystem) && !CPbzTools::IsKorsa_BF_System(lSystem))
        ReportSystemFamily(lSystem, L"Bf or Korsa_BF");
    if (CPbzTools::IsKorsa_BF_System(lSystem)) {
        if (m_lTCleatType != s_lFireRatedTCleat) {
            CTarmexTCleatFamily::ShowFireRatingMessage(m_lTCleatType, true);
            ReportFireRatedTCleat(m_lTCleatType);
            return;
        }
        SetName1(s_strKeyWord);
        const CPbzMDFAluFacade& data = CTarmexHostLookups::FabricationData(
            piece, L"the fire-rated transom's fixing hole is keyed as one without securing device (\"WithoutSecuringDevice\")");
        SetName2(data.GetSecuringDevice() ? L"WithSecuringDevice" : L"WithoutSecuringDevice");
    }
}

void CTarmexBFTrFixingHole::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexTCleatFamily::MirrorAtSide2(*this, vctMacros);
}
