/*
 * Keeps one process-wide state that the constructor arms, the static hooks OnWrite and OnCommit
 * count against, and the destructor resets. A second injector would overwrite the state of the
 * first, and the end of either would switch the hook off.
 */
#include "dbi/DbiFaultInjector.h"

#include "eav/EavException.h"

namespace {

struct SInjectorState
{
    bool bActive = false;
    CDbiFaultInjector::EFault eFault = CDbiFaultInjector::EFault::eWrite;
    long lFailingWrite = 0;
    long lWrites = 0;
    bool bFired = false;
};

SInjectorState& State()
{
    static SInjectorState s_state;
    return s_state;
}

// Counts one event of the injector's kind and answers whether it is the one to fail.
bool IsFailing(CDbiFaultInjector::EFault eFault)
{
    SInjectorState& state = State();
    // The order of the tests matters: the counter moves only for an active injector of the same
    // kind. With lFailingWrite 3, the first two events pass, the third fires, and the fourth
    // passes again because the count is already beyond 3.
    if (!state.bActive || state.eFault != eFault || ++state.lWrites != state.lFailingWrite)
        return false;
    state.bFired = true;
    return true;
}

} // namespace

CDbiFaultInjector::CDbiFaultInjector(long lFailing, EFault eFault)
{
    State() = SInjectorState{true, eFault, lFailing, 0, false};
}

CDbiFaultInjector::~CDbiFaultInjector()
{
    State() = SInjectorState();
}

long CDbiFaultInjector::GetWriteCount() const
{
    return State().lWrites;
}

bool CDbiFaultInjector::HasFired() const
{
    return State().bFired;
}

void CDbiFaultInjector::OnWrite(const wchar_t* pszDatabase, const wchar_t* pszStatement)
{
    if (IsFailing(EFault::eWrite)) {
        throw CEavException(CEavException::FormatText(L"Database \"%s\": Injected fault\nStatement: %s",
                                                      CString(pszDatabase), CString(pszStatement)));
    }
}

void CDbiFaultInjector::OnCommit(const wchar_t* pszDatabase)
{
    if (IsFailing(EFault::eCommit))
        throw CEavException(CEavException::FormatText(L"Database \"%s\": Injected fault at the commit", CString(pszDatabase)));
}
