/*
 * Answers which T-cleat a working's joint has by trying several sources in a fixed order, and
 * keeps the few settings shared by a job in one process-wide object. Both lookups take -1 as "not
 * recorded" and go from the joint to its partner.
 */
#include "pbz/PbzWorkingMembers.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzWorking.h"

CPbzWorkingMembers& CPbzWorkingMembers::GetObjectW()
{
    static CPbzWorkingMembers s_Object;
    return s_Object;
}

void CPbzWorkingMembers::Init()
{
    m_lMissingTVOption = 0;
    ++m_lInitCount;
}

long CPbzWorkingMembers::GetTCleatType(const CPbzWorking* pWorking, const CPbzWorkPiece* /*pPiece*/) const
{
    const CPbzConnection* pConnection = pWorking ? pWorking->GetConnection() : nullptr;
    if (!pConnection)
        return -1;
    if (pConnection->GetTCleatType() != -1)
        return pConnection->GetTCleatType();
    const CPbzConnection* pPartner = pConnection->GetPartnerConnection();
    if (pPartner && pPartner->GetTCleatType() != -1)
        return pPartner->GetTCleatType();
    // Last resort: the joint's own first connector decides; the partner's connectors are not
    // consulted.
    const CTVector<CPbzConnector>& vctConnectors = pConnection->GetConnectors();
    return vctConnectors.empty() ? -1 : vctConnectors.front().GetTypeCode();
}

long CPbzWorkingMembers::GetTVTypeNr(const CPbzWorking* pWorking, const CPbzWorkPiece* /*pPiece*/, long lUseCase) const
{
    if (lUseCase != -1) {
        // A number in the table wins over a recorded one; a use case without an entry falls
        // through to the joint.
        const auto it = m_mapTCleatTypeNumbers.find(lUseCase);
        if (it != m_mapTCleatTypeNumbers.end())
            return it->second;
    }
    const CPbzConnection* pConnection = pWorking ? pWorking->GetConnection() : nullptr;
    if (!pConnection)
        return -1;
    if (pConnection->GetTCleatTypeNr() != -1)
        return pConnection->GetTCleatTypeNr();
    const CPbzConnection* pPartner = pConnection->GetPartnerConnection();
    return pPartner ? pPartner->GetTCleatTypeNr() : -1;
}
