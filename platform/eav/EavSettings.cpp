#include "eav/EavSettings.h"

#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/File.h"
#include "afx/FileException.h"
#include "afx/FileLockWait.h"
#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "eav/DataDirectory.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "eav/JsonFault.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <sys/sysmacros.h>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

using json = nlohmann::json;

namespace {

// The one store behind every EavSettings object.
struct SettingsStore
{
    json root = json::object();
    bool bLoaded = false;
    bool bInMemory = false;     // LoadFromJson: never saved
    CString strChosenFile;      // SetSettingsFile
    int iLockDepth = 0;         // CStoreLock scopes open in this process
    int fdLock = -1;            // what the hold locked (the settings file, or the lock beside a missing one)
    bool bHeldShared = false;   // the hold is a shared lock: this user may only read the file
    std::vector<int> vctMadeLocks; // files this hold made under the name, locked before they took it
    // The settings file as this process last read or wrote it, so that a hold reads the file again only
    // when another process changed it. The file is kept open: while it is, no other file can take its
    // identity (device and inode), and every writer of ours replaces the file by a new one.
    bool bSeen = false;         // what follows describes the file in use
    bool bSeenMissing = false;  // there was no such file
    std::unique_ptr<CFile> pSeenFile;
    struct stat seen = {};
    // The form the file was read in, which a save keeps: a compact file stays compact, an indented one
    // keeps its indentation. A new file is indented by two blanks.
    int iIndent = 2;            // -1: on one line
    char chIndent = ' ';
    bool bSpaced = true;        // on one line: a blank after each ":" and ","
    bool bFinalNewline = true;
};

SettingsStore& Store()
{
    static SettingsStore s_store;
    return s_store;
}

CString DefaultSettingsFile()
{
    if (const char* psz = std::getenv("TARMEX_SETTINGS"); psz && *psz)
        return CString::FromUtf8(psz);
    std::filesystem::path dir = GetUserFolder("XDG_CONFIG_HOME", ".config");
    if (dir.empty())
        dir = std::filesystem::path(".") / "tarmex";
    return CStringFromPath(dir / "settings.json");
}

CString ActiveFile()
{
    SettingsStore& store = Store();
    if (store.bInMemory)
        return CString();
    return store.strChosenFile.IsEmpty() ? DefaultSettingsFile() : store.strChosenFile;
}

// The file the settings file's name stands for, as the system resolves it: every link on the way (a link
// to the file, a folder reached through a link, a link relative to the folder it lies in) is followed, so
// that a save writes the very file a read reads, in its own folder. A link to a file that does not exist
// yet names the file that the first save makes there, and the link stays a link to it.
std::filesystem::path ResolvedFile(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    fs::path current = path;
    // As many steps as the system itself follows; a loop of links ends there and fails where it is used.
    for (int iStep = 0; iStep < 40; ++iStep) {
        std::error_code ec;
        const fs::path canonical = fs::weakly_canonical(current, ec);
        if (ec)
            return current.lexically_normal();
        if (!fs::is_symlink(fs::symlink_status(canonical, ec)))
            return canonical;
        // Only a link whose file is missing is left by the canonical form; its folder is resolved already.
        const fs::path target = fs::read_symlink(canonical, ec);
        if (ec)
            return canonical;
        current = target.is_absolute() ? target : canonical.parent_path() / target;
    }
    return current.lexically_normal();
}

std::filesystem::path ActiveResolvedFile() { return ResolvedFile(PathFromCString(ActiveFile())); }

// Whether the first ":" outside a string of a JSON text is followed by a blank.
bool IsSpaced(const std::string& strText)
{
    bool bInString = false;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char ch = strText[i];
        if (bInString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                bInString = false;
        } else if (ch == '"') {
            bInString = true;
        } else if (ch == ':') {
            return i + 1 < strText.size() && (strText[i + 1] == ' ' || strText[i + 1] == '\t');
        }
    }
    return true;
}

// A compact JSON text with a blank after each ":" and "," outside strings.
std::string Spaced(const std::string& strCompact)
{
    std::string str;
    str.reserve(strCompact.size() + strCompact.size() / 8);
    bool bInString = false;
    for (size_t i = 0; i < strCompact.size(); ++i) {
        const char ch = strCompact[i];
        str += ch;
        if (bInString) {
            if (ch == '\\' && i + 1 < strCompact.size())
                str += strCompact[++i];
            else if (ch == '"')
                bInString = false;
        } else if (ch == '"') {
            bInString = true;
        } else if (ch == ':' || ch == ',') {
            str += ' ';
        }
    }
    return str;
}

// Notes the form of a settings file's text: on one line (no line break inside the top object), with or
// without blanks after ":" and ",", else the blanks or tabs that indent its first member.
void NoteForm(const std::string& strText)
{
    SettingsStore& store = Store();
    store.bSpaced = IsSpaced(strText);
    const size_t nOpen = strText.find('{');
    const size_t nClose = strText.rfind('}');
    store.bFinalNewline = nClose != std::string::npos && strText.find('\n', nClose) != std::string::npos;
    const size_t nBreak = nOpen == std::string::npos ? std::string::npos : strText.find('\n', nOpen);
    if (nBreak == std::string::npos || nBreak > nClose) {
        store.iIndent = -1;
        return;
    }
    size_t nPos = nBreak + 1;
    while (nPos < strText.size() && (strText[nPos] == '\r' || strText[nPos] == '\n'))
        ++nPos;
    store.chIndent = nPos < strText.size() && strText[nPos] == '\t' ? '\t' : ' ';
    int iIndent = 0;
    while (nPos < strText.size() && strText[nPos] == store.chIndent && iIndent < 16) {
        ++iIndent;
        ++nPos;
    }
    store.iIndent = iIndent;
}

// Settings nest a few keys deep; a document far deeper is no settings file, and a tree that deep
// would run the writer out of stack and grow the file with the square of its depth on every save.
constexpr size_t s_nMaxSettingsDepth = 32;

json ParseObject(const std::string& strText, const CString& strOrigin)
{
    // Walked first without building anything, so that a fault is told with its place and cause.
    if (const std::optional<SJsonFault> fault = FindJsonFault(strText, s_nMaxSettingsDepth))
        throw CEavException(L"settings " + fault->Describe(strOrigin));
    // The JSON reader ends the text at a NUL byte, and a rewrite in place cut off leaves some (the room taken
    // for a longer text): a text that holds one is torn, whatever stands before it.
    if (const size_t nNul = strText.find('\0'); nNul != std::string::npos) {
        const long lLine = 1 + static_cast<long>(std::count(strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(nNul), '\n'));
        throw CEavException(CEavException::FormatText(
            L"settings %s: line %ld: a NUL byte (byte %zu of %zu), which no settings text holds: the file is torn, not read",
            strOrigin, lLine, nNul + 1, strText.size()));
    }
    json parsed;
    try {
        parsed = json::parse(strText);
    } catch (const json::exception& e) {
        throw CEavException(CEavException::FormatText(L"settings %s: %S", strOrigin, e.what()));
    }
    if (!parsed.is_object())
        throw CEavException(CEavException::FormatText(L"settings %s: the top level is no JSON object", strOrigin));
    return parsed;
}

