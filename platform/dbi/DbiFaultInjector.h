#pragma once

// CDbiFaultInjector: a test hook that makes a chosen write of the database layer fail, so that tests
// can show what a failure in the middle of a rewrite leaves behind. While an injector lives, every
// statement that writes (INSERT, UPDATE, DELETE, ...; not transaction control) counts; the Nth one
// throws CEavException "Injected fault" as a database error would, without being executed.
// One injector at a time; the destructor switches the hook off.

class CDbiFaultInjector
{
public:
    // Makes the lFailingWrite-th write from now fail (1 = the next write).
    explicit CDbiFaultInjector(long lFailingWrite);
    ~CDbiFaultInjector();
    CDbiFaultInjector(const CDbiFaultInjector&) = delete;
    CDbiFaultInjector& operator=(const CDbiFaultInjector&) = delete;

    // The writes counted so far (the failed one included).
    long GetWriteCount() const;
    // True once the fault was thrown.
    bool HasFired() const;

    // Called by the layer before every write: counts it and throws when it is the chosen one.
    // Does nothing while no injector lives.
    static void OnWrite(const wchar_t* pszDatabase, const wchar_t* pszStatement);
};
