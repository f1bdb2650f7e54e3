#pragma once

// How the caches of the window-fittings catalogue read their tables and compare captions. A cache keeps
// its rows in table order (rowid order: the SELECTs have no ORDER BY) and, for the keys a working asks
// by, a CCatalogueRowIndex built while the rows are read.

#include "afx/String.h"
#include "eav/TVector.h"
#include "eav/Texts.h"

#include <set>
#include <type_traits>
#include <unordered_set>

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
// they pass: only the host and the job creator's fitting-type queries ask them, never a working.
template <class TRow>
const TRow* CatalogueFindByCaption(const CTVector<TRow>& vctRows, const CString& strCaption)
{
    for (const TRow& row : vctRows) {
        if (DbiGetText(row.GetTextNumber()) == strCaption)
            return &row;
    }
    return nullptr;
}

// The values of vct, each once, in order of first appearance. Numbers are told apart by a hash set,
// other values (pairs of numbers) by an ordered one.
template <class T>
CTVector<T> CatalogueDistinct(const CTVector<T>& vct)
{
    using TSeen = std::conditional_t<std::is_arithmetic_v<T>, std::unordered_set<T>, std::set<T>>;
    CTVector<T> vctDistinct;
    TSeen setSeen;
    for (const T& value : vct) {
        if (setSeen.insert(value).second)
            vctDistinct.Add(value);
    }
    return vctDistinct;
}
