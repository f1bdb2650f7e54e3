// The conversions of work type 2 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType2Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(2)
