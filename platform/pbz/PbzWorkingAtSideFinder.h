#pragma once

// Finds a working of a bar by its sort, working type and side (CPbzWorkPiece::HasWorking(finder, ...)):
// all three must be equal. A value.

#include "pbz/PbzWorking.h"

class CPbzWorkingAtSideFinder
{
public:
    CPbzWorkingAtSideFinder(long lSort, long lWorkingType, long lSide) : m_lSort(lSort), m_lWorkingType(lWorkingType), m_lSide(lSide) {}

    bool operator()(const CPbzWorking& working) const
    {
        return working.GetWorkingSort() == m_lSort && working.GetWorkingType() == m_lWorkingType &&
               working.GetProfileSide() == m_lSide;
    }

private:
    long m_lSort;
    long m_lWorkingType;
    long m_lSide;
};
