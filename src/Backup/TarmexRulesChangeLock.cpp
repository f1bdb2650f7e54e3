#include "Backup/TarmexRulesChangeLock.h"

#include "afx/FileLockWait.h"
#include "afx/Path.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"

#include <chrono>
#include <cstdlib>
#include <thread>

CTarmexRulesChangeLock::CTarmexRulesChangeLock(const CString& strWhat)
{
    CEavLockClient* pClient = CEavLockClient::GetObjectW();
    // A change of the rules writes its announcements into the lock folder after its question: one that this
    // user cannot use is told before.
    CEavLockClient::RefuseUnusableLockFolder();
    // Named by the folder the lock guards: whoever reads the refusal knows which rules are held.
    const CString strRules = L"rules folder " + CFileLockWait::DescribeFolder(CStringFromPath(PathFromCString(CEavLockClient::GetLockDirectory()).parent_path()));
    CString strHolder;
    const bool bTaken = CFileLockWait::Wait(
        strRules, [&] { return pClient->CheckOut(GetLockName(), strWhat, &strHolder); }, [&] { return strHolder; }, &strHolder);
    if (!bTaken)
        throw CEavException(CFileLockWait::DescribeRefusal(strRules, strHolder, strWhat + L" did not start and changed nothing"));
}

CTarmexRulesChangeLock::~CTarmexRulesChangeLock()
{
    CEavLockClient::GetObjectW()->CheckIn(GetLockName(), CString());
}
