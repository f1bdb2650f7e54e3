#pragma once

// The list functions of the backup and the helpers every import shares.
//
// Three text forms travel through the backup's lists:
// - export selection (the host's choice among CTarmexBackup::GetAllDataTypes): "<ID>:<detail>", or
//   "$COMPLETE$" as the first entry for everything;
// - export list of one backup (CEavBackupClass::SetExportList): the chosen details, or "$COMPLETE$";
// - recognised entries of a file and the import selection made from them: "<description>" alone for a
//   data type that offers no choice, else "<description> : <entry>".
// Every split is at the first ':'; the part before it is the entry's group (an ID or a description),
// matched exactly after trimming, never as a substring (ID 30434 is not 130434, a description is not
// one that merely contains it). The part after it is a data type's own entry, handed to the data type
// whole (its one blank after the colon removed): a data type whose entries users name (a filter, a
// workgroup, a T-cleat type) finds what an entry names by the whole entry among the entries it listed
// (CTarmexNamedEntries), never by taking the entry apart again. The functions hold no state.

#include "afx/QuotedText.h"
#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavException.h"
#include "eav/EavRestoreOutcome.h"
#include "eav/Serialize.h"
#include "eav/TVector.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <tuple>
#include <utility>
#include <unordered_set>
#include <vector>

class CDbiRecordset;

// The trimmed text before the first ':' of an entry (the whole entry when it has none): its group or key.
CString SelectionGroupOf(const CString& strEntry);

// True when the selection is not empty and its first entry is exactly "$COMPLETE$".
bool IsCompleteSelection(const std::vector<CString>& vctSelection);

// The data-type IDs the export selection names, ascending, each once; for a complete selection every
// ID the backup factory knows. A group that is not exactly an ID in decimal names none.
void CollectExportIds(const std::vector<CString>& vctSelection, CTVector<long>& vctIds);

// The details the export selection chooses for lID (the text after the first ':' of each entry whose
// trimmed group is lID in decimal), sorted and each once; for a complete selection "$COMPLETE$" alone.
// Answers whether any entry matched.
bool GetExportEntriesForId(const std::vector<CString>& vctSelection, long lID, CTVector<CString>& vctEntries);

// The distinct trimmed groups of the entries, sorted. Answers whether the selection had an entry.
bool GetSelectionGroups(CTVector<CString>& vctGroups, const std::vector<CString>& vctSelection);

// The entries the import selection chooses for a description: the text after the first ':' of each
// entry whose trimmed group equals the trimmed description, without the one blank that follows the colon
// ("<description> : <entry>", as AddRecognizedEntries builds it): an entry's own leading blanks are kept.
// In selection order.
// Answers whether any entry matched.
bool GetSelectionEntriesFor(const std::vector<CString>& vctSelection, const CString& strDescription,
                            CTVector<CString>& vctEntries);

// The recognised entries of one data type: "<description> : <entry>" for each import-list entry.
void AddRecognizedEntries(CTVector<CString>& vctEntries, const CTVector<CString>& vctImportList,
                          const CString& strDescription);

// Sorts ascending and keeps each value once.
void SortUniqueIds(CTVector<long>& vctIds);

// The entry of a thing a user named (a filter): "<name> : <description>". The name stands as it is where no
// other entry can read alike and a list shows it whole; one that holds the separator " : " or ends in " :"
// (either makes the entry's first " : " fall inside the name), begins with a double quote, is empty, has a
// blank at either end (which a terminal's copy loses or a reader misses) or holds a control character (which
// a list shows escaped, as a name holding the escape's text reads) stands between double quotes, its double
// quotes and backslashes each led by a backslash. So no two names give one entry, nor one listed line,
// whatever their descriptions.
CString NamedEntryText(const CString& strName, const CString& strDescription);

