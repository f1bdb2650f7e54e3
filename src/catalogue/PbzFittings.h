#pragma once

// CPbzFittings: the rows of table "Fittings" (window-fittings catalogue) in memory, read once: the
// articles of a model, and the row and model of an article. Articles match exactly, letter case and
// blanks included. Read only.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzCatalogueDataState.h"
#include "catalogue/PbzFittingsData.h"
#include "eav/EavObject.h"

class CPbzFittings : public CEavObject, public CPbzCatalogueDataState
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzFittings* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same rows and state; it is not the instance.
    CPbzFittings(const CPbzFittings& other) = default;
    CPbzFittings& operator=(const CPbzFittings& other) = default;
    ~CPbzFittings() override;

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
    void ReadData();

    static CPbzFittings* s_pObject; // the instance; null until the first GetObjectW

    CTVector<CPbzFittingsData> m_vctData;    // the rows in table order
    CCatalogueRowIndex<CString> m_indexArticle; // Article -> rows
    CCatalogueRowIndex<long> m_indexModelID;    // FittingModelID -> rows
};
