/*
 * Copies the table's pairs of work type and text number into memory and answers lookups from that
 * copy. GetObjectW creates the shared instance, the constructor fills it through
 * ReadPbzFittingSortsOfTypes, and GetData then scans the vector without touching the database.
 */
#include "fittings/PbzFittingSortsOfTypes.h"

#include "eav/CatchChain.h"
#include "fittings/PbzFittingSortsOfTypesData.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\PbzFittingSortsOfTypes.cpp";

CTPtr<CPbzFittingSortsOfTypes> CPbzFittingSortsOfTypes::s_pObject;

CTPtr<CPbzFittingSortsOfTypes> CPbzFittingSortsOfTypes::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            s_pObject = CTPtr<CPbzFittingSortsOfTypes>(new CPbzFittingSortsOfTypes());
        return s_pObject;
    });
}

CPbzFittingSortsOfTypes::CPbzFittingSortsOfTypes()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { ReadPbzFittingSortsOfTypes(); });
}

void CPbzFittingSortsOfTypes::ReadPbzFittingSortsOfTypes()
{
    CPbzFittingSortsOfTypesSet set;
    // Clearing first makes a repeated read replace the pairs instead of appending them twice.
    m_vctData.clear();
    set.Open(CString(), false);
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        m_vctData.emplace_back(set.m_data.GetWorkType(), set.m_data.GetTextNumber());
    set.Close();
}

CTVector<long> CPbzFittingSortsOfTypes::GetData(long lWorkType) const
{
    CTVector<long> vctResult;
    for (const auto& [lType, lTextNumber] : m_vctData) {
        // Pairs (5, 10), (5, 20), (5, 10) give 10, 20 for work type 5.
        if (lType == lWorkType && std::find(vctResult.begin(), vctResult.end(), lTextNumber) == vctResult.end())
            vctResult.push_back(lTextNumber);
    }
    return vctResult;
}
