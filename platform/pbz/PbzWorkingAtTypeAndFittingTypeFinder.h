#pragma once

// Finds a working of a bar by its working type and the fitting type of its fitting part
// (CPbzWorkPiece::HasWorking(finder, ...), GetWorking(finder, ...)); a working without a fitting part
// never matches. A value.

#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"

class CPbzWorkingAtTypeAndFittingTypeFinder
{
public:
    CPbzWorkingAtTypeAndFittingTypeFinder(long lWorkingType, long lFittingType) : m_lWorkingType(lWorkingType), m_lFittingType(lFittingType) {}

    bool operator()(const CPbzWorking& working) const
    {
        const CPbzFittingPart* pPart = working.GetFittingPart();
        return working.GetWorkingType() == m_lWorkingType && pPart && pPart->GetFittingType() == m_lFittingType;
    }

private:
    long m_lWorkingType;
    long m_lFittingType;
};
