#pragma once

// CPbzFittingsData: one row of table "Fittings" (logical database "WindowsFittings"): a fitting article and
// the model it belongs to. Identified by both columns, ordered by Article, then FittingModelID. Serialisable
// under its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table Fittings, in SELECT order.
#define PBZ_FITTINGS_COLUMNS(COLUMN)                                                       \
    COLUMN(Text, Article, .Key()) /* fitting article number */                             \
    COLUMN(Long, FittingModelID, .Key()) /* the article's model (FittingModels.ModelID) */

class CPbzFittingsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzFittingsData)
public:
    // Texts empty, numbers 0.
    CPbzFittingsData() { Init(); }
    // Every column.
    CPbzFittingsData(const CString& strArticle, const long& lFittingModelID);

    DBI_FIELDS(PBZ_FITTINGS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CPbzFittingsData)
