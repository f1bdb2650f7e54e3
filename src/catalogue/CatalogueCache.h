#pragma once

// What the thirteen caches of the window-fittings catalogue share.
//
// Life of a cache: the first GetObjectW creates it, and its constructor reads the whole table; the
// instance pointer is set only once that read has finished, so a failed read frees the half-built cache
// and the next GetObjectW reads again. DeleteObject ends the instance for every holder (no reference
// count); the next GetObjectW reads the table afresh.
//
// Lookups: a cache keeps its rows in table order (rowid order, the SELECT has no ORDER BY) and, for the
// keys a working asks by, a CCatalogueRowIndex built while the rows are read. An indexed lookup gives
// exactly what a scan from the front would give ("the first row of the key", "every row of the key in
// table order") without touching the other rows, so a job's cost stays linear in its workings.

#include "afx/String.h"
#include "eav/CatchChain.h"
#include "eav/TVector.h"
#include "eav/Texts.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// The singleton getter of a cache: the instance in rpObject, else the one create() builds (it reads the
// table), kept. Runs in the catch chain under pszSource and lLine.
template <class TCache, class Create>
TCache* CatalogueGetObject(TCache*& rpObject, const wchar_t* pszSource, long lLine, Create&& create)
{
    return EavCatchChain(pszSource, lLine, [&] {
        if (!rpObject)
            rpObject = create();
        return rpObject;
    });
}

// Deletes the instance in rpObject, if there is one, and empties the pointer. Runs in the catch chain.
template <class TCache>
void CatalogueDeleteObject(TCache*& rpObject, const wchar_t* pszSource, long lLine)
{
    EavCatchChain(pszSource, lLine, [&] {
        TCache* pObject = rpObject;
        rpObject = nullptr;
        delete pObject;
    });
}

// Reads the whole table of TSet in table order and hands each bound row to add. Database errors throw.
template <class TSet, class Add>
void CatalogueReadTable(Add&& add)
{
    TSet set;
    set.Open(CString(), false);
    for (set.MoveFirst(); !set.IsEOF(); set.MoveNext())
        add(set.m_data);
    set.Close();
}

// The first of vctRows whose caption, the host's text of its TextNumber, is strCaption exactly (letter
// case included); null when none is. Caption lookups stay scans that ask the text table once per row
// they pass: only the host asks them, never a working.
template <class TRow>
const TRow* CatalogueFindByCaption(const CTVector<TRow>& vctRows, const CString& strCaption)
{
    for (const TRow& row : vctRows) {
        if (DbiGetText(row.GetTextNumber()) == strCaption)
            return &row;
    }
    return nullptr;
}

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
