/*
 * Defines the columns of the working type assignment and the constructor that fills its whole
 * three-part key.
 */
#include "catalogue/PbzFittingWorkingTypesData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzFittingWorkingTypesData, L"WindowsFittings", L"FittingWorkingTypes", PBZ_FITTINGWORKINGTYPES_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzFittingWorkingTypesData)

CPbzFittingWorkingTypesData::CPbzFittingWorkingTypesData(const long& lFittingTypeID,
                                                         const long& lPbzUseCaseID,
                                                         const long& lWorkingTypeID)
    : CPbzFittingWorkingTypesData()
{
    // All three parameters are longs, so swapped arguments would still compile; keep callers in
    // this order.
    m_lFittingTypeID = lFittingTypeID;
    m_lPbzUseCaseID = lPbzUseCaseID;
    m_lWorkingTypeID = lWorkingTypeID;
}
