/*
 * Answers questions about a bar: values the host's cache holds for its tech ID and a kind number,
 * the depth of an angled notch, and whether a linked connection leads to a profile of a given use
 * case. The cache lookups run inside EavCatchChain with the source name and line; the other checks
 * answer false when their data is missing.
 */
#include "working/TarmexFacadeTool.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "host/Brantor2000App.h"
#include "host/TopCachingFW.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <cmath>
#include <numbers>

static const wchar_t* const s_pszSource = L".\\TarmexFacadeTool.cpp";

namespace {

long GetTechStammValue(const CPbzWorkPiece* pPiece, long lKind)
{
    // Tested before the cache is fetched, so a null bar ends in an exception and not in a number
    // that could pass for a value.
    if (!pPiece)
        throw CEavException(L"GetTechStammValue: no work piece");
    // The cache handle is let go when it leaves this scope.
    const std::shared_ptr<ITopCachingFW> pCache = EavGetComApp()->GetTopCachingFW();
    return pCache->GetTechStammValue(pPiece->GetTechID(), lKind);
}

} // namespace

long GetTechStammValueKind0(CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetTechStammValue(pPiece, 0); });
}

long GetTechStammValueKind7(CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetTechStammValue(pPiece, 7); });
}

long GetTechStammValueKind4(CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetTechStammValue(pPiece, 4); });
}

long GetTechStammValueKind5(CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetTechStammValue(pPiece, 5); });
}

bool HasTechStammValue(const CPbzWorkPiece& piece, long lKind)
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [&] { return EavGetComApp()->GetTopCachingFW()->HasTechStammValue(piece.GetTechID(), lKind); });
}

// The early returns leave rdDepth untouched, but it is written before the angle is tested, so it
// counts only when the result is true. A partner at 10 degrees gives tan(10 degrees) * 12.4, about
// 2.19.
bool GetAngledNotchDepth(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, double& rdDepth)
{
    if (!pPiece || !pWorking) {
        CEavTracer::GetObjectW().Trace(L"GetAngledNotchDepth: no work piece or working", s_pszSource, __LINE__);
        return false;
    }
    const long lSystem = pPiece->GetSystem();
    const bool bKorsa50Plus = CPbzTools::IsKorsa50Plus(lSystem) && !CPbzTools::IsKorsa50PlusS(lSystem);
    if (!(bKorsa50Plus || CPbzTools::IsKorsa60Plus(lSystem)) || pPiece->GetProfileType() != 6)
        return false;

    const CPbzConnection* pConnection = pWorking->GetConnection();
    if (!pConnection) {
        CString strText;
        strText.Format(L"GetAngledNotchDepth: the working of part %ld has no connection", pPiece->GetID());
        CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
        return false;
    }
    const CPbzConnection* pPartner = pConnection->GetPartnerConnection();
    // The sign is dropped, so -10 and 10 degrees give the same depth. Without a partner the angle
    // is 0, below the 1 degree minimum, and the result is false.
    const double dAngle = std::fabs(pPartner ? pPartner->GetAlpha() : 0.0);
    rdDepth = std::tan(dAngle) * 12.4;
    const double dDegrees = ToDegrees(dAngle);
    // An angle of 12 degrees passes the limit of 15 but not that of 10; both ends of the range are
    // included.
    const double dMaxDegrees = bKorsa50Plus ? 15.0 : 10.0;
    return dDegrees >= 1.0 && dDegrees <= dMaxDegrees;
}

double ToDegrees(double dRadians)
{
    return dRadians * 180.0 / std::numbers::pi;
}

bool HasLinkedUseCase(const CPbzConnection& connection, long lUseCase)
{
    const CPbzConnectionSide* pSide = connection.GetConnectionSide();
    if (!pSide)
        return false;
    // Links that are null or have no connected profile are skipped, and the first match ends the
    // search.
    for (const CPbzConnection* pLink : pSide->GetLinks()) {
        const CPbzProfile* pProfile = pLink ? pLink->GetConnectedProfile() : nullptr;
        if (pProfile && static_cast<long>(pProfile->GetUseCase()) == lUseCase)
            return true;
    }
    return false;
}
