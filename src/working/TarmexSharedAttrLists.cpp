/*
 * Looks a list up by hash and then compares it in full, so unequal lists whose hashes collide stay
 * separate entries.
 */
#include "working/TarmexSharedAttrLists.h"

#include <cmath>

namespace {

// Equal, and every double of the same sign: 0.0 and -0.0 compare equal but are written differently.
bool IsSame(const CEavAttrList& a, const CEavAttrList& b)
{
    if (!(a == b))
        return false;
    // Runs only once the lists are equal, so a name taken from a can be read from b too.
    for (long i = 0; i < a.GetCount(); ++i) {
        if (a.GetTypeAt(i) == CEavAttrList::eAttrDouble &&
            std::signbit(a.GetDouble(a.GetNameAt(i))) != std::signbit(b.GetDouble(b.GetNameAt(i))))
            return false;
    }
    return true;
}

} // namespace

CTarmexSharedAttrLists& CTarmexSharedAttrLists::GetObjectW()
{
    static CTarmexSharedAttrLists s_object;
    return s_object;
}

const CEavAttrList& CTarmexSharedAttrLists::Shared(const CEavAttrList& list)
{
    const size_t nHash = list.GetHash();
    const auto [itFirst, itEnd] = m_mapLists.equal_range(nHash);
    for (auto it = itFirst; it != itEnd; ++it) {
        if (IsSame(it->second, list))
            return it->second;
    }
    return m_mapLists.emplace(nHash, list)->second;
}

void CTarmexSharedAttrLists::Reinitialize()
{
    // Swapping with an empty map also gives up the bucket array, which clear() need not do.
    std::unordered_multimap<size_t, CEavAttrList>().swap(m_mapLists);
}
