#pragma once

// CTarmexUpdateDBBase: the path of the table-number update script. A value.

#include "afx/String.h"

class CTarmexUpdateDBBase
{
public:
    CTarmexUpdateDBBase() { Init(); }
    CTarmexUpdateDBBase(const CTarmexUpdateDBBase& other) { Copy(other); }
    CTarmexUpdateDBBase& operator=(const CTarmexUpdateDBBase& other)
    {
        Copy(other);
        return *this;
    }
    ~CTarmexUpdateDBBase() = default;

    void SetUpdateFile(const CString& strUpdateFile) { m_strUpdateFile = strUpdateFile; }
    const CString& GetUpdateFile() const { return m_strUpdateFile; }

protected:
    void Init() { m_strUpdateFile.Empty(); }
    void Copy(const CTarmexUpdateDBBase& other) { m_strUpdateFile = other.m_strUpdateFile; }

    CString m_strUpdateFile; // the script; empty after construction
};
