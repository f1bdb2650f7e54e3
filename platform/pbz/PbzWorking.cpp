/*
 * Resolves what a working points at: connections it owns, its profile and its fitting field.
 */
#include "pbz/PbzWorking.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"

CPbzConnection* CPbzWorking::SetOwnConnection(bool bSecond, std::shared_ptr<CPbzConnection> pConnection)
{
    // Read before the move below empties pConnection; the raw pointer serves the getters, the
    // shared one keeps the object alive.
    CPbzConnection* p = pConnection.get();
    if (bSecond) {
        m_seldom.Set(&SSeldom::m_pOwnConnection2, std::move(pConnection));
        SetConnection2(p);
    } else {
        m_seldom.Set(&SSeldom::m_pOwnConnection, std::move(pConnection));
        m_pConnection = p;
    }
    return p;
}

CPbzProfile* CPbzWorking::GetProfile() const
{
    CPbzProfile* pProfile = m_seldom.Get().m_pProfile;
    // Null when neither is set.
    return pProfile ? pProfile : static_cast<CPbzProfile*>(m_pWorkPiece);
}

CPbzField* CPbzWorking::GetFittingField() const
{
    return m_pFittingPart ? m_pFittingPart->GetField() : nullptr;
}
