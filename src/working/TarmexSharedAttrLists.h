#pragma once

// CTarmexSharedAttrLists: the attribute lists the job hangs on the project's workings (a fixing's
// hinge measures, a door fitting's helper results), kept once per distinct content. The copies of one
// window in a large order give thousands of workings equal lists; each working then holds a copy of
// the one kept here, which shares its attributes, instead of attributes of its own.
//
// One instance per process (GetObjectW), emptied by the job creator at the start of every job. A list
// given out stays valid in the working that holds it after Reinitialize: lists are values that share
// until changed. Host thread only.

#include "eav/AttrList.h"

#include <cstddef>
#include <unordered_map>

class CTarmexSharedAttrLists
{
public:
    static CTarmexSharedAttrLists& GetObjectW();
    CTarmexSharedAttrLists(const CTarmexSharedAttrLists&) = delete;
    CTarmexSharedAttrLists& operator=(const CTarmexSharedAttrLists&) = delete;

    // A list equal to list (same names in the same order, same types and values, zeros of the same
    // sign) that shares its attributes with every equal list given out since the last Reinitialize.
    // The reference lives until Reinitialize; a copy of it for good.
    const CEavAttrList& Shared(const CEavAttrList& list);
    // Forgets the lists kept: the start of a job.
    void Reinitialize();

private:
    CTarmexSharedAttrLists() = default;

    std::unordered_multimap<size_t, CEavAttrList> m_mapLists; // by GetHash; nodes never move
};
