/*
 * Passes messages and questions on unchanged to DbiMessageBox and DbiQuestionBox, through one
 * object built at the first GetObjectW call.
 */
#include "eav/EavPbzMessageHandling.h"

#include "eav/MessageBox.h"

CEavPbzMessageHandling* CEavPbzMessageHandling::GetObjectW()
{
    static CEavPbzMessageHandling s_object;
    return &s_object;
}

int CEavPbzMessageHandling::PbzMessageBox(const CString& strText, unsigned nType)
{
    return DbiMessageBox(strText, nType);
}

bool CEavPbzMessageHandling::PbzQuestionBox(const CString& strText)
{
    return DbiQuestionBox(strText);
}
