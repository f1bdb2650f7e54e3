/*
 * Supplies the rule key, formula and face exchange for one plate; the key comes from the bar
 * alone, and only the exchange depends on the face given to the constructor.
 */
#include "workings/general/TarmexAnchorPlateWorking.h"

#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexGlazingClipWorking.h"

bool CTarmexAnchorPlateWorking::SetWorkingConditions()
{
    long lSystem = m_pWorkPiece->GetSystem();
    SetSystem(lSystem, false);
    SetUseCaseID(m_pWorkPiece->GetUseCase());
    SetType(0);
    return true;
}

void CTarmexAnchorPlateWorking::SetFormulaMeasure()
{
    SetFormula(CTarmexGlazingClipWorking::MakeProfileFormula(*m_pWorkPiece));
}

void CTarmexAnchorPlateWorking::SetRefPointChangeParameter()
{
    if (m_eWorkSide == PBZ::eSideLeft)
        SetChangeLeftRightSide();
}
