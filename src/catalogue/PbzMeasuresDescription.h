#pragma once

// CPbzMeasuresDescription: the rows of table "MeasuresDescription" (window-fittings catalogue) in memory,
// read once, by TextNumber (one record per number: of several rows with one number the one read last).
// Read only.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzMeasuresDescriptionData.h"
#include "eav/EavObject.h"

#include <map>

class CPbzMeasuresDescription : public CEavObject, public CPbzCatalogueDataState
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzMeasuresDescription* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same records and state; it is not the instance.
    CPbzMeasuresDescription(const CPbzMeasuresDescription& other) = default;
    CPbzMeasuresDescription& operator=(const CPbzMeasuresDescription& other) = default;
    ~CPbzMeasuresDescription() override;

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
    static CPbzMeasuresDescription* s_pObject; // the instance; null until the first GetObjectW

    std::map<long, CPbzMeasuresDescriptionData> m_mapData; // TextNumber -> the row read last with it
};
