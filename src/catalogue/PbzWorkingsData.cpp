/*
 * Maps the row class to its table and offers a constructor that sets every column, after the
 * default constructor has initialised the row.
 */
#include "catalogue/PbzWorkingsData.h"

#include "dbi/RecordColumnsBody.h"

DBI_DEFINE_COLUMNS(CPbzWorkingsData, L"WindowsFittings", L"Workings", PBZ_WORKINGS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkingsData)

CPbzWorkingsData::CPbzWorkingsData(const long& lID, const long& lMacro, const CString& strMass1,
                                   const CString& strMass2, const CString& strMass3, const CString& strMass4,
                                   const CString& strMass5, const CString& strMass6,
                                   const CString& strReferencPoint, const long& lTableNumber)
    : CPbzWorkingsData()
{
    // The six measures and the reference point are all strings, so the compiler cannot catch
    // swapped arguments; keep the order of the declaration.
    m_lID = lID;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_strMass3 = strMass3;
    m_strMass4 = strMass4;
    m_strMass5 = strMass5;
    m_strMass6 = strMass6;
    m_strReferencPoint = strReferencPoint;
    m_lTableNumber = lTableNumber;
}
