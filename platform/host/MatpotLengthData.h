#pragma once

// The host's length data of a bar (automation interface IMatpotLengthData): its cut angles and whether
// its length is a rounded stock length (such bars are not machined). The project loader makes one per
// bar from the same values it gives the bar itself.

#include <array>

class IMatpotLengthData
{
public:
    IMatpotLengthData() = default;
    IMatpotLengthData(bool bRoundingFlag, const std::array<double, 4>& adAngles) : m_bRoundingFlag(bRoundingFlag), m_adAngles(adAngles) {}
    virtual ~IMatpotLengthData() = default;

    bool HasRoundingFlag() const { return m_bRoundingFlag; }
    // Cut angle 1 to 4 in degrees; another index gives 0.
    double GetAngle(int iIndex) const { return iIndex >= 1 && iIndex <= 4 ? m_adAngles[static_cast<size_t>(iIndex - 1)] : 0.0; }

private:
    bool m_bRoundingFlag = false;
    std::array<double, 4> m_adAngles{};
};
