/*
 * Answers a joint's side and bar through its connection side; only GetParentProfile has a fallback
 * without one.
 */
#include "pbz/PbzConnection.h"

#include "pbz/PbzConnectionSide.h"

PBZ::EProfileSide CPbzConnection::GetProfileSide() const
{
    return m_pConnectionSide ? m_pConnectionSide->GetProfileSide() : PBZ::eSideNone;
}

CPbzProfile* CPbzConnection::GetProfile() const
{
    return m_pConnectionSide ? m_pConnectionSide->GetProfile() : nullptr;
}

CPbzProfile* CPbzConnection::GetParentProfile() const
{
    // The stored parent is ignored whenever a side is set.
    return m_pConnectionSide ? m_pConnectionSide->GetProfile() : m_seldom.Get().m_pParentProfile;
}
