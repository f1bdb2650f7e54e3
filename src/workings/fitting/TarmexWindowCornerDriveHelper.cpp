#include "workings/fitting/TarmexWindowCornerDriveHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexValueLists.h"
#include "workings/fitting/TarmexWindowOpening.h"

#include <initializer_list>

static const wchar_t* const s_pszSource = L".\\TarmexWindowCornerDriveHelper.cpp";

bool CTarmexWindowCornerDriveHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // The corner drives each opening takes, by the corner they sit in.
        struct SRow
        {
            std::initializer_list<long> lstOpenings;
            std::initializer_list<long> lstTypes;
        };
        static const SRow s_aRows[] = {{{200}, {85, 94}},
                                       {{201}, {85, 95}},
                                       {{300, 310}, {85, 90, 94, 96}},
                                       {{301, 311}, {85, 90, 95, 97}},
                                       {{400}, {85, 89, 95, 97}},
                                       {{401}, {85, 89, 94, 96}},
                                       {{410}, {89, 97}},
                                       {{411}, {89, 96}}};
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        for (const SRow& row : s_aRows) {
            if (IsOneOf(lOpeningType, row.lstOpenings)) {
                if (IsOneOf(m_lWindowWorkingType, row.lstTypes))
                    return true;
                return Refuse(L"the window opening type {0} takes no corner drive of working type {1}",
                              {lOpeningType, m_lWindowWorkingType});
            }
        }
        return Refuse(L"the window opening type {0} takes no corner drive (only the opening types 200, 201, 300, 301, 310, "
                      L"311, 400, 401, 410 and 411 do)",
                      {lOpeningType});
    });
}
