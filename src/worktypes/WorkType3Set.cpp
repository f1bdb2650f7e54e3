/*
 * Looks up a work type 3 rule by twelve separate values, collected in a temporary record that
 * serves as the search key.
 */
#include "worktypes/WorkType3Set.h"

bool CPbzWorkType3Set::FindData(const CString& strArticle, const long& lDoorRail, const long& lDoubleVentDoor,
                                const long& lMacro, const CString& strMass2, const long& lOpeningDirection,
                                const long& lProfileFaceFitted, const long& lPanelVent, const long& lPBZUseCaseID,
                                const CString& strReferencPoint, const long& lSystem, const long& lTableNumber)
{
    // BottomRailDoor and DoorMiddleCut remain 0 in the key but are not compared. If several rows
    // differ only there, the row found may hold other values in them, so a caller who cares must
    // check them afterwards.
    CPbzWorkType3Data key;
    key.SetArticle(strArticle);
    key.SetDoorRail(lDoorRail);
    key.SetDoubleVentDoor(lDoubleVentDoor);
    key.SetMacro(lMacro);
    key.SetMass2(strMass2);
    key.SetOpeningDirection(lOpeningDirection);
    key.SetProfileFaceFitted(lProfileFaceFitted);
    key.SetPanelVent(lPanelVent);
    key.SetPBZUseCaseID(lPBZUseCaseID);
    key.SetReferencPoint(strReferencPoint);
    key.SetSystem(lSystem);
    key.SetTableNumber(lTableNumber);
    return FindData(key);
}
