#pragma once

// CTarmexLineWriter: the one writer of the lines of a job file and its side file. It takes lines
// (CTarmexLine), never a text: what came from outside was escaped when it joined the line, and a control
// character that reached a line some other way is written as "?" here all the same, so that the file holds
// no control byte but its line ends and the job file's end mark. Each line is written with its line end;
// the outside texts that stand in it otherwise than given (written with "?", or cut to a field) are told to
// the job summary as the file holds them. The file is not owned.

class CPbzWorkPiece;
class CStdioFile;
class CTarmexLine;

class CTarmexLineWriter
{
public:
    // REQUIRES: the file is open for writing and outlives the writer.
    explicit CTarmexLineWriter(CStdioFile& file) : m_file(file) {}
    CTarmexLineWriter(const CTarmexLineWriter&) = delete;
    CTarmexLineWriter& operator=(const CTarmexLineWriter&) = delete;

    // Writes the line and its line end; pPiece, when given, is the bar the line belongs to, which the
    // summary names beside a text cut to a field (it must live until the summary is read). Throws
    // CFileException* on a write fault.
    void WriteLine(const CTarmexLine& line, const CPbzWorkPiece* pPiece = nullptr);

private:
    CStdioFile& m_file;
};
