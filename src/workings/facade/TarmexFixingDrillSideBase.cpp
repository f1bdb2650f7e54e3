/*
 * Holds the copying and ordering of the four T-cleat measures and the right-angle flag. Equality
 * and order both go through Tie, so they cannot disagree about which members count.
 */
#include "workings/facade/TarmexFixingDrillSideBase.h"

#include <tuple>

CTarmexFixingDrillSideBase& CTarmexFixingDrillSideBase::operator=(const CTarmexFixingDrillSideBase& other)
{
    // Equal values are not copied again, which covers self-assignment too.
    if (!(*this == other))
        Copy(other);
    return *this;
}

void CTarmexFixingDrillSideBase::Init()
{
    m_dTCleatNotch = m_dTCleatFix1 = m_dTCleatFix2 = m_dTCleatFix3 = 0.0;
    m_bRectangular = false;
}

void CTarmexFixingDrillSideBase::Copy(const CTarmexFixingDrillSideBase& other)
{
    m_dTCleatNotch = other.m_dTCleatNotch;
    m_dTCleatFix1 = other.m_dTCleatFix1;
    m_dTCleatFix2 = other.m_dTCleatFix2;
    m_dTCleatFix3 = other.m_dTCleatFix3;
    m_bRectangular = other.m_bRectangular;
}

// The tuple holds references into v and must not outlive it. The sequence is the sort order: at
// equal notches, fixing 1 decides.
static auto Tie(const CTarmexFixingDrillSideBase& v)
{
    return std::tie(v.GetTCleatNotch(), v.GetTCleatFix1(), v.GetTCleatFix2(), v.GetTCleatFix3(), v.GetRectangular());
}

bool operator==(const CTarmexFixingDrillSideBase& a, const CTarmexFixingDrillSideBase& b)
{
    return Tie(a) == Tie(b);
}

bool operator<(const CTarmexFixingDrillSideBase& a, const CTarmexFixingDrillSideBase& b)
{
    return Tie(a) < Tie(b);
}
