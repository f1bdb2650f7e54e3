/*
 * Builds one backup record from its number, project type and JSON text, and defines its columns
 * through the DBI macros.
 */
#include "pbz/PbzMDFBackupData.h"

#include "dbi/RecordColumnsBody.h"

CPbzMDFBackupData::CPbzMDFBackupData(long lNumber, long lProjectType, const CString& strRecord)
{
    Init();
    m_lNumber = lNumber;
    m_lProjectType = lProjectType;
    m_strRecord = strRecord;
}

DBI_DEFINE_COLUMNS(CPbzMDFBackupData, nullptr, nullptr, PBZ_MDF_BACKUP_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzMDFBackupData)
