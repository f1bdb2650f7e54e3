#include "CountedJobMessages.h"

#include "ProjectCheck.h"

#include "afx/String.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzWorkPiece.h"

#include <algorithm>
#include <cwctype>
#include <string_view>
#include <utility>

namespace {

// Most messages are ASCII: their characters are told without the locale's calls.
bool IsDigit(wchar_t ch) { return ch < 128 ? ch >= L'0' && ch <= L'9' : std::iswdigit(ch) != 0; }
bool IsWordCharacter(wchar_t ch)
{
    if (ch < 128)
        return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || ch == L'_';
    return std::iswalnum(ch) != 0;
}

// Marks in vctMasked where strName stands in strLine as a whole word: a name of one letter ("A", a
// position as workshops name them) is a name where it stands alone, and the letter within a word ("Auf",
// "AOR") stays part of the words; so does a longer name within a longer word.
void MaskName(const std::wstring& strLine, const CString& strName, std::vector<char>& vctMasked)
{
    const std::wstring& strOld = strName.Str();
    if (strOld.empty())
        return;
    const bool bWordStart = IsWordCharacter(strOld.front());
    const bool bWordEnd = IsWordCharacter(strOld.back());
    for (size_t nAt = strLine.find(strOld); nAt != std::wstring::npos; nAt = strLine.find(strOld, nAt + 1)) {
        const size_t nEnd = nAt + strOld.size();
        if ((bWordStart && nAt > 0 && IsWordCharacter(strLine[nAt - 1])) ||
            (bWordEnd && nEnd < strLine.size() && IsWordCharacter(strLine[nEnd])))
            continue;
        std::fill(vctMasked.begin() + static_cast<std::ptrdiff_t>(nAt), vctMasked.begin() + static_cast<std::ptrdiff_t>(nEnd), 1);
    }
}

// The names a message of the bar may carry: its own and those of the bars its joints join.
void MaskBarNames(const std::wstring& strLine, const CPbzWorkPiece& bar, std::vector<char>& vctMasked)
{
    MaskName(strLine, bar.GetProfileName(), vctMasked);
    for (int iSide = PBZ::eSideStart; iSide <= PBZ::eSideRight; ++iSide) {
        const CPbzConnectionSide* pSide = bar.GetConnectionSide(static_cast<PBZ::EProfileSide>(iSide));
        if (!pSide)
            continue;
        for (const CTVector<CPbzConnection*>* pList : {&pSide->GetConnections(), &pSide->GetLinks()}) {
            for (const CPbzConnection* pConnection : *pList) {
                if (const CPbzProfile* pJoined = pConnection ? pConnection->GetConnectedProfile() : nullptr)
                    MaskName(strLine, pJoined->GetProfileName(), vctMasked);
            }
        }
    }
}

// A number standing on its own at nAt (not a digit within a word like L1 or M2): its length with a
// leading minus and its decimals, or 0.
size_t NumberAt(const std::wstring& strLine, size_t nAt)
{
    const auto isDigit = [&](size_t n) { return n < strLine.size() && IsDigit(strLine[n]); };
    size_t nEnd = nAt;
    if (strLine[nAt] == L'-' && isDigit(nAt + 1) && (nAt == 0 || !(IsWordCharacter(strLine[nAt - 1]) || strLine[nAt - 1] == L')')))
        ++nEnd;
    else if (!isDigit(nAt) || (nAt > 0 && (IsWordCharacter(strLine[nAt - 1]) || strLine[nAt - 1] == L'.')))
        return 0;
    while (isDigit(nEnd) || ((strLine[nEnd] == L'.' || strLine[nEnd] == L',') && isDigit(nEnd + 1)))
        ++nEnd;
    return nEnd - nAt;
}

} // namespace

// The message's kind into scratch.strKey: its words with the bars' names set aside, and for a message (not
// a question) every number that stands on its own, whose places in strLine go to scratch.vctSlots. The
// scratch's buffers serve every message: nothing is made anew per message.
void CCountedJobMessages::KindKey(const std::wstring& strLine, unsigned nType, bool bQuestion, const CPbzWorkPiece* pBar,
                                  SScratch& scratch)
{
    std::vector<char>& vctMasked = scratch.vctMasked;
    vctMasked.assign(strLine.size(), 0);
    if (pBar)
        MaskBarNames(strLine, *pBar, vctMasked);
    std::wstring& strKey = scratch.strKey;
    strKey.clear();
    scratch.vctSlots.clear();
    strKey += bQuestion ? L'?' : L'!';
    // The whole message type, so that no two types ever share a kind.
    wchar_t aDigits[10];
    int nDigits = 0;
    for (unsigned nLeft = nType; nDigits == 0 || nLeft != 0; nLeft /= 10)
        aDigits[nDigits++] = static_cast<wchar_t>(L'0' + nLeft % 10);
    while (nDigits > 0)
        strKey += aDigits[--nDigits];
    strKey += L'\x1E';
    // Plain words go over in runs; a name or a number ends a run.
    size_t nRun = 0;
    const auto endRun = [&](size_t nEnd) { strKey.append(strLine, nRun, nEnd - nRun); };
    for (size_t i = 0; i < strLine.size();) {
        if (vctMasked[i]) {
            endRun(i);
            strKey += L'\x1F';
            while (i < strLine.size() && vctMasked[i])
                ++i;
            nRun = i;
            continue;
        }
        const wchar_t ch = strLine[i];
        const size_t nNumber = !bQuestion && (ch == L'-' || IsDigit(ch)) ? NumberAt(strLine, i) : 0;
        if (nNumber == 0) {
            ++i;
            continue;
        }
        endRun(i);
        scratch.vctSlots.push_back({i, nNumber});
        strKey += L'#';
        i += nNumber;
        nRun = i;
    }
    endRun(strLine.size());
}

