#include "Backup/TarmexRulesChangeLock.h"

#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "eav/UserInterface.h"

#include <chrono>
#include <cstdlib>
#include <thread>

CTarmexRulesChangeLock::CTarmexRulesChangeLock(const CString& strWhat)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(GetWaitMilliseconds());
    bool bTold = false;
    for (;;) {
        CString strHolder;
        if (CEavLockClient::GetObjectW()->CheckOut(GetLockName(), strWhat, &strHolder))
            return;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            throw CEavException(CEavException::FormatText(
                L"The rules are held by %s. They were not free within %d s: %s did not start and changed nothing. "
                L"Try again when it has finished.",
                strHolder, GetWaitMilliseconds() / 1000, strWhat));
        }
        // A short wait goes unsaid; a longer one must not look like a hung program.
        if (!bTold && now - start >= std::chrono::seconds(1)) {
            GetUserInterface().ShowMessage(
                CEavException::FormatText(L"%s is waiting for the rules, held by %s (at most %d s)", strWhat, strHolder,
                                          GetWaitMilliseconds() / 1000),
                MB_ICONINFORMATION);
            bTold = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

CTarmexRulesChangeLock::~CTarmexRulesChangeLock()
{
    CEavLockClient::GetObjectW()->CheckIn(GetLockName(), CString());
}
