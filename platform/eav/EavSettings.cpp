#include "eav/EavSettings.h"

#include "afx/AtomicFile.h"
#include "afx/Digest.h"
#include "afx/File.h"
#include "afx/FileException.h"
#include "afx/FileLockWait.h"
#include "afx/FolderCall.h"
#include "afx/HeldFolder.h"
#include "afx/Path.h"
#include "afx/ToldOnce.h"
#include "afx/UserNames.h"
#include "eav/DataDirectory.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "eav/JsonFault.h"
#include "eav/SettingsRewrite.h"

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
#include <sys/sysmacros.h>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

using json = nlohmann::json;
using namespace SettingsRewrite;

namespace {

// An escape of a lone half of a UTF-16 pair ("\ud800" with no "\udc00" after it): JSON's grammar allows it, but
// no UTF-8 text holds it, and the JSON reader refuses it. A key of another program may hold one, and the file is
// that program's as much as ours, so it is kept as spelt: while the file is read, each spelling stands for a
// character of the private use area that the text nowhere holds, written as an escape of the same length (every
// place a fault is told at stays where it is), and a save writes the spelling back in its place.
struct SLoneEscape
{
    std::string strEscape; // as the file spells it: "\ud800"
    std::string strMarker; // the UTF-8 bytes of the character that stands for it
};
using LoneEscapes = std::vector<SLoneEscape>;

// The UTF-8 bytes of a character of the Basic Multilingual Plane.
std::string Utf8Of(unsigned uCode)
{
    std::string str;
    if (uCode < 0x80) {
        str += static_cast<char>(uCode);
    } else if (uCode < 0x800) {
        str += static_cast<char>(0xC0 | (uCode >> 6));
        str += static_cast<char>(0x80 | (uCode & 0x3F));
    } else {
        str += static_cast<char>(0xE0 | (uCode >> 12));
        str += static_cast<char>(0x80 | ((uCode >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (uCode & 0x3F));
    }
    return str;
}

// The value of the four hex digits at nPos, or -1.
int HexAt(std::string_view str, size_t nPos)
{
    if (nPos + 4 > str.size())
        return -1;
    int iValue = 0;
    for (size_t i = nPos; i < nPos + 4; ++i) {
        const char ch = str[i];
        const int iDigit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (iDigit < 0)
            return -1;
        iValue = iValue * 16 + iDigit;
    }
    return iValue;
}

// Whether the text holds the character uCode, as its UTF-8 bytes or as an escape in any case of its digits.
bool HoldsCharacter(std::string_view strText, unsigned uCode)
{
    if (strText.find(Utf8Of(uCode)) != std::string_view::npos)
        return true;
    for (size_t nPos = strText.find("\\u"); nPos != std::string_view::npos; nPos = strText.find("\\u", nPos + 1))
        if (HexAt(strText, nPos + 2) == static_cast<int>(uCode))
            return true;
    return false;
}

// A character of the private use area that neither the texts nor another stand-in hold; 0 where none is left.
unsigned FreeStandIn(std::initializer_list<std::string_view> lstTexts, const LoneEscapes& escapes)
{
    for (unsigned uCode = 0xF8FF; uCode >= 0xE000; --uCode) {
        const std::string strMarker = Utf8Of(uCode);
        bool bTaken = std::any_of(escapes.begin(), escapes.end(), [&](const SLoneEscape& e) { return e.strMarker == strMarker; });
        for (std::string_view strText : lstTexts)
            bTaken = bTaken || HoldsCharacter(strText, uCode);
        if (!bTaken)
            return uCode;
    }
    return 0;
}

// The text with every lone half of a UTF-16 pair in its strings replaced by the escape of its stand-in, the
// stand-ins noted in escapes. Where no stand-in is free the escape stays, and the reader refuses it as before.
std::string MaskLoneEscapes(const std::string& strText, LoneEscapes& escapes)
{
    escapes.clear();
    std::string strMasked = strText;
    bool bInString = false;
    for (size_t i = 0; i < strMasked.size(); ++i) {
        const char ch = strMasked[i];
        if (!bInString) {
            bInString = ch == '"';
            continue;
        }
        if (ch == '"') {
            bInString = false;
            continue;
        }
        if (ch != '\\')
            continue;
        const int iHalf = i + 1 < strMasked.size() && strMasked[i + 1] == 'u' ? HexAt(strMasked, i + 2) : -1;
        if (iHalf < 0xD800 || iHalf > 0xDFFF) {
            ++i; // any other escape: its second character is no quote that ends the string
            continue;
        }
        if (iHalf <= 0xDBFF && strMasked.compare(i + 6, 2, "\\u") == 0) {
            const int iLow = HexAt(strMasked, i + 8);
            if (iLow >= 0xDC00 && iLow <= 0xDFFF) {
                i += 11; // a whole pair
                continue;
            }
        }
        const std::string strEscape = strMasked.substr(i, 6);
        auto it = std::find_if(escapes.begin(), escapes.end(), [&](const SLoneEscape& e) { return e.strEscape == strEscape; });
        if (it == escapes.end()) {
            const unsigned uCode = FreeStandIn({strText}, escapes);
            if (uCode == 0) {
                i += 5;
                continue;
            }
            it = escapes.insert(escapes.end(), SLoneEscape{strEscape, Utf8Of(uCode)});
        }
        char szStandIn[8];
        const unsigned char* pMarker = reinterpret_cast<const unsigned char*>(it->strMarker.data());
        const unsigned uCode = ((pMarker[0] & 0x0Fu) << 12) | ((pMarker[1] & 0x3Fu) << 6) | (pMarker[2] & 0x3Fu);
        std::snprintf(szStandIn, sizeof szStandIn, "\\u%04x", uCode);
        strMasked.replace(i, 6, szStandIn);
        i += 5;
    }
    return strMasked;
}

// A text written from the settings with each stand-in back as the escape it stands for.
std::string UnmaskLoneEscapes(std::string strText, const LoneEscapes& escapes)
{
    for (const SLoneEscape& escape : escapes)
        for (size_t nPos = strText.find(escape.strMarker); nPos != std::string::npos;
             nPos = strText.find(escape.strMarker, nPos + escape.strEscape.size()))
            strText.replace(nPos, escape.strMarker.size(), escape.strEscape);
    return strText;
}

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
    // The folder the settings file stands in, its name walked from its first part and every link on the way
    // and at the file's name judged by its maker, held from the first look on: every read and rewrite works
    // in the folder judged, whatever a member of a shared folder puts under its names later.
    CHeldFolder heldFolder;
    std::filesystem::path heldFile; // the file, by the held folder's whole name; empty while nothing is held
    CString strHeldFor;             // the settings file's name the hold was made for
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
    LoneEscapes loneEscapes;    // what the file spells as lone halves of UTF-16 pairs, kept as it spells them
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

// The file the settings file's name stands for: its folder walked from its first name and a link at its name
// followed (a link to the file, a folder reached through a link, a link relative to the folder it lies in),
// each only where its maker may write what it leads to, and that folder held, so that a save writes the very
// file a read reads, in its own folder. A link to a file that does not exist yet names the file that the first
// save makes there, and the link stays a link to it. A folder not made yet holds nothing: the name as given,
// which reads nothing, until a save makes the folder (HoldSettingsFolder). A link refused is thrown, naming it
// and its maker; nothing was read or written then.
std::filesystem::path ActiveResolvedFile()
{
    SettingsStore& store = Store();
    const CString strFile = ActiveFile();
    if (!store.heldFile.empty() && store.strHeldFor == strFile)
        return store.heldFile;
    store.heldFolder.Release();
    store.heldFile.clear();
    const std::filesystem::path path = PathFromCString(strFile);
    std::filesystem::path file;
    int iErr = 0;
    // Rewritten in place where other names share it (see PlanSave): the one rule for a file of several names.
    const CString strRefusal =
        store.heldFolder.HoldFileNamed(path, L"settings file", L"nothing was read or written", CHeldFolder::EWrite::eInPlace, file, &iErr);
    if (strRefusal.IsEmpty()) {
        store.strHeldFor = strFile;
        store.heldFile = file;
        return store.heldFile;
    }
    if (iErr == ENOENT)
        return path.lexically_normal();
    throw CEavException(strRefusal);
}

// Makes the settings file's folder where it is missing, each folder made in the folder judged above it, and
// holds it (see ActiveResolvedFile); throws naming the file where it cannot be made or a link on the way is
// refused.
std::filesystem::path HoldSettingsFolder(const CString& strFile)
{
    const std::filesystem::path path = PathFromCString(strFile);
    if (path.has_parent_path()) {
        CHeldFolder made;
        const CString strRefusal = made.Hold(path.parent_path(), L"folder of the settings file", true, L"nothing was written");
        if (!strRefusal.IsEmpty())
            throw CEavException(CEavException::FormatText(L"settings file %s cannot be written: %s", ShownPath(strFile), strRefusal));
    }
    return ActiveResolvedFile();
}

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

// Whether a text that is no JSON is one cut short: the reader runs out of text before the document closes,
// where it met no other fault.
bool IsCutShort(const std::string& strText)
{
    try {
        [[maybe_unused]] const json parsed = json::parse(strText);
        return false;
    } catch (const json::parse_error& e) {
        const size_t nLast = strText.find_last_not_of(" \t\r\n");
        return nLast != std::string::npos && e.byte > nLast + 1;
    } catch (const json::exception&) {
        return false;
    }
}

// Settings nest a few keys deep; a document far deeper is no settings file, and a tree that deep
// would run the writer out of stack and grow the file with the square of its depth on every save.
constexpr size_t s_nMaxSettingsDepth = 32;

// How a user mends a torn settings file, told with every tear.
constexpr const wchar_t* s_pszMendTorn =
    L". To mend it, put back a copy of the file from a backup, or edit it into one whole JSON document (cut it after its last "
    L"whole value and close its braces); then see that \"LastJobNr\" is no lower than the number of the last job made, or a "
    L"job number would be given again";

// The settings the text holds. The lone escapes it spells are noted in *pEscapes where given (see SLoneEscape).
json ParseObject(const std::string& strRead, const CString& strOrigin, LoneEscapes* pEscapes = nullptr)
{
    LoneEscapes escapes;
    const std::string strText = MaskLoneEscapes(strRead, escapes);
    // The JSON reader ends the text at a NUL byte, and a rewrite in place cut off leaves some (the room taken
    // for a longer text), as does a crash that lost a page: a text that holds one is torn, whatever stands
    // before it, and told so before any other fault it shows.
    if (const size_t nNul = strText.find('\0'); nNul != std::string::npos) {
        const long lLine = 1 + static_cast<long>(std::count(strText.begin(), strText.begin() + static_cast<std::ptrdiff_t>(nNul), '\n'));
        throw CEavException(CEavException::FormatText(
            L"settings %s: line %ld: a NUL byte (byte %zu of %zu), which no settings text holds: the file is torn, not read%s",
            strOrigin, lLine, nNul + 1, strText.size(), s_pszMendTorn));
    }
    // Walked first without building anything, so that a fault is told with its place and cause.
    if (const std::optional<SJsonFault> fault = FindJsonFault(strText, s_nMaxSettingsDepth)) {
        // A text that ends inside its document was cut short: torn, not a slip of the pen.
        if (fault->eKind == SJsonFault::EKind::Syntax && IsCutShort(strText))
            throw CEavException(CEavException::FormatText(
                L"settings %s: the text ends (line %ld, byte %zu) before its document closes: the file is torn, cut short, not read%s",
                strOrigin, fault->lLine, strText.size(), s_pszMendTorn));
        // A second document, or any other text after the first, is what a rewrite in place leaves where it was cut
        // off over a longer text: torn as well.
        if (fault->eKind == SJsonFault::EKind::AfterDocument)
            throw CEavException(CEavException::FormatText(
                L"settings %s: line %ld, column %ld: more text follows the end of its document: the file is torn, not read%s",
                strOrigin, fault->lLine, fault->lColumn, s_pszMendTorn));
        throw CEavException(L"settings " + fault->Describe(strOrigin));
    }
    // The reader would keep the last of the two and a save would write the file back without the first: the
    // values of another program under it would be gone without a word. Names are read without regard to case,
    // so two spellings of one name are one key given twice.
    if (const std::optional<SJsonFault> fault = FindKeyGivenTwice(strText, EKeyCase::eIgnored))
        throw CEavException(L"settings " + fault->Describe(strOrigin) +
                            L"; the file is not read and stays as it is: keep one of the two, with the values of both");
    json parsed;
    try {
        parsed = json::parse(strText);
    } catch (const json::exception& e) {
        throw CEavException(CEavException::FormatText(L"settings %s: %S", strOrigin, e.what()));
    }
    if (!parsed.is_object())
        throw CEavException(CEavException::FormatText(L"settings %s: the top level is no JSON object", strOrigin));
    if (pEscapes)
        *pEscapes = std::move(escapes);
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

// Lets go of the settings file's folder: the next look walks the name again.
void ForgetHeldFolder()
{
    SettingsStore& store = Store();
    store.heldFolder.Release();
    store.heldFile.clear();
    store.strHeldFor.Empty();
}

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
    if (CFolderCall::StatHeld(ActiveResolvedFile(), now) != 0)
        return errno == ENOENT && store.bSeenMissing;
    const struct stat& seen = store.seen;
    return !store.bSeenMissing && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino && now.st_size == seen.st_size &&
           now.st_mtim.tv_sec == seen.st_mtim.tv_sec && now.st_mtim.tv_nsec == seen.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == seen.st_ctim.tv_sec && now.st_ctim.tv_nsec == seen.st_ctim.tv_nsec;
}

// Opens a settings file for reading; null when there is none. Throws naming the file when it cannot be a
// settings file.
std::unique_ptr<CFile> OpenSettingsFile(const CString& strPath, const std::filesystem::path& pathOpen)
{
    auto pFile = std::make_unique<CFile>();
    CFileException error(CFileException::none, strPath);
    std::uint64_t nBytes = 0;
    if (pFile->OpenInput(CStringFromPath(pathOpen), s_nMaxSettingsBytes, &error, &nBytes))
        return pFile;
    switch (error.m_cause) {
    case CFileException::fileNotFound: return nullptr;
    case CFileException::tooLarge:
        throw CEavException(CEavException::FormatText(
            L"settings file %s holds %llu bytes, more than the %llu bytes (1 MB) a settings file may hold; it is not read",
            ShownPath(strPath), static_cast<unsigned long long>(nBytes), static_cast<unsigned long long>(s_nMaxSettingsBytes)));
    case CFileException::notRegularFile:
        throw CEavException(CEavException::FormatText(L"settings %s: /: no regular file, so no JSON text", strPath));
    default:
        if (error.m_lOsError == EISDIR)
            throw CEavException(CEavException::FormatText(L"settings %s: /: a folder, not a file", strPath));
        throw CEavException(CEavException::FormatText(L"settings file %s cannot be read: %s", ShownPath(strPath), error.GetReason()));
    }
}

std::string ReadSettingsText(CFile& file)
{
    try {
        return file.ReadWhole();
    } catch (CFileException* pException) {
        const CString strReason = pException->GetReason();
        pException->Delete();
        throw CEavException(CEavException::FormatText(L"settings file %s cannot be read: %s", ShownPath(file.GetFilePath()), strReason));
    }
}

bool IsSoundSettingsText(const std::string& strText)
{
    try {
        ParseObject(strText, CString());
        return true;
    } catch (CEavException&) {
        return false;
    }
}

// The settings as the file holds them now: the user's file, else the product's bundled defaults. A rewrite
// in place that was cut off is read from its copy, and finished when bMayFinish (see TextOfCutRewrite). A
// torn file beside a copy this user cannot trust is refused naming both: only a run that may trust the copy
// mends it.
json ReadSettingsFile(bool bMayFinish)
{
    SettingsStore& store = Store();
    const CString strFile = ActiveFile();
    const SCutRewrite cut = TextOfCutRewrite(ActiveResolvedFile(), strFile, bMayFinish, IsSoundSettingsText);
    std::unique_ptr<CFile> pFile = OpenSettingsFile(strFile, ActiveResolvedFile());
    json root = json::object();
    if (pFile) {
        const std::string strText = cut.strText ? *cut.strText : ReadSettingsText(*pFile);
        // What stands under the copy's name and is no copy of a save says nothing of the file: named, and
        // the file read as it stands.
        if (cut.bUntrusted) {
            TellOncePerProcess("settings-no-copy " + RewriteCopyOf(ActiveResolvedFile()).string(),
                               "note: " + ShownPath(RewriteCopyOf(ActiveResolvedFile())).ToUtf8() + " beside settings file " +
                                   ShownPath(strFile).ToUtf8() + " is no copy of a save of it (" + cut.strWhyUntrusted +
                                   "), so it says nothing of the file, which is read as it stands; it is left as it is: remove it");
        }
        root = ParseObject(strText, strFile, &store.loneEscapes);
        NoteForm(strText);
        // A file that may still be torn is read again by the next hold, which may finish it.
        if (cut.bLeft)
            ForgetSeenFile();
        else
            NoteSeenFile(std::move(pFile));
    } else {
        NoteSeenFile(nullptr);
        store.loneEscapes.clear();
        store.iIndent = 2;
        store.chIndent = ' ';
        store.bFinalNewline = true;
        // Without a settings file of the user's, the product starts from its bundled defaults; the
        // first write then creates the user's file.
        if (store.strChosenFile.IsEmpty()) {
            const CString strDefaults = CStringFromPath(PathFromCString(GetDataDirectory()) / "settings" / "tarmex.json");
            if (std::unique_ptr<CFile> pDefaults = OpenSettingsFile(strDefaults, PathFromCString(strDefaults)))
                root = ParseObject(ReadSettingsText(*pDefaults), strDefaults, &store.loneEscapes);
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
            const bool bShared = CFolderCall::StatHeld(ActiveResolvedFile(), status) == 0 &&
                                 (CHeldFolder::HasSeveralNames(status) || status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0);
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
int OpenLockBeside(const CString& strFile, const std::filesystem::path& pathGiven)
{
    // The folder is made and held before anything is made in it.
    const std::filesystem::path path = Store().heldFile.empty() ? HoldSettingsFolder(strFile) : pathGiven;
    std::filesystem::path lock = path;
    lock += ".lock";
    std::error_code ec;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    int iErr = 0;
    int fd = -1;
    if (const int fdFolder = CFolderCall::OpenHeld(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); fdFolder < 0) {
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
            ShownPath(strFile), ShownPath(lock)));
    if (iErr == ELOOP || iErr == EISDIR)
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: its lock %s is no regular file (a link, a folder or a device), which is "
            L"not followed; nothing was made",
            ShownPath(strFile), ShownPath(lock)));
    const bool bNoFolder = iErr == ENOENT && path.has_parent_path() && !CFolderCall::IsFolderHeld(path.parent_path(), ec);
    throw CEavException(CEavException::FormatText(L"settings file %s cannot be written: its lock %s cannot be made (%S%s)", ShownPath(strFile),
                                                  ShownPath(lock), std::strerror(iErr),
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
            int fd = CFolderCall::OpenHeld(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR || errno == ETXTBSY)) {
                fd = CFolderCall::OpenHeld(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                bShared = fd >= 0;
            }
            const bool bFile = fd >= 0;
            if (!bFile && errno == ELOOP)
                throw CEavException(CEavException::FormatText(
                    L"settings file %s cannot be read: the name leads to no file the system can open any more (a link to a "
                    L"file deleted or replaced since, such as /proc/self/fd/N of a file saved meanwhile, or a loop of links); "
                    L"give the settings file by its own name",
                    ShownPath(strFile)));
            if (!bFile && errno != ENOENT)
                throw CEavException(
                    CEavException::FormatText(L"settings file %s cannot be read: %S", ShownPath(strFile), std::strerror(errno)));
            if (!bFile)
                fd = OpenLockBeside(strFile, path);
            long lHolder = 0;
            if (!CFileLockWait::Lock(fd, L"settings file " + ShownPath(strFile), &lHolder, bShared, &span)) {
                ::close(fd);
                throw CEavException(CFileLockWait::DescribeRefusal(L"settings file " + ShownPath(strFile), CFileLockWait::DescribeHolder(lHolder),
                                                                   L"nothing was written"));
            }
            struct stat held = {};
            struct stat now = {};
            const bool bNow = CFolderCall::LStatHeld(path, now) == 0;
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
                    ShownPath(strFile)));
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
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || CFolderCall::AccessHeld(path, W_OK) != 0;
}

// Whether the file is bound onto a name as a mount (a container's way to share a settings file), under any
// name this process's mounts show: a new file renamed over one of its names would leave the others with the
// old file, and two names would count job numbers apart.
bool IsMountedAnywhere(const struct stat& status)
{
    // A system of many containers lists thousands of mounts; far more than that is no list to walk.
    std::string strMounts;
    CFolderCall::ReadFileHeld("/proc/self/mountinfo", 16u << 20, strMounts);
    std::istringstream mounts(strMounts);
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
        if (CFolderCall::LStatHeld(strPath, point) == 0 && S_ISREG(point.st_mode) && point.st_dev == status.st_dev && point.st_ino == status.st_ino)
            return true;
    }
    return false;
}

// The settings as a save writes them: in the form the file was read in, else compact when that form
// with nGrowth more bytes would take the file beyond what its reader takes.
std::string SettingsText(std::uint64_t nGrowth)
{
    const SettingsStore& store = Store();
    std::string strText = UnmaskLoneEscapes(store.root.dump(store.iIndent, store.chIndent), store.loneEscapes);
    if (store.iIndent < 0 && store.bSpaced)
        strText = Spaced(strText);
    if (strText.size() + 1 + nGrowth > s_nMaxSettingsBytes)
        strText = UnmaskLoneEscapes(store.root.dump(), store.loneEscapes);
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
    plan.bExists = CFolderCall::StatHeld(plan.file, plan.status) == 0;
    if (plan.bExists && IsReadOnly(plan.file, plan.status))
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: it is read-only, and it stays as it is", ShownPath(plan.strFile)));
    // A copy of a rewrite cut off earlier that the hold's read could not finish stays until a rewrite in
    // place replaces it: a file renamed over the name, the copy removed after, would leave a moment in which
    // the copy's older text is what a reader takes. What is no copy of a save says nothing of the file and
    // is left as it is.
    struct stat copy = {};
    const bool bCopyStands = CFolderCall::LStatHeld(RewriteCopyOf(plan.file), copy) == 0 &&
                             ReadRewriteCopy(plan.file).eState != SRewriteCopy::EState::eUntrusted;
    plan.bInPlace = plan.bExists && (CHeldFolder::HasSeveralNames(plan.status) || (plan.status.st_uid != ::geteuid() && ::geteuid() != 0) ||
                                     IsMountedAnywhere(plan.status) || bCopyStands);
    if (!plan.bInPlace) {
        const std::filesystem::path folder = plan.file.has_parent_path() ? plan.file.parent_path() : std::filesystem::path(".");
        struct stat folderStatus = {};
        if (CFolderCall::StatHeld(folder, folderStatus) == 0 && S_ISDIR(folderStatus.st_mode) && CFolderCall::AccessHeld(folder, W_OK | X_OK) != 0)
            throw CEavException(CEavException::FormatText(L"settings file %s cannot be written: no file may be made in its folder %s (%S)",
                                                          ShownPath(plan.strFile), ShownPath(folder), std::strerror(errno)));
    }
    plan.strText = SettingsText(nGrowth);
    if (plan.strText.size() + nGrowth > s_nMaxSettingsBytes)
        throw CEavException(CEavException::FormatText(
            L"settings file %s cannot be written: it would hold %llu bytes, and a settings file may hold %llu bytes (1 MB); "
            L"it stays as it is",
            ShownPath(plan.strFile), static_cast<unsigned long long>(plan.strText.size() + nGrowth),
            static_cast<unsigned long long>(s_nMaxSettingsBytes)));
    return plan;
}

// Replaces the file by a new one in its own folder, its mode, owner, group and ACL kept; answers false, having
// changed nothing, when the new file cannot be given all of that (another user's file, an ACL it cannot take) or cannot take the name
// (a mount point). The new file is
// locked before it takes the name, so the hold goes on with it. The old file is replaced by one rename
// and never linked aside: a kill leaves the old file or the new one, and at most the temporary file,
// which the next save removes.
bool ReplaceWhole(const SSavePlan& plan)
{
    const CString strTarget = CStringFromPath(plan.file);
    const std::filesystem::path temp = PathFromCString(CAtomicFile::MakeTemporaryPath(strTarget));
    // Only this run's own new file: nothing that stands under that name is opened.
    const int fd = CFolderCall::OpenHeld(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, plan.bExists ? 0600 : 0666);
    if (fd < 0)
        CFileException::ThrowErrno(errno, plan.strFile);
    auto discard = [&](int iErr) {
        ::close(fd);
        CFolderCall::UnlinkHeld(temp);
        return iErr;
    };
    // Set before a byte is written: a file only its owner may read stays so. What the new file cannot keep
    // (another user's ownership, an ACL) a rewrite in place keeps.
    if (plan.bExists && !CAtomicFile::KeepAccessOf(fd, plan.file).IsEmpty()) {
        discard(0);
        return false;
    }
    int iErr = CFileLockWait::TryLock(fd);
    if (iErr != 0 && iErr != EWOULDBLOCK) {
        CFileLockWait::TellRefusedLock(fd, L"settings file " + ShownPath(plan.strFile), iErr, CStringFromPath(plan.file));
        iErr = 0; // a file system without locks, where the hold itself is unguarded
    }
    if (iErr == 0)
        iErr = CFolderCall::WriteAll(fd, plan.strText);
    if (iErr == 0 && ::fsync(fd) != 0)
        iErr = errno;
    if (iErr == 0 && CFolderCall::RenameHeld(temp, plan.file, 0) != 0)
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

// A settings file of several names (a snapshot made by `cp -al` gives every file a second name) is rewritten in
// place, so what a run saves (a job's LastJobNr) shows under every name, in the snapshot's copy too: said once a run,
// before the write, with the way that keeps the other names' text.
void TellSavedThroughEveryName(const SSavePlan& plan)
{
    std::filesystem::path copy = plan.file;
    copy += ".new";
    TellOncePerProcess("settings-several-names " + plan.file.string(),
                       "note: settings file " + ShownPath(plan.strFile).ToUtf8() + " is one file of " + std::to_string(plan.status.st_nlink) +
                           " names (a hard link, as a snapshot made by `cp -al` gives every file): it is rewritten in place, so its other "
                           "names, a snapshot's copy too, take what this run saves into it (a job's number \"LastJobNr\", the last job "
                           "file \"LastJobName\" and its folder); to keep the old text under them, give this name a copy of "
                           "its own first, while no run uses it: cp -p " +
                           PathArgument(plan.file) + " " + PathArgument(copy) + " && mv " + PathArgument(copy) + " " + PathArgument(plan.file));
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
        // The folder is made and held before anything is made in it.
        if (store.heldFile.empty())
            plan.file = HoldSettingsFolder(plan.strFile);
        // A copy of a rewrite beside a file removed since is of nothing: left, a reader would take its text
        // over the file this save makes.
        const bool bOwnCopy = ReadRewriteCopy(plan.file).eState != SRewriteCopy::EState::eUntrusted;
        if (const int iErr = plan.bExists || !bOwnCopy ? 0 : RemoveRewriteCopy(plan.file); iErr != 0)
            CFileException::ThrowErrno(iErr, CStringFromPath(RewriteCopyOf(plan.file)));
        if (plan.bInPlace || !ReplaceWhole(plan)) {
            if (plan.bExists && CHeldFolder::HasSeveralNames(plan.status))
                TellSavedThroughEveryName(plan);
            RewriteInPlace(plan.file, plan.strFile, plan.status.st_mode, plan.strText);
        }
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

// A text this program stores that holds the stand-in of a lone escape (a name may hold any character) would be
// written back as that escape: the stand-in moves to another character first, in the whole store.
json KeptApartFromStandIns(json value)
{
    SettingsStore& store = Store();
    if (!value.is_string())
        return value;
    const std::string& strValue = value.get_ref<const std::string&>();
    for (SLoneEscape& escape : store.loneEscapes) {
        if (strValue.find(escape.strMarker) == std::string::npos)
            continue;
        std::string strStore = store.root.dump();
        const unsigned uCode = FreeStandIn({strStore, strValue}, store.loneEscapes);
        if (uCode == 0)
            throw CEavException(CEavException::FormatText(L"%s cannot take the text %s: the characters it holds leave no stand-in "
                                                          L"for the escape %s the file holds elsewhere",
                                                          EavSettings::DescribeStore(), CString::FromUtf8(strValue),
                                                          CString::FromUtf8(escape.strEscape)));
        const std::string strMarker = Utf8Of(uCode);
        for (size_t nPos = strStore.find(escape.strMarker); nPos != std::string::npos; nPos = strStore.find(escape.strMarker, nPos + strMarker.size()))
            strStore.replace(nPos, escape.strMarker.size(), strMarker);
        store.root = json::parse(strStore);
        escape.strMarker = strMarker;
    }
    return value;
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
    json value = KeptApartFromStandIns(defaultValue);
    json& key = OpenKeyOf(strPath, strName);
    if (auto it = FindMember(key, strName); it != key.end())
        return &*it; // another process stored it meanwhile
    key[strName.ToUtf8()] = std::move(value);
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
    if (value.is_string()) {
        const std::string& strValue = value.get_ref<const std::string&>();
        for (const SLoneEscape& escape : Store().loneEscapes)
            if (strValue.find(escape.strMarker) != std::string::npos)
                throw CEavException(CEavException::FormatText(
                    L"%s: value %s of key %s holds the escape %s, half of a UTF-16 pair without its other half, which no text "
                    L"holds: write the character it was meant to be",
                    EavSettings::DescribeStore(), strName, m_strPath, CString::FromUtf8(escape.strEscape)));
        return CString::FromUtf8(strValue);
    }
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
    value = KeptApartFromStandIns(std::move(value));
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
    ForgetHeldFolder();
    store.strChosenFile = strPath;
    // A name that stands for an open descriptor (/proc/self/fd/3, /dev/fd/3) leads to the old file once a
    // save of this run replaced it: it is resolved once, now, to the file it names.
    const std::string strName = strPath.ToUtf8();
    const bool bDescriptorName = strName.rfind("/proc/", 0) == 0 ? strName.find("/fd/") != std::string::npos : strName.rfind("/dev/fd/", 0) == 0;
    if (bDescriptorName) {
        std::error_code ec;
        const std::filesystem::path resolved = CFolderCall::CanonicalNamed(PathFromCString(strPath), ec);
        if (!ec)
            store.strChosenFile = CStringFromPath(resolved);
    }
    store.bInMemory = false;
    store.bLoaded = false;
    store.root = json::object();
    store.loneEscapes.clear();
    ForgetSeenFile();
}

CString EavSettings::GetSettingsFile() { return ActiveFile(); }

CString EavSettings::DescribeStore()
{
    const CString strFile = ActiveFile();
    return strFile.IsEmpty() ? CString(L"settings") : L"settings file " + ShownPath(strFile);
}

void EavSettings::LoadFromJson(std::string_view strJson)
{
    LoneEscapes escapes;
    json root = ParseObject(std::string(strJson), L"(text)", &escapes);
    SettingsStore& store = Store();
    store.root = std::move(root);
    store.loneEscapes = std::move(escapes);
    store.bInMemory = true;
    store.bLoaded = true;
    ForgetSeenFile();
    ApplyTraceTarget();
}

std::string EavSettings::SaveToJson() { return UnmaskLoneEscapes(LoadedRoot().dump(2), Store().loneEscapes); }

void EavSettings::Reset()
{
    SettingsStore& store = Store();
    ForgetHeldFolder();
    store.root = json::object();
    store.loneEscapes.clear();
    store.bLoaded = false;
    store.bInMemory = false;
    ForgetSeenFile();
}
