/*
 * Holds the one hook in a static owning pointer; Attach must have run before GetObjectW is called.
 */
#include "job/TarmexExecuteFilter.h"

#include "eav/EavException.h"

static const wchar_t* const s_pszSource = L".\\TarmexExecuteFilter";


std::unique_ptr<CTarmexExecuteFilter> CTarmexExecuteFilter::s_pObject;

CTarmexExecuteFilter* CTarmexExecuteFilter::GetObjectW()
{
    if (!s_pObject)
        throw CEavException(L"CTarmexExecuteFilter: Not initialized!", s_pszSource, __LINE__, CEavException::eLevelError);
    return s_pObject.get();
}

void CTarmexExecuteFilter::Attach(CTarmexExecuteFilter* pHook)
{
    // Takes ownership, so pHook must come from new; pointers fetched earlier dangle.
    s_pObject.reset(pHook);
}

void CTarmexExecuteFilter::Detach()
{
    s_pObject.reset();
}
