#pragma once

// CPbzWorkingsData: one row of table "Workings" (logical database "WindowsFittings"): one macro of a
// working: macro number, measure formulas 1 to 6, reference point and table number; all macro rows of one
// working share its ID. Identified by all ten columns, ordered by them in column order (formulas as text:
// "10" before "9"). Serialisable under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table Workings, in SELECT order.
#define PBZ_WORKINGS_COLUMNS(COLUMN)                                     \
    COLUMN(Long, ID, .Key()) /* the working (ModelWorkings.WorkingID) */ \
    COLUMN(Long, Macro, .Key()) /* macro number */                       \
    COLUMN(Text, Mass1, .Key()) /* measure formulas 1 to 6 */            \
    COLUMN(Text, Mass2, .Key())                                          \
    COLUMN(Text, Mass3, .Key())                                          \
    COLUMN(Text, Mass4, .Key())                                          \
    COLUMN(Text, Mass5, .Key())                                          \
    COLUMN(Text, Mass6, .Key())                                          \
    COLUMN(Text, ReferencPoint, .Key()) /* reference point */            \
    COLUMN(Long, TableNumber, .Key()) /* table number of the macro */

class CPbzWorkingsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkingsData)
public:
    // Texts empty, numbers 0.
    CPbzWorkingsData() { Init(); }
    // Every column.
    CPbzWorkingsData(const long& lID, const long& lMacro, const CString& strMass1, const CString& strMass2,
                     const CString& strMass3, const CString& strMass4, const CString& strMass5,
                     const CString& strMass6, const CString& strReferencPoint, const long& lTableNumber);

    DBI_FIELDS(PBZ_WORKINGS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzWorkingsData)
