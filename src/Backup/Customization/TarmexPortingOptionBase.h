#pragma once

// CTarmexPortingOptionBase: the porting mode of the import in progress: 1 when the table numbers of the
// file read last are to be ported to three digits, 0 otherwise.

class CTarmexPortingOptionBase
{
public:
    CTarmexPortingOptionBase() { Init(); }
    virtual ~CTarmexPortingOptionBase() = default;

    // Mode 0.
    void Init() { m_lPortingMode = 0; }
    void SetPortingMode(const long& lPortingMode) { m_lPortingMode = lPortingMode; }
    long GetPortingMode() const { return m_lPortingMode; }

protected:
    long m_lPortingMode = 0;
};
