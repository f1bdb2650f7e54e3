#pragma once

// The messages of a job's workings as the command host shows them. A working tells of a fault on every
// bar it meets it on, in the words the system always used (a clamping row missing, a rule formula that
// names an unknown measure): an order of thousands of bars would print thousands of lines before its
// summary, and ask the same question once per bar. Here each kind of message is shown for its first
// three occurrences, each naming the bar being worked on as `tarmex check` names it, and the rest are
// counted into one line per kind (RestLines). A question is asked once per kind: its answer holds for
// the repeats, which are counted the same way. Progress and value entry pass through unchanged.
//
// A message's kind is its words with the bar's own names (profile name, article) and every number set
// aside, so that the same fault on bars of other articles or measures is one kind. Keeping a kind costs
// its key and a few counts: nothing is held per bar. Not copyable; install it for the job's run with
// CUserInterfaceScope.

#include "eav/UserInterface.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CPbzWorkPiece;

class CCountedJobMessages : public IUserInterface
{
public:
    // The bar being worked on, null when none, and its place in the project's list of work pieces.
    using FnWorkedBar = std::function<const CPbzWorkPiece*(size_t& nIndex)>;

    // Shows through shown (the interface installed before), asking fnBar for the bar of each message.
    CCountedJobMessages(IUserInterface& shown, FnWorkedBar fnBar);
    CCountedJobMessages(const CCountedJobMessages&) = delete;
    CCountedJobMessages& operator=(const CCountedJobMessages&) = delete;

    void ShowMessage(const CString& strText, unsigned nType) override;
    int Ask(const CString& strText, unsigned nType) override;
    bool EnterValue(const CString& strPrompt, CString& strValue) override;
    void ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower, long lUpper) override;
    void EndProgress() override;

    // One line per kind that came more often than it was shown, in the order of the kinds' first
    // messages: "and 17 more alike: <its words>", for a question with the answer that held for them.
    std::vector<std::string> RestLines() const;

    static constexpr size_t s_nShownPerKind = 3; // messages of a kind shown before they are counted

private:
    struct SKind
    {
        CString strWords;    // the first message's text, on one line
        bool bQuestion = false;
        size_t nShown = 0;   // shown or asked
        size_t nCounted = 0; // passed over: counted only
        int iAnswer = 0;     // a question's answer, which holds for its repeats
    };

    // The kind of the message, made on its first message. strNamed takes the text as shown: the bar
    // being worked on named in front of it, when there is one.
    SKind& KindOf(const CString& strText, unsigned nType, bool bQuestion, CString& strNamed);

    IUserInterface& m_shown;
    FnWorkedBar m_fnBar;
    std::unordered_map<std::wstring, size_t> m_mapKinds; // key -> index in m_vctKinds
    std::vector<SKind> m_vctKinds;
};
