/*
 * Binds the row class to its table through the column list and supplies the constructor that fills
 * a complete row.
 */
#include "catalogue/PbzModelWorkingsData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzModelWorkingsData, L"WindowsFittings", L"ModelWorkings", PBZ_MODELWORKINGS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzModelWorkingsData)

CPbzModelWorkingsData::CPbzModelWorkingsData(const long& lModelID, const long& lProfileType,
                                             const long& lSystemID, const long& lWorkingID,
                                             const long& lWorkingTypeID, const long& lPbzUseCaseID)
    : CPbzModelWorkingsData()
{
    // All six parameters are longs, so swapped arguments still compile; callers must pass profile
    // type before system, although the column list has them reversed.
    m_lModelID = lModelID;
    m_lProfileType = lProfileType;
    m_lSystemID = lSystemID;
    m_lWorkingID = lWorkingID;
    m_lWorkingTypeID = lWorkingTypeID;
    m_lPbzUseCaseID = lPbzUseCaseID;
}
