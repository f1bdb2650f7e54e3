#pragma once

// CTarmexPortingOption: the porting mode of the import in progress and the porting rule. A backup made
// before the table-number update holds the two-digit table numbers 50 to 99 of the macros below 5000;
// imported into updated rules they become 750 to 799. The file analysis sets the mode; every import that
// ports applies the rule to each row. Host thread only.

#include "Backup/Customization/TarmexPortingOptionBase.h"

class CTarmexPortingOption : public CTarmexPortingOptionBase
{
public:
    // The one porting option, created with mode 0 on the first call.
    static CTarmexPortingOption& GetObjectW();

    // With mode exactly 1, a macro number below 5000 and a table number from 50 to 99: table number
    // + 700. Anything else stays.
    void AdjustPortedTableNumber(long& lTableNr, long lMakroNr) const;
    // The porting rule itself, whatever the mode: a macro number below 5000 and a table number from 50
    // to 99 give table number + 700; anything else gives the table number. The table-number update
    // ports filter patterns by it.
    static long PortTableNumber(long lTableNr, long lMakroNr);

    ~CTarmexPortingOption() override = default;
    CTarmexPortingOption(const CTarmexPortingOption&) = delete;
    CTarmexPortingOption& operator=(const CTarmexPortingOption&) = delete;

private:
    CTarmexPortingOption() = default;
};
