/*
 * Builds the rule key of a slot; the bar's system goes in for every bar, the profile text only for
 * the Glidon window.
 */
#include "workings/general/TarmexTopVentilationWorking.h"

#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

bool CTarmexTopVentilationWorking::SetWorkingConditions()
{
    SetType(0);
    SetUseCaseID(8);
    long lSystem = m_pWorkPiece->GetSystem();
    SetSystem(lSystem, false);
    if (CPbzTools::IsOvin_BS_GlidonWindow(m_pWorkPiece)) {
        SetExtraName(L"ProfileType", 1);
        SetExtraValue(L"Ovin BS Glidon", 1);
    }
    return true;
}
