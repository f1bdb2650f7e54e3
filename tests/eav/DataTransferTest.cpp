/*
 * Checks how objects are dumped as XML. An object's TransferContent passes its fields to a
 * CEavDataTransfer one by one, and the transfer turns each into an element and keeps track of the
 * objects still open. DumpToXml does the same straight into a file. Small test classes stand for a
 * part with nested macros and for an object with nothing of its own to dump.
 */
#include "eav/DataTransfer.h"
#include "eav/EavException.h"
#include "eav/EavObject.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CDumpTestMacro : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CDumpTestMacro)
public:
    explicit CDumpTestMacro(const wchar_t* pszLine) : m_strLine(pszLine) {}
    // No BeginObject here: the element around these two entries comes from the TransferObject call
    // of the part.
    void TransferContent(CEavDataTransfer& transfer) override
    {
        transfer.TransferString(L"Comment", L"macro");
        transfer.TransferString(L"Macro", m_strLine);
    }
    CString m_strLine;
};

class CDumpTestPart : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CDumpTestPart)
public:
    // BeginObject and EndObject must come in pairs with the same name, or the transfer throws.
    void TransferContent(CEavDataTransfer& transfer) override
    {
        transfer.BeginObject(GetClassNameW());
        transfer.TransferString(L"PartHead", L"S 000001 ");
        transfer.TransferLong(L"m_lCount", 2);
        transfer.TransferDouble(L"m_dLength", 1234.5);
        transfer.TransferBool(L"m_bTurned", false);
        // The false at the end keeps the entry out of the dump; the test looks for its absence.
        transfer.TransferLong(L"m_lHidden", 9, false);
        // Blanks are not allowed in an XML element name, so this entry becomes an Entry element
        // with the name as an attribute. Its value checks the escaping of <, & and >.
        transfer.TransferString(L"not a name", L"<&>");
        for (CDumpTestMacro& macro : m_vctMacros)
            transfer.TransferObject(L"Macro", macro);
        transfer.EndObject(GetClassNameW());
    }
    std::vector<CDumpTestMacro> m_vctMacros{CDumpTestMacro(L"BS000100 01"), CDumpTestMacro(L"BS000200 02")};
};

// Does not override TransferContent, so the dump comes from the base class.
class CDumpTestEmpty : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CDumpTestEmpty)
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

} // namespace

TEST(DataTransfer, DumpHoldsElementsUnderTheGivenNamesInOrder)
{
    CDumpTestPart part;
    CEavDataTransfer transfer;
    part.TransferContent(transfer);
    // Zero depth means that every opened object was closed again.
    EXPECT_EQ(transfer.GetDepth(), 0);
    const std::string strXml = transfer.GetXmlText();
    const char* const pszExpected[] = {
        "<CDumpTestPart>",
        "<PartHead>S 000001 </PartHead>",
        "<m_lCount>2</m_lCount>",
        "<m_dLength>1234.5</m_dLength>",
        "<m_bTurned>false</m_bTurned>",
        "<Entry name=\"not a name\">&lt;&amp;&gt;</Entry>",
        "<Macro>",
        "<Comment>macro</Comment>",
        "<Macro>BS000100 01</Macro>",
        "<Macro>BS000200 02</Macro>",
        "</CDumpTestPart>",
    };
    // Each search starts where the last one matched, so the texts have to appear in this order,
    // not merely somewhere.
    size_t nPos = 0;
    for (const char* psz : pszExpected) {
        const size_t nFound = strXml.find(psz, nPos);
        // A fatal check, because a failed search leaves no position from which the next could
        // start.
        ASSERT_NE(nFound, std::string::npos) << psz << "\n" << strXml;
        nPos = nFound;
    }
    EXPECT_EQ(strXml.find("m_lHidden"), std::string::npos);
}

TEST(DataTransfer, ClosingTheWrongObjectIsRefused)
{
    CEavDataTransfer transfer;
    EXPECT_THROW(transfer.EndObject(L"CNothingOpen"), CEavException);
    transfer.BeginObject(L"COuter");
    EXPECT_THROW(transfer.EndObject(L"CInner"), CEavException);
    // The refused call must leave COuter open, so that it can still be closed under its right
    // name.
    EXPECT_EQ(transfer.GetDepth(), 1);
    transfer.EndObject(L"COuter");
    EXPECT_EQ(transfer.GetDepth(), 0);
}

TEST(DataTransfer, DumpToXmlWritesTheFileWhole)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tarmex_dump_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "TarmexJobData.xml";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the dump replaces it.
    std::ofstream(path) << "old content that is longer than nothing";

    CDumpTestEmpty empty; // the default dump: its class name, nothing inside
    empty.DumpToXml(CString::FromUtf8(path.string()));
    const std::string strXml = ReadAll(path);
    EXPECT_NE(strXml.find("<CDumpTestEmpty />"), std::string::npos) << strXml;
    EXPECT_EQ(strXml.find("old content"), std::string::npos);

    // A folder that does not exist: an error naming the file, no stray file anywhere.
    const std::filesystem::path missing = dir / "no" / "dump.xml";
    // The folder "no" is never created, so the write has to fail.
    EXPECT_THROW(empty.DumpToXml(CString::FromUtf8(missing.string())), CEavException);
    // The one file, beside the folder's lock file that its write left.
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator(),
                            [](const std::filesystem::directory_entry& entry) { return entry.path().filename() != ".tarmex-lock"; }),
              1);
    std::filesystem::remove_all(dir);
}
