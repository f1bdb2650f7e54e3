#pragma once

// CTarmexFlatPosData: one row of table "TarmexFlatPos" (logical database "PBZ"): the two clamping
// positions (PBZ::EPrRotation values) of a profile article that is machined lying flat. Rows are equal
// when their article numbers are (exactly); serialisable under its class name. A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table TarmexFlatPos, in SELECT order.
#define TARMEX_FLAT_POS_COLUMNS(COLUMN)                                                    \
    COLUMN(Text, ArticleNr, .Key())  /* profile article */                                \
    COLUMN(Long, Flat1, )  /* the position a bar that lies flat is turned into */         \
    COLUMN(Long, Flat2, )  /* the position of its clamping after that turn */

class CTarmexFlatPosData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexFlatPosData)
public:
    // Empty article number, both positions 0.
    CTarmexFlatPosData() { Init(); }
    // The initial state with the given article number.
    explicit CTarmexFlatPosData(const CString& strArticleNr);
    CTarmexFlatPosData(const CTarmexFlatPosData& other) = default;
    CTarmexFlatPosData& operator=(const CTarmexFlatPosData& other) = default;
    ~CTarmexFlatPosData() override = default;

    DBI_FIELDS(TARMEX_FLAT_POS_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexFlatPosData)
