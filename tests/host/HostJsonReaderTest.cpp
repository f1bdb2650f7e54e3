// A document whose top-level lists are read item by item must read exactly what the whole tree of the
// file reads: the same items, and for a broken file the same message with the same place.

#include "HostTestFiles.h"
#include "eav/EavException.h"
#include "host/HostJsonReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What a document reads: each top-level list's items as minified JSON, or the message it failed with.
std::string ReadAll(const std::filesystem::path& path, bool bListsItemByItem)
{
    try {
        const CHostJsonDocument document(path, L"Doc.json", bListsItemByItem);
        const CHostJsonNode root = document.Root();
        std::string strRead;
        for (const std::string& strKey : root.GetKeys()) {
            strRead += strKey + ":";
            const CHostJsonNode member = root.Member(strKey.c_str());
            if (!member.Value().is_array()) {
                strRead += simdjson::to_string(member.Value()) + "\n";
                continue;
            }
            root.ForEachItem(strKey.c_str(), true, [&](const CHostJsonNode& item) {
                strRead += " " + item.GetPath() + "=" + simdjson::to_string(item.Value());
            });
            strRead += "\n";
        }
        return strRead;
    } catch (const CEavException& e) {
        return "fails: " + e.GetText().ToUtf8();
    }
}

} // namespace

TEST(HostJsonReaderTest, ListsReadItemByItemReadWhatTheWholeTreeReads)
{
    const std::string aTexts[] = {
        // sound
        R"({"a": [1, 2.5, "x", true, null], "b": {"c": [1]}, "d": []})",
        R"({"list": [ {"s": "a [quoted] ] , list", "t": "\"}]"}, [[1], [2, [3]]] , "\\" ], "n": 1})",
        "\xEF\xBB\xBF { \"l\" :\n[\n\t{ }\r\n,\n{\"k\":[ ]}\n]\n}\n",
        R"({"l": [ ], "m": [1], "l": [2]})",      // a key twice: the reader's CheckKeys says so
        R"({"l": 1, "m": [1], "l": [2]})",
        R"({"a\u0062": [1, 2], "ab": [3]})",     // an escaped key: read from the whole tree
        R"({"x": "[", "y": ["]", "[", "{"]})",
        // broken
        R"({"a": [1, ]})",
        R"({"a": [, 1]})",
        R"({"a": [1 2]})",
        R"({"a": [1, 2})",
        R"({"a": [1, 2)",
        R"({"a": [{"b": 1e400}]})",
        R"({"a": [{"b": "M)" "\xFC" R"(ller"}]})",
        R"({"a": [1]} trailing)",
        R"({"a": ["unclosed]})",
        R"([1, 2])",
        R"("text")",
        "",
    };
    CTemporaryFolder folder;
    for (const std::string& strText : aTexts) {
        SCOPED_TRACE(strText);
        const std::filesystem::path path = folder.Write("Doc.json", strText);
        const std::string strWhole = ReadAll(path, false);
        EXPECT_EQ(ReadAll(path, true), strWhole);
        EXPECT_FALSE(strWhole.empty());
    }
}

TEST(HostJsonReaderTest, ItemsAreReadBackBlockByBlockAndTheLastWalkEndsTheLists)
{
    // Several megabytes of items, so that the walk reads several blocks and items lie across their
    // borders; one item larger than a block among them.
    std::string strText = "{\"head\": [\"h\"], \"items\": [";
    const int nItems = 40000;
    const int nLargeItem = 20000;
    const std::string strMore = ", \"more\": [\"" + std::string(size_t{900} << 10, 'y') + "\", \"" + std::string(size_t{900} << 10, 'z') + "\"]";
    for (int i = 0; i < nItems; ++i)
        strText += (i ? "," : "") + std::string("{\"n\": ") + std::to_string(i) + ", \"pad\": \"" + std::string(60, 'x') + "\"" +
                   (i == nLargeItem ? strMore : std::string()) + "}";
    strText += "], \"tail\": [\"t\"]}";
    CTemporaryFolder folder;
    const CHostJsonDocument document(folder.Write("Big.json", strText), L"Big.json", true);
    const CHostJsonNode root = document.Root();

    // Items() would see the emptied list: refused rather than answering nothing.
    EXPECT_THROW(root.Items("items", true), std::logic_error);
    // A list of the top object is not walked from within an item of another.
    EXPECT_THROW(root.ForEachItem("head", true, [&](const CHostJsonNode&) { root.ForEachItem("tail", true, [](const CHostJsonNode&) {}); }),
                 std::logic_error);

    // A walk that is not the last may come again.
    for (bool bLastWalk : {false, true}) {
        long lNext = 0;
        root.ForEachItem("items", true, [&](const CHostJsonNode& item) {
            ASSERT_EQ(item.GetLong("n"), lNext);
            ASSERT_EQ(item.GetString("pad").GetLength(), 60);
            ASSERT_EQ(item.Has("more"), lNext == nLargeItem);
            ++lNext;
        }, bLastWalk);
        EXPECT_EQ(lNext, nItems);
    }
    // After the last walk the lists are given up: a further walk is refused, not answered with nothing.
    EXPECT_THROW(root.ForEachItem("tail", true, [](const CHostJsonNode&) {}), std::logic_error);
    // The top object itself stays readable.
    EXPECT_TRUE(root.Has("tail"));
}

