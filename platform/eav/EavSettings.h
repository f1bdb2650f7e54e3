#pragma once

// EavSettings: the host's settings store, a tree of keys with named long and text values, reached by
// key paths such as "Company\PbzAddin" ("\" or "/" between the parts; names compare without regard to
// case, as the host's registry did).
//
// All EavSettings objects share one process-wide store: a JSON settings file whose objects are keys and
// whose numbers and strings are values:
//   { "Company": { "PbzAddin": { "Filterstatus": 0, "InstallDirectory": "/opt/tarmex" },
//                  "Product":  { "MCAutoTest": 0, "RulesDataDirectory": "", "TraceTarget": "" } } }
// The file is, in this order: the one given by SetSettingsFile (the host's command-line option), the
// one named by the environment variable TARMEX_SETTINGS, or ~/.config/tarmex/settings.json. A missing
// file is an empty store; it is created on the first write. A file of more than 1 MB is no settings file
// and is refused by name. The file is read once; a write saves at once under a lock and onto the file's
// present content (read again only when another process changed it), so that processes sharing the file
// keep each other's values. The lock is a file lock on the settings file itself, which every name of it
// meets (a symbolic link, a hard link, a folder reached through a link), taken on a descriptor open for
// writing, the only one on which a network file system takes an exclusive lock; a user who may only read
// the file never saves it and takes a shared lock of it instead, which keeps a save in place from being
// read half done. Only a file not made yet is locked through "<file>.lock" beside it, opened without
// following a link. The lock is waited for at most the bound of CFileLockWait (5 s, or --wait), told after
// a second, and refused naming its holder; a lock the file system refuses is told once, and the run goes
// on without it.
// A save writes the file in the form it was read in (compact stays compact, an indentation is kept), and
// compact where that form would pass 1 MB; a text that would pass it even so is refused and the file left
// as it is. Links are resolved as the system resolves them, so the file that a read reads is the one a
// save writes: the file a link names is replaced whole in its own folder, and several users may share one
// file, and one job counter, by links to it. The new file keeps the old one's mode, owner and group; a
// file that another name shares (a hard link), whose owner or group a new file of this run could not
// keep, or that is a mount point (a file bound into a container), is rewritten in place under the lock
// instead. A kill leaves the old text or the new one: a file
// replaced whole changes by one rename (a kill may leave a temporary file beside it, which the next save
// removes once that run has ended), and a file rewritten in place is written padded with blanks to its
// old length before it is cut, so that it always reads as JSON.
// Only a change is written; a file that may not be written (or that grants write access to nobody) is
// refused by name and left as it is, except that a default stored on a read then stays in memory.
// Tests use LoadFromJson, which makes an in-memory store that is never saved, and Reset.
//
// Keys of the store itself (under GetProductPath()):
//   "RulesDataDirectory"  folder of the rule databases (empty: the host's default)
//   "TraceTarget"         "stderr", a file path, or empty (tracing off); TARMEX_TRACE overrides it
//
// Derived classes (the machining base library's registry settings) see the same store.

#include "afx/String.h"

#include <cstdint>
#include <functional>
#include <string_view>

class EavSettings
{
public:
    EavSettings() = default;
    virtual ~EavSettings() = default;

    // Opens the key strPath. A missing key is created when bCreate is true (and then saved with the
    // next write), else Open answers false. May throw CEavException when the settings file is broken.
    bool Open(const CString& strPath, bool bCreate);
    bool IsOpen() const { return !m_strPath.IsEmpty(); }
    const CString& GetPath() const { return m_strPath; }

    // The value strName of the open key. A missing value is stored with the default when bCreate is
    // true and that default is returned; with bCreate false it throws CEavException naming key and
    // value. A value of the wrong kind throws as well (a long accepts JSON numbers, true/false, and a
    // text that is a whole number). Throws CEavException when no key is open.
    long GetValueAsLong(const CString& strName, bool bCreate, long lDefault);
    // As GetValueAsLong; a number is given as its text. pszDefault null with bCreate true stores "".
    CString GetValueAsString(const CString& strName, bool bCreate, const wchar_t* pszDefault);
    double GetValueAsDouble(const CString& strName, bool bCreate, double dDefault);
    bool HasValue(const CString& strName) const;

    // Sets a value of the open key and saves the store. Throws CEavException when no key is open or
    // the file cannot be written (the store in memory then keeps the new value).
    void SetValue(const CString& strName, long lValue);
    void SetValue(const CString& strName, const CString& strValue);
    void SetValue(const CString& strName, const wchar_t* pszValue) { SetValue(strName, CString(pszValue)); }
    void SetValue(const CString& strName, double dValue);
    // Removes a value; answers whether it was there.
    bool DeleteValue(const CString& strName);

    // The key of the host's company ("Company") and of the product ("Company\Product").
    static CString GetCompanyPath();
    static CString GetProductPath();

    // --- The store -----------------------------------------------------------------------------
    // Uses strPath as settings file from now on (loaded at the next access).
    static void SetSettingsFile(const CString& strPath);
    // The file in use (empty for an in-memory store).
    static CString GetSettingsFile();
    // How messages name the store: "settings file <file>", or "settings" for an in-memory store.
    static CString DescribeStore();
    // Replaces the store by the content of a JSON text, in memory only. Throws CEavException when the
    // text is no JSON object.
    static void LoadFromJson(std::string_view strJson);
    // The whole store as JSON text (UTF-8).
    static std::string SaveToJson();
    // Forgets the store: the next access loads the settings file again (SetSettingsFile stays).
    static void Reset();
    // Runs fnWork with the settings file held against every other process that uses it and the store
    // read afresh from the file, so that a value read, advanced and set within fnWork is not taken by
    // another process in between (a job number). Every write takes the same hold by itself, so a save
    // keeps what other processes saved. Nests; an in-memory store is not held. Throws CEavException
    // naming the settings file when the hold cannot be had, and whatever fnWork throws.
    static void RunExclusive(const std::function<void()>& fnWork);
    // Throws CEavException naming the settings file when a save now would be refused: the file may not be
    // written (read-only, or no new file may be made in its folder), or its text with nGrowth more bytes
    // would be larger than a settings file may be (1 MB). Takes the hold for the look (see RunExclusive), so
    // a hold that cannot be had throws as well. An in-memory store is always savable. A run calls it
    // before it makes anything whose record it will then save, so that a refusal comes before the work.
    static void CheckSavable(std::uint64_t nGrowth);

private:
    CString m_strPath; // the open key's normalised path, empty while closed
};

// Names of the store's own values under EavSettings::GetProductPath().
inline constexpr const wchar_t* g_pszSettingRulesDataDirectory = L"RulesDataDirectory";
inline constexpr const wchar_t* g_pszSettingTraceTarget = L"TraceTarget";
