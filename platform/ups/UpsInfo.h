#pragma once

// The host's user administration: the known users and the one logged on. The host (here: the loader of
// the host master data) fills it once at start-up; the system only reads the current user.

#include "eav/TVector.h"
#include "ups/UpsUserData.h"

class CUpsInfo
{
public:
    // The one user administration of the process.
    static CUpsInfo* GetObjectW();

    // The logged-on user, or null when nobody is logged on.
    const CUpsUserData* GetCurrentUser() const;
    // The current user's id, or -1 when nobody is logged on.
    long GetCurrentUserID() const;

    // Replaces the known users and logs everybody off.
    void SetUsers(const CTVector<CUpsUserData>& vctUsers);
    const CTVector<CUpsUserData>& GetUsers() const { return m_vctUsers; }
    // Logs the user with this id on. Answers false, and logs everybody off, when no known user has it.
    bool SetCurrentUser(long lUserID);
    // Logs everybody off.
    void LogOff() { m_lCurrentIndex = -1; }
    // Forgets all users (tests start from a clean administration).
    void Reset();

    CUpsInfo(const CUpsInfo&) = delete;
    CUpsInfo& operator=(const CUpsInfo&) = delete;

private:
    CUpsInfo() = default;

    CTVector<CUpsUserData> m_vctUsers;
    long m_lCurrentIndex = -1; // index into m_vctUsers, -1 when nobody is logged on
};
