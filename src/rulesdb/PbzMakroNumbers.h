#pragma once

// CPbzMakroNumbers: a macro-number catalogue held in memory: which macro numbers the machine knows, with
// their table numbers, how many measures each takes and a description. The two catalogues derive from
// it and differ only in their table: CPbzMakroNumbersVelmora (the maker's) and CPbzMakroNumbersCustomer
// (the user's). The macro record asks both, through the access hub, for every macro of a job; the host's
// rules editor lists, edits and saves the entries.
//
// The entries are sorted after loading by macro number, then quantity of masses, then table number.
// "First" always means first in the current order of the entries. The lookups of the macro record
// (GetQuantityMasses, MembersCorrect, GetDescription) answer from an index over that order and touch no
// database. A comparison copy holds the entries as last loaded or saved, for CompareVektorOldWithCurrent.
// Host thread only.

#include "afx/String.h"
#include "dbi/DbiRewrite.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "rulesdb/PbzMakrosData.h"

#include <unordered_map>
#include <utility>

class CPbzMakroNumbers : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzMakroNumbers)
public:
    ~CPbzMakroNumbers() override;

    // Reads the catalogue's table afresh: the entries become its rows, sorted; the comparison copy
    // becomes the entries. When reading fails the entries hold the rows read so far and the comparison
    // copy is unchanged.
    virtual void LoadData() = 0;
    // Rewrites the catalogue's table from the entries, in list order, in one transaction: a failure
    // leaves the table's old rows and the comparison copy unchanged. Then the comparison copy becomes
    // the entries.
    virtual void SaveData() = 0;

    // Editing (host's rules editor) ------------------------------------------------------------------

    // A copy of the entries in their current order.
    CTVector<CPbzMakrosData> GetData() const;
    // Replaces the entries with vctData, keeping its order (no sort); the comparison copy stays.
    void ChangeVektorPbzMakroNumbers(CTVector<CPbzMakrosData> vctData);
    // True when the entries are unchanged: the entries, sorted, agree position by position
    // (CompareCurrentSet) with the comparison copy and are as many.
    bool CompareVektorOldWithCurrent() const;
    // True when both entries have the same macro number, quantity of masses, table number and
    // description (case-sensitive).
    static bool CompareCurrentSet(CTVector<CPbzMakrosData>::const_iterator itA,
                                  CTVector<CPbzMakrosData>::const_iterator itB);

    // Listing -----------------------------------------------------------------------------------------

    // The distinct macro numbers in the order of their first occurrence.
    CTVector<long> GetAllMakroNumbers() const;
    // The same as decimal texts.
    CTVector<CString> GetAllMakroNumbersAsString() const;
    // Selects the macro number that the following four operations look at (text: converted with
    // UtilConvert).
    void SetCurrentMakroNumber(CString strMakroNumber);
    void SetCurrentMakroNumber(long lMakroNumber);
    long GetCurrentMakroNumber() const { return m_lCurrentMakroNumber; }
    // The table numbers of all entries with the current macro number, in entry order, repeats kept.
    CTVector<long> GetAllTableNumbers() const;
    CTVector<CString> GetAllTableNumbersAsString() const;
    // The quantity of masses of the first entry with the current macro number; 0 when there is none.
    long GetCurrentQuantityMasses() const;

    // Lookups (macro record) ---------------------------------------------------------------------------

    // The quantity of masses of the first entry with that macro number; 0 when there is none.
    long GetQuantityMasses(long lMakroNumber) const;
    // The quantity of masses of the first entry with that pair; 0 when there is none.
    long MembersCorrect(long lMakroNumber, long lTableNumber) const;
    // The description of the first entry with that pair; empty when there is none.
    CString GetDescription(long lMakroNumber, long lTableNumber) const;

protected:
    // Empty: current macro number 0, no entries.
    CPbzMakroNumbers() = default;
    // Copies the current macro number and both lists; loads nothing.
    CPbzMakroNumbers(const CPbzMakroNumbers& other) = default;
    CPbzMakroNumbers& operator=(const CPbzMakroNumbers& other) = default;

    // LoadData and SaveData of a catalogue over the table of recordset TSet (whose bound row is m_data).
    // They run inside the caller's catch chain.
    template <class TSet>
    void LoadTable();
    template <class TSet>
    void SaveTable();

    // True when the current macro number selects any entry.
    bool HasCurrentMakroNumber() const;

private:
    struct SPairHash
    {
        size_t operator()(const std::pair<long, long>& key) const noexcept
        {
            return std::hash<long>()(key.first) * 1000003u ^ std::hash<long>()(key.second);
        }
    };

    void SortEntries();
    // Positions of the first entry per macro number and per pair, rebuilt after the entries changed.
    void EnsureIndex() const;
    const CPbzMakrosData* FindFirst(long lMakroNumber, long lTableNumber) const;

    long m_lCurrentMakroNumber = 0;        // selects the entries of the listing operations
    CTVector<CPbzMakrosData> m_vctData;    // the entries, sorted after loading
    CTVector<CPbzMakrosData> m_vctOldData; // comparison copy: the entries as last loaded or saved

    mutable bool m_bIndexValid = false;
    mutable std::unordered_map<long, size_t> m_mapFirstOfNumber;
    mutable std::unordered_map<std::pair<long, long>, size_t, SPairHash> m_mapFirstOfPair;
};

template <class TSet>
void CPbzMakroNumbers::LoadTable()
{
    m_vctData.clear();
    m_bIndexValid = false;
    TSet set;
    for (set.Open(); !set.IsEOF(); set.MoveNext())
        m_vctData.Add(CPbzMakrosData(set.m_data));
    set.Close();
    SortEntries();
    m_vctOldData = m_vctData;
}

template <class TSet>
void CPbzMakroNumbers::SaveTable()
{
    // The delete and the added rows are kept together or not at all.
    TSet set;
    set.Open();
    CDbiRewrite rewrite(set);
    set.DeleteAll();
    for (const CPbzMakrosData& rEntry : m_vctData) {
        set.AddNew();
        rEntry.SetData(set.m_data);
        set.Update();
    }
    set.ExecuteDefault();
    rewrite.Commit();
    set.Close();
    m_vctOldData = m_vctData;
}
