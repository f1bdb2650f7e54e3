#pragma once

// CPbzWorkings: the rows of table "Workings" (window-fittings catalogue) in memory, read once, by working
// ID: every row stands in the list of its ID, the lists in table order, the IDs ascending. Read only.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzWorkingsData.h"
#include "eav/EavObject.h"

#include <map>

class CPbzWorkings : public CEavObject, public CPbzCatalogueDataState
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzWorkings* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same rows and state; it is not the instance.
    CPbzWorkings(const CPbzWorkings& other) = default;
    CPbzWorkings& operator=(const CPbzWorkings& other) = default;
    ~CPbzWorkings() override;

    // A copy of the macro rows of working lID, in table order. An ID without rows gets an empty list,
    // which the cache keeps under that ID until it is deleted.
    CTVector<CPbzWorkingsData> GetData(long lID);

protected:
    // Reads the whole table.
    CPbzWorkings();

private:
    void ReadData();

    static CPbzWorkings* s_pObject; // the instance; null until the first GetObjectW

    std::map<long, CTVector<CPbzWorkingsData>> m_mapData; // working ID -> its rows in table order
};
