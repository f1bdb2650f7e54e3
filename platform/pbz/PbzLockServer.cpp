#include "pbz/PbzLockServer.h"

#include "afx/FileLockWait.h"
#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/EavLockClient.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

static const wchar_t* const s_pszSource = L".\\PbzLockServer.cpp";

namespace {
// "The data %s are being edited by %s ..."
constexpr long s_lTextLockedBy = 90020;
// Beside "<name>.lock": the count of announcements, as decimal text.
const wchar_t* const s_pszMessageExtension = L".msg";

struct SHandler
{
    CString strLockName;
    std::function<void(const CString&)> fn;
};
std::map<long, SHandler>& Handlers()
{
    static std::map<long, SHandler> s_mapHandlers;
    return s_mapHandlers;
}
long s_lNextHandlerID = 1;

// The count file of a lock name, open and locked for this process until it is closed.
class CMessageCountFile
{
public:
    explicit CMessageCountFile(const CString& strLockName)
    {
        const std::filesystem::path file = CEavLockClient::GetLockFolderFile(strLockName, s_pszMessageExtension);
        // Answers an open descriptor or throws naming the file.
        m_fd = CEavLockClient::OpenLockFolderFile(strLockName, s_pszMessageExtension);
        long lHolder = 0;
        const CString strWhat = L"announcements of lock " + strLockName + L" in " + ShownPath(file);
        if (!CFileLockWait::Lock(m_fd, strWhat, &lHolder)) {
            Close();
            throw CEavException(CFileLockWait::DescribeRefusal(strWhat, CFileLockWait::DescribeHolder(lHolder), L"nothing was announced"));
        }
    }
    ~CMessageCountFile() { Close(); }
    CMessageCountFile(const CMessageCountFile&) = delete;
    CMessageCountFile& operator=(const CMessageCountFile&) = delete;

    // The count the file holds. Any user of the rules may write the file: only a whole number from 0 to
    // the largest count is one, and anything else (a number beyond that range, a negative one, text) counts
    // as no announcement yet, so that the next one still makes a count that differs.
    long Read() const
    {
        char sz[32] = {};
        const ssize_t n = ::pread(m_fd, sz, sizeof sz - 1, 0);
        if (n <= 0)
            return 0;
        std::string_view strText(sz, static_cast<size_t>(n));
        while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r' || strText.back() == ' '))
            strText.remove_suffix(1);
        long lCount = 0;
        const auto [pEnd, ec] = std::from_chars(strText.data(), strText.data() + strText.size(), lCount);
        return ec == std::errc() && pEnd == strText.data() + strText.size() && lCount >= 0 ? lCount : 0;
    }
    // The count after lCount: one more, or 1 again after the largest, never a negative count.
    static long Next(long lCount) { return lCount < LONG_MAX ? lCount + 1 : 1; }
    bool Write(long lCount) const
    {
        const std::string str = std::to_string(lCount);
        return ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, str.data(), str.size(), 0) == static_cast<ssize_t>(str.size());
    }

private:
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the file lock
        m_fd = -1;
    }
    int m_fd = -1;
};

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

void CPbzLockServer::SendMessageToClients(const CString& strLockName, const CString& /*strText*/)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return strLockName; }, [&] {
        const CMessageCountFile file(strLockName);
        if (!file.Write(CMessageCountFile::Next(file.Read()))) {
            // A file opened for reading alone (another user's, closed to this one) refuses a write as an
            // invalid one: told as what it is.
            const int iErr = errno == EINVAL || errno == EBADF ? EACCES : errno;
            throw CEavException(CEavException::FormatText(L"the announcement of lock %s cannot be written into %s: %S", strLockName,
                                                          ShownPath(CEavLockClient::GetLockFolderFile(strLockName, s_pszMessageExtension)),
                                                          std::strerror(iErr)));
        }
    });
}

void CPbzLockServer::OnMessage(const CString& strLockName, const CString& strText)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return strLockName; }, [&] {
        // A copy: a handler may add or remove handlers.
        const std::map<long, SHandler> mapHandlers = Handlers();
        for (const auto& [lID, handler] : mapHandlers) {
            if (handler.strLockName == strLockName)
                handler.fn(strText);
        }
    });
}

long CPbzLockServer::GetMessageCount(const CString& strLockName)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return strLockName; },
                         [&] { return CMessageCountFile(strLockName).Read(); });
}

long CPbzLockServer::AddMessageHandler(const CString& strLockName, std::function<void(const CString&)> fnHandler)
{
    const long lID = s_lNextHandlerID++;
    Handlers().emplace(lID, SHandler{strLockName, std::move(fnHandler)});
    return lID;
}

void CPbzLockServer::RemoveMessageHandler(long lHandlerID) { Handlers().erase(lHandlerID); }
