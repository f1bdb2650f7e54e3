#pragma once

// CEavSerialFileStream: the file a serializer document is written to or read from. It names the file
// and its direction; the document itself is held by the serializer bound to it (CEavXmlSerialize).

#include "afx/String.h"

class CEavSerialFileStream
{
public:
    // bStoring true: the file is to be written; false: it is to be read.
    explicit CEavSerialFileStream(bool bStoring) : m_bStoring(bStoring) {}

    // Binds the stream to a file. Storing: answers whether the file's folder exists (the file itself is
    // written only when the serializer finishes, replacing the target whole). Reading: answers whether the
    // file exists and is a regular file. The path is kept either way.
    bool Open(const CString& strPath);
    // Unbinds the stream.
    void Close();

    bool IsOpen() const { return m_bOpen; }
    bool IsStoring() const { return m_bStoring; }
    const CString& GetPath() const { return m_strPath; }

private:
    bool m_bStoring;
    bool m_bOpen = false;
    CString m_strPath;
};
