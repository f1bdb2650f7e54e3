/*
 * Chooses the face, runs one rule evaluation for it and returns the macros; without a face it
 * writes a condition to the job summary and returns an empty list.
 */
#include "workings/general/TarmexSideVentilation.h"

#include "eav/CatchChain.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexSideVentilationWorking.h"
#include "workings/general/TarmexWeltReading.h"

static const wchar_t* const s_pszSource = L".\\TarmexSideVentilation.cpp";

CTVector<CTarmexMacro> CTarmexSideVentilation::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        const PBZ::EProfileSide eSide = CTarmexWeltReading::SideVentilationFace(*m_pWorkPiece, pWorking->GetWorkingInfo());
        if (eSide == PBZ::eSideNone) {
            CTarmexJobSummary::GetObjectW().Condition(
                L"it names no WorkingSide, so it works on the long face that has joints; faces 4 and 6 have none");
            return vctResult;
        }
        SetWorking(eSide, vctResult);
        return vctResult;
    });
}

void CTarmexSideVentilation::SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    CTarmexSideVentilationWorking working(m_pWorkPiece);
    // The face must be set before Go: the working derives the welt measure and the left/right
    // exchange from it. The offset 0.0 below adds no position of the driver's own.
    working.SetSide(eSide);
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}
