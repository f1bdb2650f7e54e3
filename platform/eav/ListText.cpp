/*
 * Builds the message text of a list, with the number overload turning its values into strings
 * first.
 */
#include "eav/ListText.h"

#include "eav/Convert.h"

#include <algorithm>

CString ListText(const std::vector<CString>& vctItems, size_t nNamed)
{
    const size_t nShown = std::min(vctItems.size(), std::max<size_t>(nNamed, 1));
    CString str;
    for (size_t i = 0; i < nShown; ++i) {
        // The joining " and " is used only when no items are left over: with ten items and nNamed
        // 3, commas join three and "7 more" follows.
        if (i > 0)
            str += i + 1 == nShown && nShown == vctItems.size() ? L" and " : L", ";
        str += vctItems[i];
    }
    if (nShown < vctItems.size())
        str += L" and " + ToString(static_cast<long>(vctItems.size() - nShown)) + L" more";
    return str;
}

CString ListText(std::initializer_list<long> lstNumbers)
{
    std::vector<CString> vctItems;
    for (long l : lstNumbers)
        vctItems.push_back(ToString(l));
    return ListText(vctItems);
}
