/*
 * Decides whether a window takes a corner drive by finding its opening type in a constant table
 * and checking the working type against that row. The refusal texts are built from the same table,
 * so a changed row changes the decision and the words together. They are built on first use and
 * then kept, because refusals pass on raw pointers into them.
 */
#include "workings/fitting/TarmexWindowCornerDriveHelper.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/ListText.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexValueLists.h"
#include "workings/fitting/TarmexWindowOpening.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

static const wchar_t* const s_pszSource = L".\\TarmexWindowCornerDriveHelper.cpp";

namespace {

// The corner drives each opening takes, by the corner they sit in.
struct SCornerDriveRow
{
    std::initializer_list<long> lstOpenings;
    std::initializer_list<long> lstTypes;
};
// Keep each opening in one row only, since Init stops at the first row that holds it. Example:
// opening 310 takes working type 94 but not 95. Working type 91 stands in no row, so it is refused
// for every opening.
const SCornerDriveRow s_aCornerDriveRows[] = {{{200}, {85, 94}},
                                              {{201}, {85, 95}},
                                              {{300, 310}, {85, 90, 94, 96}},
                                              {{301, 311}, {85, 90, 95, 97}},
                                              {{400}, {85, 89, 95, 97}},
                                              {{401}, {85, 89, 94, 96}},
                                              {{410}, {89, 97}},
                                              {{411}, {89, 96}}};

// The refusals name what would pass: per row the working types it takes, and the openings that take
// any. Made once from the rows, as the job summary keeps a condition's words by their pointer.
struct SCornerDriveRefusals
{
    // Entry i belongs to row i of s_aCornerDriveRows; Init uses one index for both, so the order
    // must not change.
    std::vector<CString> vctByRow;
    CString strNoOpening;
};

// The function-local static is initialised once, at the first refusal, even when several threads
// arrive together. An accepted drive never builds the texts.
const SCornerDriveRefusals& CornerDriveRefusals()
{
    static const SCornerDriveRefusals s_cornerDriveRefusals = [] {
        SCornerDriveRefusals refusals;
        std::vector<long> vctOpenings;
        for (const SCornerDriveRow& row : s_aCornerDriveRows) {
            refusals.vctByRow.push_back(L"the window opening type {0} takes no corner drive of working type {1} (it takes the "
                                        L"working types " + ListText(row.lstTypes) + L")");
            vctOpenings.insert(vctOpenings.end(), row.lstOpenings);
        }
        // The rows yield 300, 310, 301, 311 in that order; sorting lists the openings in ascending
        // order in the message.
        std::sort(vctOpenings.begin(), vctOpenings.end());
        std::vector<CString> vctTexts;
        for (long l : vctOpenings)
            vctTexts.push_back(ToString(l));
        refusals.strNoOpening = L"the window opening type {0} takes no corner drive (only the opening types " +
                                ListText(vctTexts) + L" do)";
        return refusals;
    }();
    return s_cornerDriveRefusals;
}

} // namespace

bool CTarmexWindowCornerDriveHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        for (size_t i = 0; i < std::size(s_aCornerDriveRows); ++i) {
            const SCornerDriveRow& row = s_aCornerDriveRows[i];
            if (IsOneOf(lOpeningType, row.lstOpenings)) {
                // Once the opening is found, this row settles the outcome either way and later
                // rows are not tried.
                if (IsOneOf(m_lWindowWorkingType, row.lstTypes))
                    return true;
                return Refuse(CornerDriveRefusals().vctByRow[i].GetString(), {lOpeningType, m_lWindowWorkingType});
            }
        }
        return Refuse(CornerDriveRefusals().strNoOpening.GetString(), {lOpeningType});
    });
}
