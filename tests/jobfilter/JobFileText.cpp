/*
 * Builds job file content for the tests at three levels: single line texts, parsed lines and
 * blocks, and raw file bytes. The line builders return plain text, which Parsed and Block send
 * through the parser of CPbzJobLine, while FileBytes joins the same texts into what WriteBytes
 * puts on disk. No state is kept between calls; only the folder and byte functions touch the file
 * system.
 */
#include "JobFileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace JobFileText {

CString HeadLine(long lLength, const wchar_t* pszArticle, const wchar_t* pszMarks)
{
    CString strLine;
    // Width and precision together pad and cut the names to fixed columns, but pszMarks goes in as
    // it is, so it must have four characters to keep the later columns in place.
    strLine.Format(L"S%-6.6s%-5.5s%04ldP%06.6s.%02ld%s0000W%03ldL%05ldS0000%-10.10s%-10.10s", L"JOB1", L"7", 12L,
                   pszArticle, 0L, pszMarks, 1L, lLength, L"EV1", L"PROFILNAME");
    return strLine;
}

CString AngleLine() { return L"* BS9999990104LAOM09000M09000M09000M09000"; }

CString MacroLine(long lMakroNr, long lTableNr, const wchar_t* pszStartCode, std::initializer_list<long> measures)
{
    CString strLine;
    // The count comes from the list itself: 1234, 1, "ARO" and {500, 20} give
    // BS0012340102AROM00500M00020.
    strLine.Format(L"BS%06ld%02ld%02ld%s", lMakroNr, lTableNr, static_cast<long>(measures.size()), pszStartCode);
    for (long lMeasure : measures)
        strLine.AppendFormat(L"M%05ld", lMeasure);
    return strLine;
}

std::string FileBytes(std::initializer_list<CString> lines, bool bAutoTest)
{
    return FileBytes(std::vector<CString>(lines), bAutoTest);
}

std::string FileBytes(const std::vector<CString>& vctLines, bool bAutoTest)
{
    std::string bytes;
    for (const CString& strLine : vctLines)
        bytes += strLine.ToCodePage() + "\r\n";
    bytes += "\x1a\r\n";
    // Appended as a char, because the literal "\0" would count as an empty string and add nothing.
    if (!bAutoTest)
        bytes += '\0';
    return bytes;
}

CPbzJobLine Parsed(const CString& strText)
{
    CPbzJobLine line;
    line.ParseFromString(strText);
    return line;
}

CPbzJobProcess Block(std::initializer_list<CString> lines)
{
    CTVector<CPbzJobLine> vctLines;
    for (const CString& strLine : lines)
        vctLines.push_back(Parsed(strLine));
    CPbzJobProcess block;
    block.SetLines(std::move(vctLines));
    return block;
}

std::vector<CString> Texts(const CPbzJobProcess& block)
{
    std::vector<CString> vctTexts;
    for (const CPbzJobLine& line : block.GetLines())
        vctTexts.push_back(line.GetAsString());
    return vctTexts;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path FreshTestFolder(const char* pszPrefix)
{
    // Call this only while a test runs, since current_test_info() is null otherwise.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (pszPrefix + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace JobFileText
