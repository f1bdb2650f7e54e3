#pragma once

// The messages of a job's workings as the command host shows them. A working tells of a fault on every
// bar it meets it on, in the words the system always used (a clamping row missing, a rule formula that
// names an unknown measure): an order of thousands of bars would print thousands of lines before its
// summary, and ask the same question once per bar. Here each kind of message is shown for its first
// three occurrences, each naming the bar being worked on as `tarmex check` names it, and the rest are
// counted into one line per kind (RestLines). A question is asked once per kind: its answer holds for
// the repeats, which are counted the same way. Progress and value entry pass through unchanged.
//
// A message's kind is its words with the names of the bars set aside (the bar being worked on and every
// bar joined to it, whatever they are named: positions named by letters as much as by numbers, a name of
// one letter as much as a longer one, wherever it stands as a whole word) and every
// number that stands on its own (a measure, an article, a count) set aside too, so that the same fault
// on other bars is one kind. A digit within a word (the measure L1, the macro M2) stays part of the
// words. The counted line writes the set-aside names as such ("[a bar's name]"), never the first message's
// bars as everyone's, and keeps what the set-aside numbers were: where the counted messages differ in
// one, it names the first few values with their counts and counts the others, so an article or a
// measure that names the fault is never quoted for messages that held another. A question's kind keeps
// every number: a question about formula L2*10 is asked again after one about L1*10 was answered.
// Keeping a kind costs its key and a few values and counts: nothing is held per bar. Not copyable;
// install it for the job's run with CUserInterfaceScope.

#include "eav/UserInterface.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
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
    // A number in the words in which the counted messages differ from the first is written as the
    // values they held: "[470010 (1,197), 470030 (300)]", the first s_nNamedValues values in the order
    // met and then "and 12 other(s)".
    std::vector<std::string> RestLines() const;

    static constexpr size_t s_nShownPerKind = 3; // messages of a kind shown before they are counted
    static constexpr size_t s_nNamedValues = 3;  // values of a set-aside number named on a counted line
    // What a counted line writes where its messages named their bars: each named its own.
    static constexpr const wchar_t* s_pszSetAsideName = L"[a bar's name]";

private:
    // A number set aside in a message's key: where it stands in the message's one-line text.
    struct SSlot
    {
        size_t nAt = 0;
        size_t nLength = 0;
    };
    // The values one set-aside number held in the counted messages: the first few with their counts,
    // the messages that held any other counted only.
    struct SSlotValues
    {
        std::vector<std::pair<std::wstring, size_t>> vctNamed;
        size_t nOther = 0;
    };
    struct SKind
    {
        CString strWords;    // the first message's text, on one line
        std::vector<SSlot> vctSlots;          // the numbers set aside in strWords, in order
        std::vector<SSlot> vctNames;          // the bars' names set aside in strWords, in order
        std::vector<SSlotValues> vctCounted;  // per slot, the values of the counted messages
        bool bQuestion = false;
        size_t nShown = 0;   // shown or asked
        size_t nCounted = 0; // passed over: counted only
        int iAnswer = 0;     // a question's answer, which holds for its repeats
    };

    // The kind of the message, made on its first message. strNamed takes the text as shown: the bar
    // being worked on named in front of it, when there is one. A message that is counted, not shown,
    // adds the values of its set-aside numbers to the kind.
    SKind& KindOf(const CString& strText, unsigned nType, bool bQuestion, CString& strNamed);
    // The counted line's words: the first message's, each number the counted ones differ in written
    // as their values.
    static std::string CountedWords(const SKind& kind);

    // What the key of a message is made in, kept from message to message.
    struct SScratch
    {
        std::vector<char> vctMasked; // per character: part of a bar's name
        std::wstring strKey;
        std::vector<SSlot> vctSlots;
    };
    static void KindKey(const std::wstring& strLine, unsigned nType, bool bQuestion, const CPbzWorkPiece* pBar, SScratch& scratch);

    IUserInterface& m_shown;
    FnWorkedBar m_fnBar;
    std::unordered_map<std::wstring, size_t> m_mapKinds; // key -> index in m_vctKinds
    std::vector<SKind> m_vctKinds;
    SScratch m_scratch;
};
