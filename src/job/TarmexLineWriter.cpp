/*
 * The line goes into the file before its altered outside texts are reported, so a write that
 * throws leaves the job summary untouched.
 */
#include "job/TarmexLineWriter.h"

#include "afx/StdioFile.h"
#include "job/TarmexLine.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>

void CTarmexLineWriter::WriteLine(const CTarmexLine& line, const CPbzWorkPiece* pPiece)
{
    const std::wstring& str = line.GetWritten().Str();
    if (std::none_of(str.begin(), str.end(), CTarmexLine::IsControl))
        m_file.WriteString(line.GetWritten() + L"\n");
    else
        m_file.WriteString(CTarmexLine::WithoutControls(line.GetWritten()) + L"\n");
    if (line.GetOutsideTexts().empty())
        return;
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const CTarmexLine::SOutsideText& text : line.GetOutsideTexts()) {
        // The two checks are independent: a text both questioned and cut is reported twice, once
        // for each change.
        if (text.bQuestioned)
            summary.TextWrittenWithQuestionMarks(text.strGiven, text.strWritten);
        if (text.pszField)
            summary.TextCutToField(text.pszField, text.iWidth, text.strGiven, text.strWritten, pPiece);
    }
}
