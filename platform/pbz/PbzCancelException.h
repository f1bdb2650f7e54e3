#pragma once

// Thrown to stop a job: the user chose to stop after a question. It passes every catch chain as a
// CEavException (its type kept) and ends CPbzCreator::Run cleanly; the host reports the job as cancelled.

#include "eav/EavException.h"

class CPbzCancelException : public CEavException
{
public:
    CPbzCancelException() = default;
    CPbzCancelException(const CString& strText, const CString& strSource, long lLine, ELevel eLevel = eLevelError)
        : CEavException(strText, strSource, lLine, eLevel)
    {
    }
};
