#include "foundation/ui/pnl_sample.h"
