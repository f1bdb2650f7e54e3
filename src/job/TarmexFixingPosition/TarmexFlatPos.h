#pragma once

// CTarmexFlatPos: the two flat clamping positions of one article as the flat-position cache answers
// them (PBZ::EPrRotation values; 0 and 0 after construction). A value: copy it freely.

#include "eav/EavObject.h"

class CTarmexFlatPos : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFlatPos)
public:
    CTarmexFlatPos() { Init(); }
    CTarmexFlatPos(const CTarmexFlatPos& other) = default;
    CTarmexFlatPos& operator=(const CTarmexFlatPos& other) = default;
    ~CTarmexFlatPos() override = default;

    // Both positions 0.
    void Init()
    {
        m_lFlat1 = 0;
        m_lFlat2 = 0;
    }

    // The position a bar that must lie is turned into (the machine model's rotation).
    const long& GetFlat1() const { return m_lFlat1; }
    void SetFlat1(const long& lFlat1) { m_lFlat1 = lFlat1; }
    // The clamping position of a turned bar (the part's fixing-position adaption).
    const long& GetFlat2() const { return m_lFlat2; }
    void SetFlat2(const long& lFlat2) { m_lFlat2 = lFlat2; }

private:
    long m_lFlat1 = 0;
    long m_lFlat2 = 0;
};
