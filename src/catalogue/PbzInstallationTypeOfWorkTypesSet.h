#pragma once

// The recordset of table "InstallationTypeOfWorkTypes" of "PBZ" with its bound
// CPbzInstallationTypeOfWorkTypesData row m_data. Internal: CPbzInstallationTypeOfWorkTypes reads it
// whole, once.

#include "catalogue/PbzInstallationTypeOfWorkTypesData.h"
#include "dbi/RecordColumns.h"

using CPbzInstallationTypeOfWorkTypesSet = CDbiTableSet<CPbzInstallationTypeOfWorkTypesData>;
