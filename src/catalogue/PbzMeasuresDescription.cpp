#include "catalogue/PbzMeasuresDescription.h"

#include "catalogue/PbzMeasuresDescriptionSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzMeasuresDescription* CPbzMeasuresDescription::s_pObject = nullptr;

CPbzMeasuresDescription::CPbzMeasuresDescription()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzMeasuresDescriptionSet>(
            [&](const CPbzMeasuresDescriptionData& row) { m_mapData[row.GetTextNumber()] = row; });
    });
}

CPbzMeasuresDescription::~CPbzMeasuresDescription()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzMeasuresDescription* CPbzMeasuresDescription::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzMeasuresDescription(); });
}

void CPbzMeasuresDescription::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

CPbzMeasuresDescriptionData CPbzMeasuresDescription::GetData(long lTextNumber)
{
    return m_mapData[lTextNumber];
}

CTVector<long> CPbzMeasuresDescription::GetTextNumbers() const
{
    CTVector<long> vctNumbers;
    vctNumbers.reserve(m_mapData.size());
    for (const auto& [lTextNumber, description] : m_mapData)
        vctNumbers.Add(lTextNumber);
    return vctNumbers;
}
