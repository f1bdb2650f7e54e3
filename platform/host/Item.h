#pragma once

// The host's item object (automation interface IItem): the element of the job being made (a window,
// a door), with its own id and the id of its job.

#include "afx/String.h"

class IItem
{
public:
    IItem() = default;
    IItem(long lItemID, long lJobID, CString strName) : m_lItemID(lItemID), m_lJobID(lJobID), m_strName(std::move(strName)) {}
    virtual ~IItem() = default;

    long GetItemID() const { return m_lItemID; }
    long GetJobID() const { return m_lJobID; }
    const CString& GetName() const { return m_strName; }

private:
    long m_lItemID = 0;
    long m_lJobID = 0;
    CString m_strName;
};
