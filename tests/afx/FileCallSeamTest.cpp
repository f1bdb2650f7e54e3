// Every call of the program that names a file goes through CFolderCall, the file layer's one set of calls,
// so that a folder a job holds is written relative to its descriptor and a raw path call stands out. Two
// tests find a call that names a file by its path outside that set. The first judges what the program links:
// the symbols every object of the program's libraries and of the command-line host takes from elsewhere,
// the seam's own object aside, however the call was spelt (an alias of std::filesystem, an unqualified
// open, std::remove, a wide stream). The second reads the sources (apps/, src/, platform/), which also
// covers code that is not built. Both know the system's path calls (open, rename, unlink, stat, mkdir,
// access, ...), std::filesystem's calls that look at or change names (status, canonical, directory
// iteration, remove, copy, ...), and the C and C++ streams opened by name. Calls on a descriptor (fstat,
// read, fsync) name no file, nor do std::filesystem's path arithmetic and absolute.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// The system's calls that take a file's name, as an object names them when it takes them from the C library.
const std::set<std::string> s_setRawSymbols = {
    "open", "open64", "openat", "openat64", "openat2", "creat", "creat64", "rename", "renameat", "renameat2",
    "unlink", "unlinkat", "link", "linkat", "symlink", "symlinkat", "stat", "stat64", "lstat", "lstat64",
    "fstatat", "fstatat64", "__xstat", "__xstat64", "__lxstat", "__lxstat64", "__fxstatat", "__fxstatat64",
    "statx", "mkdir", "mkdirat", "rmdir", "readlink", "readlinkat", "access", "faccessat", "euidaccess",
    "truncate", "truncate64", "chmod", "fchmodat", "chown", "lchown", "fchownat", "utimensat", "utime",
    "utimes", "opendir", "mknod", "mknodat", "mkfifo", "mkfifoat", "fopen", "fopen64", "freopen",
    "freopen64", "remove", "realpath", "statfs", "statfs64", "statvfs", "statvfs64", "scandir", "nftw", "ftw",
    "glob", "chdir", "pathconf",
    // A fortified build's checked forms of the same calls.
    "__open_2", "__open64_2", "__openat_2", "__openat64_2", "__realpath_chk", "__readlink_chk", "__readlinkat_chk",
};

