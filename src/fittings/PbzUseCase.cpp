/*
 * Translates between use-case IDs and text numbers, both ways, from pairs held in memory. The
 * first GetObjectW runs the constructor, which reads the whole table; both lookups then scan the
 * same vector from the front.
 */
#include "fittings/PbzUseCase.h"

#include "eav/CatchChain.h"
#include "fittings/PbzUseCaseData.h"

static const wchar_t* const s_pszSource = L".\\PbzUseCase.cpp";

CTPtr<CPbzUseCase> CPbzUseCase::s_pObject;

CTPtr<CPbzUseCase> CPbzUseCase::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            s_pObject = CTPtr<CPbzUseCase>(new CPbzUseCase());
        return s_pObject;
    });
}

CPbzUseCase::CPbzUseCase()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { ReadPbzUseCase(); });
}

void CPbzUseCase::ReadPbzUseCase()
{
    CPbzUseCaseSet set;
    m_vctData.clear();
    set.Open(CString(), false);
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        m_vctData.emplace_back(set.m_data.GetID(), set.m_data.GetTextNumber());
    set.Close();
}

long CPbzUseCase::GetID(long lTextNumber) const
{
    for (const auto& [lID, lText] : m_vctData) {
        // Row order decides between duplicates: with (1, 50) before (2, 50), text number 50 gives
        // ID 1, though ID 2 still gives 50.
        if (lText == lTextNumber)
            return lID;
    }
    return 0;
}

long CPbzUseCase::GetTextNumber(long lID) const
{
    for (const auto& [lKey, lText] : m_vctData) {
        if (lKey == lID)
            return lText;
    }
    return 0;
}
