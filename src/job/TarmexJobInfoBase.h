#pragma once

// CTarmexJobInfoBase: eight texts the host reads from the job; the job creator sets the first to the
// job head text at the start of a job. Nothing else in the system reads or writes them. A value.

#include "afx/String.h"

#include <array>

class CTarmexJobInfoBase
{
public:
    static constexpr int s_iSlots = 8;

    // REQUIRES: 0 <= iSlot < 8 (otherwise std::out_of_range).
    const CString& GetInfo(int iSlot) const { return m_astrInfo.at(static_cast<size_t>(iSlot)); }
    void SetInfo(int iSlot, const CString& strInfo) { m_astrInfo.at(static_cast<size_t>(iSlot)) = strInfo; }

private:
    std::array<CString, s_iSlots> m_astrInfo;
};
