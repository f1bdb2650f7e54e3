#pragma once

// CPbzFittingWorkingType: one working type of a window fitting type ("FittingWorkingTypes" row, with
// the "WorkingsTypes" row of its working type) together with one model's machinings for it: one pair
// (the "ModelWorkings" row's ProfileType, its machining) per "ModelWorkings" row of the model and working
// type, in table order, whatever the row's use case. A value of the model's tree: copy it freely.

#include "catalogue/PbzFittingWorking.h"
#include "catalogue/PbzFittingWorkingTypesData.h"
#include "catalogue/PbzWorkingsTypesData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <utility>

class CPbzFittingWorkingType : public CEavObject
{
public:
    // Default records, no machinings.
    CPbzFittingWorkingType() = default;
    CPbzFittingWorkingType(const CPbzFittingWorkingType& other) = default;
    CPbzFittingWorkingType& operator=(const CPbzFittingWorkingType& other) = default;
    ~CPbzFittingWorkingType() override = default;

    void SetWorkingTypeData(CPbzWorkingsTypesData workingTypeData) { m_workingTypeData = std::move(workingTypeData); }
    CPbzWorkingsTypesData GetWorkingTypeData() const { return m_workingTypeData; }

    void SetWorkings(CTVector<std::pair<long, CPbzFittingWorking>> vctWorkings) { m_vctWorkings = std::move(vctWorkings); }
    CTVector<std::pair<long, CPbzFittingWorking>> GetWorkings() const { return m_vctWorkings; }
    // Appends a (profile type, machining) pair.
    void AddWorking(std::pair<long, CPbzFittingWorking> working) { m_vctWorkings.Add(std::move(working)); }
    // Leaves the machinings unchanged: the catalogue is read only, and no node of it is ever edited.
    void DeleteWorking(std::pair<long, CPbzFittingWorking> /*working*/) {}

    void SetFittingWorkingTypeData(CPbzFittingWorkingTypesData fittingWorkingTypeData)
    {
        m_fittingWorkingTypeData = std::move(fittingWorkingTypeData);
    }
    CPbzFittingWorkingTypesData GetFittingWorkingTypeData() const { return m_fittingWorkingTypeData; }

private:
    CPbzWorkingsTypesData m_workingTypeData;                     // the "WorkingsTypes" row
    CTVector<std::pair<long, CPbzFittingWorking>> m_vctWorkings; // (profile type, machining) per row
    CPbzFittingWorkingTypesData m_fittingWorkingTypeData;        // the "FittingWorkingTypes" row
};
