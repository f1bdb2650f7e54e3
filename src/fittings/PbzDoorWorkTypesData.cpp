/*
 * Builds a row from its work type alone and expands the header's column list into definitions.
 */
#include "fittings/PbzDoorWorkTypesData.h"

#include "dbi/RecordColumnsBody.h"

CPbzDoorWorkTypesData::CPbzDoorWorkTypesData(const long& lWorkTypeID)
{
    Init();
    m_lWorkTypeID = lWorkTypeID;
}

DBI_DEFINE_COLUMNS(CPbzDoorWorkTypesData, L"PBZ", L"DoorFittingsWorkTypes", PBZ_DOOR_WORK_TYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzDoorWorkTypesData)
