#pragma once

// CTarmexJobHead: the job head line of the job file (product, build, job and item ids, machine name),
// composed by the job creator. A value.

#include "afx/String.h"
#include "eav/EavObject.h"

class CTarmexJobHead : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexJobHead)
public:
    CTarmexJobHead() = default;
    explicit CTarmexJobHead(const CString& strHead) : m_strHead(strHead) {}
    CTarmexJobHead(const CTarmexJobHead& other) = default;
    CTarmexJobHead& operator=(const CTarmexJobHead& other) = default;
    ~CTarmexJobHead() override = default;

    void SetString(const CString& strHead) { m_strHead = strHead; }
    CString GetString() const { return m_strHead; }

private:
    CString m_strHead;
};
