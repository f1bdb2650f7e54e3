#pragma once

// One user of the host's user administration. A value: copy it freely.

#include "afx/String.h"

class CUpsUserData
{
public:
    CUpsUserData() = default;
    CUpsUserData(long lUserID, CString strLogin, CString strName)
        : m_lUserID(lUserID), m_strLogin(std::move(strLogin)), m_strName(std::move(strName))
    {
    }

    // The user's id; the rule tables key per-user rows by it (-1 is reserved for default rows).
    long GetUserID() const { return m_lUserID; }
    const CString& GetLogin() const { return m_strLogin; }
    const CString& GetName() const { return m_strName; }

private:
    long m_lUserID = -1;
    CString m_strLogin; // what the user logs on with
    CString m_strName;  // display name
};
