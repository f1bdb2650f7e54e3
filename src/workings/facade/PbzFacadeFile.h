#pragma once

// CPbzFacadeFile: a facade file held in memory, the base of the two caches CPbzFacadeFileVelmora (the
// maker's table) and CPbzFacadeFileCustomer (the customer's). Each cache holds the rows of its own
// table only; precedence between them is the caller's (CTarmexWorkingMembers asks the customer's first).
//
// Two row lists: the current rows (the working copy, sorted by CPbzFacadeFileData::operator< after every
// load and every SetData) and the saved rows (the table as last read or written; IsChanged compares).
// The host's facade-file editor works on one T-cleat type at a time: SetCurrentTCleatType, then
// GetCurrentData, MembersCorrect, SetData; SaveData writes the whole table back.
//
// Lookups answer from an index over the current rows, rebuilt after each load and SetData: (type,
// article) -> the first row in sort order, type -> its rows in sort order. Articles compare exactly
// (letter case counts). Host thread only; nothing is locked.

#include "afx/String.h"
#include "dbi/DbiRewrite.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "workings/facade/PbzFacadeFileData.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

class CPbzFacadeFile : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFacadeFile)
public:
    ~CPbzFacadeFile() override = default;
    // Copies the current type and both row lists.
    CPbzFacadeFile(const CPbzFacadeFile& other) = default;
    CPbzFacadeFile& operator=(const CPbzFacadeFile& other) = default;

    // Reads the cache's table into the current rows (sorted) and the saved rows; the current type stays.
    // Base: nothing. A failure passes on; the rows are then those read so far and the saved rows stay.
    virtual void LoadData() {}
    // Rewrites the cache's table from the current rows, in sorted order, in one transaction, then the
    // saved rows become the current ones. Base: nothing. A failure passes on and leaves the table and
    // the saved rows as they were, so IsChanged goes on reporting the change.
    virtual void SaveData() {}

    // The T-cleat type that GetCurrentData, MembersCorrect and SetData work on (0 in a new cache).
    void SetCurrentTCleatType(long lTCleatType) { m_lCurrentTCleatType = lTCleatType; }
    long GetCurrentTCleatType() const { return m_lCurrentTCleatType; }

    // Replaces the current rows of the current type by vctRows, each stored under the current type
    // whatever its own TVTypeNr (the rest, the customer flag included, taken as given); then sorts.
    void SetData(CTVector<CPbzFacadeFileData> vctRows);
    // Whether the current rows differ from the saved rows (count, or any row by IsAllEqual).
    bool IsChanged() const;
    // Copies of the current rows of the current type, in sorted order.
    CTVector<CPbzFacadeFileData> GetCurrentData() const { return GetData(m_lCurrentTCleatType); }
    // False when a current row of the current type has exactly this article; true otherwise.
    bool MembersCorrect(const CString& strArticleNr) const;

    // Copies of the current rows of a type, in sorted order.
    CTVector<CPbzFacadeFileData> GetData(long lTVTypeNr) const;
    // A copy of the first current row (in sorted order) of this type and exactly this article; a default
    // row (empty article) when there is none.
    CPbzFacadeFileData GetData(long lTVTypeNr, const CString& strArticleNr) const;
    // Copies of all current rows, in sorted order.
    CTVector<CPbzFacadeFileData> GetData() const { return m_vctData; }

protected:
    CPbzFacadeFile() = default;

    // LoadData and SaveData over the table of recordset TSet (bound row m_data), for the derived caches.
    template <class TSet>
    void LoadTable();
    template <class TSet>
    void SaveTable();

private:
    struct SKeyHash
    {
        size_t operator()(const std::pair<long, CString>& key) const noexcept
        {
            return std::hash<CString>()(key.second) * 1000003u ^ std::hash<long>()(key.first);
        }
    };

    // Sorts the current rows and rebuilds the index.
    void SortAndIndex();
    // The position of the first row of the key, or -1.
    long FindFirst(long lTVTypeNr, const CString& strArticleNr) const;

    long m_lCurrentTCleatType = 0;          // the type the editor works on
    CTVector<CPbzFacadeFileData> m_vctData;  // current rows, sorted
    CTVector<CPbzFacadeFileData> m_vctSaved; // the table as last read or written

    std::unordered_map<std::pair<long, CString>, size_t, SKeyHash> m_mapFirstOfKey; // -> position in m_vctData
    std::unordered_map<long, std::vector<size_t>> m_mapRowsOfType;                  // positions, ascending
};

template <class TSet>
void CPbzFacadeFile::LoadTable()
{
    m_vctData.clear();
    m_mapFirstOfKey.clear();
    m_mapRowsOfType.clear();
    TSet set;
    for (set.Open(CString(), false); !set.IsEOF(); set.MoveNext())
        m_vctData.Add(CPbzFacadeFileData(set.m_data));
    set.Close();
    SortAndIndex();
    m_vctSaved = m_vctData;
}

template <class TSet>
void CPbzFacadeFile::SaveTable()
{
    // The delete and the added rows are kept together or not at all.
    TSet set;
    set.Open(CString(), false);
    CDbiRewrite rewrite(set);
    set.DeleteAll();
    for (const CPbzFacadeFileData& row : m_vctData) {
        set.AddNew();
        row.SetData(set.m_data);
        set.Update();
    }
    set.ExecuteDefault();
    rewrite.Commit();
    set.Close();
    m_vctSaved = m_vctData;
}
