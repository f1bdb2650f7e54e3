#pragma once

// Families of the host's master data over one kind of key (profile types, opening codes, articles,
// texts): a predicate IsX asks whether its key is in the family "X". Moving a key from one family to
// another in the master data changes the predicates' answers and nothing in the code.

#include "afx/String.h"

#include <map>
#include <set>

template <class Key>
class CPbzFamilyTable
{
public:
    // True when the key is in the family (exact family name); false for an unknown family.
    bool IsOfFamily(const Key& key, const CString& strFamily) const
    {
        auto it = m_mapFamilies.find(strFamily);
        return it != m_mapFamilies.end() && it->second.count(key) != 0;
    }
    // Puts the key into the family (a key may be in several families).
    void Add(const CString& strFamily, const Key& key) { m_mapFamilies[strFamily].insert(key); }
    void Reset() { m_mapFamilies.clear(); }

private:
    std::map<CString, std::set<Key>> m_mapFamilies;
};
