#pragma once

// Finds a working of a bar by its working type (CPbzWorkPiece::HasWorking(finder, ...)). A value.

#include "pbz/PbzWorking.h"

class CPbzWorkingTypeFinder
{
public:
    explicit CPbzWorkingTypeFinder(long lWorkingType) : m_lWorkingType(lWorkingType) {}

    bool operator()(const CPbzWorking& working) const { return working.GetWorkingType() == m_lWorkingType; }

private:
    long m_lWorkingType;
};
