/*
 * Holds the rows of all work groups in one list and hands out selections of it as copies. Loading
 * and editing both finish with SortAndRenumber, which gives the list its fixed order by group,
 * macro and table number; the check for unsaved edits and the first-row-per-group queries rely on
 * that order. An edit replaces the rows of the group chosen with SetCurrentGroup, so that choice
 * has to come first. Edits stay in memory until Save rewrites the table. The shared object is
 * reference-counted and loaded when it is created.
 */
#include "rulesdb/PbzWorkgroups.h"

#include "dbi/DbiRewrite.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "rulesdb/CountedSingleton.h"
#include "rulesdb/PbzWorkgroupsSet.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_set>

static const wchar_t* const s_pszSource = L".\\PbzWorkgroups.cpp";

CPbzWorkgroups* CPbzWorkgroups::s_pObject = nullptr;
long CPbzWorkgroups::s_lCount = 0;

CPbzWorkgroups::~CPbzWorkgroups()
{
    // Copies may be destroyed at any time; only the shared object resets the pointer and count.
    if (s_pObject == this) {
        s_pObject = nullptr;
        s_lCount = 0;
    }
}

CPbzWorkgroups* CPbzWorkgroups::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return AcquireCountedSingleton(s_pObject, s_lCount, [] {
            // The smart pointer frees the new object if LoadData throws.
            auto pNew = std::unique_ptr<CPbzWorkgroups>(new CPbzWorkgroups());
            pNew->LoadData();
            return pNew.release();
        });
    });
}

void CPbzWorkgroups::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] { ReleaseCountedSingleton(s_pObject, s_lCount); });
}

void CPbzWorkgroups::SortAndRenumber()
{
    // Stable, so rows that agree in all three numbers keep the order in which they were read or
    // inserted.
    std::stable_sort(m_vctData.begin(), m_vctData.end(),
                     [](const CPbzWorkgroupsData& a, const CPbzWorkgroupsData& b) {
                         return std::make_tuple(a.GetGroupNumber(), a.GetMakroNumber(), a.GetTableNumber())
                              < std::make_tuple(b.GetGroupNumber(), b.GetMakroNumber(), b.GetTableNumber());
                     });
    long lLine = 0;
    for (CPbzWorkgroupsData& rRow : m_vctData)
        rRow.SetLineNumber(++lLine);
}

void CPbzWorkgroups::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctData.clear();
        CPbzWorkgroupsSet set;
        for (set.Open(); !set.IsEOF(); set.MoveNext())
            m_vctData.Add(set.m_data);
        set.Close();
        SortAndRenumber();
        // Taken after renumbering, so line numbers that differ from the stored ones do not count
        // as edits. A read that fails earlier leaves the old comparison copy in place.
        m_vctOldData = m_vctData;
    });
}

// Empties memory only and leaves the table alone. Both lists are cleared together, so the
// comparison reports no change afterwards.
void CPbzWorkgroups::Clear()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_lCurrentGroup = 0;
        m_vctData.clear();
        m_vctOldData.clear();
    });
}

// Decides which group later edits and current-group queries apply to; whether any row has that
// number is not checked here.
void CPbzWorkgroups::SetCurrentGroup(CString strGroupNumber)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { UtilConvert(strGroupNumber, m_lCurrentGroup); });
}

// Rows of other groups stay, and an empty vctRows removes the current group. The new rows keep the
// group number they carry; the current one is not written into them.
void CPbzWorkgroups::ChangeVektorPbzWorkgroups(CTVector<CPbzWorkgroupsData> vctRows)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The group's old rows go before the new ones are added, otherwise it would hold both.
        std::erase_if(m_vctData,
                      [&](const CPbzWorkgroupsData& rRow) { return rRow.GetGroupNumber() == m_lCurrentGroup; });
        m_vctData.insert(m_vctData.end(), vctRows.begin(), vctRows.end());
        SortAndRenumber();
    });
}

void CPbzWorkgroups::Save()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The delete and the added rows are kept together or not at all.
        CPbzWorkgroupsSet set;
        set.Open();
        CDbiRewrite rewrite(set);
        set.DeleteAll();
        for (const CPbzWorkgroupsData& rRow : m_vctData) {
            set.AddNew();
            set.m_data = rRow;
            set.Update();
        }
        set.ExecuteDefault();
        rewrite.Commit();
        set.Close();
        // Updated only after the commit, so after a failed save the edits still show as unsaved.
        m_vctOldData = m_vctData;
    });
}

bool CPbzWorkgroups::CompareVektorOldWithCurrent() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Both lists have the same sort order, so rows can be compared by position. The loop tests
        // only one end and needs equal sizes.
        if (m_vctData.size() != m_vctOldData.size())
            return false;
        for (auto itCurrent = m_vctData.cbegin(), itOld = m_vctOldData.cbegin(); itCurrent != m_vctData.cend();
             ++itCurrent, ++itOld) {
            if (!CompareCurrentSet(itCurrent, itOld))
                return false;
        }
        return true;
    });
}

bool CPbzWorkgroups::CompareCurrentSet(CTVector<CPbzWorkgroupsData>::const_iterator itA,
                                       CTVector<CPbzWorkgroupsData>::const_iterator itB)
{
    return itA->IsAllEqual(*itB);
}