namespace {

// A message as the terminal shows it: each of its own lines with its control characters and bidirectional
// marks escaped, so that a project's text it quotes (an article, a name holding ESC, a CR) can neither run
// as a command nor overwrite the line. A line break within a bar's name (vctMasked) is escaped too: only
// the message's own breaks start a line.
std::string ShownText(const std::wstring& strText, const std::vector<char>& vctMasked)
{
    const auto isMasked = [&](size_t i) { return i < vctMasked.size() && vctMasked[i] != 0; };
    std::string strShown;
    std::wstring strLine;
    for (size_t i = 0; i < strText.size(); ++i) {
        const bool bCrLf = strText[i] == L'\r' && i + 1 < strText.size() && strText[i + 1] == L'\n';
        if ((strText[i] == L'\n' || bCrLf) && !isMasked(i)) {
            strShown += EscapeControlTextKeepingBackslashes(CString(strLine).ToUtf8()) + "\n";
            strLine.clear();
            i += bCrLf ? 1 : 0;
            continue;
        }
        strLine += strText[i];
    }
    return strShown + EscapeControlTextKeepingBackslashes(CString(strLine).ToUtf8());
}

// The text on one line: the counted line stands among the host's one-line messages.
CString OnOneLine(const CString& strText)
{
    CString strLine;
    bool bBreak = false;
    for (const wchar_t ch : strText.Str()) {
        if (ch == L'\n' || ch == L'\r') {
            bBreak = true;
            continue;
        }
        if (bBreak && !strLine.IsEmpty())
            strLine += L' ';
        bBreak = false;
        strLine += ch;
    }
    return strLine.Trim();
}

const char* AnswerName(int iAnswer)
{
    switch (iAnswer) {
    case IDOK: return "ok";
    case IDCANCEL: return "cancel";
    case IDABORT: return "abort";
    case IDRETRY: return "retry";
    case IDIGNORE: return "ignore";
    case IDYES: return "yes";
    case IDNO: return "no";
    default: return "?";
    }
}

} // namespace

CCountedJobMessages::CCountedJobMessages(IUserInterface& shown, FnWorkedBar fnBar) : m_shown(shown), m_fnBar(std::move(fnBar)) {}

CCountedJobMessages::SKind& CCountedJobMessages::KindOf(const CString& strText, unsigned nType, bool bQuestion,
                                                         CString& strNamed)
{
    size_t nIndex = 0;
    const CPbzWorkPiece* pBar = m_fnBar ? m_fnBar(nIndex) : nullptr;
    const std::wstring& strRaw = strText.Str();
    KindKey(strRaw, nType, bQuestion, pBar, m_scratch);
    auto it = m_mapKinds.find(m_scratch.strKey);
    if (it == m_mapKinds.end()) {
        // The words the counted line shows, on one line; where their numbers stand there.
        SKind kind;
        kind.strWords = OnOneLine(strText);
        SScratch words;
        KindKey(kind.strWords.Str(), nType, bQuestion, pBar, words);
        kind.vctSlots = std::move(words.vctSlots);
        // The names set aside, which the counted line writes as such: they are the first message's bars.
        for (size_t i = 0; i < words.vctMasked.size();) {
            if (!words.vctMasked[i]) {
                ++i;
                continue;
            }
            const size_t nAt = i;
            while (i < words.vctMasked.size() && words.vctMasked[i])
                ++i;
            kind.vctNames.push_back({nAt, i - nAt});
        }
        kind.vctCounted.resize(kind.vctSlots.size());
        kind.bQuestion = bQuestion;
        it = m_mapKinds.emplace(m_scratch.strKey, m_vctKinds.size()).first;
        m_vctKinds.push_back(std::move(kind));
    }
    SKind& kind = m_vctKinds[it->second];
    const bool bShown = kind.nShown < (bQuestion ? 1 : s_nShownPerKind);
    // The bar's name is made only for a message that is shown.
    if (bShown)
        strNamed = CString::FromUtf8((pBar ? EscapeControlTextKeepingBackslashes(BarName(*pBar)) + " at /workPieces/" + std::to_string(nIndex) + ": "
                                           : std::string()) +
                                     ShownText(strRaw, m_scratch.vctMasked));
    if (!bShown) {
        // Same key, so as many numbers as the first message; the values are the counted line's.
        for (size_t nSlot = 0; nSlot < m_scratch.vctSlots.size() && nSlot < kind.vctCounted.size(); ++nSlot) {
            const std::wstring_view strValue(strRaw.data() + m_scratch.vctSlots[nSlot].nAt, m_scratch.vctSlots[nSlot].nLength);
            SSlotValues& values = kind.vctCounted[nSlot];
            auto itValue = std::find_if(values.vctNamed.begin(), values.vctNamed.end(),
                                        [&](const auto& named) { return named.first == strValue; });
            if (itValue != values.vctNamed.end())
                ++itValue->second;
            else if (values.vctNamed.size() < s_nNamedValues)
                values.vctNamed.emplace_back(std::wstring(strValue), 1);
            else
                ++values.nOther;
        }
    }
    return kind;
}

