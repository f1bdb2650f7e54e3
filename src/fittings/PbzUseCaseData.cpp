/*
 * Builds a row from its ID alone; TextNumber stays as Init leaves it.
 */
#include "fittings/PbzUseCaseData.h"

#include "dbi/RecordColumnsBody.h"

CPbzUseCaseData::CPbzUseCaseData(const long& lID)
{
    Init();
    m_lID = lID;
}

DBI_DEFINE_COLUMNS(CPbzUseCaseData, L"PBZ", L"PbzUseCase", PBZ_USE_CASE_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzUseCaseData)
