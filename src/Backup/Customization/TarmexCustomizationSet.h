#pragma once

// CTarmexCustomizationSet: the recordset of table "Customization" (logical database "pbzuser1") with its
// bound CTarmexCustomizationData row m_data.

#include "Backup/Customization/TarmexCustomizationData.h"
#include "dbi/RecordColumns.h"

class CTarmexCustomizationSet : public CDbiTableSet<CTarmexCustomizationData>
{
public:
    // Replaces the set by the rows of that ID (opening the recordset when it is not open) and answers
    // whether there is one; on true m_data holds the first, in table order, ready for Edit.
    bool SeekID(const long& lID) { return FindData(lID); }
};
