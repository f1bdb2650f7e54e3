#pragma once

// CPbzWorkgroups: the user's workgroups (table "Workgroups" of "pbzuser1") in memory. A workgroup is a
// numbered group of macro lines that a bar naming the group's number gets; the part record asks for the
// lines of one group, the host's rules editor lists, edits and saves the groups.
//
// Order of the rows: ascending by group number, then macro number, then table number (the stored line
// number plays no part; rows equal in all three keep their order). After every sort the line numbers
// are renumbered 1, 2, 3 ... over the whole list, one counter across all groups.
//
// Reference-counted: every GetObjectW takes one reference, every DeleteObject gives one back, and the
// last one destroys the service. The access hub holds one reference until its clean-up. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "rulesdb/PbzWorkgroupsData.h"

class CPbzWorkgroups : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzWorkgroups)
public:
    // Lifetime ----------------------------------------------------------------------------------------

    // Takes one reference; creates and loads the service when there is none. When loading fails the
    // exception passes on and no reference is taken.
    static CPbzWorkgroups* GetObjectW();
    // Gives one reference back and destroys the service when it was the last. Nothing when no
    // reference is held.
    static void DeleteObject();
    // The references handed out and not yet given back.
    static long GetReferenceCount() { return s_lCount; }

    // A copy is an ordinary object with the same group number and lists; it loads nothing.
    CPbzWorkgroups(const CPbzWorkgroups& other) = default;
    CPbzWorkgroups& operator=(const CPbzWorkgroups& other) = default;
    ~CPbzWorkgroups() override;

    // Loading, editing and saving ---------------------------------------------------------------------

    // The rows become every row of the table, sorted and renumbered; the comparison copy becomes the
    // rows. When reading fails the rows read so far stay, unsorted, and the comparison copy is unchanged.
    void LoadData();
    // Current group number 0, rows and comparison copy emptied; the table is not touched.
    void Clear();
    // Selects the group the group operations work on (text converted with UtilConvert).
    void SetCurrentGroup(CString strGroupNumber);
    long GetCurrentGroup() const { return m_lCurrentGroup; }
    // Replaces the rows of the current group by vctRows (whatever group numbers they carry), then sorts
    // and renumbers the whole list. The comparison copy stays.
    void ChangeVektorPbzWorkgroups(CTVector<CPbzWorkgroupsData> vctRows);
    // Rewrites the table from the rows in list order, in one transaction: a failure leaves the table's
    // old rows and the comparison copy unchanged. Then the comparison copy becomes the rows.
    void Save();
    // True when the rows agree position by position (CompareCurrentSet) with the comparison copy and are
    // as many; nothing is sorted.
    bool CompareVektorOldWithCurrent() const;
    // True when both rows agree in all eight members.
    static bool CompareCurrentSet(CTVector<CPbzWorkgroupsData>::const_iterator itA,
                                  CTVector<CPbzWorkgroupsData>::const_iterator itB);
    // True when a row of the current group has the macro number, table number, reference point and
    // measures text of rRow (description, quantity and line number are not compared).
    bool IncludesEntry(CPbzWorkgroupsData& rRow) const;

    // Queries (copies; "first" means first in the current order) --------------------------------------

    // The distinct group numbers as decimal texts, in the order of their first occurrence.
    CTVector<CString> GetAllGroupNumbers() const;
    // The rows of the current group, in row order.
    CTVector<CPbzWorkgroupsData> GetDataOfCurrentGroupNumber() const;
    // All rows.
    CTVector<CPbzWorkgroupsData> GetDataOfAllGroupNumbers() const;
    // The rows whose group number lies in [lFrom, lTo].
    CTVector<CPbzWorkgroupsData> GetDataOfGroupRange(long lFrom, long lTo) const;
    // The first row of each group, in the order of first occurrence.
    CTVector<CPbzWorkgroupsData> GetDataOfAllGroupAndDescription() const;
    // The same for the groups whose number lies in [lFrom, lTo].
    CTVector<CPbzWorkgroupsData> GetDataOfGroupRangeAndDescription(long lFrom, long lTo) const;
    // For the first row of each group: "<group number> : <description>".
    CTVector<CString> GetAllGroupsWithDescription() const;
    // "<group number> : <description>" of the first row of group lGroup; empty when the group has no row
    // or lGroup is 0 or below.
    CString GetGroupWithDescription(long lGroup) const;
    // A copy of the first row of group lGroup; an empty row when there is none.
    CPbzWorkgroupsData GetDataOfGroupNumber(long lGroup) const;

protected:
    // Empty: group number 0, no rows.
    CPbzWorkgroups() = default;

private:
    void SortAndRenumber();
    template <class Predicate>
    CTVector<CPbzWorkgroupsData> SelectRows(Predicate&& predicate) const;
    template <class Predicate>
    CTVector<CPbzWorkgroupsData> SelectFirstRowOfGroups(Predicate&& predicate) const;
    static CString GroupWithDescription(const CPbzWorkgroupsData& rFirstRow);

    static CPbzWorkgroups* s_pObject; // the one service; null while no reference is out
    static long s_lCount;             // references handed out

    long m_lCurrentGroup = 0;                  // the group the group operations work on
    CTVector<CPbzWorkgroupsData> m_vctData;    // the rows, sorted and renumbered
    CTVector<CPbzWorkgroupsData> m_vctOldData; // comparison copy: the rows as last loaded or saved
};
