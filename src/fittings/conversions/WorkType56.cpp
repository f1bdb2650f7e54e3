// The conversions of work type 56 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType56Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(56)
