#pragma once

// CPbzMeasures: the rows of table "Measures" (window-fittings catalogue) in memory, read once, by ID (one
// record per ID: of several rows with one ID the one read last). Read only.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzMeasuresData.h"
#include "eav/EavObject.h"

#include <map>

class CPbzMeasures : public CEavObject, public CPbzCatalogueDataState
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzMeasures* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same records and state; it is not the instance.
    CPbzMeasures(const CPbzMeasures& other) = default;
    CPbzMeasures& operator=(const CPbzMeasures& other) = default;
    ~CPbzMeasures() override;

    // A copy of the record of measure lID. An ID no row has gets a default record (ID 0), which the cache
    // keeps under that ID until it is deleted.
    CPbzMeasuresData GetData(long lID);

protected:
    // Reads the whole table.
    CPbzMeasures();

private:
    static CPbzMeasures* s_pObject; // the instance; null until the first GetObjectW

    std::map<long, CPbzMeasuresData> m_mapData; // ID -> the row read last with it
};
