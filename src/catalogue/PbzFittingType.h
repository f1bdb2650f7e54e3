#pragma once

// CPbzFittingType: one window fitting type in the window-fittings model's tree: its "FittingTypes" row
// and its models. A value: a copy is a deep copy of the subtree.

#include "catalogue/PbzFittingModel.h"
#include "catalogue/PbzFittingTypesData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzFittingType : public CEavObject
{
public:
    // A default record (ID 0), no models.
    CPbzFittingType() = default;
    CPbzFittingType(const CPbzFittingType& other) = default;
    CPbzFittingType& operator=(const CPbzFittingType& other) = default;
    ~CPbzFittingType() override = default;

    void SetData(CPbzFittingTypesData data) { m_data = std::move(data); }
    CPbzFittingTypesData GetData() const { return m_data; }
    // The record's ID.
    long GetID() const { return m_data.GetID(); }
    void SetFittingModels(CTVector<CPbzFittingModel> vctFittingModels) { m_vctFittingModels = std::move(vctFittingModels); }
    CTVector<CPbzFittingModel> GetFittingModels() const { return m_vctFittingModels; }
    // A copy of the first model whose ModelID is lModelID; a default node when none is.
    CPbzFittingModel GetFittingModel(const long& lModelID) const;

private:
    CPbzFittingTypesData m_data;                  // the "FittingTypes" row
    CTVector<CPbzFittingModel> m_vctFittingModels; // its models
};
