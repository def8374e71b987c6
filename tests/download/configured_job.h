#pragma once

#include "download/download_exchange.h"
#include "model/key_table.h"

namespace zr5 {

// Nine keys in use, each with bytes of its own, and relay values 1, 2 and 3: every block of the
// download differs from its neighbours, so a block sent twice or out of place shows.
inline DownloadJob ConfiguredJob() {
    DownloadJob job;
    ResetAtStartUp(job.table);
    for (int key = 0; key < 9; ++key) {
        KeyRecord& record = job.table[key];
        for (int b = 2; b <= 111; ++b) {
            record[b] = static_cast<std::uint8_t>(key * 31 + b);
        }
        record[0] = 1;
        record[2] = static_cast<std::uint8_t>(key);
    }
    job.relay1 = 1;
    job.relay2 = 2;
    job.relay3 = 3;
    return job;
}

}  // namespace zr5
