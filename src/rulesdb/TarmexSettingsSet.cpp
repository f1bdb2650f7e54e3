/*
 * Searches by example: a blank row gets the two key numbers and goes to the inherited lookup.
 */
#include "rulesdb/TarmexSettingsSet.h"

bool CTarmexSettingsSet::FindData(long lTextNrPbz, long lUserID)
{
    // The other columns keep their initial values; only the two key columns identify a row.
    CTarmexSettingsData key;
    key.SetTextNrPbz(lTextNrPbz);
    key.SetUserID(lUserID);
    return FindData(key);
}
