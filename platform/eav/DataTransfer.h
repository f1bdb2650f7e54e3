#pragma once

// CEavDataTransfer: the sink of the diagnostic dumps. An object hands its content to it in
// TransferContent (see SweDumpable): it opens an element under its class name, passes its members under
// their names, and closes the element under the same name. The result is an XML document that a
// developer reads; nothing of the system reads it back.
//
//   <CTarmexJobData>
//     <JobHead>...</JobHead>
//     <TarmexPartData>
//       <CTarmexPartData> <PartHead>...</PartHead> <Macro>...</Macro> ... </CTarmexPartData>
//     </TarmexPartData>
//   </CTarmexJobData>
//
// Names may repeat (every macro of a part is a "Macro"). A name that is no XML name is written as an
// element "Entry" with the name in its attribute "name". Values are UTF-8 text, doubles the shortest
// text that reads back to the same value, bools "true" or "false".

#include "afx/String.h"

#include <memory>
#include <string>

class SweDumpable;

class CEavDataTransfer
{
public:
    CEavDataTransfer();
    ~CEavDataTransfer();
    CEavDataTransfer(const CEavDataTransfer&) = delete;
    CEavDataTransfer& operator=(const CEavDataTransfer&) = delete;

    // Opens an element under the class name; the following entries go inside it.
    void BeginObject(const CString& strClassName);
    // Closes the element opened last. REQUIRES: the same class name as its BeginObject (otherwise
    // CEavException naming both, and nothing is closed).
    void EndObject(const CString& strClassName);

    // One member under its name. bTransfer false leaves the entry out (members that a dump skips).
    void TransferString(const CString& strName, const CString& strValue, bool bTransfer = true);
    void TransferLong(const CString& strName, long lValue, bool bTransfer = true);
    void TransferDouble(const CString& strName, double dValue, bool bTransfer = true);
    void TransferBool(const CString& strName, bool bValue, bool bTransfer = true);

    // An element of that name holding the object's own dump (its TransferContent).
    void TransferObject(const CString& strName, SweDumpable& object);

    // The open elements (0 when every BeginObject was closed).
    long GetDepth() const;

    // The document as UTF-8 XML.
    std::string GetXmlText() const;
    // Writes the document to the file, replacing it whole (temporary file renamed over the target);
    // throws CEavException naming the file when it cannot be written.
    void SaveXmlFile(const CString& strPath) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
