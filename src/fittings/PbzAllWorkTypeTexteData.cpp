/*
 * Gives the row type its constructor from a key and expands the header's column list into
 * definitions.
 */
#include "fittings/PbzAllWorkTypeTexteData.h"

#include "dbi/RecordColumnsBody.h"

CPbzAllWorkTypeTexteData::CPbzAllWorkTypeTexteData(const long& lTextNumber)
{
    Init();
    m_lTextNumber = lTextNumber;
}

DBI_DEFINE_COLUMNS(CPbzAllWorkTypeTexteData, L"PBZ", L"AllWorkTypeTexte", PBZ_ALL_WORK_TYPE_TEXTE_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzAllWorkTypeTexteData)
