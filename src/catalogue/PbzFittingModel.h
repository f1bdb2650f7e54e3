#pragma once

// CPbzFittingModel: one model of a window fitting type in the window-fittings model's tree: its
// "FittingModels" row, its articles ("Fittings", in table order), its measures and the working types of
// its fitting type, each with this model's machinings. A value: a copy is a deep copy of the subtree.

#include "catalogue/PbzFittingModelsData.h"
#include "catalogue/PbzFittingWorkingType.h"
#include "catalogue/PbzModelMeasure.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzFittingModel : public CEavObject
{
public:
    // A default record, empty lists.
    CPbzFittingModel() = default;
    CPbzFittingModel(const CPbzFittingModel& other) = default;
    CPbzFittingModel& operator=(const CPbzFittingModel& other) = default;
    ~CPbzFittingModel() override = default;

    void SetData(CPbzFittingModelsData data) { m_data = std::move(data); }
    CPbzFittingModelsData GetData() const { return m_data; }
    void SetArticles(CTVector<CString> vctArticles) { m_vctArticles = std::move(vctArticles); }
    CTVector<CString> GetArticles() const { return m_vctArticles; }
    void SetMeasures(CTVector<CPbzModelMeasure> vctMeasures) { m_vctMeasures = std::move(vctMeasures); }
    CTVector<CPbzModelMeasure> GetMeasures() const { return m_vctMeasures; }
    void SetWorkingTypes(CTVector<CPbzFittingWorkingType> vctWorkingTypes) { m_vctWorkingTypes = std::move(vctWorkingTypes); }
    CTVector<CPbzFittingWorkingType> GetWorkingTypes() const { return m_vctWorkingTypes; }
    // Appends a working type.
    void AddWorkingType(CPbzFittingWorkingType workingType) { m_vctWorkingTypes.Add(std::move(workingType)); }

private:
    CPbzFittingModelsData m_data;                      // the "FittingModels" row
    CTVector<CString> m_vctArticles;                   // the model's articles, in table order
    CTVector<CPbzModelMeasure> m_vctMeasures;          // the model's measures
    CTVector<CPbzFittingWorkingType> m_vctWorkingTypes; // the fitting type's working types
};