// The settings may name a trace target; the environment's choice stays first.
void ApplyTraceTarget()
{
    if (const char* psz = std::getenv("TARMEX_TRACE"); psz && *psz)
        return;
    EavSettings settings;
    if (settings.Open(EavSettings::GetProductPath(), false) && settings.HasValue(g_pszSettingTraceTarget)) {
        try {
            const CString strTarget = settings.GetValueAsString(g_pszSettingTraceTarget, false, nullptr);
            if (!strTarget.IsEmpty())
                CEavTracer::GetObjectW().SetTarget(strTarget);
        } catch (CEavException&) {
            // A trace target of the wrong kind only leaves the tracer as it is.
        }
    }
}

// A settings file holds a few dozen values; one far larger is no settings file, and reading it on every
// run would cost the time and memory of its size.
constexpr std::uint64_t s_nMaxSettingsBytes = std::uint64_t{1} << 20;

// Forgets what the settings file looked like: the next hold reads it again.
void ForgetSeenFile()
{
    SettingsStore& store = Store();
    store.bSeen = false;
    store.bSeenMissing = false;
    store.pSeenFile.reset();
}

// Notes the open settings file as the one the store now stands for.
void NoteSeenFile(std::unique_ptr<CFile> pFile)
{
    SettingsStore& store = Store();
    ForgetSeenFile();
    if (pFile) {
        if (::fstat(pFile->GetReadDescriptor(), &store.seen) != 0)
            return;
        store.pSeenFile = std::move(pFile);
    } else {
        store.bSeenMissing = true;
    }
    store.bSeen = true;
}

// True when the settings file is still the one last read or written by this process.
bool SeenFileUnchanged()
{
    const SettingsStore& store = Store();
    if (!store.bSeen)
        return false;
    struct stat now = {};
    if (::stat(PathFromCString(ActiveFile()).c_str(), &now) != 0)
        return errno == ENOENT && store.bSeenMissing;
    const struct stat& seen = store.seen;
    return !store.bSeenMissing && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino && now.st_size == seen.st_size &&
           now.st_mtim.tv_sec == seen.st_mtim.tv_sec && now.st_mtim.tv_nsec == seen.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == seen.st_ctim.tv_sec && now.st_ctim.tv_nsec == seen.st_ctim.tv_nsec;
}

// Opens a settings file for reading; null when there is none. Throws naming the file when it cannot be a
// settings file.
std::unique_ptr<CFile> OpenSettingsFile(const CString& strPath)
{
    auto pFile = std::make_unique<CFile>();
    CFileException error(CFileException::none, strPath);
    std::uint64_t nBytes = 0;
    if (pFile->OpenInput(strPath, s_nMaxSettingsBytes, &error, &nBytes))
        return pFile;
    switch (error.m_cause) {
    case CFileException::fileNotFound: return nullptr;
    case CFileException::tooLarge:
        throw CEavException(CEavException::FormatText(
            L"settings file %s holds %llu bytes, more than the %llu bytes (1 MB) a settings file may hold; it is not read",
            strPath, static_cast<unsigned long long>(nBytes), static_cast<unsigned long long>(s_nMaxSettingsBytes)));
    case CFileException::notRegularFile:
        throw CEavException(CEavException::FormatText(L"settings %s: /: no regular file, so no JSON text", strPath));
    default:
        if (error.m_lOsError == EISDIR)
            throw CEavException(CEavException::FormatText(L"settings %s: /: a folder, not a file", strPath));
        throw CEavException(CEavException::FormatText(L"settings file %s cannot be read: %s", strPath, error.GetReason()));
    }
}

std::string ReadSettingsText(CFile& file)
{
    try {
        return file.ReadWhole();
    } catch (CFileException* pException) {
        const CString strReason = pException->GetReason();
        pException->Delete();
        throw CEavException(CEavException::FormatText(L"settings file %s cannot be read: %s", file.GetFilePath(), strReason));
    }
}

// Makes a name made or removed in the folder of file last through a crash; a folder that cannot be
// opened or synced only leaves the name to the file system's own time.
void SyncFolderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (const int fdFolder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fdFolder >= 0) {
        ::fsync(fdFolder);
        ::close(fdFolder);
    }
}

// A file rewritten in place holds for a moment a new head over its old tail, and a kill or a crash in that
// moment would leave it so: no JSON, and a job counter to be mended by hand. So before its first byte
// changes, the new text is kept beside it in a copy ("<file>.rewriting"), synced, headed by the new text's
// length and digest and by what identifies the text it replaces: its length, its digest and the digest of
// each of its pages. The copy goes once the file holds the new text and is synced. A copy that is whole
// says that the file may be torn, and the next writer under the hold finishes the rewrite from it, but only
// while the file holds the old text, the new one, or a mix of their pages (which is all a cut-off rewrite
// leaves): a file changed since (a hand edit, or a save through another of its names, a hard link or a bind
// mount, whose counter went on) is not the text the copy was made for, and writing the copy over it would
// lose the edit or wind the counter back; such a copy is dropped and named. A copy that is not whole (cut
// short, or bytes that differ from its head) was being written when the run ended, before the file was
// touched: the file holds its old text, and the copy goes.
constexpr std::string_view s_strRewriteCopyHead = "tarmex settings rewrite ";
constexpr std::string_view s_strRewriteReplaces = " replaces ";
constexpr size_t s_nRewritePage = 4096; // the in-place rewrite writes a page at a time

std::filesystem::path RewriteCopyOf(const std::filesystem::path& file)
{
    std::filesystem::path copy = file;
    copy += ".rewriting";
    return copy;
}

// The copy's head: "tarmex settings rewrite <bytes> <digest> replaces <old bytes> <old digest> <page digests>\n",
// numbers but the byte counts in hex, the page digests separated by commas.
std::string RewriteCopyHead(std::string_view strNew, std::string_view strOld)
{
    char szNumbers[96];
    std::string strHead(s_strRewriteCopyHead);
    std::snprintf(szNumbers, sizeof szNumbers, "%zu %llx", strNew.size(), CDigest::Of(strNew));
    strHead += szNumbers;
    strHead += s_strRewriteReplaces;
    std::snprintf(szNumbers, sizeof szNumbers, "%zu %llx ", strOld.size(), CDigest::Of(strOld));
    strHead += szNumbers;
    for (size_t nAt = 0; nAt < strOld.size(); nAt += s_nRewritePage) {
        std::snprintf(szNumbers, sizeof szNumbers, "%s%llx", nAt == 0 ? "" : ",", CDigest::Of(strOld.substr(nAt, s_nRewritePage)));
        strHead += szNumbers;
    }
    return strHead + "\n";
}

// What a copy beside a settings file is to the reading user.
struct SRewriteCopy
{
    enum class EState
    {
        eNone,      // no copy
        eNotWhole,  // this program's, cut short or with bytes that differ from its head
        eUntrusted, // made by a user this one cannot trust: never read, never removed
        eWhole,     // whole: strText is the text it brings
    };
    EState eState = EState::eNone;
    uid_t idMaker = 0;  // who made the copy, for eUntrusted
    std::string strText;
    // What the text it replaces was; false for a copy of an earlier version, which does not say.
    bool bKnowsReplaced = false;
    size_t nReplacedBytes = 0;
    unsigned long long nReplacedDigest = 0;
    std::vector<unsigned long long> vctReplacedPages;

