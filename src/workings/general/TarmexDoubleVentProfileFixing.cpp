/*
 * Runs one rule evaluation for the whole bar, without choosing a face or checking joints first.
 * SetWorking reads the host working from the member, so Go has to store it before the call. The
 * rule working is built afresh for each call, so no key or formula carries over from an earlier
 * bar.
 */
#include "workings/general/TarmexDoubleVentProfileFixing.h"

#include "eav/CatchChain.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexDoubleVentProfileFixingWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexDoubleVentProfileFixing.cpp";

CTVector<CTarmexMacro> CTarmexDoubleVentProfileFixing::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        SetWorking(vctResult);
        return vctResult;
    });
}

void CTarmexDoubleVentProfileFixing::SetWorking(CTVector<CTarmexMacro>& vctResult)
{
    CTarmexDoubleVentProfileFixingWorking working(m_pWorkPiece);
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}

void CTarmexDoubleVentProfileFixing::SetFormulaMeasure(CEavCalcFormula& formula, PBZ::EProfileSide /*eSide*/)
{
    formula.SetMeasureList(CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle()));
}
