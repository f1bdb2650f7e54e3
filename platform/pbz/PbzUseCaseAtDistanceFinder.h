#pragma once

// Finds a working of a bar by its sort and the place of its joint (CPbzWorkPiece::HasWorking(finder,
// ...)): the sort must be equal, the joint must lie at the distance within gEpsilon and the working's
// PBZ use case must be one of those added. A working without a joint is never found. A value.

#include "eav/TVector.h"
#include "geo/GeoFunc.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorking.h"

#include <cmath>

class CPbzUseCaseAtDistanceFinder
{
public:
    CPbzUseCaseAtDistanceFinder(long lSort, double dDistance) : m_lSort(lSort), m_dDistance(dDistance) {}

    // Adds a use case that a found working may have; adding one twice changes nothing.
    void AddUseCase(long lUseCase)
    {
        if (!m_vctUseCases.Contains(lUseCase))
            m_vctUseCases.Add(lUseCase);
    }

    bool operator()(const CPbzWorking& working) const
    {
        const CPbzConnection* pConnection = working.GetConnection();
        return pConnection && working.GetWorkingSort() == m_lSort && std::fabs(pConnection->GetPosition() - m_dDistance) < GeoFunc::gEpsilon &&
               m_vctUseCases.Contains(working.GetPbzUseCase());
    }

private:
    long m_lSort;
    double m_dDistance;
    CTVector<long> m_vctUseCases;
};
