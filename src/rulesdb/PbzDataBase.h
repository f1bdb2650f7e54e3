#pragma once

// CPbzDataBase: the process-wide switch that decides which copy of the door-fitting rules the switching
// work-type recordsets open: the maker's rules ("PBZ", the default) or the user's copy ("PBZUser2").
// A plain singleton (not reference-counted); the access hub's clean-up leaves it alone. An open of a
// switching recordset takes the name current at that moment. Host thread only, not guarded.

#include "afx/String.h"
#include "eav/EavObject.h"

class CPbzDataBase : public CEavObject
{
public:
    // The switch, created with "PBZ" on the first call.
    static CPbzDataBase* GetObjectW();
    // Destroys the switch if it exists; the next GetObjectW starts again with "PBZ".
    static void Delete();

    CPbzDataBase(const CPbzDataBase& other) = default;
    CPbzDataBase& operator=(const CPbzDataBase& other) = default;
    ~CPbzDataBase() override = default;

    // Selects the maker's rules: "PBZ".
    void SetPbzVelmoraDataBase() { m_strDataBase = L"PBZ"; }
    // Selects the user's rules: "PBZUser2".
    void SetPbzUserDataBase() { m_strDataBase = GetUserDataBaseName(); }
    // The logical database of the user's copy of the rules: "PBZUser2".
    static CString GetUserDataBaseName() { return L"PBZUser2"; }
    // The selected logical database name.
    CString GetPbzDataBase() const { return m_strDataBase; }

private:
    CPbzDataBase() : m_strDataBase(L"PBZ") {}
    explicit CPbzDataBase(const CString& strDataBase) : m_strDataBase(strDataBase) {}

    static CPbzDataBase* s_pObject; // null until the first GetObjectW and after Delete
    CString m_strDataBase;          // "PBZ" or "PBZUser2"
};
