#pragma once

// CTarmexProfileTypeFixingPositionData: one row of table "ProfileTypeFixingPosition" (logical database
// "PBZ"): the master and help clamping positions (PBZ::EPrRotation values) of one profile article, or,
// when Article is the word "standard", of every article of the profile type ProfileTypeID. The profile
// type's name is kept for the editor and never answers anything. Rows are equal when article (exactly)
// and profile type are; serialisable under its class name. A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table ProfileTypeFixingPosition, in SELECT order.
#define TARMEX_PROFILE_TYPE_FIXING_POSITION_COLUMNS(COLUMN)                                 \
    COLUMN(Text, Article, .Key())  /* a profile article, or "standard" for a type row */   \
    COLUMN(Long, HelpPosition, )  /* help clamping position */                             \
    COLUMN(Long, MasterPosition, )  /* master clamping position */                         \
    COLUMN(Long, ProfileTypeID, .Key())  /* the profile type of a "standard" row */        \
    COLUMN(Text, ProfileTypeName, )  /* the profile type's name; read, never used */

class CTarmexProfileTypeFixingPositionData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexProfileTypeFixingPositionData)
public:
    // Both texts empty, the three numbers 0.
    CTarmexProfileTypeFixingPositionData() { Init(); }
    // The initial state with the given article and profile type.
    CTarmexProfileTypeFixingPositionData(const CString& strArticle, const long& lProfileTypeID);
    CTarmexProfileTypeFixingPositionData(const CTarmexProfileTypeFixingPositionData& other) = default;
    CTarmexProfileTypeFixingPositionData& operator=(const CTarmexProfileTypeFixingPositionData& other) = default;
    ~CTarmexProfileTypeFixingPositionData() override = default;

    DBI_FIELDS(TARMEX_PROFILE_TYPE_FIXING_POSITION_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexProfileTypeFixingPositionData)
