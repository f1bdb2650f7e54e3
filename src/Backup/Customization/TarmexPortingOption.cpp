/*
 * Ports table numbers in place, but only while the mode is 1.
 */
#include "Backup/Customization/TarmexPortingOption.h"

CTarmexPortingOption& CTarmexPortingOption::GetObjectW()
{
    static CTarmexPortingOption s_option;
    return s_option;
}

void CTarmexPortingOption::AdjustPortedTableNumber(long& lTableNr, long lMakroNr) const
{
    if (m_lPortingMode == 1)
        lTableNr = PortTableNumber(lTableNr, lMakroNr);
}

long CTarmexPortingOption::PortTableNumber(long lTableNr, long lMakroNr)
{
    // 50 becomes 750 and 99 becomes 799; a second pass changes nothing.
    return lMakroNr < 5000 && lTableNr >= 50 && lTableNr <= 99 ? lTableNr + 700 : lTableNr;
}
