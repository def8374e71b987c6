#include "download/download_job.h"

#include <gtest/gtest.h>

namespace zr5 {
namespace {

// Load right after opening sends the file's keys and flag; the relay values come from the
// start-up boxes, empty, whatever the file's settings record holds.
TEST(DownloadJobForOpenedFile, SendsTheFilesKeysWithEmptyRelayBoxes) {
    ConfigFile file;
    file.Image.fill(0x33);
    file.Settings = {8, 1, 2, 0, 7, 8, 9};
    file.AdvancedFlag = 1;
    file.FileTag = {'5', '1', '7', '0'};
    const std::optional<DownloadJob> job = DownloadJobForOpenedFile(file);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->table.image(), file.Image);
    EXPECT_EQ(job->advancedFlag, 1);
    EXPECT_EQ(job->identityString, "QTN R-5170");
    EXPECT_EQ(job->relay1, 0xFF);
    EXPECT_EQ(job->relay2, 0xFF);
    EXPECT_EQ(job->relay3, 0xFF);

    for (const FileTagBytes tag : {FileTagBytes{'6', '1', '7', '0'}, FileTagBytes{}}) {
        file.FileTag = tag;
        EXPECT_FALSE(DownloadJobForOpenedFile(file));
    }
}

}  // namespace
}  // namespace zr5
