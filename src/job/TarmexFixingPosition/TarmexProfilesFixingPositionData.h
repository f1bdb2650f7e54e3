#pragma once

// CTarmexProfilesFixingPositionData: the clamping positions of one profile article as the host's
// editor exchanges them (help and master position as numbers). It belongs to no table and the cache
// does not use it; it exists for the host and for backups, serialisable under its class name. Records
// are equal when their articles are (exactly). A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The members, in serialisation order.
#define TARMEX_PROFILES_FIXING_POSITION_COLUMNS(COLUMN)               \
    COLUMN(Text, Article, .Key())  /* profile article */             \
    COLUMN(Double, HelpPosition, )  /* help clamping position */     \
    COLUMN(Double, MasterPosition, )  /* master clamping position */

class CTarmexProfilesFixingPositionData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexProfilesFixingPositionData)
public:
    // Empty article, both positions 0.0.
    CTarmexProfilesFixingPositionData() { Init(); }
    // The initial state with the given article.
    explicit CTarmexProfilesFixingPositionData(const CString& strArticle);
    CTarmexProfilesFixingPositionData(const CTarmexProfilesFixingPositionData& other) = default;
    CTarmexProfilesFixingPositionData& operator=(const CTarmexProfilesFixingPositionData& other) = default;
    ~CTarmexProfilesFixingPositionData() override = default;

    DBI_FIELDS(TARMEX_PROFILES_FIXING_POSITION_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexProfilesFixingPositionData)
