#include "catalogue/PbzModelMeasures.h"

#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzMeasuresDescription.h"
#include "catalogue/PbzModelMeasuresSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzModelMeasures* CPbzModelMeasures::s_pObject = nullptr;

CPbzModelMeasures::CPbzModelMeasures()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzModelMeasuresSet>([&](const CPbzModelMeasuresData& row) {
            CPbzModelMeasure measure;
            measure.SetMeasure(row);
            // A row that names no measure or description keeps the default record and leaves the other
            // cache alone.
            if (row.GetMeasureID() > 0)
                measure.SetMeasureIDData(CPbzMeasures::GetObjectW()->GetData(row.GetMeasureID()));
            if (row.GetDescriptionTextNumber() > 0)
                measure.SetDescription(
                    CPbzMeasuresDescription::GetObjectW()->GetData(row.GetDescriptionTextNumber()));
            m_mapData[row.GetModelID()].Add(measure);
        });
    });
}

CPbzModelMeasures::~CPbzModelMeasures()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzModelMeasures* CPbzModelMeasures::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzModelMeasures(); });
}

void CPbzModelMeasures::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

CTVector<CPbzModelMeasure> CPbzModelMeasures::GetData(long lModelID)
{
    return m_mapData[lModelID];
}