    // Whether strFile is a file the copy was made over: the old text, the new one, or a rewrite of the one
    // by the other cut off between pages (the new text padded with blanks to the old length, the room taken
    // for a longer one zeros until written).
    bool IsMadeFor(std::string_view strFile) const
    {
        if (strFile == strText)
            return true;
        if (!bKnowsReplaced)
            return false;
        if (strFile.size() == nReplacedBytes && CDigest::Of(strFile) == nReplacedDigest)
            return true;
        const size_t nPadded = std::max(strText.size(), nReplacedBytes);
        if (strFile.size() < nReplacedBytes || strFile.size() > nPadded)
            return false;
        for (size_t nAt = 0; nAt < strFile.size(); nAt += s_nRewritePage) {
            const std::string_view strPage = strFile.substr(nAt, s_nRewritePage);
            // The new text's page, padded.
            bool bNew = true;
            for (size_t i = 0; bNew && i < strPage.size(); ++i)
                bNew = strPage[i] == (nAt + i < strText.size() ? strText[nAt + i] : ' ');
            if (bNew)
                continue;
            // The old text's page, zeros beyond its end.
            const size_t nOldEnd = std::min(nAt + strPage.size(), std::max(nAt, nReplacedBytes));
            if (nAt < nReplacedBytes &&
                (nAt / s_nRewritePage >= vctReplacedPages.size() ||
                 CDigest::Of(strFile.substr(nAt, nOldEnd - nAt)) != vctReplacedPages[nAt / s_nRewritePage]))
                return false;
            if (strFile.substr(nOldEnd, nAt + strPage.size() - nOldEnd).find_first_not_of('\0') != std::string_view::npos)
                return false;
        }
        return true;
    }
};

// Reads "<hex>[,<hex>]..." up to pszEnd into vct; false when it is anything else.
bool ReadPageDigests(const char* psz, const char* pszEnd, std::vector<unsigned long long>& vct)
{
    while (psz < pszEnd) {
        unsigned long long nDigest = 0;
        const auto read = std::from_chars(psz, pszEnd, nDigest, 16);
        if (read.ec != std::errc())
            return false;
        vct.push_back(nDigest);
        psz = read.ptr;
        if (psz < pszEnd && *psz++ != ',')
            return false;
    }
    return true;
}

// The copy beside file. A copy this user, the settings file's owner or the administrator did not make is
// no copy of this program's as far as this user can tell (another user may make files in a shared
// folder): it is never read, and never removed by this user either, for it may be the only whole text of a
// file that its maker's run left torn.
SRewriteCopy ReadRewriteCopy(const std::filesystem::path& file)
{
    SRewriteCopy result;
    const std::filesystem::path copy = RewriteCopyOf(file);
    const int fd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat standing = {};
        if (::lstat(copy.c_str(), &standing) == 0) {
            result.eState = SRewriteCopy::EState::eUntrusted;
            result.idMaker = standing.st_uid;
        }
        return result;
    }
    struct stat status = {};
    struct stat owner = {};
    std::string strCopy;
    const bool bStat = ::fstat(fd, &status) == 0;
    const bool bTrusted = bStat && S_ISREG(status.st_mode) &&
                          (status.st_uid == ::geteuid() || status.st_uid == 0 ||
                           (::stat(file.c_str(), &owner) == 0 && status.st_uid == owner.st_uid));
    // A head names the digest of each page of a text of up to 1 MB: 256 of them.
    const std::uint64_t nMaxCopyBytes = 2 * s_nMaxSettingsBytes + 8192;
    if (bTrusted && static_cast<std::uint64_t>(status.st_size) <= nMaxCopyBytes) {
        strCopy.resize(static_cast<size_t>(status.st_size) + 1); // one more: a copy that grew meanwhile is not whole
        size_t nRead = 0;
        for (ssize_t n = 1; n > 0 && nRead < strCopy.size(); nRead += n > 0 ? static_cast<size_t>(n) : 0)
            while ((n = ::read(fd, strCopy.data() + nRead, strCopy.size() - nRead)) < 0 && errno == EINTR) {
            }
        strCopy.resize(nRead);
    }
    ::close(fd);
    if (!bTrusted) {
        result.eState = SRewriteCopy::EState::eUntrusted;
        result.idMaker = bStat ? status.st_uid : 0;
        return result;
    }
    result.eState = SRewriteCopy::EState::eNotWhole;
    if (strCopy.compare(0, s_strRewriteCopyHead.size(), s_strRewriteCopyHead) != 0)
        return result;
    const size_t nEnd = strCopy.find('\n');
    if (nEnd == std::string::npos)
        return result;
    const char* const pszEnd = strCopy.data() + nEnd;
    const char* pszHead = strCopy.data() + s_strRewriteCopyHead.size();
    unsigned long long nBytes = 0;
    unsigned long long nDigest = 0;
    const auto bytes = std::from_chars(pszHead, pszEnd, nBytes);
    if (bytes.ec != std::errc() || bytes.ptr == pszEnd || *bytes.ptr != ' ')
        return result;
    const auto digest = std::from_chars(bytes.ptr + 1, pszEnd, nDigest, 16);
    if (digest.ec != std::errc())
        return result;
    if (digest.ptr != pszEnd) {
        // "... replaces <old bytes> <old digest> <page digests>"
        if (std::string_view(digest.ptr, static_cast<size_t>(pszEnd - digest.ptr)).substr(0, s_strRewriteReplaces.size()) !=
            s_strRewriteReplaces)
            return result;
        const char* pszOld = digest.ptr + s_strRewriteReplaces.size();
        unsigned long long nOldBytes = 0;
        const auto oldBytes = std::from_chars(pszOld, pszEnd, nOldBytes);
        if (oldBytes.ec != std::errc() || oldBytes.ptr == pszEnd || *oldBytes.ptr != ' ')
            return result;
        const auto oldDigest = std::from_chars(oldBytes.ptr + 1, pszEnd, result.nReplacedDigest, 16);
        if (oldDigest.ec != std::errc() || (oldDigest.ptr != pszEnd && *oldDigest.ptr != ' '))
            return result;
        if (oldDigest.ptr != pszEnd && !ReadPageDigests(oldDigest.ptr + 1, pszEnd, result.vctReplacedPages))
            return result;
        if (result.vctReplacedPages.size() != (nOldBytes + s_nRewritePage - 1) / s_nRewritePage)
            return result;
        result.bKnowsReplaced = true;
        result.nReplacedBytes = static_cast<size_t>(nOldBytes);
    }
    std::string strText = strCopy.substr(nEnd + 1);
    if (strText.size() != nBytes || CDigest::Of(strText) != nDigest)
        return result;
    result.eState = SRewriteCopy::EState::eWhole;
    result.strText = std::move(strText);
    return result;
}

