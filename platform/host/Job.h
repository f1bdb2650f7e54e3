#pragma once

// The host's job object (automation interface IJob): the job the project belongs to.

#include "afx/String.h"

class IJob
{
public:
    IJob() = default;
    IJob(long lJobID, CString strName) : m_lJobID(lJobID), m_strName(std::move(strName)) {}
    virtual ~IJob() = default;

    long GetJobID() const { return m_lJobID; }
    const CString& GetName() const { return m_strName; }

private:
    long m_lJobID = 0;
    CString m_strName;
};
