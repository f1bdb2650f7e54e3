/*
 * Keeps the users and marks the current one by its index, which is dropped whenever the list is
 * replaced or cleared.
 */
#include "ups/UpsInfo.h"

CUpsInfo* CUpsInfo::GetObjectW()
{
    static CUpsInfo s_Object;
    return &s_Object;
}

const CUpsUserData* CUpsInfo::GetCurrentUser() const
{
    if (m_lCurrentIndex < 0 || m_lCurrentIndex >= m_vctUsers.GetSize())
        return nullptr;
    // Points into the list itself, so don't keep it across SetUsers or Reset.
    return &m_vctUsers[static_cast<size_t>(m_lCurrentIndex)];
}

long CUpsInfo::GetCurrentUserID() const
{
    const CUpsUserData* pUser = GetCurrentUser();
    return pUser ? pUser->GetUserID() : -1;
}

void CUpsInfo::SetUsers(const CTVector<CUpsUserData>& vctUsers)
{
    m_vctUsers = vctUsers;
    m_lCurrentIndex = -1;
}

bool CUpsInfo::SetCurrentUser(long lUserID)
{
    // Cleared first, so a failed search leaves nobody logged on.
    m_lCurrentIndex = -1;
    for (long i = 0; i < m_vctUsers.GetSize(); ++i) {
        if (m_vctUsers[static_cast<size_t>(i)].GetUserID() == lUserID) {
            m_lCurrentIndex = i;
            return true;
        }
    }
    return false;
}

void CUpsInfo::Reset()
{
    m_vctUsers.clear();
    m_lCurrentIndex = -1;
}
