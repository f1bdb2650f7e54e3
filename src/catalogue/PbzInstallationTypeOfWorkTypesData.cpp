/*
 * Ties the installation-type record to its table and column list, and builds a record from both
 * keys.
 */
#include "catalogue/PbzInstallationTypeOfWorkTypesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzInstallationTypeOfWorkTypesData, L"PBZ", L"InstallationTypeOfWorkTypes",
                   PBZ_INSTALLATIONTYPEOFWORKTYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzInstallationTypeOfWorkTypesData)

CPbzInstallationTypeOfWorkTypesData::CPbzInstallationTypeOfWorkTypesData(const long& lInstallationTypeTextNumber,
                                                                         const long& lWorkType)
    : CPbzInstallationTypeOfWorkTypesData()
{
    // The installation type comes first here; both parameters are long, so swapped arguments would
    // still compile.
    m_lInstallationTypeTextNumber = lInstallationTypeTextNumber;
    m_lWorkType = lWorkType;
}
