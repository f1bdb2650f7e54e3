#include "eav/SettingsRewrite.h"

#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/FileException.h"
#include "afx/FolderCall.h"
#include "afx/FileWriters.h"
#include "afx/Path.h"
#include "eav/EavException.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsRewrite
{

// Makes a name made or removed in the folder of file last through a crash; a folder that cannot be
// opened or synced only leaves the name to the file system's own time.
void SyncFolderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (const int fdFolder = CFolderCall::OpenHeld(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); fdFolder >= 0) {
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

SRewriteCopy JudgeRewriteCopy(const std::string& strCopy);

// The copy beside file, judged by who could have made it. Only a user who could have written the settings
// file can have left a copy of a save of it: that user's copy is read and used as this user's own would be
// (it brings nothing that user could not have written into the file itself), so the file's owner and the
// administrator mend a file another user's save tore. Anything else under the copy's name (a copy of a user
// who could not have written the file, planted in a shared folder; a link, a FIFO) says nothing of the file:
// it is never read, never removed by a read, and the file is read as it stands.
SRewriteCopy ReadRewriteCopy(const std::filesystem::path& file)
{
    SRewriteCopy result;
    const std::filesystem::path copy = RewriteCopyOf(file);
    const int fd = CFolderCall::OpenHeld(copy, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int iErr = errno;
        struct stat standing = {};
        if (CFolderCall::LStatHeld(copy, standing) == 0) {
            result.eState = SRewriteCopy::EState::eUntrusted;
            result.strWhyUntrusted = S_ISLNK(standing.st_mode) ? "it is a link"
                                                                : std::string("it cannot be opened (") + std::strerror(iErr) + ")";
        }
        return result;
    }
    struct stat status = {};
    SWriteRights target;
    std::string strCopy;
    const bool bStat = ::fstat(fd, &status) == 0;
    const bool bTarget = WriteRightsOf(file, target);
    const bool bRegular = bStat && S_ISREG(status.st_mode);
    // A copy beside a file removed since is judged by its maker alone: this user's or the administrator's.
    const bool bTrusted = bRegular && MayHaveWritten(status, bTarget ? &target : nullptr);
    // A head names the digest of each page of a text of up to 1 MB: 256 of them.
    const std::uint64_t nMaxCopyBytes = 2 * s_nMaxSettingsBytes + 8192;
    if (bTrusted && static_cast<std::uint64_t>(status.st_size) <= nMaxCopyBytes) {
        // One byte more than it held when looked at: a copy that grew meanwhile is not whole. A read that
        // fails leaves what came, which the copy's digests then find short.
        CFolderCall::ReadOpen(fd, static_cast<size_t>(status.st_size), strCopy);
    }
    ::close(fd);
    if (!bTrusted) {
        result.eState = SRewriteCopy::EState::eUntrusted;
        result.strWhyUntrusted = !bRegular ? std::string("it is no regular file")
                                           : NotFromAWriterText(status, file, bTarget ? &target : nullptr);
        return result;
    }
    return JudgeRewriteCopy(strCopy);
}

// What the bytes of a copy are: whole (its head and text agree) or not.
SRewriteCopy JudgeRewriteCopy(const std::string& strCopy)
{
    SRewriteCopy result;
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
    return CFolderCall::UnlinkHeld(RewriteCopyOf(file)) == 0 || errno == ENOENT ? 0 : errno;
}

// Writes strText over the file in place. The room for the new text is taken before a byte changes, so that
// a full disk leaves the old text; a text shorter than the old one is written padded with blanks to the old
// length (blanks after a JSON text are no fault) and cut only then. The text goes out a page at a time:
// a crash leaves a file torn at any page however it was written, and the copy beside it makes every such
// moment one that the next reader mends. Answers 0 or the errno.
int WriteOverInPlace(const std::filesystem::path& file, const std::string& strText)
{
    const int fd = CFolderCall::OpenHeld(file, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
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

// The settings text of file when a rewrite in place was cut off: the whole copy's text, the rewrite
// finished from it when bMayFinish (the hold is this process's alone and the user may write the file).
// Only over the text the copy was made for: over a file changed since, the copy is dropped and named when
// bMayFinish, and the file read as it stands. A copy that is not whole is removed when bMayFinish; a copy
// this user does not trust is left as it is.
SCutRewrite TextOfCutRewrite(const std::filesystem::path& file, const CString& strFile, bool bMayFinish,
                             const std::function<bool(const std::string&)>& fnIsSound)
{
    SCutRewrite cut;
    const SRewriteCopy copy = ReadRewriteCopy(file);
    switch (copy.eState) {
    case SRewriteCopy::EState::eNone: return cut;
    case SRewriteCopy::EState::eUntrusted:
        cut.bLeft = true;
        cut.bUntrusted = true;
        cut.strWhyUntrusted = copy.strWhyUntrusted;
        return cut;
    case SRewriteCopy::EState::eNotWhole:
        if (bMayFinish && RemoveRewriteCopy(file) == 0)
            SyncFolderOf(file);
        return cut;
    case SRewriteCopy::EState::eWhole: break;
    }
    std::string strBytes;
    const int iErr = CFolderCall::ReadFileHeld(file, 2 * static_cast<size_t>(s_nMaxSettingsBytes), strBytes, O_NONBLOCK);
    const std::optional<std::string> strFileText = iErr == 0 ? std::optional<std::string>(std::move(strBytes)) : std::nullopt;
    // A copy of a file removed since would override the file the next save makes; a copy over a file that
    // cannot be read now is kept for a run that can.
    const bool bGone = !strFileText && iErr == ENOENT;
    // A copy of an earlier version does not say what it replaces: it is trusted only over a file that no
    // longer reads as settings.
    const bool bMadeFor = strFileText && (copy.bKnowsReplaced ? copy.IsMadeFor(*strFileText) : !fnIsSound(*strFileText));
    if (!bGone && (bMadeFor || !strFileText)) {
        cut.strText = copy.strText;
        cut.bLeft = true;
        if (bMayFinish && strFileText && WriteOverInPlace(file, copy.strText) == 0 && RemoveRewriteCopy(file) == 0) {
            cut.bLeft = false;
            SyncFolderOf(file);
            // A repair is told by the file it mended: under every other name of the file, it was torn until now.
            if (*strFileText != copy.strText) {
                std::fprintf(stderr,
                             "tarmex: settings file %s was put right from the copy %s of a save cut off while it rewrote the "
                             "file in place: it holds that save's whole text now, under every name it has\n",
                             EscapeControlText(strFile.ToUtf8()).c_str(), EscapeControlText(RewriteCopyOf(file).string()).c_str());
                std::fflush(stderr);
            }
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

// Rewrites the file in place, its new text first kept whole in the copy beside it (see RewriteCopyOf), so
// that a kill or a crash at any moment leaves a file that reads as its old or its new text. The copy itself
// is made under a temporary name and renamed onto its name, so that a copy left by an earlier cut-off
// rewrite stands whole until this one's does. A folder in which this user may make no file (a shared file
// in another user's folder) keeps no copy, and the file is rewritten as it can be; but never while anything
// stands under the copy's name: a copy of this user's whose older text a later reader would take, or what is
// no copy (a link, a FIFO, a file planted by a user who could not write the settings file). That is replaced
// by this save's copy, never written through, or the save is refused naming it.
void RewriteInPlace(const std::filesystem::path& file, const CString& strFile, mode_t mode, const std::string& strText)
{
    const std::filesystem::path copy = RewriteCopyOf(file);
    const CString strCopy = CStringFromPath(copy);
    // A copy that cannot be made is this save's failure, told by the file it could not save.
    auto fail = [&](int iErr, const wchar_t* pszStep) {
        CFileException::ThrowWithReason(
            iErr, strFile,
            CEavException::FormatText(L"%S (its new text could not be %s the copy %s first); it stays as it was",
                                      std::strerror(iErr), pszStep, strCopy));
    };
    const std::filesystem::path temp = PathFromCString(CAtomicFile::MakeTemporaryPath(strCopy));
    const int fdCopy = CFolderCall::OpenHeld(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0666);
    if (fdCopy < 0) {
        const int iErr = errno;
        struct stat standing = {};
        if ((iErr != EACCES && iErr != EPERM && iErr != EROFS) || CFolderCall::LStatHeld(copy, standing) == 0)
            fail(iErr, L"kept in");
    }
    if (fdCopy >= 0) {
        // The copy holds the settings' text: it is as open as the settings file, whoever's copy it replaces, so
        // that every user who may finish the rewrite may read it. What it cannot keep leaves it this user's.
        CAtomicFile::KeepAccessOf(fdCopy, file);
        std::string strOld;
        int iErr = CFolderCall::ReadFileHeld(file, static_cast<size_t>(s_nMaxSettingsBytes), strOld, O_NONBLOCK);
        if (iErr == 0 && strOld.size() > s_nMaxSettingsBytes)
            iErr = EFBIG;
        if (iErr == 0)
            iErr = CFolderCall::WriteAll(fdCopy, RewriteCopyHead(strText, strOld) + strText);
        if (iErr == 0 && ::fsync(fdCopy) != 0)
            iErr = errno;
        ::close(fdCopy);
        // The rename takes the name whatever stands under it, a link or a FIFO included, and follows nothing;
        // in a shared folder that keeps another user's file there (the sticky bit), it is refused.
        if (iErr == 0 && CFolderCall::RenameHeld(temp, copy, 0) != 0)
            iErr = errno;
        if (iErr != 0) {
            CFolderCall::UnlinkHeld(temp);
            fail(iErr, L"kept whole in");
        }
        SyncFolderOf(copy);
    }
    if (const int iErr = WriteOverInPlace(file, strText); iErr != 0)
        CFileException::ThrowErrno(iErr, strFile); // the copy stays: the file may be torn
    // A copy that stays is whole and holds what the file holds: the next hold finishes it to the same text.
    if (fdCopy >= 0 && RemoveRewriteCopy(file) == 0)
        SyncFolderOf(copy);
}

} // namespace SettingsRewrite
