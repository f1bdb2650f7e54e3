#pragma once

// CEavRestoreOutcome: what a restore did with the rows (or records) of one entry of a backup file, told to
// the user in one line once the restore stands. A row the backup holds is added where the rules have none of
// its key, found equal where the stored row holds the very same values, and otherwise replaced (the user
// answered yes to overwriting) or kept as stored. A replaced or kept row's differences are kept for the
// first few rows, where they are short, so that the user sees what changed or what was not taken:
//
//   restored: Fassadendatei : 802517 : T-Verbinder Standard: 1 row replaced (ArticleNr 4711: TCleatFix1 150 -> 140), 22 found equal
//   kept: Fassadendatei : 802517 : T-Verbinder Standard: 1 row kept as stored (ArticleNr 4711: TCleatFix1 stays 150, the backup has 140), 22 found equal
//   restored: Filter : 1 : Griffbohrung als Kundenbohrung: 2 rows removed (not in the backup), 4 found equal
//   restored: Türbeschläge : Ausfräsung fuer Schloss: 1 row added (beside the stored rule of ED-2000, System 30, Macro 516: Mass2 230, the backup has 250: both are machined)
//   unchanged: Makronummern: 80 rows found equal
//
// "restored" only where the rules changed by the entry (a row replaced, added or removed). A value: copy freely.

#include "afx/String.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

class CEavRestoreOutcome
{
public:
    // One row of the backup that the rules held none of. strBeside names the stored rule the row now stands
    // beside (DescribeBeside), empty where it joins none: a rule keyed by its measures gains a second rule
    // where the backup changed a measure, and the user must learn that both are machined.
    void NoteAdded(const CString& strBeside = CString());
    // One row the rules held with the very same values.
    void NoteEqual() { ++m_lEqual; }
    // One stored row that differs from the backup's, replaced by it (bReplaced) or kept; strDifference says
    // how ("ArticleNr 4711: TCleatFix1 150 -> 140"), empty where that is not short to tell.
    void NoteDiffering(bool bReplaced, const CString& strDifference);
    // lCount stored rows that the backup lacks, removed as the entry was replaced whole (a filter or a
    // workgroup restored with overwrite).
    void NoteRemoved(long lCount) { m_lRemoved += lCount; }
    // One key the backup holds lCopies (more than one) times; strWhich names the key and which copy the rules hold
    // now ("FilterName 1, LineNr 0: 2 copies, the last taken"). The key is counted once besides, against the row
    // the rules held before the restore.
    void NoteHeldTwice(const CString& strWhich);
    // Adds the counts and differences of another outcome (the rows of one entry written in several steps).
    void Add(const CEavRestoreOutcome& other);

    long GetAdded() const { return m_lAdded; }
    long GetEqual() const { return m_lEqual; }
    long GetReplaced() const { return m_lReplaced; }
    long GetKept() const { return m_lKept; }
    long GetRemoved() const { return m_lRemoved; }
    long GetHeldTwice() const { return m_lTwice; }
    // How many added rows stand beside a stored rule.
    long GetAddedBeside() const { return m_lBeside; }
    // Whether the restore changed the rules by this entry: a row was replaced, added or removed.
    bool IsChanged() const { return m_lReplaced > 0 || m_lAdded > 0 || m_lRemoved > 0; }

    // The line for the entry strEntry (as --list names it), the rows called pszRows ("rows", "records").
    std::string Describe(const std::string& strEntry, const char* pszRows = "rows") const;

    // What differs between a stored row and the backup's row of the same key, for NoteDiffering: the row's key
    // (column and value), then each differing column with the stored value and the backup's ("ArticleNr 4711:
    // TCleatFix1 150 -> 140" for a replaced row, "... TCleatFix1 stays 150, the backup has 140" for a kept one).
    // Empty where it is not short: more than three columns differ, or a value is longer than a short text.
    static CString DescribeDifference(const std::vector<std::pair<CString, CString>>& vctKey,
                                      const std::vector<std::tuple<CString, CString, CString>>& vctDiffering, bool bReplaced);

    // The stored rule an added row stands beside, for NoteAdded: the rule's article and what names it
    // (column and value, "ED-2000", "System 30", "Macro 516"), then each column in which the stored rule differs
    // from the added row, with both values ("beside the stored rule of ED-2000, System 30, Macro 516: Mass2 230,
    // the backup has 250: both are machined"); a rule that differs in no column but its number is "with the
    // same values", one that differs in more than a few, or by long values, is told without them.
    static CString DescribeBeside(const std::vector<std::pair<CString, CString>>& vctRule,
                                  const std::vector<std::tuple<CString, CString, CString>>& vctDiffering);

    // How many differing rows a line shows at most.
    static constexpr size_t s_nShownRows = 3;
    // A value longer than this, or more columns than this, make no short difference: only the count is told.
    static constexpr int s_nShortValue = 40;
    static constexpr size_t s_nShortColumns = 3;

private:
    long m_lAdded = 0;
    long m_lEqual = 0;
    long m_lReplaced = 0;
    long m_lKept = 0;
    long m_lRemoved = 0;
    long m_lBeside = 0;                 // added rows that stand beside a stored rule
    long m_lTwice = 0;                  // keys the backup holds more than once
    std::vector<CString> m_vctTwice;    // the first of them, with the copy taken
    std::vector<CString> m_vctReplaced; // the first differences of replaced rows
    std::vector<CString> m_vctKept;     // the first differences of kept rows
    std::vector<CString> m_vctBeside;   // the first stored rules added rows stand beside
};
