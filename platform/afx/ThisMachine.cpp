/*
 * Reads the identity of the machine from small system files and the host name call, and checks or
 * cleans each text before keeping it. A text that fails its check becomes empty, while the host
 * name falls back to a fixed word. Each value is worked out at the first call of its method, and a
 * failure is kept just like a success.
 */
#include "afx/ThisMachine.h"

#include "afx/FolderCall.h"

#include <cctype>
#include <unistd.h>

namespace {

constexpr size_t s_nMaxHostName = 64;
constexpr size_t s_nMachineIdDigits = 32;

// The bytes of a small file of the system with its line breaks at the end taken off; empty where it cannot be
// read.
std::string SystemLine(const char* pszPath, size_t nLimit)
{
    std::string strBytes;
    // A text over the limit is dropped whole, not cut, so that a part is never taken for the
    // value.
    if (CFolderCall::ReadFileHeld(pszPath, nLimit, strBytes) != 0 || strBytes.size() > nLimit)
        return std::string();
    while (!strBytes.empty() && (strBytes.back() == '\n' || strBytes.back() == ' '))
        strBytes.pop_back();
    return strBytes;
}

} // namespace

bool CThisMachine::ParseDecimal(std::string_view strDigits, size_t nMaxDigits, unsigned long long& nNumber)
{
    // On false nNumber keeps its old value. Callers must keep nMaxDigits at 19 or less: any 19
    // digits fit into 64 bits, 20 may overflow.
    if (strDigits.empty() || strDigits.size() > nMaxDigits || strDigits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    nNumber = 0;
    for (char c : strDigits)
        nNumber = nNumber * 10 + static_cast<unsigned long long>(c - '0');
    return true;
}

const std::string& CThisMachine::BootId()
{
    static const std::string& s_strBoot = *new std::string([] {
        const std::string strBytes = SystemLine("/proc/sys/kernel/random/boot_id", 64);
        return IsBootIdText(strBytes) ? strBytes : std::string();
    }());
    return s_strBoot;
}

bool CThisMachine::IsBootIdText(std::string_view strText)
{
    return !strText.empty() && strText.size() <= 36 && strText.find_first_not_of("0123456789abcdef-") == std::string_view::npos;
}

const std::string& CThisMachine::MachineId()
{
    static const std::string& s_strId = *new std::string([] {
        const std::string strBytes = SystemLine("/etc/machine-id", 64);
        // An id of zeros is none: what a system image ships before its first start gives it one.
        if (strBytes.size() != s_nMachineIdDigits || strBytes.find_first_not_of("0123456789abcdef") != std::string::npos ||
            strBytes.find_first_not_of('0') == std::string::npos)
            return std::string();
        return strBytes;
    }());
    return s_strId;
}

const std::string& CThisMachine::HostName()
{
    static const std::string& s_strName = *new std::string([] {
        // The last byte is held back and stays zero, so the name is terminated even if gethostname
        // cuts it without a terminator.
        char szHost[256] = {};
        std::string strName;
        if (::gethostname(szHost, sizeof szHost - 1) == 0)
            strName = szHost;
        // A "/" left in would split a file name made from this. The cast is needed because isalnum
        // takes no negative values.
        for (char& c : strName) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                c = '_';
        }
        if (strName.size() > s_nMaxHostName)
            strName.resize(s_nMaxHostName);
        return strName.empty() ? std::string("unknown") : strName;
    }());
    return s_strName;
}
