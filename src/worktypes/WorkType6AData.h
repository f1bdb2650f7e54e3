#pragma once

#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

// The rule part of work type 6 (table WorkType6A): article, selectors, macro, reference point and
// measures; Macro, Position, System and TableNumber are held as doubles, as the table holds them. Its
// B rows (WorkType6B, the lock's measures) share its WorkNumber. A value. Identified by Article, Macro,
// Mass2, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, System, TableNumber and WorkNumber
// (also the order of <). A backup object without ProfileFaceFitted loads 30404 ("any"), while Init
// gives 0.
class CPbzWorkType6AData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CPbzWorkType6AData)
public:
    // Texts empty, numbers 0.
    CPbzWorkType6AData() { Init(); }
    // The identifying columns; every other member at its default.
    CPbzWorkType6AData(const CString& strArticle, const double& dMacro, const CString& strMass2,
                       const long& lPBZUseCaseID, const double& dPosition, const long& lProfileFaceFitted,
                       const CString& strReferencPoint, const double& dSystem, const double& dTableNumber,
                       const long& lWorkNumber);

    DBI_TEXT_FIELD(Article)
    DBI_DOUBLE_FIELD(Macro)
    DBI_TEXT_FIELD(Mass1)
    DBI_TEXT_FIELD(Mass10)
    DBI_TEXT_FIELD(Mass11)
    DBI_TEXT_FIELD(Mass12)
    DBI_TEXT_FIELD(Mass2)
    DBI_TEXT_FIELD(Mass3)
    DBI_TEXT_FIELD(Mass4)
    DBI_TEXT_FIELD(Mass5)
    DBI_TEXT_FIELD(Mass6)
    DBI_TEXT_FIELD(Mass7)
    DBI_TEXT_FIELD(Mass8)
    DBI_TEXT_FIELD(Mass9)
    DBI_LONG_FIELD(PBZUseCaseID)
    DBI_DOUBLE_FIELD(Position)
    DBI_LONG_FIELD(ProfileFaceFitted)
    DBI_TEXT_FIELD(ReferencPoint)
    DBI_DOUBLE_FIELD(System)
    DBI_DOUBLE_FIELD(TableNumber)
    DBI_LONG_FIELD(WorkNumber)
};
