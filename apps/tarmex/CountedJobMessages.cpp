#include "CountedJobMessages.h"

#include "ProjectCheck.h"

#include "pbz/PbzWorkPiece.h"

#include <cwctype>
#include <utility>

namespace {

// A name of the bar set aside in a message's key. Names of one letter would take letters of the words.
void SetAside(std::wstring& strKey, const CString& strName)
{
    if (strName.GetLength() < 2)
        return;
    const std::wstring& strOld = strName.Str();
    for (size_t nAt = strKey.find(strOld); nAt != std::wstring::npos; nAt = strKey.find(strOld, nAt + 1))
        strKey.replace(nAt, strOld.size(), L"\x1F");
}

// The message's words with the bar's names and every number set aside: the same fault on another bar,
// article or measure is the same kind.
std::wstring KindKey(const CString& strText, unsigned nType, bool bQuestion, const CPbzWorkPiece* pBar)
{
    std::wstring strKey = strText.Str();
    if (pBar) {
        SetAside(strKey, pBar->GetProfileName());
        SetAside(strKey, pBar->GetArticle());
        SetAside(strKey, pBar->GetArticleNo());
    }
    std::wstring strWords;
    strWords.reserve(strKey.size() + 8);
    strWords += bQuestion ? L'?' : L'!';
    strWords += static_cast<wchar_t>(L'0' + (nType & 0xFFF) % 64);
    for (size_t i = 0; i < strKey.size(); ++i) {
        if (std::iswdigit(strKey[i])) {
            while (i + 1 < strKey.size() && (std::iswdigit(strKey[i + 1]) || strKey[i + 1] == L'.'))
                ++i;
            strWords += L'#';
        } else {
            strWords += strKey[i];
        }
    }
    return strWords;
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
    auto [it, bNew] = m_mapKinds.try_emplace(KindKey(strText, nType, bQuestion, pBar), m_vctKinds.size());
    if (bNew) {
        SKind kind;
        kind.strWords = OnOneLine(strText);
        kind.bQuestion = bQuestion;
        m_vctKinds.push_back(std::move(kind));
    }
    SKind& kind = m_vctKinds[it->second];
    // The bar's name is made only for a message that is shown.
    if (kind.nShown < (bQuestion ? 1 : s_nShownPerKind) && pBar)
        strNamed = CString::FromUtf8(BarName(*pBar) + " at /workPieces/" + std::to_string(nIndex) + ": ") + strText;
    else
        strNamed = strText;
    return kind;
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
        vctLines.push_back(strLine + ": " + kind.strWords.ToUtf8());
    }
    return vctLines;
}