// Removes the copy beside file; answers 0 or the errno of a copy that stays.
int RemoveRewriteCopy(const std::filesystem::path& file)
{
    return ::unlink(RewriteCopyOf(file).c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// Writes strText over the file in place. The room for the new text is taken before a byte changes, so that
// a full disk leaves the old text; a text shorter than the old one is written padded with blanks to the old
// length (blanks after a JSON text are no fault) and cut only then. The text goes out a page at a time:
// a crash leaves a file torn at any page however it was written, and the copy beside it makes every such
// moment one that the next reader mends. Answers 0 or the errno.
int WriteOverInPlace(const std::filesystem::path& file, const std::string& strText)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status = {};
    int iErr = ::fstat(fd, &status) == 0 ? 0 : errno;
    const off_t nSize = static_cast<off_t>(strText.size());
    const off_t nOld = iErr == 0 ? status.st_size : 0;
    if (iErr == 0 && nSize > nOld && ::fallocate(fd, 0, 0, nSize) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        iErr = errno;
    if (iErr == 0) {
        std::string strPadded = strText;
        if (nOld > nSize)
            strPadded.append(static_cast<size_t>(nOld - nSize), ' ');
        constexpr size_t nPage = 4096;
        for (size_t nAt = 0; iErr == 0 && nAt < strPadded.size(); nAt += nPage)
            iErr = CFolderCall::WriteAll(fd, std::string_view(strPadded).substr(nAt, nPage));
    }
    if (iErr == 0 && nOld > nSize && ::ftruncate(fd, nSize) != 0)
        iErr = errno;
    if (iErr == 0 && ::fsync(fd) != 0)
        iErr = errno;
    ::close(fd);
    return iErr;
}

// The bytes file holds now, at most nLimit and one more; none when it cannot be read (*piErr its errno).
std::optional<std::string> ReadBytesOf(const std::filesystem::path& file, size_t nLimit, int* piErr)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *piErr = errno;
        return std::nullopt;
    }
    std::string strBytes(nLimit + 1, '\0');
    size_t nRead = 0;
    for (ssize_t n = 1; n > 0 && nRead < strBytes.size();) {
        n = ::read(fd, strBytes.data() + nRead, strBytes.size() - nRead);
        if (n < 0 && errno == EINTR)
            n = 1;
        else if (n < 0)
            *piErr = errno;
        else
            nRead += static_cast<size_t>(n);
    }
    ::close(fd);
    if (*piErr != 0)
        return std::nullopt;
    strBytes.resize(nRead);
    return strBytes;
}

// What the read of a settings file made of a copy beside it.
struct SCutRewrite
{
    std::optional<std::string> strText; // the text the settings are, when it is not the file's own
    bool bLeft = false;                  // a copy stays: the file may still be torn
    bool bUntrusted = false;             // the copy that stays is one this user does not trust
    uid_t idMaker = 0;                   // its maker, then
};

bool IsSoundSettingsText(const std::string& strText)
{
    try {
        ParseObject(strText, CString());
        return true;
    } catch (CEavException&) {
        return false;
    }
}

// The settings text of file when a rewrite in place was cut off: the whole copy's text, the rewrite
// finished from it when bMayFinish (the hold is this process's alone and the user may write the file).
// Only over the text the copy was made for: over a file changed since, the copy is dropped and named when
// bMayFinish, and the file read as it stands. A copy that is not whole is removed when bMayFinish; a copy
// this user does not trust is left as it is.
SCutRewrite TextOfCutRewrite(const std::filesystem::path& file, const CString& strFile, bool bMayFinish)
{
    SCutRewrite cut;
    const SRewriteCopy copy = ReadRewriteCopy(file);
    switch (copy.eState) {
    case SRewriteCopy::EState::eNone: return cut;
    case SRewriteCopy::EState::eUntrusted:
        cut.bLeft = true;
        cut.bUntrusted = true;
        cut.idMaker = copy.idMaker;
        return cut;
    case SRewriteCopy::EState::eNotWhole:
        if (bMayFinish && RemoveRewriteCopy(file) == 0)
            SyncFolderOf(file);
        return cut;
    case SRewriteCopy::EState::eWhole: break;
    }
    int iErr = 0;
    const std::optional<std::string> strFileText = ReadBytesOf(file, 2 * static_cast<size_t>(s_nMaxSettingsBytes), &iErr);
    // A copy of a file removed since would override the file the next save makes; a copy over a file that
    // cannot be read now is kept for a run that can.
    const bool bGone = !strFileText && iErr == ENOENT;
    // A copy of an earlier version does not say what it replaces: it is trusted only over a file that no
    // longer reads as settings.
    const bool bMadeFor = strFileText && (copy.bKnowsReplaced ? copy.IsMadeFor(*strFileText) : !IsSoundSettingsText(*strFileText));
    if (!bGone && (bMadeFor || !strFileText)) {
        cut.strText = copy.strText;
        cut.bLeft = true;
        if (bMayFinish && strFileText && WriteOverInPlace(file, copy.strText) == 0 && RemoveRewriteCopy(file) == 0) {
            cut.bLeft = false;
            SyncFolderOf(file);
        }
        return cut;
    }
    if (!bMayFinish) {
        cut.bLeft = !bGone;
        return cut;
    }
    if (RemoveRewriteCopy(file) != 0) {
        cut.bLeft = true;
        return cut;
    }
    SyncFolderOf(file);
    if (!bGone) {
        std::fprintf(stderr,
                     "tarmex: settings file %s holds another text than the one the copy %s of a save cut off earlier was made "
                     "over (it was changed since, by hand or through another of its names); the copy was removed and the file "
                     "is read as it stands\n",
                     EscapeControlText(strFile.ToUtf8()).c_str(), EscapeControlText(RewriteCopyOf(file).string()).c_str());
        std::fflush(stderr);
    }
    return cut;
}

// The settings as the file holds them now: the user's file, else the product's bundled defaults. A rewrite
// in place that was cut off is read from its copy, and finished when bMayFinish (see TextOfCutRewrite). A
// torn file beside a copy this user cannot trust is refused naming both: only a run that may trust the copy
// mends it.
json ReadSettingsFile(bool bMayFinish)
{
    SettingsStore& store = Store();
    const CString strFile = ActiveFile();
    const SCutRewrite cut = TextOfCutRewrite(ActiveResolvedFile(), strFile, bMayFinish);
    std::unique_ptr<CFile> pFile = OpenSettingsFile(strFile);
    json root = json::object();
    if (pFile) {
        const std::string strText = cut.strText ? *cut.strText : ReadSettingsText(*pFile);
        try {
            root = ParseObject(strText, strFile);
        } catch (CEavException& e) {
            if (!cut.bUntrusted)
                throw;
            struct stat owner = {};
            const long lOwner = ::stat(ActiveResolvedFile().c_str(), &owner) == 0 ? static_cast<long>(owner.st_uid) : -1L;
            throw CEavException(CEavException::FormatText(
                L"%s; the file is torn by a save cut off in the middle, and the copy %s that finishes that save was made by "
                L"user %ld, whom this run does not trust: a run of that user, of the file's owner (user %ld) or of the "
                L"administrator mends the file; the file and the copy are left as they are",
                e.GetText(), CStringFromPath(RewriteCopyOf(ActiveResolvedFile())), static_cast<long>(cut.idMaker), lOwner));
        }
        NoteForm(strText);
        // A file that may still be torn is read again by the next hold, which may finish it.
        if (cut.bLeft)
            ForgetSeenFile();
        else
            NoteSeenFile(std::move(pFile));
    } else {
        NoteSeenFile(nullptr);
        store.iIndent = 2;
        store.chIndent = ' ';
        store.bFinalNewline = true;
        // Without a settings file of the user's, the product starts from its bundled defaults; the
        // first write then creates the user's file.
        if (store.strChosenFile.IsEmpty()) {
            const CString strDefaults = CStringFromPath(PathFromCString(GetDataDirectory()) / "settings" / "tarmex.json");
            if (std::unique_ptr<CFile> pDefaults = OpenSettingsFile(strDefaults))
                root = ParseObject(ReadSettingsText(*pDefaults), strDefaults);
        }
    }
    return root;
}

