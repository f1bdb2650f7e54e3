#pragma once

// CPbzTCleatFacadeFileData: one row of table TCleatFacadeFile ("PBZ"), a T-cleat type: the number of its
// display text in the host's text table, a type text and the type number that keys the facade-file
// rows. == and < compare the type number alone; IsAllEqual every column. A value: copy it freely.
//
// CPbzTCleatFacadeFileSet: its recordset, bound row m_data.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"

// The columns of table TCleatFacadeFile, in SELECT order.
#define PBZ_TCLEAT_FACADE_FILE_COLUMNS(COLUMN)                                \
    COLUMN(Long, TVTextNr, )  /* text number of the display text (DbiGetText) */ \
    COLUMN(TextByValue, TVType, )                                             \
    COLUMN(Long, TVTypeNr, .Key())

class CPbzTCleatFacadeFileData : public CEavObject
{
    DBI_RECORD(CPbzTCleatFacadeFileData)
public:
    // 0, empty text, 0.
    CPbzTCleatFacadeFileData() { Init(); }
    // The type number; the rest as the default constructor leaves it.
    explicit CPbzTCleatFacadeFileData(const long& lTVTypeNr)
    {
        Init();
        m_lTVTypeNr = lTVTypeNr;
    }
    CPbzTCleatFacadeFileData(const CPbzTCleatFacadeFileData& other) = default;
    CPbzTCleatFacadeFileData& operator=(const CPbzTCleatFacadeFileData& other) = default;
    ~CPbzTCleatFacadeFileData() override = default;

    DBI_FIELDS(PBZ_TCLEAT_FACADE_FILE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzTCleatFacadeFileData)

using CPbzTCleatFacadeFileSet = CDbiTableSet<CPbzTCleatFacadeFileData>;