// Whether a symbol an object takes from elsewhere (demangled, without its version) names a file by its path.
bool IsRawFileSymbol(const std::string& strSymbol)
{
    if (s_setRawSymbols.count(strSymbol) != 0)
        return true;
    // std::filesystem's path arithmetic, its error type and absolute (the working folder and a name joined)
    // look at no file; every other call of it does.
    static const std::regex s_filesystem(R"(^std::filesystem::(__cxx11::)?)");
    static const std::regex s_pathOnly(R"(^std::filesystem::(__cxx11::)?(path[:(]|path::|filesystem_error|operator|hash_value|absolute|current_path\(\)|current_path\[abi:cxx11\]\(\)|current_path\(std::error_code&\)|current_path\[abi:cxx11\]\(std::error_code&\)|__detail::__throw))");
    if (std::regex_search(strSymbol, s_filesystem))
        return !std::regex_search(strSymbol, s_pathOnly);
    static const std::regex s_stream(R"(std::basic_(i|o)?fstream<|std::basic_filebuf<.*>::open\()");
    return std::regex_search(strSymbol, s_stream);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether an object of the host (its path in the build) is built from a source that includes the
// command-line parser's header: an object "<folder>/CMakeFiles/<target>.dir/<name>.cpp.o" from
// "<folder>/<name>.cpp" of the sources, a batch object from the sources its Unity/*.cxx names.
bool IsBuiltWithTheCommandLineParser(const std::string& strObject)
{
    static const std::regex s_include(R"(#\s*include\s*<CLI/)");
    const size_t nTargets = strObject.find("/CMakeFiles/");
    if (nTargets == std::string::npos || strObject.size() < 2 || strObject.compare(strObject.size() - 2, 2, ".o") != 0)
        return false;
    const std::string strSource = fs::path(strObject.substr(0, strObject.size() - 2)).filename().string();
    std::vector<fs::path> vctSources;
    if (fs::path(strObject).parent_path().filename() == "Unity") {
        static const std::regex s_unitySource(R"re(#include\s*"([^"]+)")re");
        const std::string strBatch = ReadText(fs::path(TARMEX_BINARY_DIR) / strObject.substr(0, strObject.size() - 2));
        for (std::sregex_iterator it(strBatch.begin(), strBatch.end(), s_unitySource), end; it != end; ++it)
            vctSources.push_back((*it)[1].str());
    } else {
        vctSources.push_back(fs::path(TARMEX_SOURCE_DIR) / strObject.substr(0, nTargets) / strSource);
    }
    for (const fs::path& source : vctSources) {
        if (std::regex_search(ReadText(source), s_include))
            return true;
    }
    return false;
}

// The command-line parser's header defines in every object built with it its own checks of a named file
// (std::filesystem::status) and its reader of a configuration file (std::ifstream). The host checks names
// through the file layer instead and declares no configuration file, so neither is reached. Any other
// object that takes them has no such excuse.
bool IsTheCommandLineParsersOwn(const std::string& strObject, const std::string& strSymbol)
{
    const bool bParsersCall = strSymbol == "std::filesystem::status(std::filesystem::__cxx11::path const&, std::error_code&)" ||
                              strSymbol.find("std::basic_ifstream<char, std::char_traits<char> >") != std::string::npos ||
                              strSymbol == "std::basic_filebuf<char, std::char_traits<char> >::open(char const*, std::_Ios_Openmode)";
    if (!bParsersCall)
        return false;
    static std::map<std::string, bool> s_mapBuiltWith;
    const auto it = s_mapBuiltWith.find(strObject);
    return it != s_mapBuiltWith.end() ? it->second : (s_mapBuiltWith[strObject] = IsBuiltWithTheCommandLineParser(strObject));
}

// The objects of the program (its libraries' members and the host's objects) and each symbol they take
// from elsewhere, "object: symbol", read with nm.
std::vector<std::string> LinkedSymbols(size_t& nObjects)
{
    const fs::path root = TARMEX_BINARY_DIR;
    std::vector<fs::path> vctFiles;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "src"))
        if (entry.path().extension() == ".a")
            vctFiles.push_back(entry.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "platform"))
        if (entry.path().extension() == ".a")
            vctFiles.push_back(entry.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "apps"))
        if (entry.path().extension() == ".o")
            vctFiles.push_back(entry.path());
    std::string strCommand = "nm -A -u -C";
    for (const fs::path& path : vctFiles)
        strCommand += " '" + path.string() + "'";
    std::vector<std::string> vctSymbols;
    std::set<std::string> setObjects;
    std::FILE* pPipe = ::popen((strCommand + " 2>/dev/null").c_str(), "r");
    if (!pPipe)
        return vctSymbols;
    char szLine[4096];
    while (std::fgets(szLine, sizeof szLine, pPipe)) {
        std::string strLine(szLine);
        if (!strLine.empty() && strLine.back() == '\n')
            strLine.pop_back();
        // "<archive>:<member>:                 U <symbol>" or "<object>:                 U <symbol>"
        const size_t nMark = strLine.find(" U ");
        const size_t nColon = strLine.rfind(':', nMark);
        if (nMark == std::string::npos || nColon == std::string::npos)
            continue;
        // "libtarmex_afx.a:FolderCall.cpp.o", or the host's object by its path in the build.
        std::string strObject = strLine.substr(0, nColon);
        if (strObject.rfind(root.string() + "/", 0) == 0)
            strObject.erase(0, root.string().size() + 1);
        if (const size_t nArchive = strObject.find(".a:"); nArchive != std::string::npos)
            strObject.erase(0, strObject.rfind('/', nArchive) + 1);
        std::string strSymbol = strLine.substr(nMark + 3);
        if (const size_t nAt = strSymbol.find('@'); nAt != std::string::npos)
            strSymbol.resize(nAt);
        setObjects.insert(strObject);
        vctSymbols.push_back(strObject + ": " + strSymbol);
    }
    ::pclose(pPipe);
    nObjects = setObjects.size();
    return vctSymbols;
}

} // namespace

