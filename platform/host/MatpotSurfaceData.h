#pragma once

// The host's surface data of a bar (automation interface IMatpotSurfaceData): the numbers of its inside
// and outside surfaces; their coating names come from the profile-surface object (IPelkProfileSurface).

class IMatpotSurfaceData
{
public:
    IMatpotSurfaceData() = default;
    IMatpotSurfaceData(long lInside, long lOutside) : m_lInside(lInside), m_lOutside(lOutside) {}
    virtual ~IMatpotSurfaceData() = default;

    long GetInsideSurface() const { return m_lInside; }
    long GetOutsideSurface() const { return m_lOutside; }

private:
    long m_lInside = 0;
    long m_lOutside = 0;
};
