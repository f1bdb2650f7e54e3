#pragma once

// Lines and files of the job file format for the job-filter tests.

#include "afx/String.h"
#include "jobfilter/PbzJobProcess.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace JobFileText {

// A bar head line (69 characters) of the given length in tenths of a millimetre and article.
CString HeadLine(long lLength = 65000, const wchar_t* pszArticle = L"004711", const wchar_t* pszMarks = L"||||");
// The angle line of four right angles.
CString AngleLine();
// A machining line "BS" + macro 6 + table 2 + count 2 + start code + measures.
CString MacroLine(long lMakroNr, long lTableNr, const wchar_t* pszStartCode, std::initializer_list<long> measures);

// The bytes of a job file as the job creator writes it: every line followed by CR LF, then 0x1A CR LF
// and, unless bAutoTest, 0x00.
std::string FileBytes(std::initializer_list<CString> lines, bool bAutoTest = false);
std::string FileBytes(const std::vector<CString>& vctLines, bool bAutoTest = false);

// A job line parsed from text, a block of such lines, and the texts of a block's lines.
CPbzJobLine Parsed(const CString& strText);
CPbzJobProcess Block(std::initializer_list<CString> lines);
std::vector<CString> Texts(const CPbzJobProcess& block);

std::string ReadBytes(const std::filesystem::path& path);

// An empty folder of the running test's own below the temp folder ("<pszPrefix><process>-<test>"), made
// afresh, so that tests of several processes and of one process never share files.
std::filesystem::path FreshTestFolder(const char* pszPrefix);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace JobFileText
