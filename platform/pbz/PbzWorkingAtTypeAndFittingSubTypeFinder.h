#pragma once

// Finds a working of a bar by its working type and its fitting part's code (the host calls the code the
// fitting sub type; CPbzWorkPiece::HasWorking(finder, ...)). A working without fitting part never
// matches. A value.

#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"

class CPbzWorkingAtTypeAndFittingSubTypeFinder
{
public:
    CPbzWorkingAtTypeAndFittingSubTypeFinder(long lWorkingType, long lFittingPartCode)
        : m_lWorkingType(lWorkingType), m_lFittingPartCode(lFittingPartCode)
    {
    }

    bool operator()(const CPbzWorking& working) const
    {
        return working.GetWorkingType() == m_lWorkingType && working.GetFittingPart() &&
               working.GetFittingPart()->GetFittingPartCode() == m_lFittingPartCode;
    }

private:
    long m_lWorkingType;
    long m_lFittingPartCode;
};
