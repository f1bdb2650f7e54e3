#pragma once

// CPbzFilterSetList: a snapshot of the filters stored in PbzFilterData: every filter name once, in name
// order, with its description (that of the filter's first row in name order). The rules editor lists
// the filters with it, tests whether a name is free and proposes the name of a new filter; the end of a
// job shows the current filter's description. The table is read once, by the constructor; later
// changes are not seen. A value: copy it freely.

#include "afx/String.h"
#include "eav/TVector.h"

class CPbzFilterSetList
{
public:
    // Reads the table. Database errors throw.
    CPbzFilterSetList();
    CPbzFilterSetList(const CPbzFilterSetList&) = default;
    CPbzFilterSetList& operator=(const CPbzFilterSetList&) = default;
    ~CPbzFilterSetList() = default;

    long GetSize() const { return m_vctFilterNames.GetSize(); }
    // The name and the description at lIndex; "" outside 0 to GetSize() - 1 (the end of a job passes -1
    // for a filter that is not listed).
    CString GetFilterName(long lIndex) const;
    CString GetDescription(long lIndex) const;
    // No listed name equals strName (exactly, letter case included).
    bool IsFilterNameNew(CString strName) const;
    // The smallest positive number whose decimal text is no listed name ("01" does not take 1).
    long GetNextFilterNumber() const;
    CTVector<CString> GetAllFilterNames() const { return m_vctFilterNames; }

private:
    CTVector<CString> m_vctFilterNames;  // distinct, in the order read
    CTVector<CString> m_vctDescriptions; // the description of each name, at the same index
};
