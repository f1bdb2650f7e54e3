#pragma once

// CRebateProfileData: one row of table "RebateProfileData" (logical database "PBZ"): the measures of a
// rebate profile for one article and opening direction. The measures and the opening direction are the
// texts the table holds; the opening direction is matched as text against the caller's number written
// in decimal. Working says whether a machining is made (0 none, 2 for every use case, above 0 for use
// case 58 and double-vent profiles). Rows compare by article and opening direction. Serialisable under
// its class name. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table RebateProfileData, in SELECT order.
#define REBATE_PROFILE_COLUMNS(COLUMN)                                   \
    COLUMN(Text, Article, .Key())                                        \
    COLUMN(Text, BackWidthVisible, )                                     \
    COLUMN(Text, FrontWidthVisible, )                                    \
    COLUMN(Text, LengthOffset, )                                         \
    COLUMN(Text, OpeningDirection, .Key())  /* a whole number as text */ \
    COLUMN(Text, PBZDepth, )                                             \
    COLUMN(Text, WeltOuter, )  /* the outer rebate */                    \
    COLUMN(Text, PBZWorkDistance, )                                      \
    COLUMN(Long, Working, )

class CRebateProfileData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CRebateProfileData)
public:
    // All texts empty, Working 0.
    CRebateProfileData() { Init(); }
    // Article and opening direction given, the rest in the initial state.
    CRebateProfileData(const CString& strArticle, const CString& strOpeningDirection);
    CRebateProfileData(const CRebateProfileData& other) = default;
    CRebateProfileData& operator=(const CRebateProfileData& other) = default;
    ~CRebateProfileData() override = default;

    DBI_FIELDS(REBATE_PROFILE_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CRebateProfileData)
