/*
 * Gives objects a default dump, an empty element, and writes any dump to a file.
 */
#include "eav/Dumpable.h"

#include "eav/CatchChain.h"
#include "eav/DataTransfer.h"

static const wchar_t* const s_pszSource = L".\\Dumpable.cpp";

void SweDumpable::TransferContent(CEavDataTransfer& transfer)
{
    const CString strClassName = GetClassNameW();
    transfer.BeginObject(strClassName);
    transfer.EndObject(strClassName);
}

void SweDumpable::DumpToXml(const CString& strPath)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return strPath; }, [&] {
        // The document is complete in memory before SaveXmlFile runs, so a TransferContent that
        // throws leaves an existing file untouched.
        CEavDataTransfer transfer;
        TransferContent(transfer);
        transfer.SaveXmlFile(strPath);
    });
}
