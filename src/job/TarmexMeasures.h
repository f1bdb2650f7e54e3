#pragma once

// CTarmexMeasures: the measures of a macro, index -> value in tenths of a millimetre, in ascending
// index order. A sorted list in one block: a large job holds hundreds of thousands of macros of a few
// measures each, where a tree would spend a block on every measure. It reads like the map the workings
// build their measures in, and converts to and from one.

#include <algorithm>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

class CTarmexMeasures
{
public:
    using value_type = std::pair<long, long>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    CTarmexMeasures() = default;
    CTarmexMeasures(const std::map<long, long>& mapMeasures) : m_vctMeasures(mapMeasures.begin(), mapMeasures.end()) {}
    // As a map would take the list: ordered by index, the first of equal indices kept.
    CTarmexMeasures(std::initializer_list<value_type> measures)
    {
        for (const value_type& measure : measures)
            Insert(measure.first, measure.second);
    }
    operator std::map<long, long>() const { return {m_vctMeasures.begin(), m_vctMeasures.end()}; }

    const_iterator begin() const { return m_vctMeasures.begin(); }
    const_iterator end() const { return m_vctMeasures.end(); }
    size_t size() const { return m_vctMeasures.size(); }
    bool empty() const { return m_vctMeasures.empty(); }
    void clear() { m_vctMeasures.clear(); }

    const_iterator find(long lIndex) const
    {
        const const_iterator it = LowerBound(lIndex);
        return it != end() && it->first == lIndex ? it : end();
    }
    bool contains(long lIndex) const { return find(lIndex) != end(); }
    // The measure at lIndex; std::out_of_range when there is none, as a map's at.
    long at(long lIndex) const
    {
        const const_iterator it = find(lIndex);
        if (it == end())
            throw std::out_of_range("CTarmexMeasures::at: no measure at this index");
        return it->second;
    }
    // The measure at lIndex, made 0 when there was none.
    long& operator[](long lIndex) { return Insert(lIndex, 0); }

    friend bool operator==(const CTarmexMeasures& x, const CTarmexMeasures& y) = default;
    friend bool operator==(const CTarmexMeasures& x, const std::map<long, long>& y)
    {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const value_type& a, const auto& b) {
            return a.first == b.first && a.second == b.second;
        });
    }

private:
    const_iterator LowerBound(long lIndex) const
    {
        return std::lower_bound(m_vctMeasures.begin(), m_vctMeasures.end(), lIndex,
                                [](const value_type& measure, long l) { return measure.first < l; });
    }
    // The measure at lIndex; a new one of lValue when there was none.
    long& Insert(long lIndex, long lValue)
    {
        const auto it = m_vctMeasures.begin() + (LowerBound(lIndex) - m_vctMeasures.begin());
        if (it != m_vctMeasures.end() && it->first == lIndex)
            return it->second;
        return m_vctMeasures.insert(it, {lIndex, lValue})->second;
    }

    std::vector<value_type> m_vctMeasures;
};
