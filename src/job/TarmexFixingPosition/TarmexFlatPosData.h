#pragma once

// CTarmexFlatPosData: one row of table "TarmexFlatPos" (logical database "PBZ"): the two clamping
// positions (PBZ::EPrRotation values) of a profile article that is machined lying flat. Rows are equal
// when their article numbers are (exactly); serialisable under its class name. A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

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

    DBI_TEXT_FIELD(ArticleNr) // profile article
    DBI_LONG_FIELD(Flat1)     // the position a bar that lies flat is turned into
    DBI_LONG_FIELD(Flat2)     // the position of its clamping after that turn
};
