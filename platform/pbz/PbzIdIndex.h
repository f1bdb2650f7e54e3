#pragma once

// CPbzIdIndex: project objects by id, the first one added under an id winning (as a scan in project
// order would find it). A host numbers its objects in ascending order, so those ids go into a sorted
// array of 16 bytes an entry, searched by halving; an id that comes out of order goes into a hash map
// beside it, so that any order costs the same per object. A hash map alone takes some 60 bytes an
// entry, which in a project of 100,000 bars is more than the bars' own numbers.

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

template <class T>
class CPbzIdIndex
{
public:
    // The first object added under the id, or null.
    T* Find(long lID) const
    {
        auto it = std::lower_bound(m_vctAscending.begin(), m_vctAscending.end(), lID,
                                   [](const std::pair<long, T*>& entry, long l) { return entry.first < l; });
        if (it != m_vctAscending.end() && it->first == lID)
            return it->second;
        if (m_mapOutOfOrder.empty())
            return nullptr;
        auto itMap = m_mapOutOfOrder.find(lID);
        return itMap == m_mapOutOfOrder.end() ? nullptr : itMap->second;
    }

    // Enters the object under the id unless one is there already.
    void Add(long lID, T* p)
    {
        if (m_vctAscending.empty() || m_vctAscending.back().first < lID)
            m_vctAscending.emplace_back(lID, p);
        else if (!Find(lID))
            m_mapOutOfOrder.emplace(lID, p);
    }

    // Gives back the room kept for objects that did not come.
    void ShrinkToFit() { m_vctAscending.shrink_to_fit(); }

private:
    std::vector<std::pair<long, T*>> m_vctAscending; // ids ascending
    std::unordered_map<long, T*> m_mapOutOfOrder;    // ids that came below an earlier one
};
