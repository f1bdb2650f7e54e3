#pragma once

// CObject: the root of the run-time classes. A class names itself with DECLARE_RUNTIME_CLASS in its
// body, so that diagnostics, dumps and the serializer can ask an object what it is.

#include "afx/String.h"

class CObject
{
public:
    virtual ~CObject() = default;
    // The class name of the most derived class that declared one.
    virtual const wchar_t* GetRuntimeClassName() const { return L"CObject"; }
    bool IsKindOfName(const wchar_t* pszClassName) const { return CString(GetRuntimeClassName()) == pszClassName; }
};

#define DECLARE_RUNTIME_CLASS(ClassName) \
public:                                  \
    const wchar_t* GetRuntimeClassName() const override { return L## #ClassName; }
