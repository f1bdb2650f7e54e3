#pragma once

// Reading the host's JSON input files (the project file, the host master data) with checks that name
// the place of every fault. A fault throws CEavException with the text
//     <file>: <JSON path>: <what was expected or wrong>
// for instance "DemoProject.json: /workPieces/2/length: expected a number, found text". JSON paths are
// JSON pointers ("/workPieces/2/workings/0/sort"); the document itself is "/".
//
// Keys beginning with "_" are comments and ignored everywhere; any other key that a reader does not
// know is an error, so that a misspelt key is not silently passed over. A key given twice in one
// object is an error too.
//
// The files are parsed with simdjson, several times faster than a tree of nlohmann values for the
// project of a large order; a file that does not parse is walked once more to say where and why.
// The project of a large order is tens of megabytes, and a parsed tree of it takes several times that:
// such a document parses the items of its top-level lists one at a time, when they are asked for, and
// reads each item's text again from the file then, so that the text is not held beside what the
// items make.

#include "host/ParsedText.h"
#include "afx/File.h"
#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/TVector.h"

#include <simdjson.h>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CHostJsonNode;

// A parsed file. Nodes point into it: it must outlive every node taken from it. Not copyable.
class CHostJsonDocument
{
public:
    // Reads and parses the file; see CHostJsonReader::ParseFile. With bListsItemByItem the file is
    // checked whole, but only where the items of the lists that are members of the top object lie is
    // kept, with the file open: CHostJsonNode::ForEachItem reads and parses them again when it walks
    // them, a block of items at a time. One block and one item's tree are held instead of the tree of
    // the whole file or its text. An item whose bytes changed since the check is refused by the walk.
    CHostJsonDocument(const std::filesystem::path& path, const CString& strShownName, bool bListsItemByItem = false);
    CHostJsonDocument(const CHostJsonDocument&) = delete;
    CHostJsonDocument& operator=(const CHostJsonDocument&) = delete;

    // The document's top object.
    CHostJsonNode Root() const;
    const CString& GetShownName() const { return m_strShownName; }

    // A digest of the file's bytes as they were parsed.
    std::uint64_t GetDigest() const { return m_uDigest; }
    // The file's size and digest as parsed, to be compared with the file after the document is gone.
    SParsedText GetParsedText() const { return SParsedText{m_nFileBytes, m_uDigest}; }
    // Whether the file under path still holds the bytes that were parsed (SParsedText::HeldBy).
    bool HoldsParsedText(const std::filesystem::path& path) const { return GetParsedText().HeldBy(path); }

    // How many files this process has parsed so far, whether they parsed or not (tests count reads).
    static long GetParseCount();

private:
    friend class CHostJsonNode;

    // Where an item of a list read item by item lies in the file, and a digest of its bytes as they were
    // checked. Offsets fit 32 bits: a file holds at most 1 GB.
    struct SItem
    {
        std::uint32_t nOffset = 0;
        std::uint32_t nLength = 0;
        std::uint64_t uDigest = 0;
    };
    // A list of the top object read item by item.
    struct SItemList
    {
        std::string strKey;
        std::vector<SItem> vctItems;
    };
    struct SSplitText;

    // The file's text in pages of its own, with the parser's padding behind it. Move-only.
    class CText
    {
    public:
        CText() = default;
        explicit CText(size_t nSize); // throws std::bad_alloc
        CText(CText&& other) noexcept;
        CText& operator=(CText&& other) noexcept;
        ~CText();
        char* Data() const { return m_pData; }
        size_t Size() const { return m_nSize; }

    private:
        char* m_pData = nullptr;
        size_t m_nSize = 0;   // of the text
        size_t m_nMapped = 0; // of the pages, padding included
    };

    // Parses the whole text into m_document; throws the located fault of a text that does not parse.
    void ParseWhole(std::string_view view);
    // Parses the top object without its lists and checks every item of them; false when the text does not
    // parse that way (the whole parse then says why). nShift: where view begins in the file.
    bool ParseSplit(std::string_view view, size_t nShift);
    // The list of the top object read item by item under that key, or null.
    SItemList* FindItemList(std::string_view strKey) const;

    CString m_strShownName;
    // Only the parsed values are kept: the parser's own index of the text is as large as the text and
    // goes with the parse.
    simdjson::dom::document m_document;
    simdjson::dom::element m_root;
    std::uint64_t m_uDigest = 0;
    std::uint64_t m_nFileBytes = 0; // as parsed, byte-order mark included
    // Read item by item: the file, open until the last walk; the lists; and the parser that holds one
    // item at a time (an item node lives only during its call of ForEachItem).
    mutable CFile m_file;
    mutable std::vector<SItemList> m_vctItemLists;
    mutable simdjson::dom::parser m_itemParser;
    mutable bool m_bInItem = false;
    mutable bool m_bListsEnded = false; // by a last walk
};

