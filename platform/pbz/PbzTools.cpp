#include "pbz/PbzTools.h"

#include "eav/CatchChain.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzWorkPiece.h"

static const wchar_t* const s_pszSource = L".\\PbzTools.cpp";

bool CPbzTools::IsSystemOfFamily(long lSystem, const wchar_t* pszFamily)
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem);
    return pSystem && pSystem->IsOfFamily(pszFamily);
}

bool CPbzTools::IsUseCaseOfFamily(long lUseCase, const wchar_t* pszFamily)
{
    const CPamUseCaseData* pUseCase = CPamArticleAdmin::GetObjectW()->FindUseCase(lUseCase);
    return pUseCase && pUseCase->IsOfFamily(pszFamily);
}

bool CPbzTools::IsKindOfFamily(long lKind, const wchar_t* pszFamily)
{
    return CPbzDBHandling::GetObjectW()->GetSystemData()->IsKindOfFamily(lKind, pszFamily);
}

long CPbzTools::GetPseudoOpenOutSystem(long lSystem)
{
    const CPamSystem* pSystem = CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem);
    return pSystem ? pSystem->GetPseudoOpenOutSystem() : lSystem;
}

PBZ::EProfileSide CPbzTools::GetOppositeSide(PBZ::EProfileSide eSide)
{
    switch (eSide) {
    case PBZ::eSideStart: return PBZ::eSideEnd;
    case PBZ::eSideEnd: return PBZ::eSideStart;
    case PBZ::eSideTop: return PBZ::eSideBottom;
    case PBZ::eSideBottom: return PBZ::eSideTop;
    case PBZ::eSideLeft: return PBZ::eSideRight;
    case PBZ::eSideRight: return PBZ::eSideLeft;
    default: return eSide;
    }
}

bool CPbzTools::IsSymmetric(const CPbzWorkPiece* pPiece)
{
    return pPiece && pPiece->IsSymmetric();
}

void CPbzTools::GetAdaptAngle(double& d1, double& d2, double& d3, double& d4, const CPbzWorkPiece* pPiece, bool bAdapt,
                              CTVector<double>& vctAngles, CTVector<long>& vctCutEnds)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!pPiece)
            throw CEavException(L"CPbzTools::GetAdaptAngle() - no bar", s_pszSource, __LINE__);
        double* apResult[4] = {&d1, &d2, &d3, &d4};
        vctAngles.clear();
        vctCutEnds.clear();
        for (int i = 1; i <= 4; ++i) {
            double dAngle = pPiece->GetCutAngle(i);
            if (bAdapt && dAngle > 180.0)
                dAngle = 360.0 - dAngle;
            *apResult[i - 1] = dAngle;
            vctAngles.push_back(dAngle);
            if (dAngle > 0.0)
                vctCutEnds.push_back(i);
        }
    });
}
