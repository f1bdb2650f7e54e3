/*
 * Chooses the edge distance by system and leaves the walk along the bar to
 * CTarmexChamberVentilationWalk, which is given the rule evaluation as a callback.
 */
#include "workings/general/TarmexFrontChamberVentilation.h"

#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexChamberVentilationWalk.h"
#include "workings/general/TarmexFrontChamberVentilationWorking.h"

CTVector<CTarmexMacro> CTarmexFrontChamberVentilation::Go(CPbzWorking* pWorking)
{
    m_pWorking = pWorking;
    const long lSystem = m_pWorkPiece->GetSystem();
    // The narrow front chambers of these systems take their slots a little closer to the corner.
    const bool bNarrow = lSystem == 34 || lSystem == 37 || lSystem == 83 || lSystem == 101 ||
                         CPbzTools::IsBS_System(lSystem, m_pWorkPiece->GetUseCase(), m_pWorkPiece->GetProfileType());
    CTarmexChamberVentilationWalk::SKind kind;
    kind.dEdgeDistance = bNarrow ? 72.5 : 75.0;
    // Captures nothing: bar and host working arrive as arguments, and each call evaluates a new
    // working, so no rule state carries over between calls.
    kind.fnEvaluate = [](CPbzWorkPiece* pPiece, CPbzWorking* pHostWorking) {
        CTarmexFrontChamberVentilationWorking working(pPiece);
        return working.Go(pHostWorking);
    };
    kind.pszSource = L".\\TarmexFrontChamberVentilation.cpp";
    // The kind is moved into the walk and must not be used afterwards.
    return CTarmexChamberVentilationWalk(m_pWorkPiece, m_pWorking, std::move(kind)).Go();
}
