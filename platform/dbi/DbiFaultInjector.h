#pragma once

// CDbiFaultInjector: a test hook that makes a chosen write of the database layer fail, so that tests
// can show what a failure in the middle of a rewrite leaves behind. While an injector lives, every
// statement that writes (INSERT, UPDATE, DELETE, ...; not transaction control) counts; the Nth one
// throws CEavException "Injected fault" as a database error would, without being executed.
// An injector of commits counts the commits of outermost transactions instead, and the Nth one is
// refused as a full disk would refuse it: the transaction is rolled back and the commit throws.
// One injector at a time; the destructor switches the hook off.

class CDbiFaultInjector
{
public:
    enum class EFault
    {
        eWrite,  // the Nth write statement fails
        eCommit, // the Nth commit of an outermost transaction fails
    };

    // Makes the lFailing-th write (or commit) from now fail (1 = the next one).
    explicit CDbiFaultInjector(long lFailing, EFault eFault = EFault::eWrite);
    ~CDbiFaultInjector();
    CDbiFaultInjector(const CDbiFaultInjector&) = delete;
    CDbiFaultInjector& operator=(const CDbiFaultInjector&) = delete;

    // The writes (or commits) counted so far (the failed one included).
    long GetWriteCount() const;
    // True once the fault was thrown.
    bool HasFired() const;

    // Called by the layer before every write: counts it and throws when it is the chosen one.
    // Does nothing while no injector lives.
    static void OnWrite(const wchar_t* pszDatabase, const wchar_t* pszStatement);
    // Called by the layer before the commit of an outermost transaction: counts it and throws when it
    // is the chosen one. Does nothing while no injector of commits lives.
    static void OnCommit(const wchar_t* pszDatabase);
};
