#pragma once

// CEavLockClient: named locks that keep two users of the shared rule data from importing into the same
// data at once (not a guard between threads). A lock is held by the process that checked it out until
// it checks it in or ends; a crashed process never leaves a lock behind. Locks are files in the lock
// folder: SetLockDirectory, else "locks" in the settings' RulesDataDirectory, else "tarmex-locks" in
// the system's temporary folder. A lock name is a plain name (letters, digits, "_", "-", "."), so it
// can never reach outside that folder, and nothing in that folder is followed: every user of the rules
// shares it, so a link planted there (or a "locks" that is a link) is refused, never written through.

#include "afx/String.h"

#include <filesystem>
#include <map>

class CEavLockClient
{
public:
    static CEavLockClient* GetObjectW();

    // Takes the lock strName for this process; strText says what for (shown to whoever finds it
    // taken). Answers false when another process holds it, and then names that holder in
    // *pstrHolder when given: "<user> (process <id>)", or "another process <id>" when the holder's user
    // has no name, followed by ": <strText>" when the holder gave one; that text is read from the lock
    // file, which any user of the rules may write, and comes with its control characters escaped. A lock
    // the file system refuses (a network file system, see CFileLockWait::Lock) is told and answers true.
    // Taking a lock this process holds already answers true and counts
    // the check-out: check-outs nest, so an import run inside a restore that holds its lock keeps it.
    // Throws CEavException for a name that is no plain name or a lock folder that cannot be made.
    bool CheckOut(const CString& strName, const CString& strText, CString* pstrHolder = nullptr);
    // Gives one check-out back; the lock is released when the last one is given back. A lock this
    // process does not hold is left alone.
    void CheckIn(const CString& strName, const CString& strText);
    bool IsCheckedOut(const CString& strName) const;
    // Whether this process holds strName with a lock the file system keeps: false when it does not hold it,
    // and when the file system refused the lock at the check-out (CheckOut answered true all the same), so
    // that the lock keeps nobody else out.
    bool KeepsOthersOut(const CString& strName) const;

    // The lock folder from now on (empty: the default above). Locks held stay held.
    static void SetLockDirectory(const CString& strDirectory);
    // Makes the lock folder when missing (so that every user who may write the rules folder may use it: its
    // mode and group) and refuses, before a change of the rules asks anything, rules this user may not write
    // (naming who may), and a lock folder or a lock file in it that this user may not write or that is no lock
    // file of this program (a link, a FIFO): throws CEavException naming it, the system's word
    // ("Permission denied") and what to give whom.
    static void RefuseUnusableLockFolder();
    static CString GetLockDirectory();
    // Opens the file "<strName><pszExtension>" of the lock folder (both made when missing), for what the
    // lock service keeps beside a lock (its announcements): read and write where the user may write it,
    // else read only. Answers the open descriptor, which the caller closes. Nothing is followed: a "locks"
    // folder that is a link, and a file there that is a link, a folder, a device or larger than a lock file
    // grows, are refused by name (CEavException) and left as they are. A file there of several names (a
    // snapshot made by `cp -al` gives every file a second name) is never written: it is replaced by a fresh
    // file of one name, its other names keeping the old one. Throws CEavException as CheckOut does.
    static int OpenLockFolderFile(const CString& strName, const wchar_t* pszExtension);
    // Opens the lock file of strName in folder, the lock folder of rules other than those in use (the rules a
    // restore's record names), as a lock of the own folder is opened: nothing followed, the file made when
    // missing; the folder is not made. Answers the descriptor, which the caller locks (CFileLockWait::TryLock)
    // and closes. Throws CEavException as OpenLockFolderFile does, and for a folder that cannot be opened.
    static int OpenLockFileOf(const std::filesystem::path& folder, const CString& strName);
    // Who holds the lock of the lock file open as fd, as CheckOut names a holder (controls escaped).
    static CString ReadHolderOf(int fd);
    // Where that file lies, for messages. Throws CEavException for a name that is no plain name.
    static std::filesystem::path GetLockFolderFile(const CString& strName, const wchar_t* pszExtension);

    CEavLockClient(const CEavLockClient&) = delete;
    CEavLockClient& operator=(const CEavLockClient&) = delete;
    ~CEavLockClient();

private:
    CEavLockClient() = default;

    struct SHeld
    {
        int fd = -1;   // open descriptor holding the file lock
        long lPid = 0; // the process that took it (a forked child inherits the map, not the lock)
        long lCount = 1; // check-outs not yet given back
        bool bKept = true; // false: the file system refused the lock, which keeps nobody out
    };
    // Forgets an entry a forked child inherited, without touching the parent's lock.
    void DropInherited(const CString& strName);

    std::map<CString, SHeld> m_mapHeld;
};