// Input files are bounded: a text (key or string) beyond 1 MB is refused with its line, column and size
// before the parse, which would hold it several times over; a file beyond 1 GB is refused with its size
// before it is read (sparse). A text of 1 MB is read, escaped quotes and all.
TEST(HostJsonReaderTest, ATextBeyondOneMegabyteOrAFileBeyondOneGigabyteIsRefusedWithItsSize)
{
    CTemporaryFolder folder;
    const std::string strMax(std::size_t{1} << 20, 'x');
    struct SCase
    {
        const char* pszWhat;
        std::string strText;
        const char* pszRead; // a part of what is read, or of the fault
    };
    const SCase aCases[] = {
        {"1 MB", "{\"a\": \"" + strMax + "\"}", "a:\"xxxx"},
        {"1 MB with escaped quotes", "{\"a\": \"\\\\\\\"" + strMax.substr(4) + "\"}", "a:\"\\\\\\\"xxx"},
        {"value", "{\"a\": 1,\n \"b\": [\"" + strMax + "y\"]}",
         "fails: Doc.json: line 2, column 8: a text of 1048577 bytes, more than the 1048576 bytes (1 MB) one text may hold"},
        {"key", "{\"" + strMax + "y\": 1}", "fails: Doc.json: line 1, column 2: a text of 1048577 bytes"},
        {"after an escaped backslash", "{\"a\": \"\\\\\", \"b\": \"" + strMax + "yz\"}",
         "fails: Doc.json: line 1, column 18: a text of 1048578 bytes"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        for (bool bListsItemByItem : {false, true}) {
            const std::string strRead = ReadAll(folder.Write("Doc.json", c.strText), bListsItemByItem);
            EXPECT_NE(strRead.find(c.pszRead), std::string::npos) << strRead.substr(0, 200);
        }
    }
    const std::filesystem::path pathBig = folder.Write("Big.json", std::string("{}"));
    std::filesystem::resize_file(pathBig, (std::uint64_t{1} << 30) + 1);
    EXPECT_EQ(ReadAll(pathBig, true),
              "fails: Doc.json: the file holds 1073741825 bytes, more than the 1073741824 bytes (1 GB) an input file may hold; it is not read");
}

// A file read item by item holds its text, the tree of its top object (every value outside the lists
// of the top object) and the parse of its largest item at once, with what is made of them: when these
// do not fit the bound the larger of the top value and the item is named by its JSON path before the
// parse; a file with a fault says its fault first; the two that fit together are read.
TEST(HostJsonReaderTest, TheTopObjectsValuesAndTheLargestItemAreMeasuredTogether)
{
    CTemporaryFolder folder;
    // A list of n bytes of one-digit numbers.
    auto numbers = [](size_t nBytes) {
        std::string str = "[1";
        while (str.size() + 1 < nBytes)
            str += ",1";
        return str + "]";
    };
    const size_t nLarge = size_t{8} << 20; // beyond the bound of 256 MB with what is made of it
    const size_t nSmall = size_t{2} << 20;
    struct SCase
    {
        const char* pszWhat;
        std::string strText;
        const char* pszRead; // the start of what is read, or a part of the fault
    };
    const SCase aCases[] = {
        {"a large value of the top object", "{\"a\": {\"b\": " + numbers(nLarge) + "}, \"items\": [1, 2]}",
         "fails: Doc.json: /a: a value of 83886"},
        {"a large item, its list named as a JSON pointer", "{\"a\": 1, \"x/y\": [2, " + numbers(nLarge) + "]}",
         "fails: Doc.json: /x~1y/1: an item of 83886"},
        {"a large value with a fault", "{\"a\": {\"b\": " + numbers(nLarge) + "}, \"items\": [1, 2]",
         "fails: Doc.json: line 1"},
        {"a value and an item that fit together", "{\"a\": {\"b\": " + numbers(nSmall) + "}, \"items\": [" + numbers(nSmall) + "]}",
         "a:{\"b\":[1,1,"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const std::string strRead = ReadAll(folder.Write("Doc.json", c.strText), true);
        EXPECT_EQ(strRead.find(c.pszRead), 0u) << strRead.substr(0, 300);
    }
}

// The items are read back from the file when they are walked: a file changed in place since it was
// checked is refused at the first item that differs, naming it, rather than read half old and half new;
// a file put in its place under its name leaves the file that was checked to be read.
TEST(HostJsonReaderTest, AFileChangedBetweenItsCheckAndItsWalkIsRefused)
{
    const std::string strText = R"({"items": [{"n": 1}, {"n": 2}, {"n": 3}]})";
    struct SCase
    {
        const char* pszWhat;
        std::function<void(const std::filesystem::path&)> fnChange;
        const char* pszRead;
    };
    const SCase aCases[] = {
        {"unchanged", [](const std::filesystem::path&) {}, " 1 2 3"},
        {"an item rewritten in place, of the same length",
         [&](const std::filesystem::path& path) {
             std::ofstream(path, std::ios::in | std::ios::out | std::ios::binary).seekp(static_cast<std::streamoff>(strText.find("2"))) << '7';
         },
         "fails: Doc.json: /items/1: the file was changed while it was read (by another program?); it is not used: run again once it is written"},
        {"cut short", [](const std::filesystem::path& path) { std::filesystem::resize_file(path, 25); },
         "fails: Doc.json: /items/1: the file was changed while it was read"},
        {"emptied", [](const std::filesystem::path& path) { std::filesystem::resize_file(path, 0); },
         "fails: Doc.json: /items/0: the file was changed while it was read"},
        {"another file put under its name",
         [](const std::filesystem::path& path) {
             const std::filesystem::path pathNew = path.parent_path() / "New.json";
             std::ofstream(pathNew) << R"({"items": [{"n": 9}, {"n": 9}, {"n": 9}]})";
             std::filesystem::rename(pathNew, path);
         },
         " 1 2 3"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        CTemporaryFolder folder;
        const std::filesystem::path path = folder.Write("Doc.json", strText);
        std::string strRead;
        try {
            const CHostJsonDocument document(path, L"Doc.json", true);
            c.fnChange(path);
            document.Root().ForEachItem("items", true, [&](const CHostJsonNode& item) { strRead += " " + std::to_string(item.GetLong("n")); }, true);
        } catch (const CEavException& e) {
            strRead = "fails: " + e.GetText().ToUtf8();
        }
        EXPECT_EQ(strRead.find(c.pszRead), 0u) << strRead;
    }
}

// Blanks around the top object are no part of it: a file of a small object behind or before megabytes of
// blanks (an editor's or a generator's padding) is read item by item, never refused for a top object of
// their size; anything else behind the object is a fault, told where it stands.
TEST(HostJsonReaderTest, BlanksAroundTheTopObjectAreNoValue)
{
    CTemporaryFolder folder;
    const std::string strBlanks = std::string(size_t{10} << 20, ' ') + "\r\n\t";
    const std::string strObject = R"({"a": 1, "items": [{"n": 1}, {"n": 2}]})";
    struct SCase
    {
        const char* pszWhat;
        std::string strText;
        const char* pszRead; // the start of what is read, or of the fault
    };
    const SCase aCases[] = {
        {"blanks behind", strObject + strBlanks, "a:1\nitems: /items/0={\"n\":1} /items/1={\"n\":2}\n"},
        {"blanks before", strBlanks + strObject, "a:1\nitems: /items/0={\"n\":1} /items/1={\"n\":2}\n"},
        {"a value behind the blanks", strObject + strBlanks + "1", "fails: Doc.json: line 2, column 2"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const std::string strRead = ReadAll(folder.Write("Doc.json", c.strText), true);
        EXPECT_EQ(strRead.find(c.pszRead), 0u) << strRead.substr(0, 300);
    }
}