// The symbol finder itself: a table of symbols, each a raw call or none.
TEST(FileCallSeamTest, TheSymbolFinderTellsARawCallFromAPathCalculation)
{
    struct SCase
    {
        const char* pszSymbol;
        bool bRaw;
    };
    const SCase aCases[] = {
        {"open", true},
        {"open64", true},
        {"fopen", true},
        {"remove", true},
        {"rename", true},
        {"opendir", true},
        {"stat", true},
        {"std::filesystem::status(std::filesystem::__cxx11::path const&, std::error_code&)", true},
        {"std::filesystem::canonical(std::filesystem::__cxx11::path const&, std::error_code&)", true},
        {"std::filesystem::__cxx11::directory_iterator::operator++()", true},
        {"std::filesystem::__cxx11::directory_iterator::directory_iterator(std::filesystem::__cxx11::path const&, "
         "std::filesystem::directory_options, std::error_code*)",
         true},
        {"std::filesystem::file_size(std::filesystem::__cxx11::path const&, std::error_code&)", true},
        {"std::filesystem::temp_directory_path[abi:cxx11](std::error_code&)", true},
        {"std::filesystem::current_path(std::filesystem::__cxx11::path const&)", true},
        {"std::basic_ifstream<char, std::char_traits<char> >::basic_ifstream(std::__cxx11::basic_string<char, "
         "std::char_traits<char>, std::allocator<char> > const&, std::_Ios_Openmode)",
         true},
        {"std::basic_ofstream<wchar_t, std::char_traits<wchar_t> >::basic_ofstream(char const*, std::_Ios_Openmode)", true},
        {"std::basic_filebuf<char, std::char_traits<char> >::open(char const*, std::_Ios_Openmode)", true},
        {"__open_2", true},
        {"__openat_2", true},
        {"__realpath_chk", true},
        {"__readlink_chk", true},
        {"fstat", false},
        {"__read_chk", false},
        {"fstatat64x", false},
        {"read", false},
        {"fsync", false},
        {"std::filesystem::__cxx11::path::_M_split_cmpts()", false},
        {"std::filesystem::__cxx11::path::operator/=(std::filesystem::__cxx11::path const&)", false},
        {"std::filesystem::__cxx11::filesystem_error::~filesystem_error()", false},
        {"std::filesystem::absolute(std::filesystem::__cxx11::path const&, std::error_code&)", false},
        {"std::filesystem::current_path[abi:cxx11](std::error_code&)", false},
        {"std::basic_ostream<char, std::char_traits<char> >& std::operator<< <char>(std::basic_ostream<char, "
         "std::char_traits<char> >&, char const*)",
         false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(IsRawFileSymbol(c.pszSymbol), c.bRaw) << c.pszSymbol;
}

// The parser's allowance covers the objects built with its header, and no other object of the host.
TEST(FileCallSeamTest, TheCommandLineParsersAllowanceCoversOnlyTheObjectsBuiltWithIt)
{
    const std::string strStatus = "std::filesystem::status(std::filesystem::__cxx11::path const&, std::error_code&)";
    EXPECT_TRUE(IsTheCommandLineParsersOwn("apps/tarmex/CMakeFiles/tarmex_cli.dir/main.cpp.o", strStatus));
    EXPECT_TRUE(IsTheCommandLineParsersOwn("apps/tarmex/CMakeFiles/tarmex_cli.dir/BackupCommands.cpp.o", strStatus));
    EXPECT_FALSE(IsTheCommandLineParsersOwn("apps/tarmex/CMakeFiles/tarmex_cli.dir/ProjectCheck.cpp.o", strStatus));
    EXPECT_FALSE(IsTheCommandLineParsersOwn("apps/tarmex/CMakeFiles/tarmex_cli.dir/main.cpp.o", "open"));
}

// No object of the program but the seam's takes a call that names a file by its path.
TEST(FileCallSeamTest, NoObjectOfTheProgramButTheSeamLinksARawFileCall)
{
    size_t nObjects = 0;
    const std::vector<std::string> vctSymbols = LinkedSymbols(nObjects);
    ASSERT_GT(nObjects, 50u) << "the program's objects were not read under " << TARMEX_BINARY_DIR << " (is nm there?)";
    std::set<std::string> setFound;
    bool bSeamRead = false;
    for (const std::string& strEntry : vctSymbols) {
        const size_t nSplit = strEntry.find(": ");
        const std::string strObject = strEntry.substr(0, nSplit);
        const std::string strSymbol = strEntry.substr(nSplit + 2);
        if (!IsRawFileSymbol(strSymbol))
            continue;
        if (strObject == "libtarmex_afx.a:FolderCall.cpp.o") {
            bSeamRead = true;
            continue;
        }
        if (IsTheCommandLineParsersOwn(strObject, strSymbol))
            continue;
        setFound.insert(strEntry);
    }
    EXPECT_TRUE(bSeamRead) << "the seam's own object was not found among them: the finder would see nothing";
    std::string strFound;
    for (const std::string& str : setFound)
        strFound += str + "\n";
    EXPECT_TRUE(setFound.empty()) << "objects that name files to the system outside the file layer's calls (route them through "
                                      "CFolderCall; a batch object's sources stand in its Unity/*.cxx):\n"
                                   << strFound;
}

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
        {"    const int fd = CFolderCall::OpenHeld(path, O_RDONLY);", false},
        {"    CFolderCall::RenameHeld(a, b, 0);", false},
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
