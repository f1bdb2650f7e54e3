#pragma once

// CTarmexWindowsFittingTypes: the window fitting types, the rows of table "FittingTypes" of the
// window-fittings catalogue (the door fitting types of "PBZ" are another table), in memory, read once:
// all types, a type by ID and by caption. A caption is the host's text of a row's TextNumber and matches
// exactly, letter case included; the stored Name is never compared. Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model creates it while it builds and releases it
// with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzFittingTypesData.h"
#include "eav/EavObject.h"

class CTarmexWindowsFittingTypes : public CEavObject, public CPbzCatalogueCache<CTarmexWindowsFittingTypes>
{
public:
    // A copy holds the same rows; it is not the instance.
    CTarmexWindowsFittingTypes(const CTarmexWindowsFittingTypes& other) = default;
    CTarmexWindowsFittingTypes& operator=(const CTarmexWindowsFittingTypes& other) = default;
    ~CTarmexWindowsFittingTypes() override = default;

    // A copy of every row, in table order, equal rows included.
    CTVector<CPbzFittingTypesData> GetData() const { return m_vctData; }
    // The first row whose ID is lID; a default record (ID 0) when none is.
    CPbzFittingTypesData GetData(long lID) const;
    // The first row whose caption is strCaption; a default record (ID 0) when none is. A caller passing
    // the text of a text number finds the first row whose number has that same text.
    CPbzFittingTypesData GetData(CString strCaption) const;

protected:
    // Reads the whole table.
    CTarmexWindowsFittingTypes();

private:
    friend class CPbzCatalogueCache<CTarmexWindowsFittingTypes>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<CPbzFittingTypesData> m_vctData; // the rows in table order
    CCatalogueRowIndex<long> m_indexID;       // ID -> rows
};
