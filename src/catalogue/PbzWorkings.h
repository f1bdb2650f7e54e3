#pragma once

// CPbzWorkings: the rows of table "Workings" (window-fittings catalogue) in memory, read once, by working
// ID: every row stands in the list of its ID, the lists in table order, the IDs ascending. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzWorkingsData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <map>

class CPbzWorkings : public CEavObject, public CPbzCatalogueCache<CPbzWorkings>,
                     public CPbzCatalogueDataState
{
public:
    // A copy holds the same rows and state; it is not the instance.
    CPbzWorkings(const CPbzWorkings& other) = default;
    CPbzWorkings& operator=(const CPbzWorkings& other) = default;
    ~CPbzWorkings() override = default;

    // A copy of the macro rows of working lID, in table order. An ID without rows gets an empty list,
    // which the cache keeps under that ID until it is deleted.
    CTVector<CPbzWorkingsData> GetData(long lID);

protected:
    // Reads the whole table.
    CPbzWorkings();

private:
    friend class CPbzCatalogueCache<CPbzWorkings>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    std::map<long, CTVector<CPbzWorkingsData>> m_mapData; // working ID -> its rows in table order
};
