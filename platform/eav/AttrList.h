#pragma once

// CEavAttrList: the framework's keyed list of typed attributes. Workings, host data and helpers hand
// measures and conditions to each other through it, and the formula engine reads its measures from it.
//
// - Each attribute has a name (exact, case-sensitive), a type (long, double, bool or text) and a value.
// - Attributes keep the order in which their names were first added.
// - Adding a name that is already there replaces its type and value in place; the position stays.
// - Reading a value as another type converts it (see the getters); a name that is not there gives the
//   default the caller passes.
// - A short list is searched in order; a long one gets a hash index beside the ordered list.
// - Names are kept once per process, however many lists hold them: a project has a few dozen, a large
//   job adds them to lists millions of times.
// A value: copy and assign freely. Copies share their attributes until one of them changes, so the
// thousands of equal lists of a large project (a working's info, passed on from working to working)
// cost one list, not one each.

#include "afx/String.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class CEavAttrList
{
public:
    enum EAttrType { eAttrLong = 0, eAttrDouble = 1, eAttrBool = 2, eAttrString = 3 };

    CEavAttrList() = default;
    CEavAttrList(const CEavAttrList&) = default;
    CEavAttrList(CEavAttrList&&) noexcept = default;
    CEavAttrList& operator=(const CEavAttrList&) = default;
    CEavAttrList& operator=(CEavAttrList&&) noexcept = default;
    ~CEavAttrList() = default;

    // True when an attribute of that name is in the list (exact name, any type).
    bool Includes(const CString& strName) const;

    // The value of the attribute, converted to the asked type; the default when the name is not there.
    // Conversions: a double read as long is rounded to the nearest whole number (halves away from zero);
    // a bool is 1 or 0; a text is read with the framework's UtilConvert ("14.5" -> 14.5 as double, 14 as
    // long). Read as bool, a number is true when it is not 0, a text when it is "true", "yes" (any case)
    // or a number other than 0. Read as text, a long or double gives the framework's ToString, a bool
    // "1" or "0".
    long GetLong(const CString& strName, long lDefault = 0) const;
    double GetDouble(const CString& strName, double dDefault = 0.0) const;
    bool GetBool(const CString& strName, bool bDefault = false) const;
    CString GetString(const CString& strName, const CString& strDefault = CString()) const;

    // The double of the attribute whose name is strName followed by strAddition (the host qualifies
    // some measure names with an addition); an empty addition reads strName itself. Converts and falls
    // back to the default like GetDouble.
    double GetDoubleAdd(const CString& strName, double dDefault, const CString& strAddition) const;

    // Adds the attribute, or replaces type and value of the one of that name (its position stays).
    void AddLong(const CString& strName, long lValue);
    void AddDouble(const CString& strName, double dValue);
    void AddBool(const CString& strName, bool bValue);
    void AddString(const CString& strName, const CString& strValue);

    // Removes the attribute of that name; false when there was none. The others keep their order.
    bool Remove(const CString& strName);
    // Removes every attribute.
    void Clear();

    // Adds every attribute of the other list in its order, each by the rule of the Add operations: a
    // name already here takes the other list's type and value in place, a new one is appended.
    void Merge(const CEavAttrList& other);

    long GetCount() const { return m_pAttrs ? static_cast<long>(m_pAttrs->vctAttrs.size()) : 0; }
    bool IsEmpty() const { return GetCount() == 0; }

    // Attributes by position, 0 to GetCount() - 1, in list order. REQUIRES: a valid position (a wrong
    // one throws std::out_of_range).
    const CString& GetNameAt(long lIndex) const;
    EAttrType GetTypeAt(long lIndex) const;

    // The type of the named attribute; false (and eType untouched) when it is not there.
    bool GetType(const CString& strName, EAttrType& eType) const;

    // The attribute read as double, for the formula engine: false when the name is not there.
    bool FindDouble(const CString& strName, double& dValue) const;

    // Same names in the same order with the same types and values (doubles compared exactly).
    bool operator==(const CEavAttrList& other) const;
    // A digest of names, types and values: equal lists have equal digests.
    size_t GetHash() const;

private:
    struct Attr
    {
        const CString* m_pName = nullptr; // the kept name (KeptName): equal names, equal pointers
        EAttrType m_eType = eAttrLong;
        long m_lValue = 0;    // long and bool
        double m_dValue = 0.0;
        CString m_strValue;
        bool operator==(const Attr&) const = default;
    };

    struct SAttrs
    {
        std::vector<Attr> vctAttrs;                    // in insertion order
        std::unordered_map<CString, size_t> mapIndex; // name -> position; only for a long list
    };

    // The process's one copy of the name; never released.
    static const CString& KeptName(const CString& strName);
    const Attr* Find(const CString& strName) const;
    Attr& Slot(const CString& strName); // the attribute of that name, appended empty when new
    // The attributes to change: copied first when another list shares them.
    SAttrs& Own();
    static double AsDouble(const Attr& attr);

    std::shared_ptr<SAttrs> m_pAttrs; // null while empty; never changed while shared
};
