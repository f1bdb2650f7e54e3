/*
 * Opens the file once, judges the open descriptor by kind, writer and size, and then reads from
 * that same descriptor. The answer starts as eCannotTell and changes only on a definite finding,
 * so a failed system call needs no answer of its own. strBytes holds something only with eRead;
 * every other way out leaves it empty.
 */
#include "afx/TrustedRead.h"

#include "afx/FileWriters.h"
#include "afx/FolderCall.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

const char* const g_pszLongerThanOurs = "it is longer than a file of this program ever is";

STrustedRead ReadTrustedFile(const std::filesystem::path& path, std::size_t nLimit, std::string& strBytes, const std::filesystem::path& served)
{
    STrustedRead read;
    strBytes.clear();
    // Without following a link and without blocking: a FIFO opened so answers at once, and is refused below.
    const int fd = CFolderCall::OpenHeld(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Taken at once, before another call can change errno.
        read.iErr = errno;
        if (read.iErr == ELOOP) {
            read.eAnswer = ETrustedRead::eRefused;
            read.strWhy = "it is a link";
        } else {
            read.eAnswer = read.iErr == ENOENT || read.iErr == ENOTDIR ? ETrustedRead::eMissing : ETrustedRead::eCannotTell;
        }
        return read;
    }
    if (::fstat(fd, &read.status) != 0) {
        read.iErr = errno;
        ::close(fd);
        return read;
    }
    SWriteRights servedRights;
    // Without rights for served, a null pointer goes to both the judgement and the text of the
    // refusal, so the two rest on the same ground.
    const bool bServed = !served.empty() && WriteRightsOf(served, servedRights);
    const bool bMaker = MayHaveWritten(read.status, bServed ? &servedRights : nullptr);
    // The first reason that applies is told: the kind comes before the writer, and the size is
    // looked at only for a regular file from an accepted writer.
    const std::string strWhy =
        !S_ISREG(read.status.st_mode)                                   ? std::string("it is no regular file")
        : !bMaker                                                       ? NotFromAWriterText(read.status, served, bServed ? &servedRights : nullptr)
        : static_cast<unsigned long long>(read.status.st_size) > nLimit ? std::string(g_pszLongerThanOurs)
                                                                        : std::string();
    if (!strWhy.empty()) {
        ::close(fd);
        read.eAnswer = ETrustedRead::eRefused;
        read.strWhy = strWhy;
        return read;
    }
    read.iErr = CFolderCall::ReadOpen(fd, nLimit, strBytes);
    ::close(fd);
    // A read that broke off may have left a part behind; it is dropped, and the answer stays
    // eCannotTell.
    if (read.iErr != 0) {
        strBytes.clear();
        return read;
    }
    // Grown since the look: the bound holds for what was read.
    if (strBytes.size() > nLimit) {
        strBytes.clear();
        read.eAnswer = ETrustedRead::eRefused;
        read.strWhy = g_pszLongerThanOurs;
        return read;
    }
    read.eAnswer = ETrustedRead::eRead;
    return read;
}
