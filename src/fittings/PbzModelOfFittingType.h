#pragma once

// CPbzModelOfFittingType: the models of each door-fitting type, by the text numbers of the models
// (table "PbzModelOfFittingType" of the delivered rules). Loaded on first demand and released by
// DeleteObject; the access hub's clean-up and the fitting-rules service's release both call it, and
// whichever runs first deletes the instance. Reach it through GetObjectW, never through a pointer kept
// across a clean-up.

#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <utility>

class CPbzModelOfFittingType : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzModelOfFittingType)
public:
    // The instance, created and loaded on the first call and on the first call after DeleteObject. When
    // loading fails the exception passes on, nothing is kept and the next call tries again.
    static CPbzModelOfFittingType* GetObjectW();
    // Deletes the instance, whatever object it is called on; nothing when there is none.
    static void DeleteObject();

    CPbzModelOfFittingType(const CPbzModelOfFittingType& other) = default;
    CPbzModelOfFittingType& operator=(const CPbzModelOfFittingType& other) = default;
    ~CPbzModelOfFittingType() override;

    // The fitting type of the first model with that text number; 0 when none.
    long GetFittingTypeID(long lTextNumber) const;
    // The model text numbers of the fitting type, each once, in order of first appearance.
    CTVector<long> GetModelsOfFittingType(long lFittingTypeID) const;
    // The (model text number, fitting type) pairs in row order.
    CTVector<std::pair<long, long>> GetData() const { return m_vctData; }

    static CPbzModelOfFittingType* s_pObject;

protected:
    // Loads the table.
    CPbzModelOfFittingType();

private:
    void ReadData();

    CTVector<std::pair<long, long>> m_vctData; // (model text number, fitting type), in row order
};
