#pragma once

// CPbzFittingWorking: the machining of one model of the window-fittings catalogue for one working type
// under one "ModelWorkings" row: the "Workings" rows of the row's WorkingID (one macro each, in table
// order) with the working type, system, profile type, model and use case it was found for. A value of
// the model's tree: copy it freely.

#include "catalogue/PbzWorkingsData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzFittingWorking : public CEavObject
{
public:
    // No rows, numbers 0.
    CPbzFittingWorking() = default;
    CPbzFittingWorking(const CPbzFittingWorking& other) = default;
    CPbzFittingWorking& operator=(const CPbzFittingWorking& other) = default;
    ~CPbzFittingWorking() override = default;

    void SetWorkingsData(CTVector<CPbzWorkingsData> vctWorkingsData) { m_vctWorkingsData = std::move(vctWorkingsData); }
    CTVector<CPbzWorkingsData> GetWorkingsData() const { return m_vctWorkingsData; }
    // Appends a macro row.
    void AddWorking(CPbzWorkingsData working) { m_vctWorkingsData.Add(std::move(working)); }
    // Leaves the rows unchanged: the catalogue is read only, and no node of it is ever edited.
    void DeleteWorking(CPbzWorkingsData* /*pWorking*/) {}

    void SetWorkingType(long lWorkingType) { m_lWorkingType = lWorkingType; }
    long GetWorkingType() const { return m_lWorkingType; }
    void SetSystemID(long lSystemID) { m_lSystemID = lSystemID; }
    long GetSystemID() const { return m_lSystemID; }
    void SetProfileType(long lProfileType) { m_lProfileType = lProfileType; }
    long GetProfileType() const { return m_lProfileType; }
    void SetModelID(long lModelID) { m_lModelID = lModelID; }
    long GetModelID() const { return m_lModelID; }
    void SetPbzUseCaseID(long lPbzUseCaseID) { m_lPbzUseCaseID = lPbzUseCaseID; }
    long GetPbzUseCaseID() const { return m_lPbzUseCaseID; }

private:
    CTVector<CPbzWorkingsData> m_vctWorkingsData; // the "Workings" rows of one WorkingID, in table order
    long m_lWorkingType = 0;                      // the working type
    long m_lSystemID = 0;                         // the "ModelWorkings" row's SystemID
    long m_lProfileType = 0;                      // its ProfileType (-1: any)
    long m_lModelID = 0;                          // its ModelID
    long m_lPbzUseCaseID = 0;                     // its PbzUseCaseID (0: any)
};
