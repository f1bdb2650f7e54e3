#pragma once

// CTarmexProfilesFixingPositionData: the clamping positions of one profile article as the host's
// editor exchanges them (help and master position as numbers). It belongs to no table and the cache
// does not use it; it exists for the host and for backups, serialisable under its class name. Records
// are equal when their articles are (exactly). A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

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

    DBI_TEXT_FIELD(Article)          // profile article
    DBI_DOUBLE_FIELD(HelpPosition)   // help clamping position
    DBI_DOUBLE_FIELD(MasterPosition) // master clamping position
};
