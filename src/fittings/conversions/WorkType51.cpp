// The conversions of work type 51 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType51Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(51)
