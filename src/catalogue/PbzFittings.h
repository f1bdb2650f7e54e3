#pragma once

// CPbzFittings: the rows of table "Fittings" (window-fittings catalogue) in memory, read once: the
// articles of a model, and the row and model of an article. Articles match exactly, letter case and
// blanks included. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzFittingsData.h"
#include "eav/EavObject.h"

class CPbzFittings : public CEavObject, public CPbzCatalogueCache<CPbzFittings>,
                     public CPbzCatalogueDataState
{
public:
    // A copy holds the same rows and state; it is not the instance.
    CPbzFittings(const CPbzFittings& other) = default;
    CPbzFittings& operator=(const CPbzFittings& other) = default;
    ~CPbzFittings() override = default;

    // A copy of every row, in table order.
    CTVector<CPbzFittingsData> GetData() const { return m_vctData; }
    // The Article of every row whose FittingModelID is lModelID, in table order, repeats kept; empty when
    // none is.
    CTVector<CString> GetArticles(long lModelID) const;
    // The first row whose Article is strArticle; a default record when none is.
    CPbzFittingsData GetData(CString strArticle) const;
    // The FittingModelID of the first row whose Article is strArticle; 0 when none is.
    long GetModelID(CString strArticle) const;

protected:
    // Reads the whole table.
    CPbzFittings();

private:
    friend class CPbzCatalogueCache<CPbzFittings>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<CPbzFittingsData> m_vctData;    // the rows in table order
    CCatalogueRowIndex<CString> m_indexArticle; // Article -> rows
    CCatalogueRowIndex<long> m_indexModelID;    // FittingModelID -> rows
};
