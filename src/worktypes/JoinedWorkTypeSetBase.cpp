#include "worktypes/JoinedWorkTypeSetBase.h"

#include "dbi/DirectSQL.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"

static const wchar_t* const s_pszSource = L".\\PbzJoinedWorkTypeSet.cpp";

CPbzJoinedWorkTypeSetBase::CPbzJoinedWorkTypeSetBase(const SParticulars& particulars)
    : m_particulars(particulars), m_strChainSource(CString(L".\\") + particulars.pszSource + L".cpp")
{
}

CString CPbzJoinedWorkTypeSetBase::GetFilterClause(const CString& strFilter, const CDbiParams& params,
                                                   const wchar_t* pszColumn, CDbiParams& clauseParams)
{
    clauseParams = CDbiParams();
    const int iStart = strFilter.Find(pszColumn);
    if (iStart < 0)
        return CString();
    const int iAnd = strFilter.Find(L"AND", iStart);
    const int iEnd = iAnd < 0 ? strFilter.GetLength() : iAnd;
    // Values travel beside the text, so each clause takes the values of the placeholders inside it.
    int iValue = 0;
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

bool CPbzJoinedWorkTypeSetBase::HasRowWithWorkNumber(const CString& strDatabase, const CString& strTable,
                                                     long lWorkNumber)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CDirectSQL sql;
        sql.Connect(strDatabase);
        sql.Execute(L"SELECT COUNT(*) FROM " + strTable + L" WHERE WorkNumber = ?", CDbiParams{lWorkNumber});
        return sql.Fetch() && sql.GetLong(0) > 0;
    });
}
