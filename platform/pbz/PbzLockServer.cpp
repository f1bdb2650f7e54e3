#include "pbz/PbzLockServer.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

static const wchar_t* const s_pszSource = L".\\PbzLockServer.cpp";

namespace {
// "The data %s are being edited by %s ..."
constexpr long s_lTextLockedBy = 90020;
} // namespace

bool CPbzLockServer::CheckOutWithMessage(const CString& strLockName, const CString& strText, const long& lTextNr)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CString strHolder;
        if (CEavLockClient::GetObjectW()->CheckOut(strLockName, strText, &strHolder))
            return true;
        if (strHolder.IsEmpty())
            strHolder = L"?";
        DbiMessageBox(CEavException::FormatText(DbiGetText(s_lTextLockedBy).GetString(), DbiGetText(lTextNr).GetString(),
                                                strHolder.GetString()),
                      MB_ICONINFORMATION);
        return false;
    });
}
