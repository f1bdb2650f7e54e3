#pragma once

// CTarmexSettingsSet: the recordset of table "PbzSettings" (logical database "pbzuser1") with its bound
// CTarmexSettingsData row m_data. Used by the settings service and the settings backup.
// FindData(lTextNrPbz, lUserID) looks up the stored row of a machine type and user: the key is the
// type's number, not its display text, so a row written while the host spoke another language is found.

#include "dbi/RecordColumns.h"
#include "rulesdb/TarmexSettingsData.h"

using CTarmexSettingsSet = CDbiTableSet<CTarmexSettingsData>;