// The entries a data type listed, each with what it names (a filter's name, a group's number): an entry
// chosen from the list is found again whole, never by taking its text apart. Entries are kept in the order
// they were added. An entry is never dropped: one text added again for what it named is one entry, and one
// text for two things (two entries a list would print alike) throws CEavException naming it, since neither
// could be chosen alone.
template <class TKey>
class CTarmexNamedEntries
{
public:
    void Add(const CString& strEntry, const TKey& key)
    {
        const auto [it, bNew] = m_mapKeys.emplace(strEntry.GetString(), key);
        if (bNew)
            m_vctEntries.push_back(strEntry);
        else if (!(it->second == key))
            throw CEavException(CEavException::FormatText(L"two entries read %s: neither can be chosen alone, and none is left out",
                                                          QuotedText(strEntry).GetString()));
    }
    // What strEntry names; null where it is none of the entries.
    const TKey* Find(const CString& strEntry) const
    {
        const auto it = m_mapKeys.find(strEntry.GetString());
        return it == m_mapKeys.end() ? nullptr : &it->second;
    }
    const CTVector<CString>& GetEntries() const { return m_vctEntries; }

private:
    CTVector<CString> m_vctEntries;
    std::unordered_map<std::wstring, TKey> m_mapKeys;
};

// The number an entry of a data type keyed by numbers names (a group, a T-cleat type): found whole among the
// entries listed, else the key before its first ':' (SelectionKeyToNumber: a number, or a CEavException
// naming the key and pszWhat), as a host that names the number alone gives it.
long NumberOfEntry(const CTarmexNamedEntries<long>& entries, const CString& strEntry, const wchar_t* pszWhat);

// The number a selection key names (a group number, a T-cleat type): the key must be exactly a
// number in decimal; anything else throws CEavException naming the key and pszWhat ("workgroup").
long SelectionKeyToNumber(const CString& strKey, const wchar_t* pszWhat);

// Rows a backup holds by pointer, owned: its class-wide import store (EavSerializeVector reads into
// it, an entry null where a row could not be read) and the copies an export writes. Clear and the
// destructor delete them.
template <class TRow>
class CTarmexOwnedRows
{
public:
    CTarmexOwnedRows() = default;
    ~CTarmexOwnedRows() { Clear(); }
    CTarmexOwnedRows(const CTarmexOwnedRows&) = delete;
    CTarmexOwnedRows& operator=(const CTarmexOwnedRows&) = delete;

    void Clear()
    {
        for (TRow* pRow : m_vct)
            delete pRow;
        m_vct.clear();
    }
    // Appends a copy of row.
    void Add(const TRow& row) { m_vct.push_back(new TRow(row)); }
    // Appends a copy of every row of set from its first (set.m_data is the bound TRow).
    template <class TSet>
    void AddAll(TSet& set)
    {
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
            Add(set.m_data);
    }
    // Writes or reads the rows as the vector tag (EavSerializeVector).
    void Serialize(CEavSerialize& ser, std::string_view tag) { EavSerializeVector(ser, m_vct, tag); }

    CTVector<TRow*>& Get() { return m_vct; }
    const CTVector<TRow*>& Get() const { return m_vct; }
    typename CTVector<TRow*>::const_iterator begin() const { return m_vct.begin(); }
    typename CTVector<TRow*>::const_iterator end() const { return m_vct.end(); }
    size_t size() const { return m_vct.size(); }

private:
    CTVector<TRow*> m_vct;
};

// The named lock of one import, for as long as the object lives: checked out on construction
// (CPbzLockServer::CheckOutWithMessage, which tells the user who holds a refused lock), checked in on
// destruction whatever way the import ends. An empty name takes no lock and counts as granted.
class CTarmexImportLock
{
public:
    CTarmexImportLock(const CString& strLockName, long lID);
    ~CTarmexImportLock();
    CTarmexImportLock(const CTarmexImportLock&) = delete;
    CTarmexImportLock& operator=(const CTarmexImportLock&) = delete;

    // False when another user holds the lock: the import writes nothing.
    bool IsGranted() const { return m_bGranted; }

private:
    CString m_strLockName;
    bool m_bGranted = false;
};

// Whether two rows hold the same value in every column.
template <class TRecord>
bool AreRowsEqual(const TRecord& first, const TRecord& second)
{
    for (const auto& column : TRecord::GetColumns().GetColumns()) {
        if (!(column.GetValue(first) == column.GetValue(second)))
            return false;
    }
    return true;
}