class CStoreLock;
void ReadUnderHold();

json& LoadedRoot()
{
    SettingsStore& store = Store();
    if (!store.bLoaded) {
        try {
            store.root = ReadSettingsFile(false);
        } catch (CEavException&) {
            // A file shared by a hard link or with another user is rewritten in place under the hold, and
            // a read without the hold may meet it half written: it is read again under the hold, whose
            // fault, if any, is the one told.
            struct stat status = {};
            const bool bShared = ::stat(ActiveResolvedFile().c_str(), &status) == 0 &&
                                 (status.st_nlink > 1 || status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0);
            if (!bShared)
                throw;
            ReadUnderHold();
            return store.root;
        }
        store.bLoaded = true;
        ApplyTraceTarget();
    }
    return store.root;
}

// A lock file beside a settings file holds nothing; a larger one was not made by this program.
constexpr std::uint64_t s_nMaxLockBesideBytes = 4096;

// The lock of a settings file that does not exist yet, beside the name it will have. Opened without
// following a link and only as a regular file of that folder: a link planted there makes nothing and
// opens nothing elsewhere. Answers the open descriptor; throws naming the file when there is none.
int OpenLockBeside(const CString& strFile, const std::filesystem::path& path)
{
    std::filesystem::path lock = path;
    lock += ".lock";
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    int iErr = 0;
    int fd = -1;
    if (const int fdFolder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fdFolder < 0) {
        iErr = errno;
    } else {
        fd = CFileLockWait::OpenLockFile(fdFolder, lock.filename().string(), true, s_nMaxLockBesideBytes, &iErr);
        ::close(fdFolder);
    }
    if (fd >= 0)
        return fd;
    if (iErr == EFBIG)
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: its lock %s is a file larger than a lock file of this program grows, which is "
            L"not used; nothing was made",
            strFile, CStringFromPath(lock)));
    if (iErr == ELOOP || iErr == EISDIR)
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: its lock %s is no regular file (a link, a folder or a device), which is "
            L"not followed; nothing was made",
            strFile, CStringFromPath(lock)));
    const bool bNoFolder = iErr == ENOENT && path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ec);
    throw CEavException(CEavException::FormatText(L"settings file %s cannot be written: its lock %s cannot be made (%S%s)", strFile,
                                                  CStringFromPath(lock), std::strerror(iErr),
                                                  bNoFolder ? L": its folder cannot be made" : L""));
}

// Holds the settings file against every other process that uses it while a value is read, changed
// and saved, and reads the file afresh first: two processes that advance the same counter never both
// take the same value, and a save never writes back another process's older values. The lock is a file
// lock on the settings file itself, so every name that reaches the file (a symbolic link, a hard link, a
// folder reached through a link) meets the same lock, and the system lets it go when the holder ends.
// A save replaces the file by a new one, which is locked before it takes the name; a waiter that gets
// the lock of a file no longer under the name tries again with the file that is. A file not made yet
// has nothing to lock: its lock is "<file>.lock" beside it until a save makes it. Nests within one
// process; an in-memory store needs no lock.
class CStoreLock
{
public:
    CStoreLock()
    {
        SettingsStore& store = Store();
        if (store.bInMemory)
            return;
        m_bCounted = true;
        if (store.iLockDepth++ > 0)
            return;
        try {
            Take();
            // Read afresh only when another process changed the file since this one read or wrote it.
            const bool bFirst = !store.bLoaded;
            if (bFirst || !SeenFileUnchanged())
                store.root = ReadSettingsFile(!store.bHeldShared);
            store.bLoaded = true;
            if (bFirst)
                ApplyTraceTarget();
        } catch (...) {
            Release();
            throw;
        }
    }
    ~CStoreLock() { Release(); }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

private:
    static void Take()
    {
        SettingsStore& store = Store();
        const CString strFile = ActiveFile();
        const std::filesystem::path path = ActiveResolvedFile();
        // Each new try follows a save of another process: the file under the name changed meanwhile. The
        // tries are one wait, within one bound.
        CFileLockWait::SSpan span;
        for (int iTry = 0;; ++iTry) {
            // Opened for writing where this user may write the file: a network file system takes an
            // exclusive lock only on such a descriptor. A user who may only read it never saves it; a shared
            // lock of the same file, which such a descriptor takes, keeps a writer's in-place rewrite from
            // being read half done.
            bool bShared = false;
            int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR || errno == ETXTBSY)) {
                fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                bShared = fd >= 0;
            }
            const bool bFile = fd >= 0;
            if (!bFile && errno == ELOOP)
                throw CEavException(CEavException::FormatText(
                    L"settings file %s cannot be read: the name leads to no file the system can open any more (a link to a "
                    L"file deleted or replaced since, such as /proc/self/fd/N of a file saved meanwhile, or a loop of links); "
                    L"give the settings file by its own name",
                    strFile));
            if (!bFile && errno != ENOENT)
                throw CEavException(
                    CEavException::FormatText(L"settings file %s cannot be read: %S", strFile, std::strerror(errno)));
            if (!bFile)
                fd = OpenLockBeside(strFile, path);
            long lHolder = 0;
            if (!CFileLockWait::Lock(fd, L"settings file " + strFile, &lHolder, bShared, &span)) {
                ::close(fd);
                throw CEavException(CFileLockWait::DescribeRefusal(L"settings file " + strFile, CFileLockWait::DescribeHolder(lHolder),
                                                                   L"nothing was written"));
            }
            struct stat held = {};
            struct stat now = {};
            const bool bNow = ::lstat(path.c_str(), &now) == 0;
            const bool bStill = bFile ? bNow && ::fstat(fd, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino
                                      : !bNow && errno == ENOENT;
            // A file bound onto its name (a container's way to share it) that was replaced under another of its
            // names: the name holds a file that no folder lists any more, whose counter is no longer shared.
            if (bStill && bFile && held.st_nlink == 0) {
                ::close(fd);
                throw CEavException(CEavException::FormatText(
                    L"settings file %s cannot be used: the file under this name was replaced under another of its names "
                    L"(a file bound onto this name, as a container shares it, and saved through the other name), so its "
                    L"values and job numbers are no longer shared; bind the file anew, or give its folder instead",
                    strFile));
            }
            if (bStill || iTry >= 1000) {
                store.fdLock = fd;
                store.bHeldShared = bShared;
                return;
            }
            ::close(fd);
        }
    }

    void Release() noexcept
    {
        SettingsStore& store = Store();
        if (!m_bCounted)
            return;
        m_bCounted = false;
        if (--store.iLockDepth > 0)
            return;
        // Closing lets the locks go.
        for (int fd : store.vctMadeLocks)
            ::close(fd);
        store.vctMadeLocks.clear();
        if (store.fdLock >= 0)
            ::close(store.fdLock);
        store.fdLock = -1;
    }

    bool m_bCounted = false;
};

void ReadUnderHold()
{
    const CStoreLock lock; // reads the file afresh
}