std::string CCountedJobMessages::CountedWords(const SKind& kind)
{
    const std::wstring& strWords = kind.strWords.Str();
    std::wstring strCounted;
    size_t nFrom = 0;
    size_t nName = 0;
    // The names set aside before the place nAt: each written as what it stands for, not as the first
    // message's bar.
    const auto namesBefore = [&](size_t nAt) {
        for (; nName < kind.vctNames.size() && kind.vctNames[nName].nAt < nAt; ++nName) {
            const SSlot& name = kind.vctNames[nName];
            strCounted += strWords.substr(nFrom, name.nAt - nFrom);
            strCounted += s_pszSetAsideName;
            nFrom = name.nAt + name.nLength;
        }
    };
    for (size_t nSlot = 0; nSlot < kind.vctSlots.size(); ++nSlot) {
        const SSlot& slot = kind.vctSlots[nSlot];
        namesBefore(slot.nAt);
        const SSlotValues& values = kind.vctCounted[nSlot];
        const std::wstring strFirst = strWords.substr(slot.nAt, slot.nLength);
        if (values.nOther == 0 && (values.vctNamed.empty() || (values.vctNamed.size() == 1 && values.vctNamed[0].first == strFirst)))
            continue;
        strCounted += strWords.substr(nFrom, slot.nAt - nFrom);
        std::string strValues;
        for (const auto& [strValue, nCount] : values.vctNamed)
            strValues += (strValues.empty() ? "" : ", ") + CString(std::wstring_view(strValue)).ToUtf8() + " (" + CountText(nCount) + ")";
        if (values.nOther > 0)
            strValues += " and " + CountText(values.nOther) + " other(s)";
        strCounted += CString::FromUtf8("[" + strValues + "]").Str();
        nFrom = slot.nAt + slot.nLength;
    }
    namesBefore(strWords.size());
    strCounted += strWords.substr(nFrom);
    return CString(std::wstring_view(strCounted)).ToUtf8();
}

void CCountedJobMessages::ShowMessage(const CString& strText, unsigned nType)
{
    CString strNamed;
    SKind& kind = KindOf(strText, nType, false, strNamed);
    if (kind.nShown >= s_nShownPerKind) {
        ++kind.nCounted;
        return;
    }
    ++kind.nShown;
    m_shown.ShowMessage(strNamed, nType);
}

int CCountedJobMessages::Ask(const CString& strText, unsigned nType)
{
    CString strNamed;
    SKind& kind = KindOf(strText, nType, true, strNamed);
    if (kind.nShown > 0) {
        ++kind.nCounted;
        return kind.iAnswer;
    }
    kind.iAnswer = m_shown.Ask(strNamed, nType);
    ++kind.nShown;
    return kind.iAnswer;
}

bool CCountedJobMessages::EnterValue(const CString& strPrompt, CString& strValue)
{
    return m_shown.EnterValue(strPrompt, strValue);
}

void CCountedJobMessages::ShowProgress(const CString& strCaption, const CString& strText, long lPos, long lLower,
                                       long lUpper)
{
    m_shown.ShowProgress(strCaption, strText, lPos, lLower, lUpper);
}

void CCountedJobMessages::EndProgress() { m_shown.EndProgress(); }

std::vector<std::string> CCountedJobMessages::RestLines() const
{
    std::vector<std::string> vctLines;
    for (const SKind& kind : m_vctKinds) {
        if (kind.nCounted == 0)
            continue;
        std::string strLine = "and " + CountText(kind.nCounted) + (kind.bQuestion ? " more question(s)" : " more message(s)") +
                              " alike";
        if (kind.bQuestion)
            strLine += std::string(", answered \"") + AnswerName(kind.iAnswer) + "\" as the first";
        // The words quote the project's texts: shown escaped, as the messages were.
        vctLines.push_back(strLine + ": " + EscapeControlTextKeepingBackslashes(CountedWords(kind)));
    }
    return vctLines;
}
