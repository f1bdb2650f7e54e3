#pragma once

// CPbzFilterLine: one rule of a job filter, stored as one text in column Pattern of PbzFilterData. Three
// forms:
// - an active rule: an optional header pattern "&...$" that selects bars, then the action text of the
//   line filter ("/", "%", "+" B, A "+" B, A "x" B, A "-");
// - an inactive rule: "*", then the text of an active rule (blanks may stand between them);
// - a comment line: "*", then any text that is no active rule; that text, leading blanks included, is
//   the comment.
// A value: copy it freely.
//
// Faults ("PbzFilterLine"): 63 a stored text that is no valid rule and does not begin with "*".

#include "eav/EavObject.h"
#include "jobfilter/PbzFilterHeaderPattern.h"
#include "jobfilter/PbzFilterLineFilter.h"

class CPbzFilter;
class CPbzJobLine;

class CPbzFilterLine : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterLine)
public:
    // Active, no comment, empty header pattern, no action.
    CPbzFilterLine() = default;
    CPbzFilterLine(const CPbzFilterLine&) = default;
    CPbzFilterLine& operator=(const CPbzFilterLine&) = default;
    ~CPbzFilterLine() override = default;

    // Replaces the whole line by the parsed stored text (CPbzFilterTools::IsValidFilterLine decides
    // what a rule is). "*" before a text that is no rule gives a comment line ("*" alone: the comment
    // one blank). Throws (63) for a text that is no rule and does not begin with "*".
    void ParseFromString(const CString& strText);
    // The stored text: "*" and the comment for a comment line; otherwise "*" when inactive, the header
    // pattern and the action text.
    CString GetAsString() const;
    // For the filter editor: from a head line the header pattern, from a machining line pattern A
    // (bAsPatternA) or B; header pattern and line filter are cleared first. Other lines change nothing.
    void ParseFromJobLine(CPbzJobLine line, bool bAsPatternA);

    // The header rule on a bar's head line: when the line is active, its action a header rule and its
    // header pattern matches the head line (split rules compare the bar length by number).
    void DoLine(const CPbzJobLine* pHeader, CPbzFilter* pFilter) const;
    // The machining rule on one line of a bar: when the line is active, its action a machining rule and
    // its header pattern matches the bar's head line.
    void DoLine(CPbzJobLine& line, const CPbzJobLine& header, CPbzFilter* pFilter) const;

    bool IsActive() const { return !m_bInactive; }
    void SetActive(bool bActive) { m_bInactive = !bActive; }
    bool IsComment() const { return !m_strComment.IsEmpty(); }
    CString GetCommentText() const { return m_strComment; }
    // A non-empty comment makes the line a comment line (inactive); an empty one makes it active again.
    void SetCommentText(CString strComment);

    CPbzFilterLineFilter::EActionType GetActionType() const { return m_lineFilter.GetActionType(); }
    void SetActionType(CPbzFilterLineFilter::EActionType eAction) { m_lineFilter.SetActionType(eAction); }
    CPbzFilterHeaderPattern GetHeaderPattern() const { return m_headerPattern; }
    CPbzFilterLinePattern GetPatternA() const { return m_lineFilter.GetPatternA(); }
    CPbzFilterLinePattern GetPatternB() const { return m_lineFilter.GetPatternB(); }
    // Each takes the pattern through its text, as the stored line will hold it.
    void SetHeaderPattern(CPbzFilterHeaderPattern pattern);
    void SetPatternA(CPbzFilterLinePattern pattern);
    void SetPatternB(CPbzFilterLinePattern pattern);

    // Active, no comment, empty header pattern, no action.
    void ResetLine();

private:
    CPbzFilterHeaderPattern m_headerPattern; // empty: every bar
    CPbzFilterLineFilter m_lineFilter;
    CString m_strComment;   // empty for a rule
    bool m_bInactive = false;
};
