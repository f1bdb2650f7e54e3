#pragma once

// CPbzFilterLineFilter: the action of a filter line with its search pattern A and output pattern B.
// Stored action texts: "/" split start/end, "%" split right/left, "+" B add the complete line B to the
// bar (the three header rules, acting once per bar on its head line); A "+" B add after, A "x" B
// replace, A "-" remove (the machining rules, acting on each machining line that matches A); the empty
// text no action. A value: copy it freely.
//
// Faults ("PbzFilterLineFilter"): 130 a machining action asked of a header rule, 160 a header action
// asked of a machining rule or of none; 150 a rule whose pattern builds no valid machining line.

#include "eav/EavObject.h"
#include "jobfilter/PbzFilterLinePattern.h"

class CPbzFilter;
class CPbzJobLine;

class CPbzFilterLineFilter : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFilterLineFilter)
public:
    enum EActionType
    {
        ActionSplitAE = 0,  // "/": mark the bar to be split by start and end
        ActionAddAfter = 1, // A "+" B: the matched line stays, the line B builds from it follows it
        ActionAddToBar = 2, // "+" B: the line B is added to the bar
        ActionReplace = 3,  // A "x" B: the matched line is replaced by the line B builds from it
        ActionRemove = 4,   // A "-": the matched line is removed
        ActionNone = 5,     // no action (comment lines, new lines)
        ActionSplitRL = 6,  // "%": mark the bar to be split by right and left
    };

    CPbzFilterLineFilter() = default;
    CPbzFilterLineFilter(const CPbzFilterLineFilter&) = default;
    CPbzFilterLineFilter& operator=(const CPbzFilterLineFilter&) = default;
    ~CPbzFilterLineFilter() override = default;

    // Replaces patterns and action by those of the stored action text (see above). A text whose "BS"
    // from its third character on is preceded by "+" adds after, by anything else replaces; a text
    // without a second "BS" removes (its last character is the "-").
    void ParseFromString(const CString& strText);
    // The stored action text.
    CString GetAsString() const;
    // Pattern A (bAsPatternA) or B from a machining line; pattern A is cleared and the action becomes
    // ActionNone first, pattern B is kept when A is built. Any other line: only the clearing.
    void ParseFromJobLine(CPbzJobLine line, bool bAsPatternA);

    // A machining action on a working line: add after and replace queue the line B builds (replace also
    // sets the filter's Replace flag), remove sets the Remove flag; nothing when A does not match, and
    // nothing for ActionNone. Throws (130) for a header action, (150) when B builds no valid line.
    void DoLine(const CPbzJobLine& line, CPbzFilter* pFilter) const;
    // A header action on a bar's head line: a split sets its flag, add to bar queues line B. Throws (160)
    // for a machining action or none, and (150) when line B is no valid machining line.
    void DoLine(const CPbzJobLine* pHeader, CPbzFilter* pFilter) const;

    // The action is one of the header rules (0, 2, 6).
    bool IsHeaderFilter() const;
    EActionType GetActionType() const { return m_eAction; }
    void SetActionType(EActionType eAction) { m_eAction = eAction; }
    CPbzFilterLinePattern GetPatternA() const { return m_patternA; }
    CPbzFilterLinePattern GetPatternB() const { return m_patternB; }
    void SetPatternA(CString strPattern);
    void SetPatternB(CString strPattern);

private:
    // The line B builds from line, which must be a valid machining line.
    CPbzJobLine BuildLine(const CPbzJobLine& line) const;

    CPbzFilterLinePattern m_patternA; // what a machining line must match
    CPbzFilterLinePattern m_patternB; // what the new line is built from
    EActionType m_eAction = ActionNone;
};
