#pragma once

// CTarmexDoorFittingTypes: the door fitting types, the rows of table "FittingTypes" of the delivered
// rules ("PBZ"; the window fitting types of the catalogue are another table), in memory, read once: all
// types, a type by ID, by caption and by the text number of its caption, and whether a type's models
// take their installation types from the type. A caption is the host's text of a row's TextNumber and
// matches exactly, letter case included; the stored FittingType name is never compared. Every lookup
// answers with the first matching row in table order. Read only.
//
// A singleton (CPbzCatalogueCache): the access hub hands it out and its clean-up releases it; the job
// creator's text-number query takes it directly through GetObjectW. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/TarmexDoorFittingTypesData.h"
#include "eav/EavObject.h"

class CTarmexDoorFittingTypes : public CEavObject, public CPbzCatalogueCache<CTarmexDoorFittingTypes>
{
public:
    // A copy holds the same rows; it is not the instance.
    CTarmexDoorFittingTypes(const CTarmexDoorFittingTypes& other) = default;
    CTarmexDoorFittingTypes& operator=(const CTarmexDoorFittingTypes& other) = default;
    ~CTarmexDoorFittingTypes() override = default;

    // A copy of every row, in table order, equal rows included.
    CTVector<CTarmexDoorFittingTypesData> GetData() const { return m_vctData; }
    // The first row whose FittingTypeID is lFittingTypeID; a default record (ID 0) when none is.
    CTarmexDoorFittingTypesData GetData(long lFittingTypeID) const;
    // The first row whose caption is strCaption; a default record (ID 0) when none is.
    CTarmexDoorFittingTypesData GetData(CString strCaption) const;
    // The FittingTypeID of the first row whose TextNumber is lTextNumber; 0 when none is.
    long GetID(long lTextNumber) const;
    // InstallTypeFromFittingType of the first row of the ID, respectively of the caption; false when
    // there is none.
    bool GetInstallTypeFromFittingType(long lFittingTypeID) const;
    bool GetInstallTypeFromFittingType(CString strCaption) const;

protected:
    // Reads the whole table.
    CTarmexDoorFittingTypes();

private:
    friend class CPbzCatalogueCache<CTarmexDoorFittingTypes>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<CTarmexDoorFittingTypesData> m_vctData; // the rows in table order
    CCatalogueRowIndex<long> m_indexID;              // FittingTypeID -> rows
    CCatalogueRowIndex<long> m_indexTextNumber;      // TextNumber -> rows
};
