#pragma once

// The host's bar-code hand-over (automation interface IOptPbzBarCodeNr, made by the class factory as
// "OptPbzBarCodeNr"): the bar code of every optimisation number of a job and its count of workings, in
// the order they were added. A job hands over one entry per optimisation number, a hundred thousand and
// more in a large job: the entries are kept in blocks that never move, and the codes as UTF-8, one after
// another in one text.

#include "eav/TVector.h"
#include "host/ComObject.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>

class IOptPbzBarCodeNr : public IComObject
{
public:
    CString GetComClassName() const override { return L"OptPbzBarCodeNr"; }

    void AddBarCodeNrEntry(long lOptimNr, const CString& strBarCode)
    {
        const std::string strCode = strBarCode.ToUtf8();
        m_deqBarCodes.push_back({lOptimNr, m_strCodes.size(), strCode.size()});
        m_strCodes += strCode;
    }
    void AddOptNrCount(long lOptimNr, long lCount) { m_deqCounts.emplace_back(lOptimNr, lCount); }
    CTVector<std::pair<long, CString>> GetBarCodeEntries() const
    {
        CTVector<std::pair<long, CString>> vctEntries;
        vctEntries.reserve(m_deqBarCodes.size());
        for (const SBarCode& code : m_deqBarCodes)
            vctEntries.emplace_back(code.lOptimNr, CString::FromUtf8(std::string_view(m_strCodes).substr(code.nStart, code.nLength)));
        return vctEntries;
    }
    CTVector<std::pair<long, long>> GetOptNrCounts() const { return {m_deqCounts.begin(), m_deqCounts.end()}; }

private:
    struct SBarCode
    {
        long lOptimNr;
        size_t nStart;  // in m_strCodes
        size_t nLength;
    };
    std::deque<SBarCode> m_deqBarCodes;
    std::string m_strCodes;
    std::deque<std::pair<long, long>> m_deqCounts;
};
