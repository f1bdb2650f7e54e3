#pragma once

#include "rulesdb/PbzDataBase.h"

// The switching form of a work-type recordset: it opens whichever copy of the rules the database switch
// names at the moment the recordset asks for its database ("PBZ", the maker's rules, or "PBZUser2",
// the user's copy). Every user of a work-type table works through this form, never the plain one, so a
// read or a save always reaches the rules the user chose.
template <class TSet>
class CPbzAdaptWorkTypeSet : public TSet
{
public:
    ~CPbzAdaptWorkTypeSet() override = default;

    // The name the database switch holds now.
    CString GetDefaultDatabase() const override { return CPbzDataBase::GetObjectW()->GetPbzDataBase(); }
};