// A file the user may not write, or one whose mode lets nobody write it (which is how a user marks a
// file read-only, and which even an administrator's run must respect), is left as it is.
bool IsReadOnly(const std::filesystem::path& path, const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// Whether the file is bound onto a name as a mount (a container's way to share a settings file), under any
// name this process's mounts show: a new file renamed over one of its names would leave the others with the
// old file, and two names would count job numbers apart.
bool IsMountedAnywhere(const struct stat& status)
{
    std::ifstream mounts("/proc/self/mountinfo");
    std::string strLine;
    char szDevice[32];
    std::snprintf(szDevice, sizeof szDevice, "%u:%u", major(status.st_dev), minor(status.st_dev));
    while (std::getline(mounts, strLine)) {
        // "36 35 98:0 /mnt1 /mnt2 rw ...": the third field is the device, the fifth the mount point, whose
        // blanks and backslashes stand as octal escapes.
        std::istringstream line(strLine);
        std::string strId, strParent, strDevice, strRoot, strPoint;
        if (!(line >> strId >> strParent >> strDevice >> strRoot >> strPoint) || strDevice != szDevice)
            continue;
        std::string strPath;
        for (size_t i = 0; i < strPoint.size(); ++i) {
            if (strPoint[i] == '\\' && i + 3 < strPoint.size() && std::isdigit(static_cast<unsigned char>(strPoint[i + 1]))) {
                strPath += static_cast<char>(std::stoi(strPoint.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                strPath += strPoint[i];
            }
        }
        struct stat point = {};
        if (::lstat(strPath.c_str(), &point) == 0 && S_ISREG(point.st_mode) && point.st_dev == status.st_dev && point.st_ino == status.st_ino)
            return true;
    }
    return false;
}

// The settings as a save writes them: in the form the file was read in, else compact when that form
// with nGrowth more bytes would take the file beyond what its reader takes.
std::string SettingsText(std::uint64_t nGrowth)
{
    const SettingsStore& store = Store();
    std::string strText = store.root.dump(store.iIndent, store.chIndent);
    if (store.iIndent < 0 && store.bSpaced)
        strText = Spaced(strText);
    if (strText.size() + 1 + nGrowth > s_nMaxSettingsBytes)
        strText = store.root.dump();
    if (store.bFinalNewline)
        strText += '\n';
    return strText;
}

// How a save writes the settings file. A file that another name shares (a hard link) or that belongs to
// another user or group than a new file of this run would is rewritten in place under the hold: a new
// file renamed over it would leave the other name with the old content, or take the file from its owner.
// Any other file is replaced whole by a new one in its own folder.
struct SSavePlan
{
    CString strFile;              // as the user named it
    std::filesystem::path file;   // the file itself, its links followed
    bool bExists = false;
    struct stat status = {};
    bool bInPlace = false;
    std::string strText;
};

// The plan of saving the store now. Throws CEavException naming the file when the save would be refused:
// a file that may not be written, a folder in which no new file may be made, or a text of more than
// s_nMaxSettingsBytes less nGrowth bytes (room for values still to be recorded).
SSavePlan PlanSave(std::uint64_t nGrowth)
{
    SSavePlan plan;
    plan.strFile = ActiveFile();
    plan.file = ActiveResolvedFile();
    plan.bExists = ::stat(plan.file.c_str(), &plan.status) == 0;
    if (plan.bExists && IsReadOnly(plan.file, plan.status))
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: it is read-only, and it stays as it is", plan.strFile));
    // A copy of a rewrite cut off earlier that the hold's read could not finish stays until a rewrite in
    // place replaces it: a file renamed over the name, the copy removed after, would leave a moment in which
    // the copy's older text is what a reader takes.
    struct stat copy = {};
    plan.bInPlace = plan.bExists && (plan.status.st_nlink > 1 || (plan.status.st_uid != ::geteuid() && ::geteuid() != 0) ||
                                     IsMountedAnywhere(plan.status) || ::lstat(RewriteCopyOf(plan.file).c_str(), &copy) == 0);
    if (!plan.bInPlace) {
        const std::filesystem::path folder = plan.file.has_parent_path() ? plan.file.parent_path() : std::filesystem::path(".");
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            throw CEavException(CEavException::FormatText(L"settings file %s cannot be written: no file may be made in its folder %s (%S)",
                                                          plan.strFile, CStringFromPath(folder), std::strerror(errno)));
    }
    plan.strText = SettingsText(nGrowth);
    if (plan.strText.size() + nGrowth > s_nMaxSettingsBytes)
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: it would hold %llu bytes, and a settings file may hold %llu bytes (1 MB); "
            L"it stays as it is",
            plan.strFile, static_cast<unsigned long long>(plan.strText.size() + nGrowth),
            static_cast<unsigned long long>(s_nMaxSettingsBytes)));
    return plan;
}

// Rewrites the file in place, its new text first kept whole in the copy beside it (see RewriteCopyOf), so
// that a kill or a crash at any moment leaves a file that reads as its old or its new text. The copy itself
// is made under a temporary name and renamed onto its name, so that a copy left by an earlier cut-off
// rewrite stands whole until this one's does. A folder in which this user may make no file (a shared file
// in another user's folder) keeps no copy, and the file is rewritten as it can be; but never beside a copy
// of this user's that stays, whose older text a later reader would take. A copy of another user's that this
// one cannot trust is neither replaced nor removed: it names the text it was made over, which this rewrite
// changes, so its maker's next run drops it.
void RewriteInPlace(const SSavePlan& plan)
{
    const std::filesystem::path copy = RewriteCopyOf(plan.file);
    const CString strCopy = CStringFromPath(copy);
    // A copy that cannot be made is this save's failure, told by the file it could not save.
    auto fail = [&](int iErr, const wchar_t* pszStep) {
        CFileException::ThrowWithReason(
            iErr, plan.strFile,
            CEavException::FormatText(L"%S (its new text could not be %s the copy %s first); it stays as it was",
                                      std::strerror(iErr), pszStep, strCopy));
    };
    int fdCopy = -1;
    std::filesystem::path temp;
    if (ReadRewriteCopy(plan.file).eState != SRewriteCopy::EState::eUntrusted) {
        temp = PathFromCString(CAtomicFile::MakeTemporaryPath(strCopy));
        fdCopy = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, plan.status.st_mode & 0666);
        if (fdCopy < 0) {
            const int iErr = errno;
            struct stat standing = {};
            if ((iErr != EACCES && iErr != EPERM && iErr != EROFS) || ::lstat(copy.c_str(), &standing) == 0)
                fail(iErr, L"kept in");
        }
    }
    if (fdCopy >= 0) {
        int iErr = 0;
        const std::optional<std::string> strOld = ReadBytesOf(plan.file, static_cast<size_t>(s_nMaxSettingsBytes), &iErr);
        if (strOld && strOld->size() > s_nMaxSettingsBytes)
            iErr = EFBIG;
        if (iErr == 0)
            iErr = CFolderCall::WriteAll(fdCopy, RewriteCopyHead(plan.strText, *strOld) + plan.strText);
        if (iErr == 0 && ::fsync(fdCopy) != 0)
            iErr = errno;
        ::close(fdCopy);
        if (iErr == 0 && ::rename(temp.c_str(), copy.c_str()) != 0)
            iErr = errno;
        if (iErr != 0) {
            ::unlink(temp.c_str());
            fail(iErr, L"kept whole in");
        }
        SyncFolderOf(copy);
    }
    if (const int iErr = WriteOverInPlace(plan.file, plan.strText); iErr != 0)
        CFileException::ThrowErrno(iErr, plan.strFile); // the copy stays: the file may be torn
    // A copy that stays is whole and holds what the file holds: the next hold finishes it to the same text.
    if (fdCopy >= 0 && RemoveRewriteCopy(plan.file) == 0)
        SyncFolderOf(copy);
}