// What differs between a stored row and the backup's row of the same key (CEavRestoreOutcome::DescribeDifference).
template <class TRecord>
CString DescribeRowDifference(const TRecord& stored, const TRecord& file, bool bReplaced)
{
    const CDbiRecordColumns<TRecord>& columns = TRecord::GetColumns();
    std::vector<std::pair<CString, CString>> vctKey;
    for (size_t nKey : columns.GetFindKeyColumns()) {
        const auto& column = columns.GetColumns()[nKey];
        vctKey.emplace_back(column.GetName(), column.GetValue(file).AsText());
    }
    std::vector<std::tuple<CString, CString, CString>> vctDiffering;
    for (const auto& column : columns.GetColumns()) {
        if (!(column.GetValue(stored) == column.GetValue(file)))
            vctDiffering.emplace_back(column.GetName(), column.GetValue(stored).AsText(), column.GetValue(file).AsText());
    }
    return CEavRestoreOutcome::DescribeDifference(vctKey, vctDiffering, bReplaced);
}

// Whether a column only numbers or links rows (WorkNumber joins a rule's A and B rows, LfdNr counts them):
// a rule is the same rule under whatever number a restore gave it.
inline bool IsNumberingColumn(const CString& strColumn) { return strColumn == L"WorkNumber" || strColumn == L"LfdNr"; }

// The values of a row without its numbering columns, as one text that equals another row's exactly where
// every such value does (texts quoted, each value led by its length).
template <class TRecord>
std::wstring RowContentOf(const TRecord& row)
{
    std::wstring strContent;
    for (const auto& column : TRecord::GetColumns().GetColumns()) {
        if (IsNumberingColumn(column.GetName()))
            continue;
        const CString strValue = column.GetValue(row).ToDisplayText();
        strContent += std::to_wstring(strValue.GetLength()) + L":" + strValue.GetString();
    }
    return strContent;
}

// The rows a table held before an import wrote into it, to tell the user what a row the import adds stands
// beside: a stored rule of the same Article and System (where the table has them) whose other values differ
// is machined together with the added one, since the table's key makes a changed measure a new rule.
template <class TRecord>
class CTarmexStoredRules
{
public:
    // Reads every row of set (opened) from its first.
    template <class TSet>
    explicit CTarmexStoredRules(TSet& set)
    {
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
            m_mapByArticle[ArticleOf(set.m_data)].push_back(m_vctRows.size());
            m_vctRows.push_back(set.m_data);
        }
    }

    const std::vector<TRecord>& GetRows() const { return m_vctRows; }

    // The stored rule of row's Article and System that differs from it in the fewest columns, told as
    // CEavRestoreOutcome::DescribeBeside does; empty where the table has no Article or holds none of them.
    CString DescribeBeside(const TRecord& row) const
    {
        const auto it = m_mapByArticle.find(ArticleOf(row));
        if (it == m_mapByArticle.end() || !HasArticle())
            return CString();
        std::vector<std::tuple<CString, CString, CString>> vctBest;
        const TRecord* pBest = nullptr;
        for (size_t nRow : it->second) {
            std::vector<std::tuple<CString, CString, CString>> vctDiffering;
            for (const auto& column : TRecord::GetColumns().GetColumns()) {
                if (IsNumberingColumn(column.GetName()) || column.GetValue(m_vctRows[nRow]) == column.GetValue(row))
                    continue;
                vctDiffering.emplace_back(column.GetName(), column.GetValue(m_vctRows[nRow]).AsText(), column.GetValue(row).AsText());
            }
            if (!pBest || vctDiffering.size() < vctBest.size()) {
                pBest = &m_vctRows[nRow];
                vctBest = std::move(vctDiffering);
            }
        }
        // A rule is named to the user by its article, system and macro, in that order.
        std::vector<std::pair<CString, CString>> vctRule;
        for (const wchar_t* pszNaming : {L"Article", L"System", L"Macro"}) {
            for (const auto& column : TRecord::GetColumns().GetColumns()) {
                if (column.GetName() == pszNaming)
                    vctRule.emplace_back(column.GetName(), column.GetValue(*pBest).AsText());
            }
        }
        return CEavRestoreOutcome::DescribeBeside(vctRule, vctBest);
    }