class CHostJsonReader
{
public:
    // Reads and parses the file. Throws (naming the file) when it cannot be read, is no regular file,
    // holds more than 1 GB (with its size), holds a text (key or string) of more than 1 MB (with its line,
    // column and size), is no JSON (with line and column), is no UTF-8, holds a number beyond double
    // (with its JSON path), nests deeper than 1024 levels, or is not a JSON object at the top.
    // strShownName is the file name in messages.
    static CHostJsonDocument ParseFile(const std::filesystem::path& path, const CString& strShownName)
    {
        return CHostJsonDocument(path, strShownName);
    }
    // Throws the located fault.
    [[noreturn]] static void Fail(const CString& strFile, const std::string& strPath, const CString& strWhat);
};

// One value of a parsed document with its place. Lives no longer than the document.
class CHostJsonNode
{
public:
    CHostJsonNode(simdjson::dom::element value, const CHostJsonDocument& document, std::string strPath);

    simdjson::dom::element Value() const { return m_value; }
    const std::string& GetPath() const { return m_strPath; }
    const CString& GetFile() const { return m_pDocument->GetShownName(); }
    [[noreturn]] void Fail(const CString& strWhat) const;

    // REQUIRES of the node itself.
    void RequireObject() const;
    // Fails on a key outside the list (comments "_..." excepted) and on a key given twice. REQUIRES: an
    // object.
    void CheckKeys(std::initializer_list<const char*> keys) const { CheckKeys(std::span<const char* const>(keys.begin(), keys.size())); }
    void CheckKeys(std::span<const char* const> keys) const;
    // The keys of an object in file order, comments "_..." left out. REQUIRES: an object.
    std::vector<std::string> GetKeys() const;

    bool Has(const char* pszKey) const;
    // The member, which must be there.
    CHostJsonNode Member(const char* pszKey) const;

    // Required values: missing or of the wrong type fails.
    long GetLong(const char* pszKey) const;
    double GetDouble(const char* pszKey) const; // a whole number is a number too
    bool GetBool(const char* pszKey) const;
    CString GetString(const char* pszKey) const;
    // Optional values: the default when the key is missing; of the wrong type fails.
    long GetLong(const char* pszKey, long lDefault) const;
    double GetDouble(const char* pszKey, double dDefault) const;
    bool GetBool(const char* pszKey, bool bDefault) const;
    CString GetString(const char* pszKey, const wchar_t* pszDefault) const;

    // The items of an array member; required, or (bRequired false) empty when missing.
    // REQUIRES: not a list of a document read item by item (ForEachItem walks those).
    std::vector<CHostJsonNode> Items(const char* pszKey, bool bRequired) const;
    // Calls fnItem with each item of an array member in order; required, or (bRequired false) no call
    // when missing. An item of a list read item by item lives only during its call, and no other walk
    // of such a list may start from within it.
    // bLastWalk: no walk of a list of this document follows, so where the items lie is given up and the
    // file closed: a further walk is refused.
    void ForEachItem(const char* pszKey, bool bRequired, const std::function<void(const CHostJsonNode&)>& fnItem,
                     bool bLastWalk = false) const;
    // An array of whole numbers / texts; empty when missing.
    CTVector<long> GetLongList(const char* pszKey) const;
    CTVector<CString> GetStringList(const char* pszKey) const;
    // An object of named values as an attribute list, in the order of their names: whole numbers
    // become longs, other numbers doubles, true/false bools, texts texts; anything else fails. Empty
    // when missing.
    CEavAttrList GetAttrList(const char* pszKey) const;

    // This node's value as a whole number / number / text (for array items).
    long AsLong() const;
    double AsDouble() const;
    CString AsString() const;
    // True when this node's value is text / an object.
    bool IsText() const;
    bool IsObject() const;

private:
    // True for the top object of a document whose lists are read item by item.
    bool IsTopOfItemLists() const;
    CHostJsonNode Child(simdjson::dom::element value, std::string_view strKey) const;
    CHostJsonNode Child(simdjson::dom::element value, size_t nIndex) const;
    // Fails at the member strKey (its path), which need not exist.
    [[noreturn]] void FailAt(std::string_view strKey, const CString& strWhat) const;
    // The member's value; false when it is missing or this is no object.
    bool Find(const char* pszKey, simdjson::dom::element& value) const;
    // The member's value, failing when it is missing.
    simdjson::dom::element Required(const char* pszKey) const;

    simdjson::dom::element m_value;
    const CHostJsonDocument* m_pDocument;
    std::string m_strPath;
    // Caches of Find that change no answer: where it last found a member of this object, and a bit for
    // each key the object holds.
    mutable simdjson::dom::object::iterator m_itHint;
    mutable bool m_bHint = false;
    mutable uint64_t m_uKeyMask = 0;
    mutable bool m_bKeyMask = false;
};