// Replaces the file by a new one in its own folder, its mode, owner and group kept; answers false, having
// changed nothing, when the new file cannot be given the old one's owner and group or cannot take the name
// (a mount point). The new file is
// locked before it takes the name, so the hold goes on with it. The old file is replaced by one rename
// and never linked aside: a kill leaves the old file or the new one, and at most the temporary file,
// which the next save removes.
bool ReplaceWhole(const SSavePlan& plan)
{
    const CString strTarget = CStringFromPath(plan.file);
    const std::filesystem::path temp = PathFromCString(CAtomicFile::MakeTemporaryPath(strTarget));
    // Only this run's own new file: nothing that stands under that name is opened.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, plan.bExists ? 0600 : 0666);
    if (fd < 0)
        CFileException::ThrowErrno(errno, plan.strFile);
    auto discard = [&](int iErr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return iErr;
    };
    if (plan.bExists) {
        // Set before a byte is written: a file only its owner may read stays so.
        struct stat made = {};
        if (::fstat(fd, &made) == 0 && (made.st_uid != plan.status.st_uid || made.st_gid != plan.status.st_gid) &&
            ::fchown(fd, plan.status.st_uid, plan.status.st_gid) != 0) {
            discard(0);
            return false;
        }
        ::fchmod(fd, plan.status.st_mode & 07777);
    }
    int iErr = CFileLockWait::TryLock(fd);
    if (iErr != 0 && iErr != EWOULDBLOCK) {
        CFileLockWait::TellRefusedLock(fd, L"settings file " + plan.strFile, iErr, CStringFromPath(plan.file));
        iErr = 0; // a file system without locks, where the hold itself is unguarded
    }
    if (iErr == 0)
        iErr = CFolderCall::WriteAll(fd, plan.strText);
    if (iErr == 0 && ::fsync(fd) != 0)
        iErr = errno;
    if (iErr == 0 && ::rename(temp.c_str(), plan.file.c_str()) != 0)
        iErr = errno;
    // A file that is a mount point (a container's settings file, bound in from the user's) cannot be
    // renamed over: it is rewritten in place as a shared file is.
    if (iErr == EBUSY) {
        discard(0);
        return false;
    }
    if (iErr != 0)
        CFileException::ThrowErrno(discard(iErr), plan.strFile);
    Store().vctMadeLocks.push_back(fd);
    // The new name is on the disk before the job that took a number from it makes its files.
    SyncFolderOf(plan.file);
    return true;
}

// Saves the store. With bOnlyWhenWritable a file that may not be written is left alone without a word
// (a default stored on a read keeps to memory); otherwise it is refused by name.
void SaveStore(bool bOnlyWhenWritable = false)
{
    SettingsStore& store = Store();
    if (store.bInMemory)
        return;
    // A run killed while it saved left its temporary file (or, in earlier versions, the old file linked
    // aside, a second name that would make every later save one in place); it goes once that run has
    // ended, whichever way this save writes.
    CAtomicFile::RemoveAbandonedFor(CStringFromPath(ActiveResolvedFile()));
    CAtomicFile::RemoveAbandonedFor(CStringFromPath(RewriteCopyOf(ActiveResolvedFile())));
    SSavePlan plan;
    try {
        plan = PlanSave(0);
    } catch (CEavException&) {
        ForgetSeenFile(); // the next hold reads the file, not what this process failed to save
        if (bOnlyWhenWritable)
            return;
        throw;
    }
    try {
        std::error_code ec;
        if (plan.file.has_parent_path())
            std::filesystem::create_directories(plan.file.parent_path(), ec);
        // A copy of a rewrite beside a file removed since is of nothing: left, a reader would take its text
        // over the file this save makes.
        const bool bOwnCopy = ReadRewriteCopy(plan.file).eState != SRewriteCopy::EState::eUntrusted;
        if (const int iErr = plan.bExists || !bOwnCopy ? 0 : RemoveRewriteCopy(plan.file); iErr != 0)
            CFileException::ThrowErrno(iErr, CStringFromPath(RewriteCopyOf(plan.file)));
        if (plan.bInPlace || !ReplaceWhole(plan))
            RewriteInPlace(plan);
    } catch (CFileException* pException) {
        ForgetSeenFile();
        const CString strMessage = pException->GetMessage();
        pException->Delete();
        throw CEavException(CEavException::FormatText(L"settings file cannot be written: %s", strMessage));
    }
    // Under the hold no other process of ours writes: the file there now is the one just written.
    auto pWritten = std::make_unique<CFile>();
    if (pWritten->OpenInput(plan.strFile, s_nMaxSettingsBytes))
        NoteSeenFile(std::move(pWritten));
    else
        ForgetSeenFile();
}

std::vector<CString> SplitPath(const CString& strPath)
{
    std::vector<CString> vctParts;
    CString strPart;
    for (int i = 0; i <= strPath.GetLength(); ++i) {
        const wchar_t ch = i < strPath.GetLength() ? strPath[i] : L'\\';
        if (ch == L'\\' || ch == L'/') {
            if (!strPart.Trim().IsEmpty())
                vctParts.push_back(strPart);
            strPart.Empty();
        } else {
            strPart += ch;
        }
    }
    return vctParts;
}

// The member of an object named strName: the exact spelling first, else one that differs in case only.
json::iterator FindMember(json& object, const CString& strName)
{
    const std::string strExact = strName.ToUtf8();
    if (auto it = object.find(strExact); it != object.end())
        return it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (CString::FromUtf8(it.key()).CompareNoCase(strName) == 0)
            return it;
    return object.end();
}

// The key object of a path; null when it is missing and bCreate is false.
json* FindKey(const CString& strPath, bool bCreate)
{
    json* pNode = &LoadedRoot();
    for (const CString& strPart : SplitPath(strPath)) {
        auto it = FindMember(*pNode, strPart);
        if (it == pNode->end()) {
            if (!bCreate)
                return nullptr;
            pNode = &((*pNode)[strPart.ToUtf8()] = json::object());
        } else if (it->is_object()) {
            pNode = &*it;
        } else {
            return nullptr; // a value stands where a key is asked for
        }
    }
    return pNode;
}

CString NormalisedPath(const CString& strPath)
{
    CString str;
    for (const CString& strPart : SplitPath(strPath))
        str += (str.IsEmpty() ? CString() : CString(L"\\")) + strPart;
    return str;
}

} // namespace

bool EavSettings::Open(const CString& strPath, bool bCreate)
{
    m_strPath.Empty();
    const CString strNormalised = NormalisedPath(strPath);
    if (strNormalised.IsEmpty())
        return false;
    if (!FindKey(strNormalised, bCreate))
        return false;
    m_strPath = strNormalised;
    return true;
}

