#pragma once

// The one way the system talks to a person: messages, questions, value entry and progress. Every
// message box, question box and progress dialog of the framework goes through the process-wide
// interface installed here. Without an installed one the terminal is used (CTerminalUserInterface);
// tests install a scripted one that records what was shown and answers from a queue.

#include "afx/String.h"

// Buttons and icons of a message box (the values of the host's message-box style).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class IUserInterface
{
public:
    virtual ~IUserInterface() = default;

    // Shows a message that needs no decision (nType: an MB_ICON... flag, buttons MB_OK).
    virtual void ShowMessage(const CString& strText, unsigned nType) = 0;

    // Asks a question with the buttons of nType & MB_TYPEMASK (MB_YESNO, MB_YESNOCANCEL, ...).
    // Returns the ID of one of the offered buttons (IDYES, IDNO, IDCANCEL, ...), never another value.
    virtual int Ask(const CString& strText, unsigned nType) = 0;

    // Lets the user enter a value. strValue holds the proposal on entry and the entered text on return.
    // Returns false when the user declined (strValue then unchanged).
    virtual bool EnterValue(const CString& strPrompt, CString& strValue) = 0;

    // Shows or updates the progress of a long operation: lPos within [lLower, lUpper], with a caption
    // and an optional text of the current step. EndProgress removes it.
    virtual void ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower,
                              long lUpper) = 0;
    virtual void EndProgress() = 0;
};

// The installed interface, or the process's terminal interface when none is installed.
IUserInterface& GetUserInterface();
// Installs pInterface for the whole process (nullptr: back to the terminal) and returns the one
// installed before. The caller keeps ownership and must uninstall before destroying it.
IUserInterface* SetUserInterface(IUserInterface* pInterface);

// The buttons offered by a message-box type, in their usual order (for example IDYES, IDNO, IDCANCEL).
// A type without buttons of its own offers IDOK.
int ButtonsOfType(unsigned nType, int aButtons[3]);
// The answer taken when nobody can answer: the default button when nType names one (MB_DEFBUTTON2..),
// else the cautious one: IDCANCEL when offered, else IDNO, else IDOK / IDABORT.
int UnattendedAnswer(unsigned nType);

// An interface nobody reads: messages are dropped, a question takes the answer of an unattended run
// (UnattendedAnswer), nothing is entered, no progress is shown. For work whose messages another run
// tells (a check that runs a working to learn what it reads) or that nobody watches (a benchmark).
class CSilentUserInterface : public IUserInterface
{
public:
    void ShowMessage(const CString&, unsigned) override {}
    int Ask(const CString&, unsigned nType) override { return UnattendedAnswer(nType); }
    bool EnterValue(const CString&, CString&) override { return false; }
    void ShowProgress(const CString&, const CString&, long, long, long) override {}
    void EndProgress() override {}
};

// Installs an interface for the lifetime of this object and puts the previous one back afterwards.
class CUserInterfaceScope
{
public:
    explicit CUserInterfaceScope(IUserInterface& ui) : m_pPrevious(SetUserInterface(&ui)) {}
    ~CUserInterfaceScope() { SetUserInterface(m_pPrevious); }
    CUserInterfaceScope(const CUserInterfaceScope&) = delete;
    CUserInterfaceScope& operator=(const CUserInterfaceScope&) = delete;

private:
    IUserInterface* m_pPrevious;
};