// The group number in rRow is ignored; the current group is searched instead. Line number and
// description do not count, so a row that differs only in these is reported as included.
bool CPbzWorkgroups::IncludesEntry(CPbzWorkgroupsData& rRow) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        return std::any_of(m_vctData.begin(), m_vctData.end(), [&](const CPbzWorkgroupsData& rOwn) {
            return rOwn.GetGroupNumber() == m_lCurrentGroup && rOwn.GetMakroNumber() == rRow.GetMakroNumber()
                && rOwn.GetTableNumber() == rRow.GetTableNumber()
                && rOwn.GetReferencePoint() == rRow.GetReferencePoint() && rOwn.GetMasse() == rRow.GetMasse();
        });
    });
}

// The predicate receives only the group number; matching rows are copied in list order.
template <class Predicate>
CTVector<CPbzWorkgroupsData> CPbzWorkgroups::SelectRows(Predicate&& predicate) const
{
    CTVector<CPbzWorkgroupsData> vctRows;
    std::copy_if(m_vctData.begin(), m_vctData.end(), std::back_inserter(vctRows),
                 [&](const CPbzWorkgroupsData& rRow) { return predicate(rRow.GetGroupNumber()); });
    return vctRows;
}

// Because the list is sorted, a group's first row is the one with its lowest macro number, then
// lowest table number. Rows (1, 4), (1, 9), (2, 3) as group and macro give (1, 4) and (2, 3).
template <class Predicate>
CTVector<CPbzWorkgroupsData> CPbzWorkgroups::SelectFirstRowOfGroups(Predicate&& predicate) const
{
    CTVector<CPbzWorkgroupsData> vctRows;
    std::unordered_set<long> setSeen;
    for (const CPbzWorkgroupsData& rRow : m_vctData) {
        if (predicate(rRow.GetGroupNumber()) && setSeen.insert(rRow.GetGroupNumber()).second)
            vctRows.Add(rRow);
    }
    return vctRows;
}

// Group 3 with description "Doors" gives "3 : Doors". Callers pass the group's first row, so
// descriptions on its later rows do not appear.
CString CPbzWorkgroups::GroupWithDescription(const CPbzWorkgroupsData& rFirstRow)
{
    return ToString(rFirstRow.GetGroupNumber()) + L" : " + rFirstRow.GetDescription();
}

CTVector<CString> CPbzWorkgroups::GetAllGroupNumbers() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CString> vctTexts;
        // The sorted list makes the numbers come out ascending, each once.
        for (const CPbzWorkgroupsData& rRow : SelectFirstRowOfGroups([](long) { return true; }))
            vctTexts.Add(ToString(rRow.GetGroupNumber()));
        return vctTexts;
    });
}

CTVector<CPbzWorkgroupsData> CPbzWorkgroups::GetDataOfCurrentGroupNumber() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        return SelectRows([&](long lGroup) { return lGroup == m_lCurrentGroup; });
    });
}

CTVector<CPbzWorkgroupsData> CPbzWorkgroups::GetDataOfAllGroupNumbers() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return m_vctData; });
}

CTVector<CPbzWorkgroupsData> CPbzWorkgroups::GetDataOfGroupRange(long lFrom, long lTo) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Both bounds belong to the range: 2 to 4 takes groups 2, 3 and 4. When lFrom is greater
        // than lTo, nothing matches.
        return SelectRows([&](long lGroup) { return lGroup >= lFrom && lGroup <= lTo; });
    });
}

CTVector<CPbzWorkgroupsData> CPbzWorkgroups::GetDataOfAllGroupAndDescription() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return SelectFirstRowOfGroups([](long) { return true; }); });
}

CTVector<CPbzWorkgroupsData> CPbzWorkgroups::GetDataOfGroupRangeAndDescription(long lFrom, long lTo) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Same inclusive bounds as GetDataOfGroupRange, but one row for each group.
        return SelectFirstRowOfGroups([&](long lGroup) { return lGroup >= lFrom && lGroup <= lTo; });
    });
}

CTVector<CString> CPbzWorkgroups::GetAllGroupsWithDescription() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CString> vctTexts;
        for (const CPbzWorkgroupsData& rRow : SelectFirstRowOfGroups([](long) { return true; }))
            vctTexts.Add(GroupWithDescription(rRow));
        return vctTexts;
    });
}

CString CPbzWorkgroups::GetGroupWithDescription(long lGroup) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Zero and negative numbers give an empty text without a search, even if a row carries
        // such a number.
        if (lGroup <= 0)
            return CString();
        auto it = std::find_if(m_vctData.begin(), m_vctData.end(),
                               [lGroup](const CPbzWorkgroupsData& rRow) { return rRow.GetGroupNumber() == lGroup; });
        return it == m_vctData.end() ? CString() : GroupWithDescription(*it);
    });
}

// Zero and negative numbers are searched for like others here. An unknown group gives a
// default-constructed row, so the caller cannot tell from an exception or a null that nothing was
// found.
CPbzWorkgroupsData CPbzWorkgroups::GetDataOfGroupNumber(long lGroup) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        auto it = std::find_if(m_vctData.begin(), m_vctData.end(),
                               [lGroup](const CPbzWorkgroupsData& rRow) { return rRow.GetGroupNumber() == lGroup; });
        return it == m_vctData.end() ? CPbzWorkgroupsData() : *it;
    });
}
