#pragma once

// One use case of the host's profile master: its number, its name, the families the machining base
// library's predicates ask about (CPbzTools::IsDoubleVentProfile asks for "DoubleVent", ...) and whether
// the machining add-in handles profiles of this use case. A value.

#include "afx/String.h"
#include "eav/TVector.h"

class CPamUseCaseData
{
public:
    CPamUseCaseData() = default;
    CPamUseCaseData(long lID, CString strName, bool bAddIn) : m_lID(lID), m_strName(std::move(strName)), m_bAddIn(bAddIn) {}

    long GetID() const { return m_lID; }
    const CString& GetName() const { return m_strName; }
    // True when the machining add-in works on profiles of this use case.
    bool IsAddInUseCase() const { return m_bAddIn; }
    bool IsOfFamily(const CString& strFamily) const { return m_vctFamilies.Contains(strFamily); }
    const CTVector<CString>& GetFamilies() const { return m_vctFamilies; }
    void SetFamilies(const CTVector<CString>& vct) { m_vctFamilies = vct; }

private:
    long m_lID = 0;
    CString m_strName;
    bool m_bAddIn = false;
    CTVector<CString> m_vctFamilies;
};
