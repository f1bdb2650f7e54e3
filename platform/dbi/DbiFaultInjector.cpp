#include "dbi/DbiFaultInjector.h"

#include "eav/EavException.h"

namespace {

struct SInjectorState
{
    bool bActive = false;
    long lFailingWrite = 0;
    long lWrites = 0;
    bool bFired = false;
};

SInjectorState& State()
{
    static SInjectorState s_state;
    return s_state;
}

} // namespace

CDbiFaultInjector::CDbiFaultInjector(long lFailingWrite)
{
    State() = SInjectorState{true, lFailingWrite, 0, false};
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
    SInjectorState& state = State();
    if (!state.bActive)
        return;
    if (++state.lWrites == state.lFailingWrite) {
        state.bFired = true;
        throw CEavException(CEavException::FormatText(L"Database \"%s\": Injected fault\nStatement: %s",
                                                      CString(pszDatabase), CString(pszStatement)));
    }
}
