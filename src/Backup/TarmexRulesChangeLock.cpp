#include "Backup/TarmexRulesChangeLock.h"

#include "afx/FileLockWait.h"
#include "afx/Path.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DbiFileVfs.h"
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
    TidyEndedChanges();
}

CTarmexRulesChangeLock::~CTarmexRulesChangeLock()
{
    CEavLockClient::GetObjectW()->CheckIn(GetLockName(), CString());
}

void CTarmexRulesChangeLock::TidyEndedChanges() noexcept
{
    try {
        const std::filesystem::path folder = DbiGetRulesDataDirectory();
        if (folder.empty() || !DbiHasSuperJournals(folder))
            return;
        CEavLockClient* pClient = CEavLockClient::GetObjectW();
        const bool bHeldAlready = pClient->IsCheckedOut(GetLockName());
        if (!bHeldAlready && !pClient->CheckOut(GetLockName(), L"a look at what ended changes of the rules left", nullptr))
            return;
        try {
            DbiRemoveEndedSuperJournals(folder);
        } catch (...) {
            // Nothing was left half done: each super-journal is removed or left whole.
        }
        if (!bHeldAlready)
            pClient->CheckIn(GetLockName(), CString());
    } catch (...) {
        // A lock folder this user cannot use: a user who may write the rules tidies them.
    }
}
