#include "workings/general/TarmexSideVentilation.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexSideVentilationWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexSideVentilation.cpp";

namespace {

bool HasJoints(const CPbzWorkPiece& piece, PBZ::EProfileSide eSide)
{
    const CPbzConnectionSide* pSide = piece.GetConnectionSide(eSide);
    return pSide && !pSide->GetConnections().empty();
}

} // namespace

CTVector<CTarmexMacro> CTarmexSideVentilation::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        const CEavAttrList& info = pWorking->GetWorkingInfo();
        // A "WorkingSide" of 0 names no side: the joints decide then.
        long lSide = info.Includes(L"WorkingSide") ? info.GetLong(L"WorkingSide", 0) : 0;
        if (lSide == 0) {
            if (HasJoints(*m_pWorkPiece, PBZ::eSideLeft))
                lSide = PBZ::eSideLeft;
            else if (HasJoints(*m_pWorkPiece, PBZ::eSideRight))
                lSide = PBZ::eSideRight;
            else {
                CTarmexJobSummary::GetObjectW().Condition(
                    L"it names no WorkingSide, so it works on the long face that has joints; faces 4 and 6 have none");
                return vctResult;
            }
        }
        SetWorking(static_cast<PBZ::EProfileSide>(lSide), vctResult);
        return vctResult;
    });
}

void CTarmexSideVentilation::SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    CTarmexSideVentilationWorking working(m_pWorkPiece);
    working.SetSide(eSide);
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}
