/*
 * Builds the rule key of one opening from the bar's system, use case and article.
 */
#include "workings/general/UFFSideVentilation/TarmexUFFSideVentilationWorking.h"

#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

bool CTarmexUFFSideVentilationWorking::SetWorkingConditions()
{
    SetUseCaseID(m_pWorkPiece->GetUseCase());
    long lSystem = m_pWorkPiece->GetSystem();
    SetSystem(lSystem, false);
    const CString& strArticle = m_pWorkPiece->GetArticle();
    // Both names use slot 1 and exclude each other by system; a bar matching neither gets no extra
    // name here.
    if (lSystem == 42 && CPbzTools::IsMemberUF_SG(strArticle))
        SetExtraName(L"SG", 1);
    else if (lSystem == 232 && strArticle.Find(L'0') == 0)
        SetExtraName(L"V8", 1);
    return true;
}

void CTarmexUFFSideVentilationWorking::SetRefPointChangeParameter()
{
    if (m_lSide == PBZ::eSideLeft)
        SetChangeLeftRightSide();
}
