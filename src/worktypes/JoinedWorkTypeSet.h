#pragma once

#include "dbi/DbiRecordset.h"
#include "dbi/RecordColumns.h"
#include "worktypes/JoinedWorkTypeSetBase.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The joined recordset of a split work type: the rules of the work type lie in an A table (the article
// part) and a B table (the working part) that share the column WorkNumber, and this recordset presents
// their inner join on WorkNumber as one sequence of combined records (m_data): for each A row in A's
// order every B row with the same work number in B's order. A rows without a partner are passed over,
// B rows without one never appear.
//
// It owns the switching recordsets of both tables, so it reads and writes whichever copy of the rules
// the database switch names when it is opened; it stays on that copy until it is opened again, whatever
// the switch names meanwhile. It is opened, moved and written only through its own operations.
//
// Reading costs what the pairs cost: for each A row, B is narrowed to that row's work number (a bound,
// indexed WorkNumber added to B's own filter), so a lookup reads only its partners and a whole join
// reads every B row once, never B whole per A row.
//
// Writes keep the pair whole:
// - AddNew/Edit + Update writes the A row and the B row in one transaction: when either write fails,
//   neither table changes.
// - Update after Edit starts from the stored A and B rows and changes only the columns the combined
//   record carries; a column it does not carry (work type 1's Type2 and Description) keeps its value.
// - Delete removes the current B row, and the A row only when no other B row has its work number
//   (other pairs still need it), in one transaction.
//
// A failed write leaves both tables as they were; the recordsets may still show the rejected values,
// so a caller that goes on after the exception reopens the set.
//
// Combined-record members are filled from the A or B column of the same name (A first), and written
// back to every A and B column of that name (but B's of the work type's A-only column). A double
// column held in a long member is cut toward zero when read; on writing, a stored double that still
// cuts to the member's value keeps its fraction (editing a measure leaves Position 12.5 as it is), and
// any other value is stored as the member's whole number.
//
// TASet/TBSet: the switching recordsets of the A and B tables (CDbiTableSet-based, bound row m_data,
// records with GetWorkNumber()); TData: the combined record.
template <class TASet, class TBSet, class TData>
class CPbzJoinedWorkTypeSet : public CPbzJoinedWorkTypeSetBase
{
public:
    using AData = std::remove_cvref_t<decltype(std::declval<TASet&>().m_data)>;
    using BData = std::remove_cvref_t<decltype(std::declval<TBSet&>().m_data)>;

    // Creates the A recordset, then the B recordset (both closed); the combined record at its defaults.
    explicit CPbzJoinedWorkTypeSet(const SParticulars& particulars);
    // Deletes the A recordset, then the B recordset.
    ~CPbzJoinedWorkTypeSet() override;

    // Opens A, then B, each on its own statement with its current filter and sort.
    void Open();
    // Closes A, then B.
    void Close();

    // A is sorted by "Article" unless strSort begins with "Article" (then A is unsorted); B is never
    // sorted, its rows come in table order. The readers pass "WorkType<n>.Article".
    void SetSortExpr(const CString& strSort);
    // Sends the filter (an SQL condition with '?' placeholders, values in params) to A and B as the
    // work type routes it; a table the type routes nothing to is left unfiltered.
    void SetFilterExpr(const CString& strFilter, const CDbiParams& params = CDbiParams());
    // Clears the filter of A, then of B (a work-number narrowing included).
    void ClearFilterExpr();

    // Stands on the first pair and fills m_data from it; false when the join is empty.
    bool MoveFirst();
    // Stands on the next pair and fills m_data from it; false (m_data unchanged) when there is none.
    bool MoveNext();

    // Starts a new pair; the caller fills m_data, then calls Update.
    void AddNew();
    // Starts changing the current pair; the caller changes m_data, then calls Update.
    // REQUIRES: a current pair (the last move answered true).
    void Edit();
    // Writes m_data as the A row and the B row, both or neither. A new pair starts from records at their
    // defaults, a changed one from the stored rows; SplitData then puts in what m_data carries.
    // REQUIRES: AddNew or Edit before.
    void Update();
    // Deletes the current pair: its B row, and its A row when no other B row has the work number.
    // Only the current pair can be deleted (dbiAffectCurrent); the set then stands between pairs and
    // MoveNext reaches the pair that followed.
    void Delete(DbiAffectEnum eAffect = dbiAffectCurrent);

    // Fills m_data from an A row and a B row. Throws the work type's CEavException when their work
    // numbers differ (a broken join; the join itself never pairs such rows).
    void SetData(const AData& aData, const BData& bData);
    // Puts every member of data into the A and B columns of the same name (WorkNumber into both; the
    // work type's A-only column into A alone). Columns data does not carry keep what aData and bData
    // hold, and so does a double column whose value cuts toward zero to its long member.
    void SplitData(const TData& data, AData& aData, BData& bData) const;

    // The owned recordsets (for their filters in tests and for diagnosis).
    TASet* GetASet() { return m_pASet.get(); }
    TBSet* GetBSet() { return m_pBSet.get(); }

    TData m_data; // the current pair, or what the caller fills before Update

protected:
    // What a work type writes beyond the split (a running number, a text taken from another column);
    // called by Update after SplitData. The default adds nothing.
    virtual void CompleteSplit(AData& /*aData*/, BData& /*bData*/) {}

private:
    struct SColumnMap
    {
        std::vector<std::pair<size_t, size_t>> vctDataFromA; // (combined, A)
        std::vector<std::pair<size_t, size_t>> vctDataFromB; // (combined, B) where A has no such column
        std::vector<std::pair<size_t, size_t>> vctAFromData; // (A, combined)
        std::vector<std::pair<size_t, size_t>> vctBFromData; // (B, combined)
    };

    // Pairs the columns by name once per work type.
    static const SColumnMap& GetColumnMap();

    // One member from a member of another record: directly when both have the same type, otherwise
    // converted as a column of the target's type reads the value. A double that a long stands for keeps
    // its fraction while it still cuts toward zero to that long: the long was read from it, and writing
    // the whole number back would change a value nobody edited.
    template <class TTarget, class TSource>
    static void CopyColumn(const CDbiColumn<TTarget>& target, TTarget& targetRecord, const CDbiColumn<TSource>& source,
                           const TSource& sourceRecord);

    // Narrows B to the rows of lWorkNumber that its own filter lets through (B's order kept), and moves
    // it to the first of them. An A row with the work number of the one before reuses B's rows.
    bool SeekFromFirst(long lWorkNumber);
    // Moves B from its current row on to the first row of that work number.
    bool SeekFromCurrent(long lWorkNumber);
    // Moves A on until a row has a partner in B; fills m_data at the pair.
    bool MoveToNextAWithPartner();

    std::unique_ptr<TASet> m_pASet; // owned, created first
    std::unique_ptr<TBSet> m_pBSet; // owned
    CString m_strBClause;           // B's part of the caller's filter, to which a narrowing adds the work number
    CDbiParams m_bClauseParams;
};
