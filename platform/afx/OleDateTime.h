#pragma once

// COleDateTime: a local date and time to the whole second, as the host's date class gave it. Enough for
// the callers that time their own work and stamp what they write.

#include "afx/String.h"

#include <ctime>

class COleDateTime
{
public:
    // 1899-12-30 00:00:00, the date class's zero.
    COleDateTime();
    // The local time of a system time stamp.
    explicit COleDateTime(std::time_t t);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    // Now, local time, to the whole second.
    static COleDateTime GetCurrentTime();

    int GetYear() const { return m_tm.tm_year + 1900; }
    int GetMonth() const { return m_tm.tm_mon + 1; }
    int GetDay() const { return m_tm.tm_mday; }
    int GetHour() const { return m_tm.tm_hour; }
    int GetMinute() const { return m_tm.tm_min; }
    int GetSecond() const { return m_tm.tm_sec; }
    // 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const { return m_tm.tm_wday + 1; }

    // strftime-style text, for example "%Y-%m-%d %H:%M:%S".
    CString Format(const wchar_t* pszFormat) const;

    // Seconds since the system epoch (for differences and order).
    std::time_t GetTime() const { return m_t; }
    friend bool operator==(const COleDateTime& a, const COleDateTime& b) { return a.m_t == b.m_t; }
    friend auto operator<=>(const COleDateTime& a, const COleDateTime& b) { return a.m_t <=> b.m_t; }

private:
    std::time_t m_t = 0;
    std::tm m_tm{};
};
