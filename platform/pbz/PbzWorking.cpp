#include "pbz/PbzWorking.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"

CPbzConnection* CPbzWorking::SetOwnConnection(bool bSecond, std::shared_ptr<CPbzConnection> pConnection)
{
    CPbzConnection* p = pConnection.get();
    (bSecond ? m_pOwnConnection2 : m_pOwnConnection) = std::move(pConnection);
    (bSecond ? m_pConnection2 : m_pConnection) = p;
    return p;
}

CPbzProfile* CPbzWorking::GetProfile() const
{
    return m_pProfile ? m_pProfile : static_cast<CPbzProfile*>(m_pWorkPiece);
}

CPbzField* CPbzWorking::GetFittingField() const
{
    return m_pFittingPart ? m_pFittingPart->GetField() : nullptr;
}
