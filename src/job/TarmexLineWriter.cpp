#include "job/TarmexLineWriter.h"

#include "afx/StdioFile.h"
#include "job/TarmexLine.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>

void CTarmexLineWriter::WriteLine(const CTarmexLine& line)
{
    const std::wstring& str = line.GetWritten().Str();
    if (std::none_of(str.begin(), str.end(), CTarmexLine::IsControl))
        m_file.WriteString(line.GetWritten() + L"\n");
    else
        m_file.WriteString(CTarmexLine::WithoutControls(line.GetWritten()) + L"\n");
    if (!line.GetTextsWithQuestionMarks().empty()) {
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        for (const CString& strText : line.GetTextsWithQuestionMarks())
            summary.TextWrittenWithQuestionMarks(strText);
    }
}
