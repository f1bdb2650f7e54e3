/*
 * Turns a work type into the text its backup shows, by a linear search of captions that Init
 * fetched or the public constructor was given.
 */
#include "Backup/DoorFittingWorktype/TarmexWorkTypeHelper.h"

#include "eav/Convert.h"
#include "fittings/PbzFitting.h"

CTarmexWorkTypeHelper& CTarmexWorkTypeHelper::GetObjectW()
{
    // A failure while the list is taken leaves no instance: the next call tries again.
    static CTarmexWorkTypeHelper s_helper;
    return s_helper;
}

void CTarmexWorkTypeHelper::Init()
{
    m_vctWorkTypes = CPbzFitting::GetObjectW()->GetWorkTypes();
}

CString CTarmexWorkTypeHelper::GetDescrByWorkTypeID(long lWorkType) const
{
    for (const auto& [lID, strCaption] : m_vctWorkTypes) {
        if (lID == lWorkType)
            return strCaption;
    }
    return CString();
}

CString CTarmexWorkTypeHelper::GetBackupDescription(long lWorkType, const CString& strBackupName,
                                                   const CTVector<long>& vctMembers) const
{
    const CString strCaption = GetDescrByWorkTypeID(lWorkType);
    // Also taken for a listed work type whose caption is empty, so members without captions are
    // never compared below.
    if (strCaption.IsEmpty())
        return strBackupName;
    for (long lOther : vctMembers) {
        // Skips lWorkType's own entry, which is no clash; if 5 and 7 share "X", 5 gives "X (5)".
        if (lOther != lWorkType && GetDescrByWorkTypeID(lOther) == strCaption)
            return strCaption + L" (" + ToString(lWorkType) + L")";
    }
    return strCaption;
}
