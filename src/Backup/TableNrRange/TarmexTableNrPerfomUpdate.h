#pragma once

// CTarmexTableNrPerfomUpdate: the one-time update of the user's rules to three-digit table numbers.
// The customization table (CTarmexCustomization) says whether it is pending (ePerformTableNrUpdate 1)
// and whether it ran (eTableNrRange 3). The update runs the script "bin/TarmexTableNrUpdate.txt" of the
// machining directory (CPbzPathManager) on "PBZUSER1" and "PBZUSER2" (CTarmexUpdateDB) and ports the
// patterns of the stored job filters (CTarmexUpdateFilter).
//
// The work on both databases is one transaction across their files, committed once with the filter port
// and, after an offer, the marks that the update ran: a fault, a refused commit (another program holds
// one of the files) or a kill at any moment leaves both files as they were and the update pending.
// Filter lines that cannot be ported keep their pattern and are listed to the user; they do not stop
// the update.

#include "Backup/TableNrRange/TarmexTableNrPerformUpdateBase.h"

class CTarmexTableNrPerfomUpdate : public CTarmexTableNrPerformUpdateBase
{
public:
    CTarmexTableNrPerfomUpdate() = default;
    CTarmexTableNrPerfomUpdate(const CTarmexTableNrPerfomUpdate& other) = default;
    CTarmexTableNrPerfomUpdate& operator=(const CTarmexTableNrPerfomUpdate& other) = default;
    virtual ~CTarmexTableNrPerfomUpdate() = default;

    // When the update is pending and has not run, asks the user whether to run it; on yes runs it and
    // marks it as run (ePerformTableNrUpdate 0, eTableNrRange 3). GetPerformUpdate tells whether it ran
    // (1), GetTableNrRange the range read. A user who says no is asked again next time.
    // Throws CEavException when the update fails; nothing of it is kept then.
    void OfferUpdate();
    // Runs the update without asking and without marking it. Refuses (CEavException) when the rules
    // use three-digit table numbers already: a second run would port them twice.
    void PerformUpdate();

private:
    void Run(bool bMarkAsRun);
};
