#pragma once

// CTarmex2TBSLayout: a macro part written with a two-digit table number:
// "BS", macro number (6), table number (2), number of measures (2), side letters (3), then the
// measures, each "M" and its value: 'BS0012345502ALOM00100'.

#include "Backup/TableNrRange/TarmexBSLayout.h"

class CTarmex2TBSLayout : public CTarmexBSLayout
{
public:
    CTarmex2TBSLayout()
    {
        m_lMacroStart = 2;
        m_lMacroLength = 6;
        m_lTableNrStart = 8;
        m_lTableNrLength = 2;
        m_lSideStart = 12;
        m_lSideLength = 3;
        m_lMarkStart = 15;
        m_lMarkLength = 1;
    }
};
