#pragma once

// The host's bar-code hand-over (automation interface IOptPbzBarCodeNr, made by the class factory as
// "OptPbzBarCodeNr"): the bar code of every optimisation number of a job and its count of workings, in
// the order they were added. A job hands over one entry per optimisation number, so the bar codes are
// kept as UTF-8, where a short code needs no block of its own.

#include "eav/TVector.h"
#include "host/ComObject.h"

#include <string>
#include <utility>

class IOptPbzBarCodeNr : public IComObject
{
public:
    CString GetComClassName() const override { return L"OptPbzBarCodeNr"; }

    void AddBarCodeNrEntry(long lOptimNr, const CString& strBarCode) { m_vctBarCodes.emplace_back(lOptimNr, strBarCode.ToUtf8()); }
    void AddOptNrCount(long lOptimNr, long lCount) { m_vctCounts.emplace_back(lOptimNr, lCount); }
    CTVector<std::pair<long, CString>> GetBarCodeEntries() const
    {
        CTVector<std::pair<long, CString>> vctEntries;
        vctEntries.reserve(m_vctBarCodes.size());
        for (const auto& [lOptimNr, strBarCode] : m_vctBarCodes)
            vctEntries.emplace_back(lOptimNr, CString::FromUtf8(strBarCode));
        return vctEntries;
    }
    const CTVector<std::pair<long, long>>& GetOptNrCounts() const { return m_vctCounts; }

private:
    CTVector<std::pair<long, std::string>> m_vctBarCodes;
    CTVector<std::pair<long, long>> m_vctCounts;
};
