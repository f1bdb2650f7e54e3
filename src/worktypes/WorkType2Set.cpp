/*
 * Looks up a work type 2 rule from separate values by packing them into a record and handing it to
 * the lookup that takes a whole record.
 */
#include "worktypes/WorkType2Set.h"

bool CPbzWorkType2Set::FindData(const CString& strArticle, const long& lBottomRailDoor,
                                const long& lOpeningDirection, const long& lDoubleVentDoor,
                                const long& lPanelVent, const long& lPBZUseCaseID,
                                const long& lProfileFaceFitted, const long& lSystem)
{
    // Macro, ReferencPoint and TableNumber stay at their defaults, which does no harm because the
    // find key leaves them out. The vent values go in as given; nothing here turns them into
    // 30404.
    CPbzWorkType2Data key;
    key.SetArticle(strArticle);
    key.SetBottomRailDoor(lBottomRailDoor);
    key.SetOpeningDirection(lOpeningDirection);
    key.SetDoubleVentDoor(lDoubleVentDoor);
    key.SetPanelVent(lPanelVent);
    key.SetPBZUseCaseID(lPBZUseCaseID);
    key.SetProfileFaceFitted(lProfileFaceFitted);
    key.SetSystem(lSystem);
    return FindData(key);
}
