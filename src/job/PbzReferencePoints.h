#pragma once

// CPbzReferencePoints: the 48 reference-point codes a macro may carry. Each code holds one letter of
// each pair R/L, O/U and A/E, in any of the six orders; comparison is exact (case counts).

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzReferencePoints : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzReferencePoints)
public:
    // Fills the 48 codes in their fixed order.
    CPbzReferencePoints();
    CPbzReferencePoints(const CPbzReferencePoints& other) = default;
    CPbzReferencePoints& operator=(const CPbzReferencePoints& other) = default;
    ~CPbzReferencePoints() override = default;

    // True when strCode is one of the 48 codes.
    bool IsReferencePointCorrect(CString strCode) const;
    // A copy of the codes, in their fixed order.
    CTVector<CString> GetReferencePoints() const { return m_vctReferencePoints; }

private:
    CTVector<CString> m_vctReferencePoints;
};
