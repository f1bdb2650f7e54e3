// The conversions of work type 22 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType22Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(22)
