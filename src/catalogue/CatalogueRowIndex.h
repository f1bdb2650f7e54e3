#pragma once

// CCatalogueRowIndex: the positions of a catalogue cache's rows by one key, in table order, built while
// the table is read. An indexed lookup gives exactly what a scan from the front would give ("the first
// row of the key", "every row of the key in table order") without touching the other rows, so a job's
// cost stays linear in its workings.

#include "eav/TVector.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// The hash of a pair of longs, for an index over two columns.
struct SCatalogueLongPairHash
{
    size_t operator()(const std::pair<long, long>& key) const noexcept
    {
        const size_t nFirst = std::hash<long>()(key.first);
        return nFirst ^ (std::hash<long>()(key.second) + 0x9e3779b97f4a7c15ULL + (nFirst << 6) + (nFirst >> 2));
    }
};

// The positions of a cache's rows by one key, in table order. A value: a copied cache copies its index
// with its rows, and positions stay valid because the rows are never changed after the read.
template <class TKey, class THash = std::hash<TKey>>
class CCatalogueRowIndex
{
public:
    // Enters row nRow under key. REQUIRES: rows are added in table order.
    void Add(const TKey& key, size_t nRow) { m_mapRows[key].push_back(nRow); }

    // The positions of the rows of key in table order; empty when there is none.
    const std::vector<size_t>& GetRows(const TKey& key) const
    {
        static const std::vector<size_t> s_vctNone;
        auto it = m_mapRows.find(key);
        return it == m_mapRows.end() ? s_vctNone : it->second;
    }

    // A copy of the first row of key in vctRows; a default record when there is none.
    template <class TRow>
    TRow GetFirst(const CTVector<TRow>& vctRows, const TKey& key) const
    {
        const std::vector<size_t>& vctPositions = GetRows(key);
        return vctPositions.empty() ? TRow() : vctRows[vctPositions.front()];
    }

    // Copies of every row of key in vctRows, in table order; an empty list when there is none.
    template <class TRow>
    CTVector<TRow> GetAll(const CTVector<TRow>& vctRows, const TKey& key) const
    {
        CTVector<TRow> vctResult;
        const std::vector<size_t>& vctPositions = GetRows(key);
        vctResult.reserve(vctPositions.size());
        for (size_t nRow : vctPositions)
            vctResult.push_back(vctRows[nRow]);
        return vctResult;
    }

private:
    std::unordered_map<TKey, std::vector<size_t>, THash> m_mapRows; // key -> row positions, ascending
};
