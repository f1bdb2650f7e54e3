#pragma once

// CPbzModelMeasure: one measure of one model of the window-fittings catalogue: its "ModelMeasures" row,
// the "Measures" row of the row's MeasureID and the "MeasuresDescription" record of the row's
// DescriptionTextNumber. A row that names no measure or no description (0 or less) keeps a default
// record there. The model-measures cache builds these; the window-fittings model copies them.
// A value: copy it freely.

#include "catalogue/PbzMeasuresData.h"
#include "catalogue/PbzMeasuresDescriptionData.h"
#include "catalogue/PbzModelMeasuresData.h"
#include "eav/EavObject.h"

class CPbzModelMeasure : public CEavObject
{
public:
    // Three default records.
    CPbzModelMeasure() = default;
    CPbzModelMeasure(const CPbzModelMeasure& other) = default;
    CPbzModelMeasure& operator=(const CPbzModelMeasure& other) = default;
    ~CPbzModelMeasure() override = default;

    void SetMeasure(CPbzModelMeasuresData measure) { m_measure = std::move(measure); }
    CPbzModelMeasuresData GetMeasure() const { return m_measure; }
    void SetMeasureIDData(CPbzMeasuresData measureIDData) { m_measureIDData = std::move(measureIDData); }
    CPbzMeasuresData GetMeasureIDData() const { return m_measureIDData; }
    void SetDescription(CPbzMeasuresDescriptionData description) { m_description = std::move(description); }
    CPbzMeasuresDescriptionData GetDescription() const { return m_description; }

private:
    CPbzModelMeasuresData m_measure;           // the "ModelMeasures" row
    CPbzMeasuresData m_measureIDData;          // the "Measures" row of its MeasureID
    CPbzMeasuresDescriptionData m_description; // the "MeasuresDescription" record of its description number
};