namespace {

json& OpenKeyOf(const CString& strPath, const CString& strName)
{
    if (strPath.IsEmpty())
        throw CEavException(CEavException::FormatText(L"settings: no key is open to access value %s", strName));
    json* pKey = FindKey(strPath, true);
    if (!pKey)
        throw CEavException(CEavException::FormatText(L"settings: key %s is no longer a key", strPath));
    return *pKey;
}

// The value of a read; null when it is missing and was not created.
json* ValueForRead(const CString& strPath, const CString& strName, bool bCreate, const json& defaultValue)
{
    {
        json& key = OpenKeyOf(strPath, strName);
        auto it = FindMember(key, strName);
        if (it != key.end())
            return &*it;
        if (!bCreate)
            throw CEavException(CEavException::FormatText(L"settings: value %s of key %s does not exist", strName, strPath));
    }
    const CStoreLock lock;
    json& key = OpenKeyOf(strPath, strName);
    if (auto it = FindMember(key, strName); it != key.end())
        return &*it; // another process stored it meanwhile
    key[strName.ToUtf8()] = defaultValue;
    SaveStore(true);
    return &key[strName.ToUtf8()];
}

[[noreturn]] void ThrowWrongKind(const CString& strPath, const CString& strName, const wchar_t* pszKind)
{
    // The file is named: the user has to find the value to mend it.
    throw CEavException(CEavException::FormatText(L"%s: value %s of key %s is not %s", EavSettings::DescribeStore(),
                                                  strName, strPath, pszKind));
}

} // namespace

long EavSettings::GetValueAsLong(const CString& strName, bool bCreate, long lDefault)
{
    const json& value = *ValueForRead(m_strPath, strName, bCreate, json(lDefault));
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(LONG_MAX))
        ThrowWrongKind(m_strPath, strName, L"a whole number within range");
    if (value.is_number_integer())
        return value.get<long>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.2e18)
            return static_cast<long>(d);
        ThrowWrongKind(m_strPath, strName, L"a whole number");
    }
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string str = value.get<std::string>();
        char* pEnd = nullptr;
        errno = 0;
        const long l = std::strtol(str.c_str(), &pEnd, 10);
        while (pEnd && (*pEnd == ' ' || *pEnd == '\t'))
            ++pEnd;
        if (!str.empty() && pEnd && *pEnd == '\0' && errno == 0)
            return l;
    }
    ThrowWrongKind(m_strPath, strName, L"a whole number");
}

CString EavSettings::GetValueAsString(const CString& strName, bool bCreate, const wchar_t* pszDefault)
{
    const json& value = *ValueForRead(m_strPath, strName, bCreate, json(CString(pszDefault).ToUtf8()));
    if (value.is_string())
        return CString::FromUtf8(value.get<std::string>());
    if (value.is_number_integer())
        return CString(std::to_wstring(value.get<long long>()));
    if (value.is_number_float()) {
        std::ostringstream out;
        out << value;
        return CString::FromUtf8(out.str());
    }
    ThrowWrongKind(m_strPath, strName, L"a text");
}

double EavSettings::GetValueAsDouble(const CString& strName, bool bCreate, double dDefault)
{
    const json& value = *ValueForRead(m_strPath, strName, bCreate, json(dDefault));
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        // A number written as text reads with "." in every locale.
        const std::string& str = value.get_ref<const std::string&>();
        const char* pFirst = str.data();
        const char* pLast = str.data() + str.size();
        while (pFirst != pLast && (*pFirst == ' ' || *pFirst == '\t'))
            ++pFirst;
        pFirst += pFirst != pLast && *pFirst == '+' ? 1 : 0;
        double d = 0.0;
        const std::from_chars_result result = std::from_chars(pFirst, pLast, d);
        if (result.ec == std::errc() && result.ptr == pLast)
            return d;
    }
    ThrowWrongKind(m_strPath, strName, L"a number");
}

bool EavSettings::HasValue(const CString& strName) const
{
    if (m_strPath.IsEmpty())
        return false;
    json* pKey = FindKey(m_strPath, false);
    if (!pKey)
        return false;
    auto it = FindMember(*pKey, strName);
    return it != pKey->end() && !it->is_object();
}

namespace {

void StoreValue(const CString& strPath, const CString& strName, json value)
{
    const CStoreLock lock;
    json& key = OpenKeyOf(strPath, strName);
    auto it = FindMember(key, strName);
    if (it != key.end()) {
        if (*it == value)
            return; // nothing changes, so nothing is written
        *it = std::move(value); // keeps the spelling the file has
    } else {
        key[strName.ToUtf8()] = std::move(value);
    }
    SaveStore();
}

} // namespace

void EavSettings::SetValue(const CString& strName, long lValue) { StoreValue(m_strPath, strName, json(lValue)); }

void EavSettings::SetValue(const CString& strName, const CString& strValue)
{
    StoreValue(m_strPath, strName, json(strValue.ToUtf8()));
}

void EavSettings::SetValue(const CString& strName, double dValue)
{
    if (!std::isfinite(dValue))
        throw CEavException(CEavException::FormatText(L"settings: value %s cannot hold %f", strName, dValue));
    StoreValue(m_strPath, strName, json(dValue));
}

bool EavSettings::DeleteValue(const CString& strName)
{
    const CStoreLock lock;
    json& key = OpenKeyOf(m_strPath, strName);
    auto it = FindMember(key, strName);
    if (it == key.end() || it->is_object())
        return false;
    key.erase(it);
    SaveStore();
    return true;
}

void EavSettings::RunExclusive(const std::function<void()>& fnWork)
{
    const CStoreLock lock;
    fnWork();
}

void EavSettings::CheckSavable(std::uint64_t nGrowth)
{
    const CStoreLock lock;
    if (!Store().bInMemory)
        PlanSave(nGrowth);
}

CString EavSettings::GetCompanyPath() { return L"Company"; }

CString EavSettings::GetProductPath() { return L"Company\\Product"; }

void EavSettings::SetSettingsFile(const CString& strPath)
{
    SettingsStore& store = Store();
    store.strChosenFile = strPath;
    // A name that stands for an open descriptor (/proc/self/fd/3, /dev/fd/3) leads to the old file once a
    // save of this run replaced it: it is resolved once, now, to the file it names.
    const std::string strName = strPath.ToUtf8();
    const bool bDescriptorName = strName.rfind("/proc/", 0) == 0 ? strName.find("/fd/") != std::string::npos : strName.rfind("/dev/fd/", 0) == 0;
    if (bDescriptorName) {
        std::error_code ec;
        const std::filesystem::path resolved = std::filesystem::canonical(PathFromCString(strPath), ec);
        if (!ec)
            store.strChosenFile = CStringFromPath(resolved);
    }
    store.bInMemory = false;
    store.bLoaded = false;
    store.root = json::object();
    ForgetSeenFile();
}

CString EavSettings::GetSettingsFile() { return ActiveFile(); }

CString EavSettings::DescribeStore()
{
    const CString strFile = ActiveFile();
    return strFile.IsEmpty() ? CString(L"settings") : L"settings file " + strFile;
}

void EavSettings::LoadFromJson(std::string_view strJson)
{
    json root = ParseObject(std::string(strJson), L"(text)");
    SettingsStore& store = Store();
    store.root = std::move(root);
    store.bInMemory = true;
    store.bLoaded = true;
    ForgetSeenFile();
    ApplyTraceTarget();
}

std::string EavSettings::SaveToJson() { return LoadedRoot().dump(2); }

void EavSettings::Reset()
{
    SettingsStore& store = Store();
    store.root = json::object();
    store.bLoaded = false;
    store.bInMemory = false;
    ForgetSeenFile();
}
