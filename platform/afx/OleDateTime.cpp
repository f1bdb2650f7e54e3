/*
 * Holds a moment twice, as a time stamp that comparisons use and as the local calendar fields that
 * the getters and Format read.
 */
#include "afx/OleDateTime.h"

#include <chrono>

namespace {

std::tm LocalOf(std::time_t t)
{
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    return tmLocal;
}

} // namespace

COleDateTime::COleDateTime() : COleDateTime(1899, 12, 30, 0, 0, 0) {}

COleDateTime::COleDateTime(std::time_t t) : m_t(t), m_tm(LocalOf(t)) {}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    std::tm tmLocal{};
    tmLocal.tm_year = nYear - 1900;
    tmLocal.tm_mon = nMonth - 1;
    tmLocal.tm_mday = nDay;
    tmLocal.tm_hour = nHour;
    tmLocal.tm_min = nMin;
    tmLocal.tm_sec = nSec;
    // Lets mktime work out from the zone's rules whether summer time applies; 0 would assert
    // standard time.
    tmLocal.tm_isdst = -1;
    m_t = std::mktime(&tmLocal);
    m_tm = LocalOf(m_t);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(std::time(nullptr)); }

CString COleDateTime::Format(const wchar_t* pszFormat) const
{
    wchar_t sz[256];
    // A text too long for the buffer yields 0, so n, not sz, must decide the length.
    const size_t n = std::wcsftime(sz, sizeof sz / sizeof sz[0], pszFormat ? pszFormat : L"", &m_tm);
    return CString(sz, static_cast<int>(n));
}
