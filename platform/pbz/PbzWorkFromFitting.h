#pragma once

// The machining base library's list of which work types belong to which fitting: each element names a
// fitting type (as the fittings catalogue gives it for an article), a second key of the fitting and a
// work type. The host master data fill it ("workFromFitting"); the library reads it whole.

#include "eav/TPtr.h"
#include "eav/TVector.h"

class CPbzWorkFromFittingData
{
public:
    CPbzWorkFromFittingData() = default;
    CPbzWorkFromFittingData(long lFittingTypeID, long lSecondKey, long lWorkTypeID)
        : m_lFittingTypeID(lFittingTypeID), m_lSecondKey(lSecondKey), m_lWorkTypeID(lWorkTypeID)
    {
    }

    long GetFittingTypeID() const { return m_lFittingTypeID; }
    long GetSecondKey() const { return m_lSecondKey; }
    long GetWorkTypeID() const { return m_lWorkTypeID; }

    bool operator==(const CPbzWorkFromFittingData& other) const = default;

private:
    long m_lFittingTypeID = 0;
    long m_lSecondKey = 0;
    long m_lWorkTypeID = 0;
};

class CPbzWorkFromFitting
{
public:
    // The library's one list, made (empty) on first use.
    static CTPtr<CPbzWorkFromFitting> GetObjectW();

    // A copy of the elements, in master-data order.
    CTVector<CPbzWorkFromFittingData> GetData() const { return m_vctData; }
    // Replaces the elements (the host master data, and tests).
    void SetData(const CTVector<CPbzWorkFromFittingData>& vctData) { m_vctData = vctData; }

private:
    CTVector<CPbzWorkFromFittingData> m_vctData;
};