private:
    static bool HasArticle()
    {
        for (const auto& column : TRecord::GetColumns().GetColumns())
            if (column.GetName() == L"Article")
                return true;
        return false;
    }
    static std::wstring ArticleOf(const TRecord& row)
    {
        std::wstring strKey;
        for (const auto& column : TRecord::GetColumns().GetColumns()) {
            if (column.GetName() == L"Article" || column.GetName() == L"System")
                strKey += std::wstring(column.GetValue(row).ToDisplayText().GetString()) + L"\x1f";
        }
        return strKey;
    }

    std::vector<TRecord> m_vctRows;                                        // in table order
    std::unordered_map<std::wstring, std::vector<size_t>> m_mapByArticle;  // Article and System -> rows
};

// Counts a row of the backup in outcome: pStored is the stored row of its key (null: none); pRules, when
// given, the rows the table held before the import, for the rule an added row stands beside.
template <class TRecord>
void NoteRow(CEavRestoreOutcome& outcome, const TRecord* pStored, const TRecord& row, bool bOverwrite,
             const CTarmexStoredRules<TRecord>* pRules = nullptr)
{
    if (!pStored)
        outcome.NoteAdded(pRules ? pRules->DescribeBeside(row) : CString());
    else if (AreRowsEqual(*pStored, row))
        outcome.NoteEqual();
    else
        outcome.NoteDiffering(bOverwrite, DescribeRowDifference(*pStored, row, bOverwrite));
}

// Writes row over the row set stands on (bFound) or as a new row.
template <class TRecord>
void WriteFoundOrNew(CDbiTableSet<TRecord>& set, const TRecord& row, bool bFound)
{
    if (bFound)
        set.Edit();
    else
        set.AddNew();
    set.m_data = row;
    set.Update();
}

// The values of row's find-by-key columns (CDbiTableSet::FindData) as one text that equals another row's exactly
// where the key does.
template <class TRecord>
std::wstring RowKeyOf(const TRecord& row)
{
    std::wstring strKey;
    for (size_t nKey : TRecord::GetColumns().GetFindKeyColumns()) {
        const CString strValue = TRecord::GetColumns().GetColumns()[nKey].GetValue(row).ToDisplayText();
        strKey += std::to_wstring(strValue.GetLength()) + L":" + strValue.GetString();
    }
    return strKey;
}

// A key a backup holds: its first copy, the copy a restore takes and how many copies the backup holds.
template <class TRecord>
struct STarmexKeyCopies
{
    const TRecord* pFirst = nullptr;
    const TRecord* pTaken = nullptr;
    long lCopies = 0;
};

// The rows of a backup once per key (RowKeyOf), in the order of each key's first row. A key the backup holds more
// than once is restored from one copy: the last where the restore replaces rows (what writing every copy in turn
// would end with), the first where it keeps them. The copies point into vctRows.
template <class TRecord>
std::vector<STarmexKeyCopies<TRecord>> RowsOncePerKey(const std::vector<TRecord>& vctRows, bool bOverwrite)
{
    std::vector<STarmexKeyCopies<TRecord>> vctKeys;
    std::unordered_map<std::wstring, size_t> mapKeys;
    for (const TRecord& row : vctRows) {
        const auto [it, bNew] = mapKeys.emplace(RowKeyOf(row), vctKeys.size());
        if (bNew)
            vctKeys.push_back({&row, &row, 0});
        STarmexKeyCopies<TRecord>& key = vctKeys[it->second];
        ++key.lCopies;
        if (bOverwrite)
            key.pTaken = &row;
    }
    return vctKeys;
}

