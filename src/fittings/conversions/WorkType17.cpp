// The conversions of work type 17 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType17Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(17)
