// Every call of the program that names a file goes through CFolderCall, the file layer's one set of calls,
// so that a folder a job holds is written relative to its descriptor and a raw path call stands out. This
// test reads the program's sources (apps/, src/, platform/) and finds a call that names a file by its path
// outside that set: the system's path calls (open, rename, unlink, stat, mkdir, access, ...), the standard
// library's calls that change names (std::filesystem's remove, rename, copy, create_directories, ...), and
// the C and C++ streams opened by name. Calls on a descriptor (fstat, read, fsync) name no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The seam itself.
const std::set<std::string> s_setAllowed = {
    "platform/afx/FolderCall.cpp",
};

// A line without its comment and the text of its string and character literals, which name no call.
std::string CodeOf(const std::string& strLine, bool& bInBlockComment)
{
    std::string strCode;
    for (size_t i = 0; i < strLine.size(); ++i) {
        if (bInBlockComment) {
            if (strLine.compare(i, 2, "*/") == 0) {
                bInBlockComment = false;
                ++i;
            }
            continue;
        }
        if (strLine.compare(i, 2, "//") == 0)
            break;
        if (strLine.compare(i, 2, "/*") == 0) {
            bInBlockComment = true;
            ++i;
            continue;
        }
        if (strLine[i] == '"' || strLine[i] == '\'') {
            const char chQuote = strLine[i];
            strCode += chQuote;
            for (++i; i < strLine.size() && strLine[i] != chQuote; ++i) {
                if (strLine[i] == '\\')
                    ++i;
            }
            strCode += chQuote;
            continue;
        }
        strCode += strLine[i];
    }
    return strCode;
}

// Whether a line of code calls the system or the standard library with a file's name.
bool IsRawFileCall(const std::string& strCode)
{
    static const std::regex s_rawCall(
        R"((^|[^A-Za-z0-9_])::(open|openat|openat2|creat|rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat|)"
        R"(lstat|stat|fstatat|statx|mkdir|mkdirat|rmdir|readlink|readlinkat|access|faccessat|truncate|chmod|fchmodat|chown|lchown|)"
        R"(fchownat|utimensat|opendir|mknod|mkfifo)\s*\()"
        R"(|(std::filesystem|fs)::(remove|remove_all|rename|create_directory|create_directories|copy|copy_file|copy_symlink|)"
        R"(permissions|resize_file|create_symlink|create_directory_symlink|create_hard_link)\s*\()"
        R"(|(^|[^A-Za-z0-9_:])(std::)?(fopen|freopen)\s*\()"
        R"(|std::(ifstream|ofstream|fstream)([^A-Za-z0-9_]|$))");
    return std::regex_search(strCode, s_rawCall);
}

} // namespace

// The finder itself: a table of lines, each a raw call or none, so that a finder that finds nothing is no pass.
TEST(FileCallSeamTest, TheFinderTellsARawCallFromASeamCall)
{
    struct SCase
    {
        const char* pszLine;
        bool bRaw;
    };
    const SCase aCases[] = {
        {"    const int fd = ::open(path.c_str(), O_RDONLY);", true},
        {"    if (::rename(temp.c_str(), target.c_str()) != 0)", true},
        {"    ::unlink(temp.c_str());", true},
        {"    if (::lstat(p.c_str(), &s) == 0)", true},
        {"    ::fstatat(fd, name, &s, 0);", true},
        {"    std::filesystem::create_directories(dir, ec);", true},
        {"    fs::remove_all(pathNew, ec);", true},
        {"    FILE* p = std::fopen(\"x\", \"r\");", true},
        {"    std::ifstream in(path);", true},
        {"    const int fd = CFolderCall::Open(path, O_RDONLY);", false},
        {"    CFolderCall::Rename(a, b, 0);", false},
        {"    ::fstat(fd, &status);", false},
        {"    ::fsync(fd);", false},
        {"    // ::unlink(path) is not called here", false},
        {"    Trace(\"::open( failed\");", false},
        {"    std::filesystem::is_directory(path, ec);", false},
        {"    std::ifstreamlike x;", false},
    };
    for (const SCase& c : aCases) {
        bool bInBlockComment = false;
        EXPECT_EQ(IsRawFileCall(CodeOf(c.pszLine, bInBlockComment)), c.bRaw) << c.pszLine;
    }
}

// No file of the program but the seam names a file to the system or the standard library by its path.
TEST(FileCallSeamTest, NoRawFileCallOutsideTheSeam)
{
    const fs::path root = TARMEX_SOURCE_DIR;
    std::vector<std::string> vctFound;
    size_t nFilesRead = 0;
    for (const char* pszArea : {"apps", "src", "platform"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / pszArea)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            const std::string strName = fs::relative(path, root).generic_string();
            if (s_setAllowed.count(strName) != 0)
                continue;
            ++nFilesRead;
            std::ifstream in(path);
            std::string strLine;
            bool bInBlockComment = false;
            for (long lLine = 1; std::getline(in, strLine); ++lLine) {
                if (IsRawFileCall(CodeOf(strLine, bInBlockComment)))
                    vctFound.push_back(strName + ":" + std::to_string(lLine) + ": " + strLine);
            }
        }
    }
    ASSERT_GT(nFilesRead, 100u) << "the sources were not found under " << root;
    std::string strFound;
    for (const std::string& str : vctFound)
        strFound += str + "\n";
    EXPECT_TRUE(vctFound.empty()) << "raw file calls outside the file layer's calls (route them through CFolderCall):\n" << strFound;
}
