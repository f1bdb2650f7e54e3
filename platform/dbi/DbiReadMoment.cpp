#include "dbi/DbiReadMoment.h"
#include "afx/FolderCall.h"

#include "afx/FileLockWait.h"
#include "afx/Path.h"
#include "afx/ToldOnce.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "eav/EavException.h"

#include <algorithm>

#include <mutex>

namespace {
const wchar_t* const s_pszOwner = L"the read of the rules as one moment";

// Why each file a moment left unread was left, and each side file beside the rules a look could not read, to be
// named as the command ends. Kept for the whole process, never destroyed: a moment may end while the program's
// other objects end.
struct SUnreadFiles
{
    struct SWhy
    {
        CString strWhy;
        std::string strAfter; // the sentence after it
    };
    std::mutex mutex;
    std::vector<SWhy> vctWhy;
};
SUnreadFiles& UnreadFiles()
{
    static SUnreadFiles& s_unread = *new SUnreadFiles;
    return s_unread;
}

void KeepToTell(const CString& strWhy, const std::string& strAfter)
{
    SUnreadFiles& unread = UnreadFiles();
    const std::lock_guard<std::mutex> lock(unread.mutex);
    if (std::none_of(unread.vctWhy.begin(), unread.vctWhy.end(), [&](const SUnreadFiles::SWhy& kept) { return kept.strWhy == strWhy; }))
        unread.vctWhy.push_back({strWhy, strAfter});
}
} // namespace

CDbiReadMoment::CDbiReadMoment(const std::vector<CString>& vctDatabases)
{
    if (DbiGetRulesDataDirectory().empty())
        return;
    std::vector<std::shared_ptr<CDbiConnection>> vctConnections;
    for (const CString& strDatabase : vctDatabases) {
        std::error_code ec;
        if (!CFolderCall::IsRegularFileHeld(DbiGetDatabasePath(strDatabase), ec))
            continue;
        try {
            vctConnections.push_back(CDbiConnection::Get(strDatabase));
        } catch (CEavException& e) {
            // Left to the read that needs it, as below.
            m_vctUnread.push_back(e.GetText());
        }
    }
    if (vctConnections.empty())
        return;

    // A writer commits its files one after the other: one that holds a file this moment has not locked yet
    // may itself wait for a file the moment holds. So a file that is held makes the moment let go of
    // everything and try again a little later, as every wait of the program does (CFileLockWait).
    std::shared_ptr<CDbiConnection> pBusy;
    auto tryAll = [&] {
        pBusy.reset();
        for (const std::shared_ptr<CDbiConnection>& pConnection : vctConnections) {
            long lId = 0;
            try {
                try {
                    lId = pConnection->BeginRead(s_pszOwner, 0);
                } catch (CEavException&) {
                    // A first read may have rolled a cut-off change of the file back and failed only after it (at a
                    // super-journal it could not read): the file is whole now, and read inside the moment, never
                    // by a later read outside it.
                    lId = pConnection->BeginRead(s_pszOwner, 0);
                }
            } catch (CEavException& e) {
                // A file that is no database, or one whose side file is not taken, is left to the read that needs
                // it, whose check names it; a run that needs none of it still names it, never passing it over.
                if (std::find(m_vctUnread.begin(), m_vctUnread.end(), e.GetText()) == m_vctUnread.end())
                    m_vctUnread.push_back(e.GetText());
                continue;
            }
            if (lId == 0) {
                pBusy = pConnection;
                EndAll();
                return false;
            }
            m_vctHeld.push_back({pConnection, lId});
        }
        return true;
    };
    auto describeBusy = [&] {
        return CEavException::FormatText(L"database \"%s\" (%s)", pBusy->GetName(), ShownPath(pBusy->GetPath()));
    };
    // The writer is named by its process and program where the system tells them (the file is not opened for
    // that); what it is doing is guessed of a run of this program, or of a writer the system does not name, never
    // of another program (a database tool).
    bool bOwnRun = true;
    auto describeWriter = [&] {
        const long lWriter = CFileLockWait::FindHolderOfPath(CStringFromPath(pBusy->GetPath()));
        bOwnRun = lWriter <= 0 || CFileLockWait::RunsThisProgram(lWriter);
        return CFileLockWait::DescribeProgram(lWriter) + (bOwnRun ? L" writing it (a restore or a table-number update?)" : L" writing it");
    };
    try {
        CString strHolder;
        if (CFileLockWait::Wait(describeBusy, tryAll, describeWriter, &strHolder))
            return;
        throw CEavException(CFileLockWait::DescribeRefusal(describeBusy(), strHolder, L"the rules were not read as one moment", bOwnRun));
    } catch (...) {
        EndAll();
        throw;
    }
}

CDbiReadMoment::~CDbiReadMoment()
{
    EndAll();
    if (std::uncaught_exceptions() > 0)
        return;
    try {
        for (const CString& strWhy : m_vctUnread)
            KeepToTell(strWhy, "The rules were read as one moment without that file.");
    } catch (...) {
        // Telling is all that was left to do.
    }
}

void DbiForgetUnreadFilesToldIn(const CString& strTold) noexcept
{
    try {
        SUnreadFiles& unread = UnreadFiles();
        const std::lock_guard<std::mutex> lock(unread.mutex);
        std::erase_if(unread.vctWhy, [&](const SUnreadFiles::SWhy& kept) { return strTold.Find(kept.strWhy) >= 0; });
    } catch (...) {
        // Nothing is told twice that was not kept.
    }
}

void DbiKeepUnreadSideFile(const CString& strWhy, const std::string& strAfter) noexcept
{
    try {
        KeepToTell(strWhy, strAfter);
    } catch (...) {
        // Telling is all that was left to do.
    }
}

void DbiTellUnreadFiles() noexcept
{
    try {
        std::vector<SUnreadFiles::SWhy> vctWhy;
        {
            SUnreadFiles& unread = UnreadFiles();
            const std::lock_guard<std::mutex> lock(unread.mutex);
            vctWhy.swap(unread.vctWhy);
        }
        // A side file the clean-up could not read is named again where a moment's file it kept unread: once.
        for (const SUnreadFiles::SWhy& why : vctWhy) {
            const bool bToldInAnother = std::any_of(vctWhy.begin(), vctWhy.end(), [&](const SUnreadFiles::SWhy& other) {
                return &other != &why && other.strWhy.GetLength() > why.strWhy.GetLength() && other.strWhy.Find(why.strWhy) >= 0;
            });
            // A why is often a refusal's text, which ends without a full stop: the sentence after it begins anew.
            const std::string strWhy = why.strWhy.ToUtf8();
            const bool bEnded = !strWhy.empty() && strWhy.back() == '.';
            if (!bToldInAnother)
                TellOncePerProcess(strWhy, "warning: " + strWhy + (bEnded ? " " : ". ") + why.strAfter);
        }
    } catch (...) {
        // Telling is all that was left to do.
    }
}

void CDbiReadMoment::EndAll() noexcept
{
    for (auto it = m_vctHeld.rbegin(); it != m_vctHeld.rend(); ++it) {
        try {
            it->pConnection->EndRead(it->lSavepoint);
        } catch (...) {
            // A transaction begun inside the moment and still open, or a commit of writes made inside it
            // that was refused: what it held is undone, as its owner's own end would have done.
            it->pConnection->AbandonSavepoint(it->lSavepoint);
        }
    }
    m_vctHeld.clear();
}
