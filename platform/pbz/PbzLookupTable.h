#pragma once

// A classifier of the host's master data given as rows: each row holds a value or "any" for every
// argument and a result; the first row whose arguments all match answers. Arguments are compared as
// texts (numbers in the framework's ToString form). A value: copy it freely.

#include "afx/String.h"

#include <optional>
#include <vector>

class CPbzLookupTable
{
public:
    struct SRow
    {
        std::vector<std::optional<CString>> vctArgs; // nullopt: any value
        CString strResult;
    };

    // The result of the first matching row, or null when no row matches.
    const CString* Find(const std::vector<CString>& vctArgs) const
    {
        for (const SRow& row : m_vctRows) {
            if (Matches(row, vctArgs))
                return &row.strResult;
        }
        return nullptr;
    }
    // The words of the first row that the arguments would match but for argument nWords, which the row
    // compares with words the arguments do not give (an empty text there); null when no row waits on words
    // before the row that Find answers.
    const CString* FindAwaitedWords(const std::vector<CString>& vctArgs, size_t nWords) const
    {
        for (const SRow& row : m_vctRows) {
            if (Matches(row, vctArgs))
                return nullptr;
            if (row.vctArgs.size() != vctArgs.size() || nWords >= vctArgs.size() || !row.vctArgs[nWords] ||
                row.vctArgs[nWords]->IsEmpty())
                continue;
            std::vector<CString> vctWith = vctArgs;
            vctWith[nWords] = *row.vctArgs[nWords];
            if (Matches(row, vctWith))
                return &*row.vctArgs[nWords];
        }
        return nullptr;
    }
    void AddRow(SRow row) { m_vctRows.push_back(std::move(row)); }
    bool IsEmpty() const { return m_vctRows.empty(); }
    const std::vector<SRow>& GetRows() const { return m_vctRows; }

private:
    static bool Matches(const SRow& row, const std::vector<CString>& vctArgs)
    {
        if (row.vctArgs.size() != vctArgs.size())
            return false;
        for (size_t i = 0; i < vctArgs.size(); ++i) {
            if (row.vctArgs[i] && *row.vctArgs[i] != vctArgs[i])
                return false;
        }
        return true;
    }

    std::vector<SRow> m_vctRows;
};
