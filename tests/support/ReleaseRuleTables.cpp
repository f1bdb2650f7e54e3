/*
 * Empties the hub's caches first, then drops the table references, and the settings last.
 */
#include "ReleaseRuleTables.h"

#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

void ReleaseRuleTables()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    // One DeleteObject call need not be the last, so each loop runs until the count reads zero.
    while (CPbzMakroNumbersCustomer::GetReferenceCount() > 0)
        CPbzMakroNumbersCustomer::DeleteObject();
    while (CPbzMakroNumbersVelmora::GetReferenceCount() > 0)
        CPbzMakroNumbersVelmora::DeleteObject();
    while (CPbzWorkgroups::GetReferenceCount() > 0)
        CPbzWorkgroups::DeleteObject();
    CTarmexSettings::DeleteObject();
}
