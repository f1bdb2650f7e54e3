#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "dbi/DbiParams.h"

class CDbiRecordset;

// What the joined recordsets of the split work types share whatever their tables: the particulars a
// work type gives (where its filter goes, the text of a broken pair), the cutting of a filter into the
// clauses of its tables, and the bookkeeping of a pending write. The joined recordset itself is
// CPbzJoinedWorkTypeSet (JoinedWorkTypeSet.h).
class CPbzJoinedWorkTypeSetBase : public CObject
{
public:
    // Where SetFilterExpr sends the caller's filter.
    enum EFilterRouting
    {
        eFilterWholeToA,            // all of it to A, none to B (A holds article and system)
        eFilterArticleToASystemToB, // the "Article" clause to A, the "System" clause to B
        eFilterArticleToA,          // the "Article" clause to A, none to B (neither table has a system)
    };

    // What one split work type does differently.
    struct SParticulars
    {
        EFilterRouting eRouting = eFilterWholeToA;
        const wchar_t* pszSetDataMessage = L""; // text of the exception of a broken pair
        const wchar_t* pszSource = L"";          // its source path ("PbzWorkType1Set")
        long lSetDataLine = 0;                   // and line
        // A column of both tables that the combined record carries for A alone: the split writes it
        // into A, and B's keeps its stored value (empty or 0 in a new pair). Null: none.
        const wchar_t* pszAOnlyColumn = nullptr;
    };

    ~CPbzJoinedWorkTypeSetBase() override = default;
    CPbzJoinedWorkTypeSetBase(const CPbzJoinedWorkTypeSetBase&) = delete;
    CPbzJoinedWorkTypeSetBase& operator=(const CPbzJoinedWorkTypeSetBase&) = delete;

    // The clause of pszColumn in strFilter: from the first occurrence of the column name (case-sensitive)
    // up to the next "AND" at or after it (a blank before it stays), or to the end; empty when the name
    // does not occur. Text before the name (a table qualifier) is not part of it. clauseParams receives
    // the values of the '?' placeholders that lie inside the clause, taken from params by position.
    static CString GetFilterClause(const CString& strFilter, const CDbiParams& params, const wchar_t* pszColumn,
                                   CDbiParams& clauseParams);

    const SParticulars& GetParticulars() const { return m_particulars; }

protected:
    explicit CPbzJoinedWorkTypeSetBase(const SParticulars& particulars);

    // Throws the CEavException of a pair whose work numbers differ.
    [[noreturn]] void ThrowBrokenPair() const;
    // Whether the write table of set holds a row with that work number, on the database set is open on.
    static bool HasRowWithWorkNumber(const CDbiRecordset& set, long lWorkNumber);
    // The recordset whose database a write of the pair runs on: A's, which is B's as well (they are
    // opened together). Throws when they are not on one database, so a pair is never split across two.
    static const CDbiRecordset& PairDatabase(const CDbiRecordset& aSet, const CDbiRecordset& bSet);
    // The source path of the catch chains of the joined recordset's members: the header that holds them.
    static const wchar_t* GetChainSource() { return L".\\JoinedWorkTypeSet.h"; }
    // The work type's class name ("CPbzWorkType1Set"), for the messages of its own errors.
    const CString& GetClassName() const { return m_strClassName; }

    enum EEditMode { eEditNone, eEditAdding, eEditChanging };

    SParticulars m_particulars;
    CString m_strClassName;
    EEditMode m_eEditMode = eEditNone;
    bool m_bNarrowed = false;        // B holds the rows of m_lNarrowedWorkNumber
    long m_lNarrowedWorkNumber = 0;
};
