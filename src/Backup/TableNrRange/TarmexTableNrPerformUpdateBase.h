#pragma once

// CTarmexTableNrPerformUpdateBase: what the last offer of the table-number update decided. A value.

class CTarmexTableNrPerformUpdateBase
{
public:
    CTarmexTableNrPerformUpdateBase() { Init(); }
    CTarmexTableNrPerformUpdateBase(const CTarmexTableNrPerformUpdateBase& other) { Copy(other); }
    CTarmexTableNrPerformUpdateBase& operator=(const CTarmexTableNrPerformUpdateBase& other)
    {
        Copy(other);
        return *this;
    }
    ~CTarmexTableNrPerformUpdateBase() = default;

    const long& GetPerformUpdate() const { return m_lPerformUpdate; }
    const long& GetTableNrRange() const { return m_lTableNrRange; }
    void SetPerformUpdate(const long& lPerformUpdate) { m_lPerformUpdate = lPerformUpdate; }
    void SetTableNrRange(const long& lTableNrRange) { m_lTableNrRange = lTableNrRange; }

protected:
    void Init()
    {
        m_lPerformUpdate = 0;
        m_lTableNrRange = 0;
    }
    void Copy(const CTarmexTableNrPerformUpdateBase& other)
    {
        m_lPerformUpdate = other.m_lPerformUpdate;
        m_lTableNrRange = other.m_lTableNrRange;
    }

    long m_lPerformUpdate = 0; // 1: the update is to run now
    long m_lTableNrRange = 0;  // eTableNrRange as the last offer read it
};
