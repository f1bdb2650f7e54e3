#include "workings/general/TarmexFixedVentFixing.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/general/TarmexFixedVentFixingWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixedVentFixing.cpp";

CTVector<CTarmexMacro> CTarmexFixedVentFixing::Go(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        m_pWorking = pWorking;
        CTVector<CTarmexMacro> vctResult;
        for (PBZ::EProfileSide eSide : {PBZ::eSideLeft, PBZ::eSideRight}) {
            const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(eSide);
            if (pSide && !pSide->GetConnections().empty()) {
                SetWorking(pSide->GetProfileSide(), vctResult);
                break;
            }
        }
        return vctResult;
    });
}

void CTarmexFixedVentFixing::SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult)
{
    CTarmexFixedVentFixingWorking working(m_pWorkPiece);
    working.SetSide(eSide);
    CTarmexTools::AddMacros(0.0, working.Go(m_pWorking), vctResult);
}
