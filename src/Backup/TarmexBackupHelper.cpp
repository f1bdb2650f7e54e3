/*
 * Takes the backup's selection texts apart and builds them, and carries the lock and the row
 * memory an import works with. For an export, the IDs are collected first and then the details of
 * each ID; for an import, the groups come first and then the entries of each description. Both
 * directions compare groups through SelectionGroupOf, so they agree on what belongs together.
 * Entries made from user-given names are the exception: they may hold colons themselves and have
 * to be found whole.
 */
#include "Backup/TarmexBackupHelper.h"

#include "Backup/TarmexBackupFactory.h"
#include "afx/QuotedText.h"
#include "dbi/DbiRecordset.h"
#include "eav/Convert.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "pbz/PbzLockServer.h"

#include <algorithm>

namespace {

const wchar_t* const s_pszComplete = L"$COMPLETE$";

CString GroupOf(const CString& strEntry) { return SelectionGroupOf(strEntry); }

// Sorting comes first because std::unique drops only neighbouring equals.
void SortUnique(CTVector<CString>& vct)
{
    std::sort(vct.begin(), vct.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    vct.erase(std::unique(vct.begin(), vct.end()), vct.end());
}

} // namespace

CString SelectionGroupOf(const CString& strEntry)
{
    const int iColon = strEntry.Find(L':');
    CString strGroup = iColon < 0 ? strEntry : strEntry.Left(iColon);
    strGroup.Trim();
    return strGroup;
}

bool IsCompleteSelection(const std::vector<CString>& vctSelection)
{
    // Only the first entry counts: the marker further down has no colon and is no number, so both
    // export functions pass over it.
    return !vctSelection.empty() && vctSelection.front() == s_pszComplete;
}

void CollectExportIds(const std::vector<CString>& vctSelection, CTVector<long>& vctIds)
{
    vctIds.clear();
    if (IsCompleteSelection(vctSelection)) {
        vctIds = CTarmexBackupFactory::GetObjectW().GetIDs();
        return;
    }
    for (const CString& strEntry : vctSelection) {
        const CString strGroup = GroupOf(strEntry);
        long lID = 0;
        UtilConvert(strGroup, lID);
        // Only a group that is exactly an ID names one ("30434x" or "030434" name none), as the details
        // are matched.
        if (ToString(lID) == strGroup)
            vctIds.push_back(lID);
    }
    // One ID comes in once per chosen detail: "30434:A" and "30434:B" give 30434 twice before
    // this.
    SortUniqueIds(vctIds);
}

bool GetExportEntriesForId(const std::vector<CString>& vctSelection, long lID, CTVector<CString>& vctEntries)
{
    vctEntries.clear();
    if (IsCompleteSelection(vctSelection)) {
        vctEntries.push_back(s_pszComplete);
        return true;
    }
    const CString strID = ToString(lID);
    bool bMatched = false;
    for (const CString& strEntry : vctSelection) {
        const int iColon = strEntry.Find(L':');
        if (iColon < 0 || GroupOf(strEntry) != strID)
            continue;
        // Everything after the first colon is kept as it stands, so "30434:A:B" gives "A:B";
        // unlike in GetSelectionEntriesFor, no blank is removed.
        vctEntries.push_back(strEntry.Mid(iColon + 1));
        bMatched = true;
    }
    SortUnique(vctEntries);
    return bMatched;
}

bool GetSelectionGroups(CTVector<CString>& vctGroups, const std::vector<CString>& vctSelection)
{
    vctGroups.clear();
    for (const CString& strEntry : vctSelection)
        vctGroups.push_back(GroupOf(strEntry));
    SortUnique(vctGroups);
    return !vctSelection.empty();
}

bool GetSelectionEntriesFor(const std::vector<CString>& vctSelection, const CString& strDescription,
                            CTVector<CString>& vctEntries)
{
    vctEntries.clear();
    // The entry's group is trimmed, so the description has to be trimmed too or one with outer
    // blanks would not match.
    CString strWanted = strDescription;
    strWanted.Trim();
    bool bMatched = false;
    for (const CString& strEntry : vctSelection) {
        const int iColon = strEntry.Find(L':');
        // An entry that is the description alone does not match here; a selection of only such
        // entries answers false with an empty list.
        if (iColon < 0 || GroupOf(strEntry) != strWanted)
            continue;
        // Only the separator's blank goes: a name that begins with a blank is another name.
        CString strChosen = strEntry.Mid(iColon + 1);
        if (strChosen.Left(1) == L" ")
            strChosen = strChosen.Mid(1);
        vctEntries.push_back(strChosen);
        bMatched = true;
    }
    return bMatched;
}

void AddRecognizedEntries(CTVector<CString>& vctEntries, const CTVector<CString>& vctImportList,
                          const CString& strDescription)
{
    // Replaces what the list held, so a caller that gathers several data types needs a list of its
    // own for each. The description must hold no ':', or the later split at the first colon would
    // cut inside it.
    vctEntries.clear();
    for (const CString& strEntry : vctImportList)
        vctEntries.push_back(strDescription + L" : " + strEntry);
}

void SortUniqueIds(CTVector<long>& vctIds)
{
    std::sort(vctIds.begin(), vctIds.end());
    vctIds.erase(std::unique(vctIds.begin(), vctIds.end()), vctIds.end());
}

CString NamedEntryText(const CString& strName, const CString& strDescription)
{
    // A name stands bare only where the entry's first " : " is the separator after it ("Q :" would read as "Q"
    // with a description that begins ": "), and where the list shows it as it is: a control character, shown
    // escaped, would print alike with a name that holds the escape's text.
    const bool bControl = std::any_of(strName.GetString(), strName.GetString() + strName.GetLength(),
                                      [](wchar_t ch) { return ch < 0x20 || ch == 0x7f; });
    // Appending the separator to the name shows where a reader would split. "A : B" gives position
    // 1 against a length of 5 and is quoted; "A:B" gives 3 against 3 and stays bare, although
    // SelectionGroupOf would cut it to "A".
    const bool bQuoted = strName.IsEmpty() || (strName + L" : ").Find(L" : ") != strName.GetLength() ||
                         strName.Left(1) == L"\"" || strName.Left(1) == L" " || strName.Right(1) == L" " || bControl;
    if (!bQuoted)
        return strName + L" : " + strDescription;
    CString strQuoted = L"\"";
    for (int i = 0; i < strName.GetLength(); ++i) {
        const wchar_t ch = strName[i];
        // Without the escapes, a quote inside the name, or a backslash at its end, could be
        // misread at the closing quote.
        if (ch == L'"' || ch == L'\\')
            strQuoted += L'\\';
        strQuoted += ch;
    }
    return strQuoted + L"\" : " + strDescription;
}

long NumberOfEntry(const CTarmexNamedEntries<long>& entries, const CString& strEntry, const wchar_t* pszWhat)
{
    // The whole entry goes first, as its text may not begin with the number; only an unlisted one
    // is cut at its colon, so a bare "7" still gives 7.
    if (const long* plNumber = entries.Find(strEntry))
        return *plNumber;
    return SelectionKeyToNumber(SelectionGroupOf(strEntry), pszWhat);
}

long SelectionKeyToNumber(const CString& strKey, const wchar_t* pszWhat)
{
    long lNumber = 0;
    UtilConvert(strKey, lNumber);
    // Converting back and comparing rejects whatever the conversion let through: "007" comes back
    // as "7", an empty key as some number, and a value too large for a long cannot come back as
    // the same text.
    if (ToString(lNumber) != strKey)
        throw CEavException(CEavException::FormatText(L"%s names no %s: it is no number", QuotedText(strKey), pszWhat));
    return lNumber;
}

CTarmexImportLock::CTarmexImportLock(const CString& strLockName, long lID) : m_strLockName(strLockName)
{
    // An empty name ends the test before the lock server is asked, so it counts as granted.
    m_bGranted = m_strLockName.IsEmpty() || CPbzLockServer::CheckOutWithMessage(m_strLockName, CString(), lID);
}

CTarmexImportLock::~CTarmexImportLock()
{
    // Both tests are needed: a refused lock is not this object's to give back, and an empty name
    // is granted without any checkout.
    if (m_bGranted && !m_strLockName.IsEmpty())
        CEavLockClient::GetObjectW()->CheckIn(m_strLockName, CString());
}

bool CTarmexImportedRows::SkipWritten(CDbiRecordset& set) const
{
    // Leaves the set on the first unwritten row. If rows 4 and 7 match and 4 is written, it stops
    // on 7; once both are written it reaches the end, and Write adds a new row.
    while (!set.IsEOF()) {
        if (!m_setRowIds.count(set.GetRowId()))
            return true;
        set.MoveNext();
    }
    return false;
}

void CTarmexImportedRows::NoteWritten(const CDbiRecordset& set, bool bAdded)
{
    // An added row's id is taken from the insert, not from the set's current row, so this has to
    // run before the next insert.
    m_setRowIds.insert(bAdded ? set.GetLastAddedRowId() : set.GetRowId());
}
