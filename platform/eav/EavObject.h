#pragma once

// CEavObject: the common base of the system's records, table services, workings, helpers, job, filter
// and backup classes.

#include "afx/Object.h"

class CEavObject : public CObject
{
    DECLARE_RUNTIME_CLASS(CEavObject)
public:
    ~CEavObject() override = default;
};
