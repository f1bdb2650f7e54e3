#pragma once

// CPbzMeasuresDescription: the rows of table "MeasuresDescription" (window-fittings catalogue) in memory,
// read once, by TextNumber (one record per number: of several rows with one number the one read last).
// Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzMeasuresDescriptionData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <map>

class CPbzMeasuresDescription : public CEavObject, public CPbzCatalogueCache<CPbzMeasuresDescription>,
                                public CPbzCatalogueDataState
{
public:
    // A copy holds the same records and state; it is not the instance.
    CPbzMeasuresDescription(const CPbzMeasuresDescription& other) = default;
    CPbzMeasuresDescription& operator=(const CPbzMeasuresDescription& other) = default;
    ~CPbzMeasuresDescription() override = default;

    // A copy of the record of description number lTextNumber. A number no row has gets a default record
    // (TextNumber 0), which the cache keeps under that number until it is deleted.
    CPbzMeasuresDescriptionData GetData(long lTextNumber);
    // Every number the cache holds, each once, ascending (negative numbers first); numbers that a
    // lookup added are listed too.
    CTVector<long> GetTextNumbers() const;

protected:
    // Reads the whole table.
    CPbzMeasuresDescription();

private:
    friend class CPbzCatalogueCache<CPbzMeasuresDescription>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    std::map<long, CPbzMeasuresDescriptionData> m_mapData; // TextNumber -> the row read last with it
};
