#pragma once

// CTarmexSettingsSet: the recordset of table "PbzSettings" (logical database "pbzuser1") with its bound
// CTarmexSettingsData row m_data. Used by the settings service and the settings backup.

#include "dbi/RecordColumns.h"
#include "rulesdb/TarmexSettingsData.h"

class CTarmexSettingsSet : public CDbiTableSet<CTarmexSettingsData>
{
public:
    CTarmexSettingsSet() : CDbiTableSet(L"pbzuser1") {}

    // Looks up the stored row of machine type lTextNrPbz and user lUserID. True: the recordset stands on
    // it (m_data holds it), ready for Edit. False: there is none; ready for AddNew. The key is the type's
    // number, not its display text, so a row written while the host spoke another language is found.
    bool FindData(long lTextNrPbz, long lUserID);
    // The same with the key (TextNrPbz, UserID) of rData.
    using CDbiTableSet::FindData;
};
