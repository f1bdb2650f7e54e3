#pragma once

// CEavObject: the common base of the system's records, table services, workings, helpers, job, filter
// and backup classes. It joins the run-time class (CObject) and the dump interface (SweDumpable), whose
// element name is the run-time class name.

#include "afx/Object.h"
#include "eav/Dumpable.h"

class CEavObject : public CObject, public SweDumpable
{
    DECLARE_RUNTIME_CLASS(CEavObject)
public:
    ~CEavObject() override = default;

    CString GetClassNameW() const override { return CString(GetRuntimeClassName()); }
};
