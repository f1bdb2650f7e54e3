#pragma once

// The faults of reading a project file, and the bar each is about (see CHostProjectFile): kept while the
// whole file is read, so that one run names every fault a user must mend.

#include "afx/String.h"
#include "eav/EavException.h"

#include <utility>
#include <vector>

// The faults of a project, gathered so that one run names every fault a user must mend: the first
// hundred are kept as their lines, the rest counted. A fault is the reader's located message
// ("<file>: <path>: <what>"), told with the bar it is about.
class CProjectFaults
{
public:
    explicit CProjectFaults(CString strFile) : m_strFile(std::move(strFile)) {}

    // strBar: "piece 7 \"Pfosten\"", or empty where the fault is about no bar.
    void Add(const CString& strBar, const CEavException& e);
    bool IsEmpty() const { return m_nCount == 0; }

    // Throws the faults: one alone as its located message, several under a line that counts them.
    [[noreturn]] void Throw() const;

    static constexpr size_t s_nTold = 100;

private:
    CString m_strFile;
    std::vector<CString> m_vctLines;
    size_t m_nCount = 0;
};

// The bar a fault is about, named only when a fault is told: a sound project of a large order never
// makes the text that names each of its pieces and joints. Refers to the function that names it, which
// must outlive it.
class CBarName
{
public:
    template <class FnName>
    explicit CBarName(const FnName& fnName)
        : m_pName(&fnName), m_pfnText([](const void* pName) { return CString((*static_cast<const FnName*>(pName))()); })
    {
    }
    CString Text() const { return m_pfnText(m_pName); }

private:
    const void* m_pName;
    CString (*m_pfnText)(const void*);
};

// Thrown by a look-up of an item that was refused already: the item that names it is not read on, and
// nothing more is told of it (the refused item's own fault says it).
struct SNamesRefusedItem
{
};
