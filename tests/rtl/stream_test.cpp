/*
 * Exercises the memory and file streams through their common operations: reading, writing,
 * seeking, resizing and copying. Read may return fewer bytes than asked for, while ReadBuffer
 * raises EReadError when it cannot fill the request. Reads and writes share one position, so the
 * expected values depend on the order of the calls. File contents are checked from outside the
 * stream only after it has been closed or flushed.
 */
#include "orvikon/rtl/stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tempdir_testutil.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the tests that touch the disk; Path and dir_ come from the base class.
class TempDir : public orv::test::TempDirTest {
protected:
    TempDir() : TempDirTest("orv_stream_") {}
};

TEST(MemoryStream, WriteSeekReadAndSize)
{
    orv::TMemoryStream m;
    m.WriteBuffer("hello", 5);
    EXPECT_EQ(m.Size(), 5);
    EXPECT_EQ(m.Position(), 5);
    m.SetPosition(1);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 4);
    EXPECT_EQ(std::string(buf, 4), "ello");
    EXPECT_EQ(m.Read(buf, 1), 0);  // at the end
    // Writing behind the end fills the gap with zero bytes.
    m.Seek(2, orv::soEnd);
    m.WriteBuffer("!", 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 8), std::string("hello\0\0!", 8));
    // Cutting below the position moves the position to the new end.
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);
    // 3 - 10 would be negative, so the position stops at 0.
    EXPECT_EQ(m.Seek(-10, orv::soCurrent), 0);
}

// The two available bytes are delivered before the exception, and the rest of the caller's buffer
// is left alone.
TEST(MemoryStream, ShortReadBufferRaisesAndKeepsTheBytes)
{
    orv::TMemoryStream m;
    m.WriteBuffer("ab", 2);
    m.SetPosition(0);
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_THROW(m.ReadBuffer(buf, 4), orv::EReadError);
    EXPECT_EQ(std::string(buf, 4), "abxx");
    try {
        m.ReadBuffer(buf, 1);
    } catch (const orv::EStreamError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

TEST_F(TempDir, FileStreamRoundTripAcrossBufferBoundaries)
{
    // 200 000 bytes cross the 64 KiB buffer three times; read back in mixed chunk sizes.
    std::string data(200000, '\0');
    // The i / 251 term breaks the 256-byte period of i * 7, so misplaced blocks are noticed: byte
    // 0 is 0, byte 256 is 1 and byte 65536 is 5.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    {
        // The inner scope closes the stream before the file is read back. The write sizes are
        // mixed on purpose: a block, single bytes, then a block larger than the buffer.
        orv::TFileStream f(Path("a.bin"), orv::fmCreate);
        f.WriteBuffer(data.data(), 1000);
        for (size_t i = 1000; i < 1100; ++i)
            f.WriteBuffer(&data[i], 1);
        f.WriteBuffer(data.data() + 1100, static_cast<int64_t>(data.size()) - 1100);
        // The size counts all bytes written, even though the stream is still open.
        EXPECT_EQ(f.Size(), 200000);
    }
    EXPECT_EQ(orv::test::FileBytes(Path("a.bin")), data);

    orv::TFileStream f(Path("a.bin"), orv::fmOpenRead);
    std::string back;
    uint8_t b = 0;
    for (int i = 0; i < 70000; ++i) {  // one-byte reads through the refills
        ASSERT_EQ(f.Read(&b, 1), 1);
        back.push_back(static_cast<char>(b));
    }
    std::string rest(static_cast<size_t>(200000 - 70000), '\0');
    f.ReadBuffer(rest.data(), static_cast<int64_t>(rest.size()));
    EXPECT_EQ(back + rest, data);
    EXPECT_EQ(f.Read(&b, 1), 0);
    // Stepping back one byte and seeking from the end.
    f.Seek(-1, orv::soCurrent);
    EXPECT_EQ(f.Read(&b, 1), 1);
    EXPECT_EQ(b, static_cast<uint8_t>(data.back()));
    f.Seek(-3, orv::soEnd);
    EXPECT_EQ(f.Position(), 199997);
    EXPECT_EQ(f.Read(&b, 1), 1);
    EXPECT_EQ(b, static_cast<uint8_t>(data[199997]));
}

TEST_F(TempDir, FileStreamOverwritesInPlaceAndReadsItsOwnWrites)
{
    {
        orv::TFileStream f(Path("b.txt"), orv::fmCreate);
        f.WriteBuffer("abcdef", 6);
    }
    orv::TFileStream f(Path("b.txt"), orv::fmOpenReadWrite);
    char c = 0;
    f.ReadBuffer(&c, 1);
    EXPECT_EQ(c, 'a');
    // The write must land at the caller's position 1, however far the stream has read ahead to
    // fill its buffer.
    f.WriteBuffer("XY", 2);  // at position 1
    f.ReadBuffer(&c, 1);     // reading after writing sees the file as written
    EXPECT_EQ(c, 'd');
    f.SetSize(5);
    // The stream is still open here, so its pending bytes must reach the file before FileBytes
    // looks at it.
    f.Flush();
    EXPECT_EQ(orv::test::FileBytes(Path("b.txt")), "aXYde");
}

TEST_F(TempDir, FileStreamOpenFailures)
{
    EXPECT_THROW(orv::TFileStream(Path("missing"), orv::fmOpenRead), orv::EFOpenError);
    EXPECT_THROW(orv::TFileStream(Path("no/dir/x"), orv::fmCreate), orv::EFCreateError);
    // An existing path is not enough: a directory is refused as well.
    EXPECT_THROW(orv::TFileStream(dir_.string(), orv::fmOpenRead), orv::EFOpenError);
    int err = 0;
    // Open is the variant that does not throw: it returns null and hands back the errno value.
    EXPECT_EQ(orv::TFileStream::Open(Path("missing"), orv::fmOpenRead, err), nullptr);
    EXPECT_EQ(err, ENOENT);
    try {
        orv::TFileStream f(Path("missing"), orv::fmOpenRead);
    } catch (const orv::EFOpenError& e) {
        // rfind with position 0 tests for a prefix; the text after it is left open.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + Path("missing") + "\". ", 0), 0u);
    }
}

TEST_F(TempDir, CopyFromAndMemoryFiles)
{
    orv::TMemoryStream src;
    src.WriteBuffer("0123456789", 10);
    orv::TMemoryStream dst;
    src.SetPosition(4);
    EXPECT_EQ(dst.CopyFrom(src, 3), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dst.Memory()), 3), "456");
    // The first copy left src at position 7, so only 3 of the 10 requested bytes remain.
    EXPECT_THROW(dst.CopyFrom(src, 10), orv::EReadError);
    // The position of src does not matter for a count of 0: all 10 bytes are copied.
    EXPECT_EQ(dst.CopyFrom(src, 0), 10);  // 0: the whole source
    src.SaveToFile(Path("m.bin"));
    orv::TMemoryStream back;
    back.LoadFromFile(Path("m.bin"));
    EXPECT_EQ(back.Size(), 10);
    EXPECT_EQ(back.Position(), 0);
    EXPECT_THROW(back.LoadFromFile(Path("none")), orv::EFOpenError);
    EXPECT_EQ(back.Size(), 10);  // a failed load keeps the content
}

}  // namespace
