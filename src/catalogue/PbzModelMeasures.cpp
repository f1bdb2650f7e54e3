/*
 * Joins each model-measure row with its measure and description while loading, and groups the
 * results by model. The joined records are copies, so they outlive a release of the two caches
 * they came from.
 */
#include "catalogue/PbzModelMeasures.h"

#include "catalogue/PbzMeasures.h"
#include "catalogue/PbzMeasuresDescription.h"
#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzModelMeasuresSet.h"

const wchar_t* const CPbzModelMeasures::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzModelMeasures::CPbzModelMeasures()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzModelMeasuresSet>([&](const CPbzModelMeasuresData& row) {
            CPbzModelMeasure measure;
            measure.SetMeasure(row);
            // A row that names no measure or description keeps the default record and leaves the other
            // cache alone.
            if (row.GetMeasureID() > 0)
                measure.SetMeasureIDData(CPbzMeasures::GetObjectW()->GetData(row.GetMeasureID()));
            // Looking up 0 could add an entry 0 to the description cache, which its list of
            // numbers would then show.
            if (row.GetDescriptionTextNumber() > 0)
                measure.SetDescription(
                    CPbzMeasuresDescription::GetObjectW()->GetData(row.GetDescriptionTextNumber()));
            // The subscript creates the model's list at its first row.
            m_mapData[row.GetModelID()].Add(measure);
        });
    });
}

CTVector<CPbzModelMeasure> CPbzModelMeasures::GetData(long lModelID)
{
    return m_mapData[lModelID];
}
