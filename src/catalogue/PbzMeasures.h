#pragma once

// CPbzMeasures: the rows of table "Measures" (window-fittings catalogue) in memory, read once, by ID (one
// record per ID: of several rows with one ID the one read last). Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzMeasuresData.h"
#include "eav/EavObject.h"

#include <map>

class CPbzMeasures : public CEavObject, public CPbzCatalogueCache<CPbzMeasures>,
                     public CPbzCatalogueDataState
{
public:
    // A copy holds the same records and state; it is not the instance.
    CPbzMeasures(const CPbzMeasures& other) = default;
    CPbzMeasures& operator=(const CPbzMeasures& other) = default;
    ~CPbzMeasures() override = default;

    // A copy of the record of measure lID. An ID no row has gets a default record (ID 0), which the cache
    // keeps under that ID until it is deleted.
    CPbzMeasuresData GetData(long lID);

protected:
    // Reads the whole table.
    CPbzMeasures();

private:
    friend class CPbzCatalogueCache<CPbzMeasures>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    std::map<long, CPbzMeasuresData> m_mapData; // ID -> the row read last with it
};
