#pragma once

// CEavXmlSerialize: the serializer of backup files, bound to a file stream. Its direction is the
// stream's. A reading serializer loads the whole document when it is constructed; a storing one writes
// its document when Flush() is called or, failing that, when it is destroyed, unless Discard() was called.

#include "eav/SerialFileStream.h"
#include "eav/Serialize.h"

#include <functional>

class CEavXmlSerialize : public CEavSerialize
{
public:
    // REQUIRES: the stream outlives the serializer. bCompact: write the document without indentation.
    // A reading serializer loads the stream's file at once and throws CEavSerializeException, naming the
    // file and the cause, when the file cannot be read (missing, a folder, a device, too large) or is no
    // serializer document.
    CEavXmlSerialize(CEavSerialFileStream& stream, bool bCompact = false);
    // A storing serializer that was not flushed writes its document now; a failure is traced (a
    // destructor cannot report it), so callers that must know call Flush().
    ~CEavXmlSerialize() override;

    // Storing: writes the document to the stream's file, replacing it whole (see SaveXmlFile); throws
    // CEavSerializeException when it cannot. fnRenaming, when given, is called just before the file takes its
    // name (the bytes are written and synced). Loading: does nothing.
    void Flush(const std::function<void()>& fnRenaming = {});
    // Storing: drops the document; nothing is written, now or at destruction (a writer that found a
    // fault leaves the target file as it was). Loading: does nothing.
    void Discard();

private:
    CEavSerialFileStream& m_Stream;
    bool m_bFlushed = false;
};
