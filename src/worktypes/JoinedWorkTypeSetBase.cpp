/*
 * Supplies the non-template half of the joined recordsets: cutting a caller's filter into
 * per-table clauses, and the checks around writing a pair. SetFilterExpr uses the cutting; Update
 * and Delete get their transaction's database here, and Delete then asks whether the A row is
 * still needed.
 */
#include "worktypes/JoinedWorkTypeSetBase.h"

#include "dbi/DbiRecordset.h"
#include "dbi/DirectSQL.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"

static const wchar_t* const s_pszSource = L".\\JoinedWorkTypeSetBase.cpp";

CPbzJoinedWorkTypeSetBase::CPbzJoinedWorkTypeSetBase(const SParticulars& particulars)
    : m_particulars(particulars), m_strClassName(CString(L"C") + particulars.pszSource)
{
}

CString CPbzJoinedWorkTypeSetBase::GetFilterClause(const CString& strFilter, const CDbiParams& params,
                                                   const wchar_t* pszColumn, CDbiParams& clauseParams)
{
    // SetFilterExpr passes in a list already holding all values, so without this reset a missing
    // column would leave values without placeholders.
    clauseParams = CDbiParams();
    const int iStart = strFilter.Find(pszColumn);
    if (iStart < 0)
        return CString();
    const int iAnd = strFilter.Find(L"AND", iStart);
    const int iEnd = iAnd < 0 ? strFilter.GetLength() : iAnd;
    // Values travel beside the text, so each clause takes the values of the placeholders inside it.
    int iValue = 0;
    // Counting starts at 0, not iStart, to keep values aligned: for "System" in "Article = ? AND
    // System = ?", the first '?' only advances iValue to 1, and the second takes value 1.
    for (int i = 0; i < iEnd; ++i) {
        if (strFilter.GetAt(i) != L'?')
            continue;
        if (i >= iStart && iValue < params.GetCount())
            clauseParams.Add(params.GetAt(iValue));
        ++iValue;
    }
    return strFilter.Mid(iStart, iEnd - iStart);
}

void CPbzJoinedWorkTypeSetBase::ThrowBrokenPair() const
{
    throw CEavException(CEavException::FormatText(m_particulars.pszSetDataMessage), m_particulars.pszSource,
                        m_particulars.lSetDataLine, CEavException::eLevelError);
}

bool CPbzJoinedWorkTypeSetBase::HasRowWithWorkNumber(const CDbiRecordset& set, long lWorkNumber)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Queries the table directly, so rows hidden by the recordset's filter count too.
        CDirectSQL sql;
        sql.Connect(set.GetDatabaseName());
        sql.Execute(L"SELECT COUNT(*) FROM " + set.GetWriteTableName() + L" WHERE WorkNumber = ?", CDbiParams{lWorkNumber});
        return sql.Fetch() && sql.GetLong(0) > 0;
    });
}

const CDbiRecordset& CPbzJoinedWorkTypeSetBase::PairDatabase(const CDbiRecordset& aSet, const CDbiRecordset& bSet)
{
    // Checked before the transaction begins, so a mismatch throws with nothing written.
    if (aSet.GetDatabaseName() != bSet.GetDatabaseName())
        throw CEavException(CEavException::FormatText(
            L"The A table is open on \"%s\" and the B table on \"%s\": a pair is written to one database only",
            aSet.GetDatabaseName(), bSet.GetDatabaseName()), s_pszSource, __LINE__);
    return aSet;
}
