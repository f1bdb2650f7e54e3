/*
 * Keys the slot rule by system alone, with type and use case fixed at 0 and 8.
 */
#include "workings/general/TarmexFrontChamberVentilationWorking.h"

#include "pbz/PbzWorkPiece.h"

bool CTarmexFrontChamberVentilationWorking::SetWorkingConditions()
{
    SetType(0);
    SetUseCaseID(8);
    long lSystem = m_pWorkPiece->GetSystem();
    SetSystem(lSystem, false);
    return true;
}
