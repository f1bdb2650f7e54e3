#pragma once

// Reading the host's JSON input files (the project file, the host master data) with checks that name
// the place of every fault. A fault throws CEavException with the text
//     <file>: <JSON path>: <what was expected or wrong>
// for instance "DemoProject.json: /workPieces/2/length: expected a number, found text". JSON paths are
// JSON pointers ("/workPieces/2/workings/0/sort"); the document itself is "/".
//
// Keys beginning with "_" are comments and ignored everywhere; any other key that a reader does not
// know is an error, so that a misspelt key is not silently passed over.

#include "afx/String.h"
#include "eav/AttrList.h"
#include "eav/TVector.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class CHostJsonNode;

class CHostJsonReader
{
public:
    // Reads and parses the file. Throws (naming the file) when it cannot be read, is no JSON (with line
    // and column), or is not a JSON object at the top. strShownName is the file name in messages.
    static nlohmann::json ParseFile(const std::filesystem::path& path, const CString& strShownName);
    // Throws the located fault.
    [[noreturn]] static void Fail(const CString& strFile, const std::string& strPath, const CString& strWhat);
};

// One value of a parsed document with its place. Lives no longer than the document.
class CHostJsonNode
{
public:
    CHostJsonNode(const nlohmann::json& value, CString strFile, std::string strPath);

    const nlohmann::json& Value() const { return *m_pValue; }
    const std::string& GetPath() const { return m_strPath; }
    const CString& GetFile() const { return m_strFile; }
    [[noreturn]] void Fail(const CString& strWhat) const;

    // REQUIRES of the node itself.
    void RequireObject() const;
    // Fails on a key outside the list (comments "_..." excepted). REQUIRES: an object.
    void CheckKeys(std::initializer_list<const char*> keys) const { CheckKeys(std::span<const char* const>(keys.begin(), keys.size())); }
    void CheckKeys(std::span<const char* const> keys) const;
    // The keys of an object, comments "_..." left out. REQUIRES: an object.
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
    std::vector<CHostJsonNode> Items(const char* pszKey, bool bRequired) const;
    // An array of whole numbers / texts; empty when missing.
    CTVector<long> GetLongList(const char* pszKey) const;
    CTVector<CString> GetStringList(const char* pszKey) const;
    // An object of named values as an attribute list: whole numbers become longs, other numbers
    // doubles, true/false bools, texts texts; anything else fails. Empty when missing.
    CEavAttrList GetAttrList(const char* pszKey) const;

    // This node's value as a whole number / number / text (for array items).
    long AsLong() const;
    double AsDouble() const;
    CString AsString() const;
    // True when this node's value is text / an object.
    bool IsText() const;
    bool IsObject() const;

private:
    CHostJsonNode Child(const nlohmann::json& value, const std::string& strKey) const;

    const nlohmann::json* m_pValue;
    CString m_strFile;
    std::string m_strPath;
};
