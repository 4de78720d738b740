// The values and encodings the master-data record and the tables share,
// gathered for code that needs several of them. Each lives in a header of its
// own; include that one when one is enough.
#pragma once

#include "core/amount.h"          // amount text and whole kuruş
#include "core/check_field.h"     // `Kontrol`
#include "core/load_pair.h"       // "2+1"
#include "core/month_names.h"     // month and weekday names, days of the months
#include "core/origins.h"         // where a lecturer comes from
#include "core/process_values.h"  // the values of the run
#include "core/teaching_types.h"  // "Normal Öğretim", "II. Öğretim", "Yaz Okulu"
#include "core/text_routines.h"
