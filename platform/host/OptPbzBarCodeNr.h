#pragma once

// The host's bar-code hand-over (automation interface IOptPbzBarCodeNr, made by the class factory as
// "OptPbzBarCodeNr"): the bar code of every optimisation number of a job and its count of workings, in
// the order they were added.

#include "eav/TVector.h"
#include "host/ComObject.h"

#include <utility>

class IOptPbzBarCodeNr : public IComObject
{
public:
    CString GetComClassName() const override { return L"OptPbzBarCodeNr"; }

    void AddBarCodeNrEntry(long lOptimNr, const CString& strBarCode) { m_vctBarCodes.emplace_back(lOptimNr, strBarCode); }
    void AddOptNrCount(long lOptimNr, long lCount) { m_vctCounts.emplace_back(lOptimNr, lCount); }
    const CTVector<std::pair<long, CString>>& GetBarCodeEntries() const { return m_vctBarCodes; }
    const CTVector<std::pair<long, long>>& GetOptNrCounts() const { return m_vctCounts; }

private:
    CTVector<std::pair<long, CString>> m_vctBarCodes;
    CTVector<std::pair<long, long>> m_vctCounts;
};
