#include "eav/XmlSerialize.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/SerializeXmlSupport.h"

static const wchar_t* const s_pszSource = L".\\XmlSerialize.cpp";

CEavXmlSerialize::CEavXmlSerialize(CEavSerialFileStream& stream, bool bCompact)
    : CEavSerialize(stream.IsStoring()), m_Stream(stream)
{
    SetCompact(bCompact);
    if (IsLoading()) {
        // A stream that could not be opened is read all the same: the reading names the cause.
        EavCatchChain(s_pszSource, __LINE__, [&] { LoadXmlFile(m_Stream.GetPath()); });
    }
}

CEavXmlSerialize::~CEavXmlSerialize()
{
    if (!IsStoring() || m_bFlushed)
        return;
    try {
        Flush();
    } catch (CEavException& e) {
        e.AddPath(s_pszSource, __LINE__);
        CEavTracer::GetObjectW().Trace(e, true);
    } catch (...) {
        // A destructor must not throw; Flush converts every fault to CEavException, so nothing lands here.
    }
}

void CEavXmlSerialize::Flush(const std::function<void()>& fnRenaming)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!IsStoring())
            return;
        m_bFlushed = true; // also after a failure: the destructor does not try a second time
        // SaveXmlFile's write, with the moment before the rename given to the caller.
        const CString strPath = m_Stream.GetPath();
        EavCatchChain(s_pszSource, __LINE__, [&] { return strPath; },
                      [&] { EavXml::WriteFileWhole(strPath, GetXmlText(), fnRenaming); });
    });
}

void CEavXmlSerialize::Discard()
{
    if (IsStoring())
        m_bFlushed = true;
}
