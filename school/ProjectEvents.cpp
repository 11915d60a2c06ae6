#include "school/ProjectEvents.h"
