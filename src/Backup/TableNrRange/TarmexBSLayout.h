#pragma once

// CTarmexBSLayout: the fixed field positions (0-based index and length) of one macro part of a filter
// pattern, "BS" followed by its fields. The layouts of the table-number widths derive from it.

class CTarmexBSLayout
{
public:
    virtual ~CTarmexBSLayout() = default;

    long GetMacroStart() const { return m_lMacroStart; }
    long GetMacroLength() const { return m_lMacroLength; }
    long GetTableNrStart() const { return m_lTableNrStart; }
    long GetTableNrLength() const { return m_lTableNrLength; }
    long GetSideStart() const { return m_lSideStart; }
    long GetSideLength() const { return m_lSideLength; }
    long GetMarkStart() const { return m_lMarkStart; }
    long GetMarkLength() const { return m_lMarkLength; }

protected:
    CTarmexBSLayout() = default;

    long m_lMacroStart = 0;    // the macro number
    long m_lMacroLength = 0;
    long m_lTableNrStart = 0;  // the table number
    long m_lTableNrLength = 0;
    long m_lSideStart = 0;     // the side letters (the reference point)
    long m_lSideLength = 0;
    long m_lMarkStart = 0;     // the mark of the first measure ("M")
    long m_lMarkLength = 0;
};
