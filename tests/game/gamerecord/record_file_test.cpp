/*
 * Tests WriteFile and ReadFile for game record files, each test working in its own fresh temporary
 * directory that SetUp creates and TearDown deletes. Listing shows what the directory holds, so a
 * test can check that a write, whether it succeeds or fails, leaves only the expected names
 * behind. The cases cover replacing a file in place, failed writes that must leave no trace, and
 * reads that must reject files that are not whole records.
 */
#include "game/gamerecord/GameRecord.h"

#include "SampleRecord.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace gamerecord {
namespace {

namespace fs = std::filesystem;

class RecordFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must sit in a writable
        // buffer; pattern then holds the directory's real name.
        std::string pattern = (fs::temp_directory_path() / "gamerecord-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::vector<fs::path> Listing() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename());
        // Sorted so the comparisons with expected vectors do not depend on the order
        // directory_iterator happens to return.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

TEST_F(RecordFile, WritesReadsAndReplaces) {
    const fs::path path = m_dir / "table1.bgrec";
    GameRecord record = testing::SampleRecord();
    std::string error;
    ASSERT_TRUE(WriteFile(path, record, &error)) << error;
    // The path already exists at this point, so this write with Flush::ToSystem replaces an
    // existing file rather than creating one.
    ASSERT_TRUE(WriteFile(path, record, &error, Flush::ToSystem)) << error;
    // Removing one hand leaves exactly one, as the size check below expects, so the third write
    // must visibly replace the second.
    record.hands.pop_back();
    ASSERT_TRUE(WriteFile(path, record, &error)) << error; // the later state replaces it
    const ReadResult read = ReadFile(path);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.record->hands.size(), 1u);
    EXPECT_EQ(Listing(), std::vector<fs::path>{"table1.bgrec"}); // no temporary left
    // The finished file must be readable by others.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(RecordFile, FailedWriteLeavesNothingBehind) {
    struct Case {
        const char* name;
        fs::path path;
    };
    fs::create_directory(m_dir / "taken");
    // The target is a non-empty directory, so writing to the path m_dir/taken has to fail.
    fs::create_directory(m_dir / "taken" / "inside"); // a full folder cannot be renamed over
    const Case cases[] = {
        {"missing folder", m_dir / "absent" / "t.bgrec"},
        {"a folder in the way", m_dir / "taken"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFile(c.path, testing::SampleRecord(), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Only the folder made above may remain: no temporary file, and no "absent" folder created
        // along the way.
        EXPECT_EQ(Listing(), std::vector<fs::path>{"taken"}) << c.name;
        // A null error pointer is accepted, and failure is still reported through the return
        // value.
        EXPECT_FALSE(WriteFile(c.path, testing::SampleRecord(), nullptr)) << c.name;
    }
}

TEST_F(RecordFile, ReadRefusesWhatIsNoRecord) {
    const fs::path big = m_dir / "big.bgrec";
    {
        std::ofstream out(big, std::ios::binary);
        out << "BGRC";
    }
    // The file holds a few real bytes and is then grown past kMaxFileBytes, so the expected
    // refusal comes from the size check.
    fs::resize_file(big, kMaxFileBytes + 1); // sparse: refused before it is read
    const fs::path cut = m_dir / "cut.bgrec";
    ASSERT_TRUE(WriteFile(cut, testing::SampleRecord(), nullptr));
    // Dropping the last byte of a valid record means the reader must notice that the record ends
    // early.
    fs::resize_file(cut, fs::file_size(cut) - 1);
    struct Case {
        fs::path path;
        std::string error;
    };
    const Case cases[] = {
        {m_dir / "absent.bgrec", "cannot open"},
        {m_dir, "is not a regular file"},
        {big, "is larger than"},
        {cut, "truncated record"},
    };
    for (const Case& c : cases) {
        const ReadResult read = ReadFile(c.path);
        EXPECT_FALSE(read.Ok()) << c.path;
        // Only a fragment of the error text is checked, so the rest of the wording may change
        // freely.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.path << ": " << read.error;
    }
}

} // namespace
} // namespace gamerecord
