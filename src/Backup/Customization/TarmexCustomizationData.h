#pragma once

// CTarmexCustomizationData: one row of table "Customization" (logical database "pbzuser1"): a
// database-wide value (Wert) under its ID (a CTarmexCustomization::ECustomization value). Goes into
// backup files as the customization backup's rows. A value: copy it freely.

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The columns of table Customization, in SELECT order.
#define TARMEX_CUSTOMIZATION_COLUMNS(COLUMN) \
    COLUMN(Long, ID, .Key())  /* the value's identifier */ \
    COLUMN(Long, Wert, )      /* the value */

class CTarmexCustomizationData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexCustomizationData)
public:
    // ID and Wert 0.
    CTarmexCustomizationData() { Init(); }
    // The row of that ID, Wert 0.
    explicit CTarmexCustomizationData(const long& lID)
    {
        Init();
        m_lID = lID;
    }
    CTarmexCustomizationData(const CTarmexCustomizationData& other) = default;
    CTarmexCustomizationData& operator=(const CTarmexCustomizationData& other) = default;
    ~CTarmexCustomizationData() override = default;

    DBI_FIELDS(TARMEX_CUSTOMIZATION_COLUMNS)
};
DBI_EXTERN_RECORD_TEMPLATES(CTarmexCustomizationData)
