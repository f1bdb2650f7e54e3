#pragma once

// A side of a master-data profile, known by its side id, and the list of them.

#include "eav/TVector.h"

class CPamProfileSide
{
public:
    CPamProfileSide() = default;
    explicit CPamProfileSide(long lID) : m_lID(lID) {}
    long GetID() const { return m_lID; }
    friend bool operator==(const CPamProfileSide&, const CPamProfileSide&) = default;

private:
    long m_lID = 0;
};

class CPamProfileSideVector : public CTVector<CPamProfileSide>
{
public:
    using CTVector<CPamProfileSide>::CTVector;
    // True when a side of the list has the id.
    bool IncludesId(long lID) const;
};
