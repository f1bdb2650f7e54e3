#pragma once

// CTarmexExecuteFilter: the hook through which the end of a job reaches the host's dialog for choosing
// another output filter. The host derives from it, implements Execute and attaches one instance; the
// end of a job calls it each time the user declines the current filter. When Execute returns, the
// add-in's values "Filterstatus" and "Filtername" hold the user's choice.
//
// The attached hook belongs to the class from Attach on: Attach and Detach delete it. Host thread only.

#include "eav/EavObject.h"

#include <memory>

class CTarmexExecuteFilter : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexExecuteFilter)
public:
    CTarmexExecuteFilter() = default;
    CTarmexExecuteFilter(const CTarmexExecuteFilter&) = default;
    ~CTarmexExecuteFilter() override = default;

    // Lets the user choose a filter; stores the choice in the add-in's values.
    virtual void Execute() = 0;

    // The attached hook. Throws CEavException "CTarmexExecuteFilter: Not initialized!" when none is.
    static CTarmexExecuteFilter* GetObjectW();
    // True when a hook is attached.
    static bool IsAttached() { return s_pObject != nullptr; }
    // Deletes the hook attached so far and attaches pHook (null: none).
    static void Attach(CTarmexExecuteFilter* pHook);
    // Deletes the attached hook; nothing attached afterwards.
    static void Detach();

private:
    static std::unique_ptr<CTarmexExecuteFilter> s_pObject;
};
