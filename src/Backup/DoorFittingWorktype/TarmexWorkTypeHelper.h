#pragma once

// CTarmexWorkTypeHelper: the captions of the door-fitting work types, by which the user sees and
// chooses the work-type backups. One instance per process, made on first use; the list is a snapshot
// taken then and never changed.
//
// The captions come from the fitting-rules service's list of work types ("DoorFittingsWorkTypes"),
// ascending by caption, taken once: later changes to the table or the texts are not seen.

#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <utility>

class CTarmexWorkTypeHelper : public CEavObject
{
public:
    using WorkTypeList = CTVector<std::pair<long, CString>>;

    // The one instance; the first call takes the list.
    static CTarmexWorkTypeHelper& GetObjectW();

    // A helper over a given list (the list as the fitting-rules service hands it over, ascending by caption).
    explicit CTarmexWorkTypeHelper(WorkTypeList vctWorkTypes) : m_vctWorkTypes(std::move(vctWorkTypes)) {}
    ~CTarmexWorkTypeHelper() override = default;
    CTarmexWorkTypeHelper(const CTarmexWorkTypeHelper&) = default;
    CTarmexWorkTypeHelper& operator=(const CTarmexWorkTypeHelper&) = default;

    // The caption of the first pair with that work type; empty when the list has none.
    CString GetDescrByWorkTypeID(long lWorkType) const;

    // What the backup of work type lWorkType shows the user, given every member's work type: its
    // caption; its backup name when it has none; the caption and " (<N>)" when another member shares
    // it, so that every member can be chosen and found by its text.
    CString GetBackupDescription(long lWorkType, const CString& strBackupName, const CTVector<long>& vctMembers) const;

private:
    CTarmexWorkTypeHelper() { Init(); }
    void Init();

    WorkTypeList m_vctWorkTypes;
};
