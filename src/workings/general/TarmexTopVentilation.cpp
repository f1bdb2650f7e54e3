/*
 * Describes the top ventilation to the shared chamber walk, which returns the macros.
 */
#include "workings/general/TarmexTopVentilation.h"

#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexChamberVentilationWalk.h"
#include "workings/general/TarmexTopVentilationWorking.h"

CTVector<CTarmexMacro> CTarmexTopVentilation::Go(CPbzWorking* pWorking)
{
    m_pWorking = pWorking;
    CTarmexChamberVentilationWalk::SKind kind;
    kind.dEdgeDistance = 90.0;
    kind.bLayOut = CPbzTools::IsOvin_BS_GlidonWindow(m_pWorkPiece);
    // Builds a new working for each call, so no key or measure carries over from one evaluation to
    // the next.
    kind.fnEvaluate = [](CPbzWorkPiece* pPiece, CPbzWorking* pHostWorking) {
        CTarmexTopVentilationWorking working(pPiece);
        return working.Go(pHostWorking);
    };
    kind.pszSource = L".\\TarmexTopVentilation.cpp";
    // The record is moved into the walk, so it must be complete here.
    return CTarmexChamberVentilationWalk(m_pWorkPiece, m_pWorking, std::move(kind)).Go();
}
