#include "dbi/DbiReadMoment.h"

#include "afx/Path.h"
#include "dbi/DbiConnection.h"
#include "dbi/DbiDatabase.h"
#include "eav/EavException.h"
#include "eav/UserInterface.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <system_error>
#include <thread>

namespace {
const wchar_t* const s_pszOwner = L"the read of the rules as one moment";
}

CDbiReadMoment::CDbiReadMoment(const std::vector<CString>& vctDatabases)
{
    if (DbiGetRulesDataDirectory().empty())
        return;
    std::vector<std::shared_ptr<CDbiConnection>> vctConnections;
    for (const CString& strDatabase : vctDatabases) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(DbiGetDatabasePath(strDatabase), ec))
            vctConnections.push_back(CDbiConnection::Get(strDatabase));
    }
    if (vctConnections.empty())
        return;

    // A writer commits its files one after the other: one that holds a file this moment has not locked yet
    // may itself wait for a file the moment holds. So the moment waits only for its first file; a later
    // file that is held makes it let go of everything and try again a little later.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(vctConnections.front()->GetBusyTimeout());
    std::minstd_rand random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    bool bTold = false;
    try {
        for (;;) {
            std::shared_ptr<CDbiConnection> pBusy;
            for (const std::shared_ptr<CDbiConnection>& pConnection : vctConnections) {
                const long long llLeft =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                // In slices, so that a wait of more than a second can be told while it lasts.
                const int iWait = m_vctHeld.empty() ? static_cast<int>(std::clamp(llLeft, 0LL, 250LL)) : 0;
                long lId = 0;
                try {
                    lId = pConnection->BeginRead(s_pszOwner, iWait);
                } catch (CEavException&) {
                    // A file that is no database is left to the read that needs it, whose check names it.
                    continue;
                }
                if (lId == 0) {
                    pBusy = pConnection;
                    break;
                }
                m_vctHeld.push_back({pConnection, lId});
            }
            if (!pBusy)
                return;
            EndAll();
            if (!bTold && Clock::now() - start >= std::chrono::seconds(1) && Clock::now() < deadline) {
                // A wait that lasts must not look like a hung program.
                GetUserInterface().ShowMessage(
                    CEavException::FormatText(L"waiting for database \"%s\" (%s): another program is writing the file "
                                              L"(at most %d s in all)",
                                              pBusy->GetName(), CStringFromPath(pBusy->GetPath()),
                                              vctConnections.front()->GetBusyTimeout() / 1000),
                    MB_ICONINFORMATION);
                bTold = true;
            }
            if (Clock::now() >= deadline) {
                throw CEavException(CEavException::FormatText(
                    L"Database \"%s\" (%s): another program is writing the file (a restore or a table-number update); "
                    L"the rules cannot be read as one moment. Try again when it has finished.",
                    pBusy->GetName(), CStringFromPath(pBusy->GetPath())));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 10));
        }
    } catch (...) {
        EndAll();
        throw;
    }
}

CDbiReadMoment::~CDbiReadMoment()
{
    EndAll();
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
