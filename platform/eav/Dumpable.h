#pragma once

// SweDumpable: the framework's dump interface. Every framework object (CEavObject) can hand its content
// to a data transfer and so be written as an XML dump for diagnosis. Which dumps are written is the
// host's dump setting; the caller checks it before it asks for a dump.

#include "afx/String.h"

class CEavDataTransfer;

class SweDumpable
{
public:
    virtual ~SweDumpable() = default;

    // The name the object's dump element carries. CEavObject answers its run-time class name.
    virtual CString GetClassNameW() const { return CString(L"SweDumpable"); }

    // Hands the object's content to the transfer. The default opens and closes an element under
    // GetClassNameW() with nothing in between (an object without members worth dumping).
    virtual void TransferContent(CEavDataTransfer& transfer);

    // Writes the object's dump (TransferContent) as an XML file, replacing the file whole. Throws
    // CEavException naming the file when it cannot be written; callers of a diagnostic dump usually
    // trace that and go on.
    void DumpToXml(const CString& strPath);
};
