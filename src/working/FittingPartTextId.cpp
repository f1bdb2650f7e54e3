/*
 * Uses the fitting type as an index into a fixed table of text numbers and lets the host's text
 * lookup turn the number found into the name.
 */
#include "working/FittingPartTextId.h"

#include "eav/Texts.h"

#include <array>

namespace {

// Text numbers by fitting type 0 to 100; 31111 where a type has no name of its own (88 shares 37's).
constexpr std::array<long, 101> s_alTextNumbers = {
    31111, 30632, 30501, 30437, 30377, 30438, 30439, 30440, 30441, 30401,
    30444, 30332, 30403, 30304, 30445, 30446, 30369, 30381, 30447, 30502,
    30338, 30617, 30618, 30619, 30620, 30621, 30622, 30623, 30633, 30661,
    30682, 30684, 30688, 30690, 30692, 30755, 30758, 30761, 30763, 30767,
    31268, 31305, 31328, 31334, 31409, 31412, 31413, 31422, 31436, 31481,
    31482, 31483, 31484, 31488, 31490, 31491, 31492, 31494, 31506, 31527,
    31528, 31530, 31539, 31540, 31646, 31647, 31648, 31649, 31650, 31655,
    31662, 31677, 31679, 31681, 31683, 31696, 31700, 31706, 31725, 31727,
    31731, 31738, 31742, 31807, 31111, 18360, 32012, 32014, 30761, 32085,
    32114, 31111, 31111, 31111, 31111, 31111, 31111, 31111, 31111, 31111,
    31509,
};

} // namespace

CString GetFittingPartTextId(long lFittingType)
{
    // The range is tested on the signed value before the cast to size_t, so a negative type cannot
    // become a huge index. Type 100 is the last one inside and gives 31509; 101 and -1 skip the
    // table and give 31111.
    const bool bKnown = lFittingType >= 0 && lFittingType < static_cast<long>(s_alTextNumbers.size());
    return DbiGetText(bKnown ? s_alTextNumbers[static_cast<size_t>(lFittingType)] : 31111);
}