// Counts a key of the backup in outcome against pStored, the row the rules held of it before the restore (null:
// none), and tells a key the backup holds more than once as such, with the copy the rules hold now.
template <class TRecord>
void NoteKey(CEavRestoreOutcome& outcome, const TRecord* pStored, const STarmexKeyCopies<TRecord>& key, bool bOverwrite,
             const CTarmexStoredRules<TRecord>* pRules = nullptr)
{
    NoteRow(outcome, pStored, *key.pTaken, bOverwrite, pRules);
    if (key.lCopies < 2)
        return;
    CString strKey;
    for (size_t nKey : TRecord::GetColumns().GetFindKeyColumns()) {
        const auto& column = TRecord::GetColumns().GetColumns()[nKey];
        strKey += (strKey.IsEmpty() ? L"" : L", ") + column.GetName() + L" " + column.GetValue(*key.pFirst).AsText();
    }
    const wchar_t* pszTaken = bOverwrite ? L"the last taken" : pStored ? L"none taken, the stored row kept" : L"the first taken";
    outcome.NoteHeldTwice(CEavException::FormatText(L"%s: %ld copies, %s", strKey.GetString(), key.lCopies, pszTaken));
}

// Writes the rows of a backup (vctRows, in file order) into their table as a restore of a table read by its key
// does: each key once (RowsOncePerKey), sought by its find-by-key columns; a stored row is replaced where bOverwrite
// and kept otherwise, any other key added. fnOutcome, when given, answers the outcome each key is counted in
// (NoteKey), against the row the rules held before the restore.
template <class TRecord, class FnOutcome>
void WriteOncePerKey(CDbiTableSet<TRecord>& set, const std::vector<TRecord>& vctRows, bool bOverwrite, FnOutcome fnOutcome)
{
    for (const STarmexKeyCopies<TRecord>& key : RowsOncePerKey(vctRows, bOverwrite)) {
        const bool bFound = set.FindData(*key.pTaken);
        if (CEavRestoreOutcome* pOutcome = fnOutcome(*key.pTaken))
            NoteKey(*pOutcome, bFound ? &set.m_data : nullptr, key, bOverwrite);
        if (bFound && !bOverwrite)
            continue;
        WriteFoundOrNew(set, *key.pTaken, bFound);
    }
}

// The rows one import has written, by rowid. An import seeks each row of the file in its table and
// edits the row it finds; without this, a row the file holds twice would find the copy the import has
// just added and be dropped or overwrite it. The seek passes over the rows written so far, so both
// copies are written and a restore into empty tables gives back every row of the file.
//
//   CTarmexImportedRows written;
//   for (each row of the file)
//       written.Write(set, row, bOverwrite);   // Seek, then Edit or AddNew, Update, NoteWritten
class CTarmexImportedRows
{
public:
    // Writes row into its table as a restore does: sought by its find-by-key columns past the rows this
    // import has written (Seek); a stored row is replaced when bOverwrite and kept otherwise; any other
    // row is added. Answers whether row was written.
    // pOutcome, when given, counts the row: added (with the rule of pRules it stands beside), found equal,
    // replaced or kept (with what differed).
    template <class TRecord>
    bool Write(CDbiTableSet<TRecord>& set, const TRecord& row, bool bOverwrite, CEavRestoreOutcome* pOutcome = nullptr,
               const CTarmexStoredRules<TRecord>* pRules = nullptr)
    {
        const bool bFound = Seek(set, row);
        if (pOutcome)
            NoteRow(*pOutcome, bFound ? &set.m_data : nullptr, row, bOverwrite, pRules);
        if (bFound && !bOverwrite)
            return false;
        WriteFoundOrNew(set, row, bFound);
        NoteWritten(set, !bFound);
        return true;
    }
    // Seeks the rows of key's find-by-key columns (CDbiTableSet::FindData) and stands on the first
    // that this import has not written; answers whether there is one (then m_data holds it, ready for
    // Edit).
    template <class TRecord>
    bool Seek(CDbiTableSet<TRecord>& set, const TRecord& key)
    {
        return set.FindData(key) && SkipWritten(set);
    }
    // Moves set from its current row over the rows this import has written; answers whether a row
    // stands.
    bool SkipWritten(CDbiRecordset& set) const;
    // After Update: remembers the row just written, the one added (bAdded) or the current one edited.
    void NoteWritten(const CDbiRecordset& set, bool bAdded);
    // Forgets every row (a new import).
    void Clear() { m_setRowIds.clear(); }

private:
    std::unordered_set<long long> m_setRowIds;
};
